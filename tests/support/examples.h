/*
 * Lists the example folders of the source tree and runs the shell commands of a README.md with the
 * built programs first on the path.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace dovrel::test {

inline std::vector<std::filesystem::path> Examples() {
  std::vector<std::filesystem::path> folders;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("examples"))) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  // A directory is iterated in no specified order.
  std::ranges::sort(folders);
  return folders;
}

/// The shell block of the "README.md" in the working directory.
inline std::string ReadmeCommands() {
  const std::string text = ReadFile("README.md");
  const std::size_t first = text.find("```sh\n") + 6;
  return text.substr(first, text.find("```", first) - first);
}

inline Outcome RunReadmeCommands() {
  // The argument after the script becomes $0, and -e stops at the first command that fails.
  return RunCommand({"sh", "-ec", "PATH=\"$0:$PATH\"\n" + ReadmeCommands(), ProgramPath("")});
}

}  // namespace dovrel::test
