/*
 * Checks the end conditions of a channel network and reports the ones that cannot work.
 * CheckEndConditions passes both ends of each channel to a single EndChecker, which remembers the
 * breach codes met so far and whether anything was refused. Refusals make the result false;
 * warnings do not. Checking continues after a refusal, so one run can report several.
 */
#include "solution/connection_check.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <span>

#include "solution/condition_code.h"
#include "solution/relation.h"

namespace dovrel {
namespace {

// Equal-surface and rating conditions use just their first connection, so further entries in their
// lists go unchecked. Equations that use no connections yield an empty span.
std::span<const int> ConnectionsInUse(const EndCondition& condition) {
  const EndEquation equation = EquationOf(condition.code);
  const std::span<const int> all = condition.connections;
  if (all.empty() || !UsesConnections(equation)) return {};
  return equation == EndEquation::kEqualSurface || IsRating(equation) ? all.first(1) : all;
}

class EndChecker {
 public:
  EndChecker(const Schematic& schematic, Screen& screen) : schematic_(schematic), screen_(screen) {}

  [[nodiscard]] bool AllSound() const { return all_sound_; }

  void Check(int channel, End end) {
    const EndCondition& condition = schematic_[channel - 1].At(end);
    const auto refuse = [&](const auto&... reason) {
      screen_.Line(" ####Error(InitStreamConstraint)");
      screen_.Line(" Channel ", channel, ", ", NameOf(end), " end: ", reason...);
      all_sound_ = false;
    };
    std::set<int> seen;
    for (const int connection : ConnectionsInUse(condition)) {
      // This test must come first: WarnIfLeftOutOfSum indexes the schematic with the connection
      // and relies on it naming an existing channel.
      if (!IsEndCode(connection, static_cast<int>(schematic_.size()))) {
        refuse("connection ", connection, " names no channel of the network.");
      } else if (connection == EndCode(channel, end)) {
        refuse("connection ", connection, " is this end itself.");
      } else if (!seen.insert(connection).second) {
        refuse("connection ", connection, " is listed twice.");
      } else if (EquationOf(condition.code) != EndEquation::kSumOfFlows) {
        WarnIfLeftOutOfSum(EndCode(channel, end), connection);
      }
    }
    const bool is_breach = IsRelation(EquationOf(condition.code)) &&
                           RelationTypeOf(condition.code) == RelationType::kDamBreach;
    // The set spans the whole network, so the first end with a breach code passes and a later one
    // with the same code is refused.
    if (is_breach && !breach_codes_.insert(condition.code).second) {
      refuse("another end has the breach code ", condition.code, ". Each needs one of its own.");
    }
  }

 private:
  /// No balance would show the water that such a junction loses, for each channel has its own.
  void WarnIfLeftOutOfSum(int end_code, int connection) const {
    // The sign picks the end and the magnitude the channel: 3 is the upstream end of channel 3, -3
    // its downstream end.
    const EndCondition& other =
        schematic_[std::abs(connection) - 1].At(connection > 0 ? End::kUpstream : End::kDownstream);
    if (EquationOf(other.code) != EndEquation::kSumOfFlows) return;
    // If end -1 connects to end 2, and end 2 sums flows but lists only -3, the flow of end -1 is
    // missing from that sum and the warning appears.
    if (std::ranges::count(other.connections, end_code) > 0) return;
    screen_.Line(" ####Warning(InitStreamConstraint)");
    screen_.Line(" End ", end_code, " is connected to end ", connection,
                 ", whose sum of flows leaves it out.");
  }

  const Schematic& schematic_;
  Screen& screen_;
  std::set<int> breach_codes_;
  bool all_sound_ = true;
};

}  // namespace

bool CheckEndConditions(const Schematic& schematic, Screen& screen) {
  EndChecker checker(schematic, screen);
  for (int channel = 1; channel <= std::ssize(schematic); ++channel) {
    for (const End end : kBothEnds) checker.Check(channel, end);
  }
  return checker.AllSound();
}

}  // namespace dovrel
