#pragma once

#include "platform/record_writer.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// A run does not use the tabulated areas and conveyances, but those that follow from the adjusted
/// widths, the perimeters and 1/n, each linear between lines. At the bank of a flood plain the two
/// can be far apart. This warns of the lowest such place in a table whose widths have been
/// adjusted.
void WarnIfMisjudged(const Table& table, int channel, Screen& screen);

}  // namespace dovrel
