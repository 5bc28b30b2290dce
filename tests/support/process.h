#pragma once

#include <string>
#include <vector>

namespace dovrel::test {

struct Limits {
  int cpu_seconds = 120;
  /// Writing a file beyond this size fails as it does on a full disk; 0 for no limit.
  long file_bytes = 0;
};

struct Outcome {
  int status = -1;  ///< -1 when a signal ended the process
  int signal = 0;
  std::string screen;  ///< standard output and standard error
  double seconds = 0;
  long peak_kilobytes = 0;

  /// The total of iterations in the closing lines.
  [[nodiscard]] int Iterations() const;
};

std::string ProgramPath(const std::string& program);

/// Runs a command, found on the search path, in the working directory.
Outcome RunCommand(std::vector<std::string> command, Limits limits = {});

/// Runs one of the six programs in the working directory.
inline Outcome RunDovrel(const std::string& program, Limits limits = {}) {
  return RunCommand({ProgramPath(program)}, limits);
}

}  // namespace dovrel::test
