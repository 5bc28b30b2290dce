/*
 * Plays an elimination through on the positions of the elements, without touching their values,
 * and records it in lists that can be replayed. Going down the pivots, it lists each pivot row and
 * the rows below that it changes, and marks the fill-in. Going back up, it lists what the back
 * substitution reads. The lengths of the lists then give the operation counts and the sizes
 * needed.
 */
#include "solvers/skyline/operation_lists.h"

#include <algorithm>
#include <span>

namespace dovrel {
namespace {

using Element = OperationLists::Element;

/// Finds the marked elements within the band of a pivot.
class Pattern {
 public:
  explicit Pattern(const NetworkMatrix& matrix) : matrix_(matrix), profile_(matrix.Profile()) {}

  [[nodiscard]] int LastInBand(int pivot) const {
    return std::min(pivot + profile_.HalfBand(), profile_.NEQ());
  }

  [[nodiscard]] bool Has(int row, int column) const {
    return profile_.Holds(row, column) && matrix_.IsMarked(profile_.Position(row, column));
  }

  /// Valid until the next call.
  std::span<const Element> RightOfDiagonal(int row) {
    std::size_t count = 0;
    // Finds at most a half bandwidth of elements, which is why that may not exceed HBW, the size
    // of found_.
    for (int column = row + 1; column <= LastInBand(row); ++column) {
      if (Has(row, column)) found_[count++] = {profile_.Position(row, column), column};
    }
    return {found_.data(), count};
  }

 private:
  const NetworkMatrix& matrix_;
  const MatrixProfile& profile_;
  std::array<Element, HBW> found_{};
};

void ReportCounts(std::string_view heading, int divisions, int products, Screen& screen) {
  screen.Line(heading);
  screen.Line("       Divisions.........", divisions);
  screen.Line("       Multiplications...", products);
  screen.Line("       Subtractions......", products);
}

}  // namespace

void OperationLists::Build(NetworkMatrix& matrix) {
  const MatrixProfile& profile = matrix.Profile();
  Pattern pattern(matrix);
  // NROWS is counted up and the lists are appended to, so they must still be empty here.
  for (int pivot = 1; pivot < profile.NEQ(); ++pivot) {
    const std::span<const Element> right = pattern.RightOfDiagonal(pivot);
    NCOLS[pivot] = static_cast<std::int16_t>(1 + right.size());
    S3.Append(profile.IDIAG(pivot));
    for (const Element& element : right) S3.Append(element.position);
    if (S3.required >= kS3Size) ++S3.required;  // this list always keeps one entry to spare

    for (int row = pivot + 1; row <= pattern.LastInBand(pivot); ++row) {
      if (!pattern.Has(row, pivot)) continue;
      ++NROWS[pivot];
      S5.Append(static_cast<std::int16_t>(row));
      S4.Append(profile.Position(row, pivot));
      for (const Element& element : right) {
        const int updated = profile.Position(row, element.column);
        // With (2,1) and (1,3) marked, pivot 1 marks (2,3), and pivot 2 then finds column 3 to its
        // right.
        matrix.Mark(updated);
        S4.Append(updated);
      }
    }
  }
  // This waits until the fill-in is complete. A pivot marks only rows below itself, so each row
  // still has the NCOLS entries counted above.
  for (int row = profile.NEQ() - 1; row >= 1; --row) {
    for (const Element& element : pattern.RightOfDiagonal(row)) S7.Append(element);
    S7.Append({profile.IDIAG(row), row});
  }
}

// Each entry of S4 costs a product, the multiplier's being that for the right side.
void OperationLists::ReportOperationCounts(int equations, Screen& screen) const {
  // A full matrix of 3 equations has 3 entries in S5, 8 in S4 and 5 in S7. That gives 3 + 3 = 6
  // divisions and 8 + (5 - 2) = 11 products in all, or 3 and 6 when the factors are reused.
  const int multipliers = S5.required;
  const int back_products = S7.required - (equations - 1);
  screen.Line(" Floating-point operations:");
  ReportCounts("     forward elimination...", multipliers, S4.required, screen);
  ReportCounts("     total with full elimination...", multipliers + equations,
               S4.required + back_products, screen);
  ReportCounts("     total with constant coefficients matrix...", equations,
               multipliers + back_products, screen);
}

void OperationLists::ReportDimensions(int half_band, Screen& screen) const {
  screen.Lines(" ", " ", "      -- Dimensions --", " include file \"skyline6.inc\"", " ",
               " Array... Required... Available...", " ");
  screen.Line(" S3()...  ", S3.required, kS3Size);
  screen.Line(" S4()...  ", S4.required, kS4Size);
  screen.Line(" S5()...  ", S5.required, kS5Size);
  screen.Line(" S7()...  ", S7.required, kS7Size);
  screen.Line(" ");
  screen.Line(" Maximum half band width ...", half_band);
  screen.Line("               available ...", HBW);
  screen.Line(" ");
}

}  // namespace dovrel
