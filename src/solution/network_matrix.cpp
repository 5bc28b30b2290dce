/*
 * Keeps the linear system of the Newton iterations and decides how often its coefficients are
 * rebuilt. Setup lays out the matrix and notes where each segment's coefficients lie, so that
 * later stores go straight to their elements. The right side is gathered in two parts and summed
 * just before a solve. The solver overwrites that sum with the increments, while the parts stay
 * readable through `Imbalance`.
 */
#include "solution/network_matrix.h"

#include <algorithm>
#include <cmath>

#include "control/file_operations.h"

namespace dovrel {

bool NetworkMatrix::InitializeSolver(const Network& network, FileRegistry& files) {
  const std::string diagnostics_name = files.GetFileName("neterror.dat");
  if (netcntrl_.NetworkPrintLevel() > 0) {
    screen_.Lines(" ", " Modifying matrix shape for constraint equations...",
                  " Modifying matrix shape for connections...", " ");
  }
  profile_.ExtentMatrix(network);
  profile_.MaxBandMatrix(network);
  if (!profile_.Reorder()) {
    screen_.Line(" The matrix needs ", profile_.NSKY(), " elements and can hold ",
                 kMaxMatrixElements, ". Give channels that meet numbers close together.");
    screen_.Line(" Reorder failed...");
    return false;
  }
  for (const Channel& channel : network.Channels()) {
    // The last location of a channel opens no segment: locations 5 to 8 give segments 5, 6 and 7.
    for (int g = channel.UpstreamPointer(); g < channel.DownstreamPointer(); ++g) {
      const SegmentRows& rows = profile_.Segment(g);
      positions_[g] = {Locate(rows.MassRow, g), Locate(rows.MomentumRow, g)};
    }
  }
  if (WantsDiagnostics()) OpenDiagnostics(diagnostics_name);
  return true;
}

// The columns run on from the flow column of g, in the order of `Coefficients`. Marking them here
// lets `Store` write without marking.
NetworkMatrix::Positions NetworkMatrix::Locate(int row, int g) {
  Positions positions{};
  for (int k = 0; k < std::ssize(positions); ++k) {
    positions[k] = profile_.Position(row, FlowColumn(g) + k);
    Mark(positions[k]);
  }
  return positions;
}

void NetworkMatrix::OpenDiagnostics(const std::string& name) {
  diagnostics_ = OpenNewText(name, screen_);
  if (!diagnostics_) {
    // Setup goes on without the file: `Dump` then does nothing and `CloseDiagnostics` returns
    // false.
    screen_.Line(" Could not open ", name);
    return;
  }
  diagnostics_->Record(I(10, profile_.IB()), I(10, profile_.NEQ()), I(10, profile_.NSKY()));
  for (int i = 1; i <= profile_.NEQ(); ++i) {
    diagnostics_->Record(I(10, i), I(10, profile_.IDIAG(i)), I(10, profile_.LE(i)));
  }
}

// Iterations do not clear these parts, so a row must be stored afresh before anything is added to
// it.
void NetworkMatrix::InitializeRightSide() {
  std::fill_n(&known_[1], profile_.NEQ(), Real{0});
  std::fill_n(&adjust_[1], profile_.NEQ(), Real{0});
}

void NetworkMatrix::InitializeMatrix() {
  const int interval = netcntrl_.ForwardElimInt();
  // With an interval of 3, iterations 1, 4 and 7 are due. An interval below 2 skips the remainder,
  // which zero would break.
  const bool is_due = interval < 2 || (netcntrl_.NetworkIteration() - 1) % interval == 0;
  rebuilds_ = is_due || !factors_reusable_;
  // Reset only after the flag was read, so that a `DistrustFactors` during assembly makes the next
  // call rebuild, whatever the interval.
  factors_reusable_ = true;
  if (rebuilds_) std::fill_n(&coefficients_[1], profile_.NSKY(), Real{0});
}

void NetworkMatrix::FormRightSide() {
  for (int row = 1; row <= profile_.NEQ(); ++row) right_side_[row] = Imbalance(row);
}

void NetworkMatrix::Dump() {
  if (!diagnostics_) return;
  for (int row = 1; row <= profile_.NEQ(); ++row) {
    diagnostics_->Record(I(10, row), E(16, 8, right_side_[row]));
  }
  // When the iteration reuses factors, these elements are the old factors and not coefficients.
  for (int position = 1; position <= profile_.NSKY(); ++position) {
    diagnostics_->Record(I(10, position), E(16, 8, coefficients_[position]));
  }
}

bool NetworkMatrix::CheckDiagonal(bool name_iteration) const {
  bool sound = true;
  for (int row = 1; row <= profile_.NEQ(); ++row) {
    const bool is_zero = std::abs(coefficients_[profile_.IDIAG(row)]) < 1.0e-30F;
    if (!is_zero) continue;
    sound = false;
    screen_.Line(" ");
    if (name_iteration) {
      screen_.Line(" Time step", netcntrl_.NetworkTimeStep(), " , iteration",
                   netcntrl_.NetworkIteration());
    }
    screen_.Line(" ****ZERO DIAGONAL, ROW", row, "****");
    screen_.Line(" ****LE(ROW)=", profile_.LE(row), "****");
    screen_.Line(" ****IDIAG(ROW)=", profile_.IDIAG(row), "****");
    screen_.Line(" ");
  }
  return sound;
}

}  // namespace dovrel
