/*
 * Looks for the lowest depth at which a table's own areas and conveyances differ too much from
 * those the run would interpolate, and prints one warning for it. FirstMismatch builds a geometry
 * from the one table and climbs its lines, checking each strip at mid-depth before the line that
 * closes it. The first mismatch ends the search, so a higher one goes unreported.
 */
#include "properties/crosssection/table_check.h"

#include <cmath>
#include <numeric>
#include <optional>
#include <string_view>

#include "control/string_operations.h"
#include "properties/crosssection/table_geometry.h"

namespace dovrel {
namespace {

constexpr Real kToleranceAtLine = 0.05F;
constexpr Real kToleranceInStrip = 0.1F;

/// A quantity at one depth, as the run will use it and as the table has it.
struct Mismatch {
  std::string_view quantity;
  Real depth;
  Real used;
  Real tabulated;
};

// The margin is a share of `expected`, so an expected 0 is matched only by 0.
bool IsNear(Real value, Real expected, Real share) {
  return std::abs(value - expected) <= share * expected;
}

std::optional<Mismatch> CompareAtLine(const TableGeometry& geometry, const DepthLine& line) {
  const Section at = geometry.At(0, line.LineDepth);
  for (const Mismatch& pair :
       {Mismatch{"an area", line.LineDepth, at.area, line.LineArea},
        Mismatch{"a conveyance", line.LineDepth, at.conveyance, line.LineConveyance}}) {
    if (!IsNear(pair.used, pair.tabulated, kToleranceAtLine)) return pair;
  }
  return std::nullopt;
}

/// K^0.6 grows with the area, and so is nearly linear in depth. But where n is steady the run
/// follows the shape, and does better than that.
std::optional<Mismatch> CompareInStrip(const TableGeometry& geometry, const DepthLine& lower,
                                       const DepthLine& upper) {
  if (IsNear(upper.LineEffectiveN, lower.LineEffectiveN, kToleranceInStrip)) return std::nullopt;
  const Real depth = std::midpoint(lower.LineDepth, upper.LineDepth);
  // Conveyances of 32 and 1024 give powers of 8 and 64, a mean of 36 and so a conveyance of about
  // 392, where a plain mean would give 528.
  const Real mean =
      (std::pow(lower.LineConveyance, 0.6F) + std::pow(upper.LineConveyance, 0.6F)) / 2;
  const Mismatch pair{"a conveyance", depth, geometry.Conveyance(0, depth),
                      std::pow(mean, 1 / 0.6F)};
  return IsNear(pair.used, pair.tabulated, kToleranceInStrip) ? std::nullopt : std::optional(pair);
}

std::optional<Mismatch> FirstMismatch(const std::vector<DepthLine>& lines, Screen& screen) {
  // The same lines stand at distances 0 and 1, so interpolation by distance changes nothing and x
  // = 0 gives the table itself.
  const TableGeometry prism(0, {{"", 0, 0, lines}, {"", 1, 0, lines}}, screen);
  for (std::size_t j = 1; j < lines.size(); ++j) {
    if (lines[j].IsDry()) continue;
    // The lowest strip is judged only at its upper line.
    if (j > 1) {
      if (const auto found = CompareInStrip(prism, lines[j - 1], lines[j])) return found;
    }
    if (const auto found = CompareAtLine(prism, lines[j])) return found;
  }
  return std::nullopt;
}

}  // namespace

void WarnIfMisjudged(const Table& table, int channel, Screen& screen) {
  const std::optional<Mismatch> found = FirstMismatch(table.lines, screen);
  if (!found) return;
  screen.Line(" ####Warning(AdjustChannelWidths)");
  screen.Line(" Channel ", channel, ", table ", table.TableID.substr(0, StrLen(table.TableID)),
              ": at depth ", found->depth, " the run will use ", found->quantity, " of ",
              found->used, ",");
  screen.Line(" where the table implies ", found->tabulated,
              ". Put depth lines at the bank and close above it.");
}

}  // namespace dovrel
