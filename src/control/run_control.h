#pragma once

#include <cstdint>
#include <span>

#include "control/run_parameters.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

inline constexpr Real kSecondsPerHour = 3600;

/// The largest change of one quantity in an iteration, and where it was.
struct LargestChange {
  Real size = 0;
  int channel = 0;
  int section = 0;  ///< local location number
};

/// What is to be written now that a time step has closed.
struct OutputDue {
  bool status_tables;
  bool time_snapshot;
  bool space_snapshot;
};

/// The parameters of the run, its clock, and the count and closure of its iterations.
class RunControl {
 public:
  explicit RunControl(RunParameters parameters);

  [[nodiscard]] Wave Terms1D() const { return run_.Terms; }
  [[nodiscard]] bool VariableStreamDensity() const { return run_.VariableDensity; }
  [[nodiscard]] bool VariableStreamSinuosity() const { return run_.VariableSinuosity; }
  [[nodiscard]] Real AccelerationGravity() const { return run_.Gravity; }
  [[nodiscard]] int NetworkTimeSteps() const { return run_.MaxTimeSteps; }
  [[nodiscard]] int NetworkTimeIncrement() const { return run_.TimeIncrement; }
  [[nodiscard]] Real NetworkTheta() const { return run_.Theta; }
  [[nodiscard]] std::span<const QuadraturePoint> NetworkQuadPts() const { return run_.QuadPts; }
  [[nodiscard]] int MaxNetworkIterations() const { return run_.MaxIterations; }
  [[nodiscard]] int ForwardElimInt() const { return run_.ForwardElimInterval; }
  [[nodiscard]] Real ToleranceStreamQ() const { return run_.ToleranceQ; }
  [[nodiscard]] Real ToleranceStreamZ() const { return run_.ToleranceZ; }
  [[nodiscard]] int NetworkPrintLevel() const { return run_.PrintLevel; }
  [[nodiscard]] bool NetworkRestart() const { return run_.Restart; }
  [[nodiscard]] const RunParameters& Parameters() const { return run_; }

  [[nodiscard]] int NetworkTimeStep() const { return time_step_; }
  [[nodiscard]] int NetworkSeconds() const { return seconds_; }
  [[nodiscard]] Real NetworkHours() const { return static_cast<Real>(seconds_) / kSecondsPerHour; }
  [[nodiscard]] int NetworkIteration() const { return iteration_; }
  [[nodiscard]] std::int64_t TotalNetworkIterations() const { return total_iterations_; }

  // A time step calls the operations below in their order, the middle three once per iteration.

  void IncrementNetworkTimeStep();
  void OpenNetworkIteration() { iteration_ = 0; }

  void IncrementNetworkIteration() { ++iteration_; }
  /// True when the step has closed: both changes are within tolerance, or the iterations are spent.
  [[nodiscard]] bool StoreNetworkClosure(LargestChange flow, LargestChange surface);
  /// Writes the status lines of an iteration. True when the status tables are to follow them.
  [[nodiscard]] bool IntermediateNetworkResults(RecordWriter& print, Screen& screen) const;

  /// Counts the step, and writes its status line when the status tables are due.
  [[nodiscard]] OutputDue CloseNetworkIteration(RecordWriter& print);

 private:
  [[nodiscard]] bool QClosed() const { return flow_change_.size <= ToleranceStreamQ(); }
  [[nodiscard]] bool ZClosed() const { return surface_change_.size <= ToleranceStreamZ(); }
  [[nodiscard]] bool NetworkClosed() const;
  [[nodiscard]] bool PrintsEveryIteration() const { return run_.PrintLevel > 2; }
  void ReportNetworkIterationStatus(RecordWriter& out) const;
  void ScreenNetworkStatus(Screen& screen) const;

  RunParameters run_;
  int time_step_ = 0;
  int seconds_;
  int iteration_ = 0;
  std::int64_t total_iterations_ = 0;
  LargestChange flow_change_;
  LargestChange surface_change_;
};

}  // namespace dovrel
