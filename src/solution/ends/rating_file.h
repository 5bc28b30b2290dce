#pragma once

#include <map>

#include "control/file_registry.h"
#include "network/schematic.h"
#include "solution/ends/rating_table.h"

namespace dovrel {

/// By condition code; a reverse-flow table is filed under the negated code.
using RatingTables = std::map<int, RatingTable>;

/// Reads the tables that the channel ends need from "tables30.dat". Stops the run when one is
/// missing or unusable; an end need not have a reverse-flow table.
[[nodiscard]] RatingTables ReadRatingTables(const Schematic& schematic, FileRegistry& files,
                                            Screen& screen);

}  // namespace dovrel
