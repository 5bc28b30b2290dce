#pragma once

#include <string_view>

#include "control/boundary_equations.h"
#include "control/run_control.h"
#include "network/density.h"
#include "network/network.h"
#include "output/series.h"
#include "solution/ends/boundary_values.h"
#include "solution/ends/constraints.h"
#include "solution/flow_equations.h"
#include "solution/matrix_solver.h"
#include "solution/network_matrix.h"

namespace dovrel {

/// Advances the network by one time step, by Newton iterations on all its equations together.
class TimeStepDriver {
 public:
  /// What changes with time and drives the flow.
  struct Forcing {
    BoundaryEquations& equations;
    BoundaryValues& values;
    DensityInput& density;
  };

  /// What forms the linear system and solves it.
  struct System {
    Constraints& constraints;
    NetworkMatrix& matrix;
    MatrixSolver& solver;
  };

  struct Output {
    SeriesBuffer& series;
    RecordWriter& print;
    Screen& screen;
  };

  TimeStepDriver(Network& network, RunControl& netcntrl, Forcing forcing, System system,
                 Output output);

  /// False, after a message, when the step has no result that can be trusted. A step that only
  /// runs out of iterations is not a failure: its status line marks it.
  [[nodiscard]] bool UpdateNetwork();

 private:
  void AdvanceInputs();
  void SetNetworkBoundaryEqValues();
  [[nodiscard]] bool SolveIncrements();
  [[nodiscard]] bool UpdateChannels();
  [[nodiscard]] bool UpdateChannel(const Channel& channel);
  [[nodiscard]] bool SetConstraint(const Channel& channel, End end);
  /// Applies the increments; true when the step has closed.
  [[nodiscard]] bool NetworkClosure();
  void WriteResults();

  [[nodiscard]] bool CheckIncrements() const;
  [[nodiscard]] bool CheckRatings() const;
  [[nodiscard]] bool CheckDepths() const;
  void ReportFailure(int g, std::string_view reason) const;

  Network& network_;
  RunControl& netcntrl_;
  Forcing forcing_;
  System system_;
  Output output_;
  FlowEquations flow_equations_;
  LargestChange flow_change_;
  LargestChange surface_change_;
};

}  // namespace dovrel
