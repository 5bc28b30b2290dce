#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/record_writer.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

struct TableFile {
  GeometryOption option;
  std::vector<ChannelTables> channels;
};

/// Reads and checks the tables of that many channels, and makes their distances increase
/// downstream. Nothing, after a message, when they cannot serve.
[[nodiscard]] std::optional<TableFile> ReadTableFile(const std::string& name, int channels,
                                                     Screen& screen);

}  // namespace dovrel
