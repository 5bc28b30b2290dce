/*
 * Checks how channel ends refer to each other before any of their rows is written.
 * CheckEndConditions passes both ends of each channel through one EndChecker, which has to be the
 * same for the whole network because it collects the breach codes. A fault prints an error and
 * clears the result, yet checking goes on, so one run shows them all. Junctions that merely look
 * inconsistent get a warning and leave the result as it is. WarnOfKinematicEnds stands apart and
 * only prints.
 */
#include "solution/ends/connection_check.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <span>

#include "solution/ends/condition_code.h"
#include "solution/ends/relation.h"

namespace dovrel {
namespace {

constexpr std::string_view kWarning = " ####Warning(InitStreamConstraint)";

bool TakesSurfaceFromConnection(EndEquation equation) {
  return equation == EndEquation::kEqualSurface || IsRating(equation);
}

std::span<const int> ConnectionsInUse(const EndCondition& condition) {
  const EndEquation equation = EquationOf(condition.code);
  const std::span<const int> all = condition.connections;
  if (all.empty() || !UsesConnections(equation)) return {};
  // Equal-surface and rated rows use the first connection alone, so with code 11 and connections 3
  // and 99 only 3 is checked. Sum and relation rows touch each connection, if only to store zeros.
  return TakesSurfaceFromConnection(equation) ? all.first(1) : all;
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
      // Has to be the first test: the two warnings below look the connection up in the schematic
      // by its number.
      if (!IsEndCode(connection, static_cast<int>(schematic_.size()))) {
        refuse("connection ", connection, " names no channel of the network.");
      } else if (connection == EndCode(channel, end)) {
        refuse("connection ", connection, " is this end itself.");
      } else if (!seen.insert(connection).second) {
        refuse("connection ", connection, " is listed twice.");
      } else if (EquationOf(condition.code) == EndEquation::kSumOfFlows) {
        WarnIfTiedElsewhere(EndCode(channel, end), connection);
      } else {
        WarnIfLeftOutOfSum(EndCode(channel, end), connection);
      }
    }
    const bool is_breach = IsRelation(EquationOf(condition.code)) &&
                           RelationTypeOf(condition.code) == RelationType::kDamBreach;
    // The whole code is compared, not its last two digits, so breaches whose codes differ only in
    // the hundreds do not clash.
    if (is_breach && !breach_codes_.insert(condition.code).second) {
      refuse("another end has the breach code ", condition.code, ". Each needs one of its own.");
    }
  }

 private:
  [[nodiscard]] const EndCondition& ConditionOf(int end_code) const {
    // The sign picks the end and the size the channel, counted from 1: -4 is the downstream end of
    // schematic_[3].
    return schematic_[std::abs(end_code) - 1].At(end_code > 0 ? End::kUpstream : End::kDownstream);
  }

  /// No balance would show the water that such a junction loses, for each channel has its own.
  void WarnIfLeftOutOfSum(int end_code, int connection) const {
    const EndCondition& other = ConditionOf(connection);
    if (EquationOf(other.code) != EndEquation::kSumOfFlows) return;
    // If end -1 takes its surface from end 2, and the sum at 2 lists only -3, the discharge at -1
    // is missing from that sum.
    if (std::ranges::count(other.connections, end_code) > 0) return;
    screen_.Line(kWarning);
    screen_.Line(" End ", end_code, " is connected to end ", connection,
                 ", whose sum of flows leaves it out.");
  }

  /// The ends of a junction may take their surfaces from one another, but from no end beyond it.
  void WarnIfTiedElsewhere(int sum_end, int member) const {
    const EndCondition& condition = ConditionOf(member);
    if (!TakesSurfaceFromConnection(EquationOf(condition.code)) || condition.connections.empty())
      return;
    const int tie = condition.connections.front();
    // With end 2 summing -1 and -3, a member -1 tied to 2 or -3 passes; tied to 5 it draws the
    // warning.
    if (tie == sum_end || std::ranges::count(ConditionOf(sum_end).connections, tie) > 0) return;
    screen_.Line(kWarning);
    screen_.Line(" End ", member, " is in the sum of flows of end ", sum_end,
                 ", but is connected to end ", tie, ",");
    screen_.Line(
        " which is outside that junction. Check the sign and the number of the connection.");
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

// The discharge fixes only the mean depth of each segment. So whatever the foot departs from normal
// depth comes back at every location upstream, with alternating sign.
void WarnOfKinematicEnds(const Schematic& schematic, Screen& screen) {
  for (int channel = 1; channel <= std::ssize(schematic); ++channel) {
    const int code = schematic[channel - 1].downstream.code;
    // Only the last two digits count, so 104 passes as well as 4.
    if (EquationOf(code) == EndEquation::kSlope) continue;
    screen.Line(kWarning);
    screen.Line(" End ", -channel, " has code ", code,
                ". Under the kinematic wave the depths zigzag unless a");
    screen.Line(" downstream end is at normal depth. Give it code 4, or use the diffusion wave.");
  }
}

}  // namespace dovrel
