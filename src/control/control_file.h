#pragma once

#include <memory>

#include "control/file_registry.h"
#include "control/run_parameters.h"
#include "platform/output_file.h"
#include "platform/record_writer.h"

namespace dovrel {

/// Creates the print file and puts the banner on it and on the screen, or stops the run.
[[nodiscard]] std::unique_ptr<OutputFile> OpenPrintFile(FileRegistry& files, Screen& screen);

/// Reads and checks "control.dat" and echoes it to the print file. Any failure stops the run.
[[nodiscard]] RunParameters ReadNetworkControl(FileRegistry& files, RecordWriter& print,
                                               Screen& screen);

}  // namespace dovrel
