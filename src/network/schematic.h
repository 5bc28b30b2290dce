#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/file_registry.h"
#include "control/run_control.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

enum class End { kUpstream = 1, kDownstream = -1 };

inline constexpr std::array kBothEnds{End::kUpstream, End::kDownstream};

/// A channel end code is +n for the upstream end of channel n, and -n for its downstream end.
[[nodiscard]] constexpr int EndCode(int channel, End end) {
  return static_cast<int>(end) * channel;
}

[[nodiscard]] constexpr bool IsEndCode(int code, int channels) {
  return code != 0 && code >= -channels && code <= channels;
}

[[nodiscard]] constexpr std::string_view NameOf(End end) {
  return end == End::kUpstream ? "upstream" : "downstream";
}

/// What holds at a channel end.
struct EndCondition {
  int code = 0;
  int connection_count = 0;      ///< as it was read, which may be negative
  std::vector<int> connections;  ///< channel end codes
};

/// A channel's block of "schemat.dat".
struct ChannelSchematic {
  // One entry for each user location.
  std::vector<std::string> user_ids;
  std::vector<Real> user_surfaces;
  std::vector<Real> user_flows;

  Real dX = 0;
  bool KeepCx = true;  ///< every user location becomes a computational location
  int ChApprox = 0;    ///< initial-condition index
  EndCondition upstream;
  EndCondition downstream;

  [[nodiscard]] const EndCondition& At(End end) const {
    return end == End::kUpstream ? upstream : downstream;
  }
};

using Schematic = std::vector<ChannelSchematic>;

/// Reads "schemat.dat"; nothing, after a message, when that fails.
[[nodiscard]] std::optional<Schematic> ReadSchematic(FileRegistry& files,
                                                     const RunControl& netcntrl, Screen& screen);

}  // namespace dovrel
