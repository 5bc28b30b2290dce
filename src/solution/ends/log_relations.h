#pragma once

#include <optional>

#include "platform/input_file.h"
#include "solution/ends/relation.h"

namespace dovrel {

/// A stage-discharge relation in the depth d of the surface above a datum.
struct LogRelation {
  int LogCode = 0;
  Real LogA = 0;
  Real LogB = 0;
  Real LogDatum = 0;
};

/// Reads the rest of a log or semi-log block; nothing, after a message, when it has no end.
[[nodiscard]] std::optional<LogRelation> ReadLogStreamConstraint(InputFile& file, int code,
                                                                 Screen& screen);

/// d = a |Q|^b, with Q of the sign that it had at the start, and 0 below the datum.
[[nodiscard]] RelationRow ZLogStreamConstraint(const LogRelation& relation,
                                               const RelationState& end, Screen& screen);

/// Q = a d^b above the datum, and 0 below it.
[[nodiscard]] RelationRow QLogStreamConstraint(const LogRelation& relation,
                                               const RelationState& end);

/// d = a + b log10 |Q|, with Q of the sign that it had at the start.
/// Nothing, after a message, when there is no discharge.
[[nodiscard]] std::optional<RelationRow> ZSemiLogStreamConstraint(const LogRelation& relation,
                                                                  const RelationState& end,
                                                                  Screen& screen);

}  // namespace dovrel
