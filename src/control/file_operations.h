#pragma once

// Opening and deleting files. Trailing blanks are not part of a name. An operation that cannot
// open its file returns null and leaves the message to its caller. A device, a pipe or a
// write-protected file is never deleted or replaced: it is opened as it is. A link stays, and
// stands for the file that it leads to.

#include <memory>
#include <string_view>

#include "platform/binary_file.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/record_writer.h"

namespace dovrel {

// A file that exists, from its first record.
[[nodiscard]] std::unique_ptr<InputFile> OpenOldText(std::string_view name, Screen& screen);
[[nodiscard]] std::unique_ptr<BinaryFile> OpenOldBin(std::string_view name);

// An empty file, in place of any old one.
[[nodiscard]] std::unique_ptr<OutputFile> OpenNewText(std::string_view name, Screen& screen);
[[nodiscard]] std::unique_ptr<BinaryFile> OpenNewBin(std::string_view name);

/// An empty file that takes the place of the old one only when it is closed complete.
[[nodiscard]] std::unique_ptr<OutputFile> OpenReplacement(std::string_view name, Screen& screen);

// A file, created if need be, that is written after its last record.
[[nodiscard]] std::unique_ptr<OutputFile> OpenAppText(std::string_view name, Screen& screen);
[[nodiscard]] std::unique_ptr<BinaryFile> OpenAppBin(std::string_view name);

/// A file, created if need be, of records `record_length` bytes long.
[[nodiscard]] std::unique_ptr<DirectFile> OpenDirect(std::string_view name, int record_length,
                                                     bool formatted);

/// False only when there is a file to delete and it stays.
[[nodiscard]] bool DeleteFile(std::string_view name);

/// Whether the file exists or can be created; a missing one is created empty.
[[nodiscard]] bool FileExist(std::string_view name);

/// Whether both names lead to one ordinary file that exists.
[[nodiscard]] bool SameFile(std::string_view name, std::string_view other);
/// Whether writing under both names would write one ordinary file, which need not exist yet.
[[nodiscard]] bool SameDestination(std::string_view name, std::string_view other);

}  // namespace dovrel
