#pragma once

#include <array>
#include <memory>
#include <span>

#include "control/capacities.h"
#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/network.h"
#include "platform/output_file.h"
#include "solution/matrix_profile.h"

namespace dovrel {

/// The linear system of one Newton iteration. Each row's coefficients multiply the increments, and
/// its right side is minus the residual of its equation: a known part from the old time level and
/// an adjust part from the current iterate. Segments go by their upstream global location g.
class NetworkMatrix {
 public:
  /// On dQ and dZ at the upstream end of a segment, then on those at its downstream end.
  using Coefficients = std::array<Real, 4>;

  NetworkMatrix(const RunControl& netcntrl, Screen& screen)
      : netcntrl_(netcntrl), screen_(screen) {}

  /// Numbers the equations and lays out the matrix.
  [[nodiscard]] bool InitializeSolver(const Network& network, FileRegistry& files);
  /// False when the diagnostic file of the highest print levels could not all be written.
  [[nodiscard]] bool CloseDiagnostics() {
    return diagnostics_ ? diagnostics_->Close() : !WantsDiagnostics();
  }

  [[nodiscard]] const MatrixProfile& Profile() const { return profile_; }

  /// Whether this iteration rebuilds and factorises the matrix. The others reuse the last factors.
  [[nodiscard]] bool ForwardElim() const { return rebuilds_; }
  /// Says that the reused factors no longer fit the rows. The iteration must then be opened again.
  void DistrustFactors() { factors_reusable_ = false; }
  [[nodiscard]] bool FactorsAreDistrusted() const { return !factors_reusable_; }

  /// Opens a time step.
  void InitializeRightSide();
  /// Opens an iteration.
  void InitializeMatrix();

  // The rows of a segment. Coefficients may be stored only when `ForwardElim`.
  void StoreMassEq(int g, const Coefficients& values) { Store(positions_[g].mass, values); }
  void StoreDynamicEq(int g, const Coefficients& values) { Store(positions_[g].momentum, values); }
  void StoreMassKnown(int g, Real value) { known_[profile_.Segment(g).MassRow] = value; }
  void StoreDynmKnown(int g, Real value) { known_[profile_.Segment(g).MomentumRow] = value; }
  void StoreMassAdjust(int g, Real value) { adjust_[profile_.Segment(g).MassRow] = value; }
  void StoreDynmAdjust(int g, Real value) { adjust_[profile_.Segment(g).MomentumRow] = value; }

  // The row of an end. `offset` counts columns from its diagonal.
  void StoreAtRowOffset(int row, int offset, Real value) {
    if (ForwardElim()) Marked(row, offset) = value;
  }
  void AddAtRowOffset(int row, int offset, Real value) { Marked(row, offset) += value; }
  void StoreAtRow(int row, Real value) {
    known_[row] = 0;
    adjust_[row] = value;
  }
  void AddAtRow(int row, Real value) { adjust_[row] += value; }

  // For the solvers. Element 0 of both lists is not used.
  [[nodiscard]] std::span<Real> COEF() { return coefficients_; }
  [[nodiscard]] std::span<Real> RightSide() { return right_side_; }
  /// Whether any equation has stored at this position, even a zero.
  [[nodiscard]] bool IsMarked(int position) const { return marked_[position]; }
  void Mark(int position) { marked_[position] = true; }
  /// Adds the known and the adjust parts.
  void FormRightSide();
  /// Writes the system to the diagnostic file, if there is one.
  void Dump();
  /// Reports every row with a zero diagonal, saying when if asked to. False when there is any.
  [[nodiscard]] bool CheckDiagonal(bool name_iteration) const;

  /// Minus the residual of a row's equation.
  [[nodiscard]] Real Imbalance(int row) const { return known_[row] + adjust_[row]; }

  // The solution.
  [[nodiscard]] Real IncrementalQ(int g) const { return right_side_[FlowColumn(g)]; }
  [[nodiscard]] Real IncrementalZ(int g) const { return right_side_[SurfaceColumn(g)]; }

 private:
  using Positions = std::array<int, 4>;

  struct SegmentPositions {
    Positions mass;
    Positions momentum;
  };

  void Store(const Positions& positions, const Coefficients& values) {
    for (std::size_t k = 0; k < values.size(); ++k) coefficients_[positions[k]] = values[k];
  }
  Real& Marked(int row, int offset) {
    const int position = profile_.SkyScript(row, offset);
    Mark(position);
    return coefficients_[position];
  }
  /// Finds and marks the positions of one of a segment's rows.
  Positions Locate(int row, int g);
  [[nodiscard]] bool WantsDiagnostics() const { return netcntrl_.NetworkPrintLevel() > 8; }
  void OpenDiagnostics(const std::string& name);

  const RunControl& netcntrl_;
  Screen& screen_;
  MatrixProfile profile_;
  std::unique_ptr<OutputFile> diagnostics_;
  bool rebuilds_ = true;
  bool factors_reusable_ = false;
  std::array<SegmentPositions, kMaxLocations + 1> positions_{};
  std::array<bool, kMaxMatrixElements + 1> marked_{};
  std::array<Real, kMaxMatrixElements + 1> coefficients_{};
  std::array<Real, kMaxEquations + 1> right_side_{};
  std::array<Real, kMaxEquations + 1> known_{};
  std::array<Real, kMaxEquations + 1> adjust_{};
};

}  // namespace dovrel
