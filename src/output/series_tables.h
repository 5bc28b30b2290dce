#pragma once

// Converting the scratch files. Each begins with its number of locations; the time file goes on
// with their distances. Then come the snapshots: the hour, and a pair of values for each location.

#include "control/file_registry.h"
#include "network/network.h"
#include "platform/binary_file.h"

namespace dovrel {

enum class SeriesStyle { kPlotText = 1, kTable = 2 };

/// Writes "nettsq.dat" and "nettsz.dat": discharge and surface against time.
[[nodiscard]] bool TIMES(BinaryFile& scratch, SeriesStyle style, FileRegistry& files,
                         Screen& screen);

/// Writes "netspcq.dat" and "netspcz.dat": discharge and depth against distance, for the first
/// few snapshots.
[[nodiscard]] bool SPACE(BinaryFile& scratch, const Network& network, SeriesStyle style,
                         FileRegistry& files, Screen& screen);

}  // namespace dovrel
