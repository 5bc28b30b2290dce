#include "solution/connection_check.h"

#include <set>
#include <span>

#include "solution/condition_code.h"
#include "solution/relation.h"

namespace dovrel {
namespace {

std::span<const int> ConnectionsInUse(const EndCondition& condition) {
  const EndEquation equation = EquationOf(condition.code);
  const std::span<const int> all = condition.connections;
  if (all.empty() || !UsesConnections(equation)) return {};
  return equation == EndEquation::kEqualSurface || IsRating(equation) ? all.first(1) : all;
}

class EndChecker {
 public:
  EndChecker(int channels, Screen& screen) : channels_(channels), screen_(screen) {}

  [[nodiscard]] bool AllSound() const { return all_sound_; }

  void Check(int channel, End end, const EndCondition& condition) {
    const auto refuse = [&](const auto&... reason) {
      screen_.Line(" ####Error(InitStreamConstraint)");
      screen_.Line(" Channel ", channel, ", ", NameOf(end), " end: ", reason...);
      all_sound_ = false;
    };
    std::set<int> seen;
    for (const int connection : ConnectionsInUse(condition)) {
      if (!IsEndCode(connection, channels_)) {
        refuse("connection ", connection, " names no channel of the network.");
      } else if (connection == EndCode(channel, end)) {
        refuse("connection ", connection, " is this end itself.");
      } else if (!seen.insert(connection).second) {
        refuse("connection ", connection, " is listed twice.");
      }
    }
    const bool is_breach = IsRelation(EquationOf(condition.code)) &&
                           RelationTypeOf(condition.code) == RelationType::kDamBreach;
    if (is_breach && !breach_codes_.insert(condition.code).second) {
      refuse("another end has the breach code ", condition.code, ". Each needs one of its own.");
    }
  }

 private:
  int channels_;
  Screen& screen_;
  std::set<int> breach_codes_;
  bool all_sound_ = true;
};

}  // namespace

bool CheckEndConditions(const Schematic& schematic, Screen& screen) {
  const int channels = static_cast<int>(schematic.size());
  EndChecker checker(channels, screen);
  for (int channel = 1; channel <= channels; ++channel) {
    for (const End end : kBothEnds) checker.Check(channel, end, schematic[channel - 1].At(end));
  }
  return checker.AllSound();
}

}  // namespace dovrel
