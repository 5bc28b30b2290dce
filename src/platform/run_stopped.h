#pragma once

#include "platform/record_writer.h"

namespace dovrel {

inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;

/// Ends the run. Whoever throws it has already said why on the screen.
struct RunStopped {
  int status = kFailure;
};

/// Stops the run with no further text.
[[noreturn]] inline void StopRun(int status = kFailure) { throw RunStopped{status}; }

/// Writes the line that closes most fatal messages, and stops the run.
[[noreturn]] inline void AbnormalEnd(RecordWriter& where) {
  where.Line(" Abnormal program end.");
  StopRun();
}

}  // namespace dovrel
