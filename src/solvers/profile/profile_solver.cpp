/*
 * Solves the linear equations of the network by elimination without row exchanges, inside the
 * stored profile of the matrix. The forward pass leaves its multipliers below the diagonal, so a
 * solve that keeps the coefficients need only reduce the new right side. The backward pass then
 * turns that right side into the unknowns, from the last row up.
 */
#include "solvers/profile/profile_solver.h"

#include <limits>

namespace dovrel {
namespace {

/// A pivot row that reaches this many elements is reported, and solved like any other.
constexpr int kLongRow = 20;

/// How far from the diagonal the equations of a segment reach.
constexpr int kShortReach = 3;
/// Stands beyond the last row and column.
constexpr int kNever = std::numeric_limits<int>::max();

}  // namespace

ProfileSolver::Reach::Reach(const MatrixProfile& profile, int (MatrixProfile::*first)(int) const)
    : half_band_(profile.HalfBand()),
      first_(profile.NEQ() + kShortReach + 2, kNever),
      long_before_(first_.size()) {
  // Row 10 is short when it starts in column 7, and is listed as long when it starts in column 6.
  // The entries past the last equation hold kNever, so ForEach may look beyond the end without a
  // bounds check.
  for (int i = 1; i < std::ssize(first_); ++i) {
    long_before_[i] = static_cast<int>(long_ones_.size());
    if (i <= profile.NEQ()) first_[i] = (profile.*first)(i);
    if (first_[i] < i - kShortReach) long_ones_.push_back(i);
  }
  long_ones_.push_back(kNever);
}

template <class Visit>
void ProfileSolver::Reach::ForEach(int pivot, Visit visit) const {
  for (int offset = 1; offset <= kShortReach; ++offset) {
    if (first_[pivot + offset] <= pivot) visit(pivot + offset);
  }
  // An index four or more past the pivot can reach it only if it is long, so the search goes on in
  // that list, whose closing kNever stops the loop.
  const int last = pivot + half_band_;
  for (const int* i = &long_ones_[long_before_[pivot + kShortReach + 1]]; *i <= last; ++i) {
    if (first_[*i] <= pivot) visit(*i);
  }
}

// rows_ and columns_ read profile_ while they are built, so it must stay declared ahead of them.
ProfileSolver::ProfileSolver(NetworkMatrix& matrix, const RunControl& netcntrl, Screen& screen)
    : matrix_(matrix),
      profile_(matrix.Profile()),
      netcntrl_(netcntrl),
      screen_(screen),
      rows_(profile_, &MatrixProfile::FirstColumn),
      columns_(profile_, &MatrixProfile::FirstRow) {}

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
    if (std::ssize(pivot_row) >= kLongRow) ReportLongRow();
    const Real diagonal = a[profile_.IDIAG(pivot)];
    rows_.ForEach(pivot, [&](int row) {
      Real& stored = a[profile_.Position(row, pivot)];
      const Real multiplier = factorise ? stored /= diagonal : stored;
      if (factorise) {
        for (const auto& [column, value] : pivot_row) {
          // Row and column both reach back to the pivot, so the profile holds the element where
          // they cross, fill-in included.
          a[profile_.Position(row, column)] -= multiplier * value;
        }
      }
      b[row] -= multiplier * b[pivot];
    });
  }
}

// The terms come in the order that the skyline solver gives them, so both round alike.
void ProfileSolver::SubstituteBackward() {
  const std::span<Real> b = matrix_.RightSide();
  for (int row = profile_.NEQ(); row >= 1; --row) {
    const std::span<const Element> elements = GatherRow(row);
    Real sum = b[row];
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
      sum -= element->value * b[element->column];
    }
    // Multiplying by the reciprocal can round differently from dividing, and the skyline solver
    // multiplies too.
    b[row] = sum * (1 / matrix_.COEF()[profile_.IDIAG(row)]);
  }
}

std::span<const ProfileSolver::Element> ProfileSolver::GatherRow(int row) {
  std::size_t count = 0;
  columns_.ForEach(row, [&](int column) {
    gathered_[count++] = {column, matrix_.COEF()[profile_.Position(row, column)]};
  });
  return {gathered_.data(), count};
}

void ProfileSolver::ReportLongRow() const {
  screen_.Line(" Range error ... (SKYV)");
  screen_.Line("  IB,NVEC,NL ...", profile_.IB(), kLongRow, kLongRow);
}

}  // namespace dovrel
