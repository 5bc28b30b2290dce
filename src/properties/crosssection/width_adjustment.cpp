/*
 * Shifts the widths of a table in place, using the area that plain trapezoids between neighbouring
 * lines fail to explain, and prints the result. Inner lines draw on the intervals on both sides,
 * the top and lowest lines on their single one. The lowest line also gets its perimeter and its
 * coefficients replaced.
 */
#include "properties/crosssection/width_adjustment.h"

#include <vector>

namespace dovrel {
namespace {

/// The tabulated area between two lines that the trapezoid of their widths does not account for.
Real MissingArea(const DepthLine& lower, const DepthLine& upper) {
  const Real trapezoid =
      (lower.LineWidth + upper.LineWidth) / 2 * (upper.LineDepth - lower.LineDepth);
  return upper.LineArea - lower.LineArea - trapezoid;
}

// Depths 0 and 2, widths 10 and 14 and areas 0 and 26 leave 26 - 24 = 2 missing, so the correction
// is 2 / (2 * 2) = 0.5. Equal depths would divide by zero.
Real EndCorrection(const DepthLine& lower, const DepthLine& upper) {
  return MissingArea(lower, upper) / (2 * (upper.LineDepth - lower.LineDepth));
}

Real InteriorCorrection(const DepthLine& below, const DepthLine& line, const DepthLine& above) {
  return (MissingArea(below, line) + MissingArea(line, above)) /
         (above.LineDepth - below.LineDepth);
}

}  // namespace

void AdjustChannelWidths(Table& table) {
  // Corrections come from this copy; reading the table itself would let the new width of line j -
  // 1 alter the correction of line j. At least two lines are needed.
  const std::vector<DepthLine> given = table.lines;
  const std::size_t top = given.size() - 1;
  for (std::size_t j = 1; j < top; ++j) {
    table.lines[j].LineWidth += InteriorCorrection(given[j - 1], given[j], given[j + 1]);
  }
  table.lines[top].LineWidth += EndCorrection(given[top - 1], given[top]);

  DepthLine& lowest = table.lines[0];
  const Real corrected = lowest.LineWidth + EndCorrection(given[0], given[1]);
  // A correction that would leave no positive width at the bottom is dropped, and the given width
  // stays.
  if (corrected > 0) lowest.LineWidth = corrected;
  lowest.LinePerimeter = lowest.LineWidth;
  lowest.LineBeta = given[1].LineBeta;
  lowest.LineAreaWtSinuosity = given[1].LineAreaWtSinuosity;
  lowest.LineQWtSinuosity = given[1].LineQWtSinuosity;
}

void EchoAdjustedWidths(const Table& table, Screen& screen) {
  screen.Line(" ");
  screen.Line(" Cross section...", table.TableID);
  screen.Line("  Depth     Adjusted Width 1/Effective n");
  for (const DepthLine& line : table.lines) {
    screen.Record(F(6, 2, line.LineDepth), X(6), F(10, 2, line.LineWidth), X(4),
                  F(6, 3, line.LineEffectiveN));
  }
}

}  // namespace dovrel
