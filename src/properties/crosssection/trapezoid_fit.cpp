/*
 * Reduces each channel to one trapezoid at either end and writes the result as a geometry file.
 * SingleTrap writes the echo index, then WriteChannel adds the channel number, a mean Manning's n
 * and, for the first and last tables, an ID and the dimensions from Fit. The first channel with
 * unusable numbers ends the run with a message and false.
 */
#include "properties/crosssection/trapezoid_fit.h"

#include <cmath>

#include "control/file_operations.h"
#include "properties/end_points.h"

namespace dovrel {
namespace {

constexpr std::string_view kFileName = "geomtrap.dat";

/// The trapezoid with the depth, area and top width of the deepest line; where that would need a
/// negative bottom width, the triangle with its depth and area.
Dimensions Fit(const Table& table) {
  const DepthLine& deepest = table.lines.back();
  const Real depth = deepest.LineDepth;
  // Solves area = (bottom + top) / 2 * depth for the bottom width. Depth 10, area 300 and top
  // width 40 give 600 / 10 - 40 = 20, and a width gain of (40 - 20) / 10 = 2.
  const Real bottom_width = 2 * deepest.LineArea / depth - deepest.LineWidth;
  if (bottom_width >= 0) {
    return {table.XDistance, bottom_width, table.ZBottom,
            (deepest.LineWidth - bottom_width) / depth};
  }
  // Depth 10, area 150 and top width 40 would need a bottom of -10. The triangle gains 300 / 100 =
  // 3 per unit of depth, so its top is 30 wide, not 40: the area is kept and the width is given
  // up.
  return {table.XDistance, 0, table.ZBottom, 2 * deepest.LineArea / (depth * depth)};
}

/// False when the tables give no usable trapezoid.
bool WriteChannel(int channel, const ChannelTables& tables, OutputFile& file) {
  // LineEffectiveN holds 1/n, so this averages the inverses: n of 0.02 and 0.03 gives 2 / (50 +
  // 33.3) = 0.024.
  const Real manning_n =
      2 / (tables.front().lines.back().LineEffectiveN + tables.back().lines.back().LineEffectiveN);
  bool usable = manning_n > 0 && std::isfinite(manning_n);
  file.Line(" ");
  file.Line(channel, " / channel number.");
  file.Line(manning_n, " / effective n.");
  for (const Table* table : {&tables.front(), &tables.back()}) {
    const Dimensions fit = Fit(*table);
    usable = usable && std::isfinite(fit.Width) && std::isfinite(fit.dWdH);
    file.Record(table->TableID, " / ID.");
    file.Line(fit.Distance, fit.Width, fit.BtmElev, fit.dWdH);
  }
  return usable;
}

}  // namespace

bool SingleTrap(std::span<const ChannelTables> channels, Screen& screen) {
  constexpr std::string_view kNotComputed = " Approximate single trapezoids not computed.";
  const auto file = OpenReplacement(kFileName, screen);
  if (!file) {
    screen.Line(" Could not open ", kFileName);
    screen.Line(kNotComputed);
    return false;
  }
  file->Line("0", " / output index ( 0 - no echo, 1 - echo ).");
  for (int channel = 1; channel <= std::ssize(channels); ++channel) {
    if (!WriteChannel(channel, channels[channel - 1], *file)) {
      screen.Line(" No trapezoid fits the deepest lines of channel ", channel, ".");
      screen.Line(kNotComputed);
      return false;
    }
  }
  return file->Close();
}

}  // namespace dovrel
