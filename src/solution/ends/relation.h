#pragma once

// What the user relations of "strmcnst.dat" have in common.

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "network/flow_state.h"
#include "platform/input_file.h"
#include "platform/real.h"

namespace dovrel {

/// The hundreds of a condition code.
enum class RelationType { kDamBreach = 1, kSemiLog = 2, kLog = 3 };

[[nodiscard]] inline RelationType RelationTypeOf(int code) {
  return RelationType{std::abs(code / 100 % 100)};
}

/// The current iterate at an end that has a relation.
struct RelationState {
  int RelationCode;
  Real EndQ;
  WaterSurface EndZ;
  std::optional<WaterSurface> tailwater;  ///< at the first connected end, if there is one
  bool started_in_reverse = false;        ///< the discharge was negative at the start of the run

  /// The row has the surface on its diagonal, rather than the discharge.
  [[nodiscard]] bool IsSurfaceRow() const { return RelationCode % 2 != 0; }
};

/// The Newton row dq dQ + dz dZ = RelationRHS.
struct RelationRow {
  Real dq;
  Real dz;
  Real RelationRHS;
};

inline constexpr std::string_view kEndOfBlock = "end";

/// Passes over the rest of a block, or of the file, and returns the start of the last record read.
[[nodiscard]] inline std::string SkipToEnd(InputFile& file) {
  std::string start = "   ";
  while (start != kEndOfBlock && file.NextLine()) start = file.Text(1, 3);
  return start;
}

}  // namespace dovrel
