/*
 * Runs a command as a child process and gathers its output, ending, elapsed time and peak memory.
 * The child sends both output streams into one pipe, takes on its limits and becomes the command,
 * while the parent reads the pipe to its end before it waits.
 */
#include "support/process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace dovrel::test {
namespace {

[[noreturn]] void BecomeCommand(std::vector<std::string>& command, Limits limits, int output) {
  dup2(output, STDOUT_FILENO);
  dup2(output, STDERR_FILENO);
  const auto seconds = static_cast<rlim_t>(limits.cpu_seconds);
  // With 120 seconds, SIGXCPU comes at 120 and SIGKILL at 121, should the first be caught.
  const rlimit cpu{seconds, seconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  if (limits.file_bytes > 0) {
    const auto bytes = static_cast<rlim_t>(limits.file_bytes);
    const rlimit size{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &size);
  }
  // The extra element stays null, which ends the list for execvp.
  std::vector<char*> arguments(command.size() + 1);
  for (std::size_t i = 0; i < command.size(); ++i) arguments[i] = command[i].data();
  execvp(arguments[0], arguments.data());
  // Reached only if execvp fails; _exit skips the exit handlers and stream buffers copied from the
  // parent.
  _exit(127);
}

std::string ReadToEnd(int input) {
  std::string text;
  std::array<char, 4096> buffer{};
  for (ssize_t count = 0; (count = read(input, buffer.data(), buffer.size())) > 0;) {
    text.append(buffer.data(), count);
  }
  close(input);
  return text;
}

}  // namespace

int Outcome::Iterations() const {
  // stoi skips the newline and blanks, so it reads the number opening that line.
  return std::stoi(screen.substr(screen.rfind('\n', screen.find("total network iterations"))));
}

std::string ProgramPath(const std::string& program) { return DOVREL_PROGRAM_DIR "/" + program; }

Outcome RunCommand(std::vector<std::string> command, Limits limits) {
  std::array<int, 2> channel{};
  if (pipe(channel.data()) != 0) throw std::runtime_error("cannot create a pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start " + command.front());
  if (child == 0) BecomeCommand(command, limits, channel[1]);
  // While the parent holds this end open, ReadToEnd can never see end of file.
  close(channel[1]);

  Outcome outcome;
  // Waiting first could deadlock, with the child blocked on a full pipe.
  outcome.screen = ReadToEnd(channel[0]);
  int state = 0;
  rusage usage{};
  wait4(child, &state, 0, &usage);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  outcome.peak_kilobytes = usage.ru_maxrss;
  if (WIFEXITED(state)) outcome.status = WEXITSTATUS(state);
  if (WIFSIGNALED(state)) outcome.signal = WTERMSIG(state);
  return outcome;
}

}  // namespace dovrel::test
