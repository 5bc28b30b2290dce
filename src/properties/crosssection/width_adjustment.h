#pragma once

#include "platform/record_writer.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// Areas are found by integrating the width over depth. This corrects the widths of a table, one
/// correction a line, so that the integral comes close to the tabulated areas.
void AdjustChannelWidths(Table& table);

void EchoAdjustedWidths(const Table& table, Screen& screen);

}  // namespace dovrel
