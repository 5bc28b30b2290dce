#pragma once

#include <array>
#include <span>
#include <vector>

#include "control/capacities.h"
#include "control/run_control.h"
#include "solution/matrix_solver.h"
#include "solution/network_matrix.h"

namespace dovrel {

/// Walks the profile at every solve, and treats every element in it as a possible nonzero. It
/// keeps no lists of operations, and so has no limits but those of the matrix.
class ProfileSolver final : public MatrixSolver {
 public:
  ProfileSolver(NetworkMatrix& matrix, const RunControl& netcntrl, Screen& screen);

  /// False when it finds a zero diagonal, for which it looks during the first time step.
  [[nodiscard]] bool SolveDovrel() override;

 private:
  struct Element {
    int column;
    Real value;
  };

  /// Finds the rows, or the columns, of the band that reach back to a pivot. Nearly all are too
  /// short to reach beyond their own segment, and the search passes over those.
  class Reach {
   public:
    /// `first` gives the first column of a row, or the first row of a column.
    Reach(const MatrixProfile& profile, int (MatrixProfile::*first)(int) const);

    template <class Visit>
    void ForEach(int pivot, Visit visit) const;

   private:
    int half_band_;
    std::vector<int> first_;
    std::vector<int> long_ones_;    ///< the indices that are not short, ascending
    std::vector<int> long_before_;  ///< how many of those precede each index
  };

  [[gnu::flatten]] void EliminateForward();
  [[gnu::flatten]] void SubstituteBackward();
  /// The elements of a row right of its diagonal; valid until the next call.
  std::span<const Element> GatherRow(int row);
  void ReportLongRow() const;

  NetworkMatrix& matrix_;
  const MatrixProfile& profile_;
  const RunControl& netcntrl_;
  Screen& screen_;
  Reach rows_;
  Reach columns_;
  std::array<Element, kMaxEquations> gathered_{};
};

}  // namespace dovrel
