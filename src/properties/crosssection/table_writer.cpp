/*
 * Builds depth tables at requested distances along a channel and writes tables as fixed-column
 * records. InterpolatedTables takes its depths from a stored table and asks the geometry for the
 * properties at each of them. WriteChannelTables prints a CH record, then for each table an HY
 * record followed by its DP records, which WriteDepthLine lays out.
 */
#include "properties/crosssection/table_writer.h"

#include <string>

#include "control/capacities.h"

namespace dovrel {
namespace {

/// The channel, an underscore and the whole distance: "2_          1234".
std::string LocationId(int channel, Real x) {
  const std::string prefix = std::to_string(channel) + "_";
  // The distance gets the columns that the prefix leaves, so a longer channel number narrows it:
  // "2_" takes 2 of the kIdLength columns and "12_" takes 3.
  return Formatted(prefix, I(kIdLength - static_cast<int>(prefix.size()), WholePart(x)));
}

DepthLine LineAt(const TableGeometry& geometry, Real x, Real h) {
  const Section at = geometry.At(x, h);
  return {.LineDepth = h,
          .LineArea = at.area,
          .LineConveyance = at.conveyance,
          .LineBeta = at.beta,
          .LineAreaWtSinuosity = at.area_sinuosity,
          .LineQWtSinuosity = at.flow_sinuosity,
          .LineWidth = at.width,
          .LinePerimeter = at.perimeter,
          .LineEffectiveN = at.inverse_n};
}

}  // namespace

ChannelTables InterpolatedTables(const TableGeometry& geometry, int channel,
                                 std::span<const Real> distances) {
  ChannelTables result;
  // `next` moves only forward and is not reset between distances, so `distances` must increase. A
  // smaller distance after a larger one would take its depths from a table too far downstream.
  auto next = geometry.Tables().begin();
  // The search stops at the last table, so a distance beyond it still gets that table's depths.
  // The geometry must hold at least one table.
  const auto last = geometry.Tables().end() - 1;
  for (const Real x : distances) {
    while (next != last && WholePart(x) > WholePart(next->XDistance)) ++next;
    const bool on_table = WholePart(x) == WholePart(next->XDistance);
    Table table{on_table ? next->TableID : LocationId(channel, x), x, geometry.BtmElev(x), {}};
    for (const DepthLine& line : next->lines) {
      table.lines.push_back(LineAt(geometry, x, line.LineDepth));
    }
    result.push_back(table);
  }
  return result;
}

// LineEffectiveN has no column here; it is derived from the conveyance, which is written.
void WriteDepthLine(std::string_view code, const DepthLine& line, int width_decimals,
                    RecordWriter& out) {
  out.Put(A(3, code), F(10, 2, line.LineDepth));
  for (const Real value : {line.LineArea, line.LineConveyance}) out.Put(X(1), E(13, 6, value));
  for (const Real value : {line.LineBeta, line.LineAreaWtSinuosity, line.LineQWtSinuosity}) {
    out.Put(X(1), F(5, 2, value));
  }
  out.Record(X(1), F(7, width_decimals, line.LineWidth), X(1),
             F(7, width_decimals, line.LinePerimeter));
}

void WriteChannelTables(int channel, const ChannelTables& tables, RecordWriter& file) {
  file.Record("CH", I(5, channel));
  for (const Table& table : tables) {
    file.Record("HY ", A(kIdLength, table.TableID), X(1), F(10, 1, table.XDistance), X(1),
                F(10, 2, table.ZBottom));
    for (const DepthLine& line : table.lines) WriteDepthLine("DP", line, 1, file);
  }
}

}  // namespace dovrel
