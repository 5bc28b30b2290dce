#include "solvers/profile/profile_solver.h"

#include <algorithm>

namespace dovrel {
namespace {

/// A pivot row with this many elements is reported, and solved like any other.
constexpr int kLongRow = 20;

}  // namespace

bool ProfileSolver::SolveDovrel() {
  matrix_.FormRightSide();
  matrix_.Dump();
  if (netcntrl_.NetworkTimeStep() <= 1 && !matrix_.CheckDiagonal(/*name_iteration=*/true)) {
    return false;
  }
  EliminateForward();
  SubstituteBackward();
  return true;
}

void ProfileSolver::EliminateForward() {
  const std::span<Real> a = matrix_.COEF();
  const std::span<Real> b = matrix_.RightSide();
  const bool factorise = matrix_.ForwardElim();
  for (int pivot = 1; pivot < profile_.NEQ(); ++pivot) {
    const std::span<const Element> pivot_row = GatherRow(pivot);
    if (std::ssize(pivot_row) >= kLongRow) ReportLongRow(static_cast<int>(pivot_row.size()));
    const int last = std::min(pivot + profile_.HalfBand(), profile_.NEQ());
    for (int row = pivot + 1; row <= last; ++row) {
      if (profile_.FirstColumn(row) > pivot) continue;
      Real& multiplier = a[profile_.Position(row, pivot)];
      if (factorise) {
        multiplier /= a[profile_.IDIAG(pivot)];
        for (const auto& [column, value] : pivot_row) {
          a[profile_.Position(row, column)] -= multiplier * value;
        }
      }
      b[row] -= multiplier * b[pivot];
    }
  }
}

void ProfileSolver::SubstituteBackward() {
  const std::span<Real> b = matrix_.RightSide();
  for (int row = profile_.NEQ(); row >= 1; --row) {
    Real sum = b[row];
    for (const auto& [column, value] : GatherRow(row)) sum -= value * b[column];
    b[row] = sum / matrix_.COEF()[profile_.IDIAG(row)];
  }
}

std::span<const ProfileSolver::Element> ProfileSolver::GatherRow(int row) {
  std::size_t count = 0;
  const int last = std::min(row + profile_.HalfBand(), profile_.NEQ());
  for (int column = row + 1; column <= last; ++column) {
    if (profile_.FirstRow(column) > row) continue;
    gathered_[count++] = {column, matrix_.COEF()[profile_.Position(row, column)]};
  }
  return {gathered_.data(), count};
}

void ProfileSolver::ReportLongRow(int length) const {
  for (int count = kLongRow; count <= length; ++count) {
    screen_.Line(" Range error ... (SKYV)");
    screen_.Line("  IB,NVEC,NL ...", profile_.IB(), kLongRow, count);
  }
}

}  // namespace dovrel
