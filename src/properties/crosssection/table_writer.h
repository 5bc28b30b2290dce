#pragma once

#include <span>
#include <string_view>

#include "platform/record_writer.h"
#include "properties/crosssection/table_geometry.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// A table for each of these distances of a channel, at the depths of the next table at or
/// downstream of it. Where there is a table the ID is its own; elsewhere it is made up.
[[nodiscard]] ChannelTables InterpolatedTables(const TableGeometry& geometry, int channel,
                                               std::span<const Real> distances);

/// Writes a depth line in the columns of a DP record, after a two-letter `code`.
void WriteDepthLine(std::string_view code, const DepthLine& line, int width_decimals,
                    RecordWriter& out);

/// Writes a channel in the layout that the table programs read.
void WriteChannelTables(int channel, const ChannelTables& tables, RecordWriter& file);

}  // namespace dovrel
