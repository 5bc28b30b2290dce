#pragma once

namespace dovrel {

/// The equation of a channel end: the last two digits of its condition code. The whole code is the
/// key of the end's rating table or user relation.
enum class EndEquation {
  kSurface = 1,
  kFlow = 2,
  kSlope = 4,
  kEqualSurface = 11,
  kSumOfFlows = 12,
  kRatedSurface = 31,
  kRatedFlow = 32,
  kRelationSurface = 51,
  kRelationFlow = 52,
};

/// A code that is not supported gives a value that is none of the named ones.
[[nodiscard]] constexpr EndEquation EquationOf(int code) { return EndEquation{code % 100}; }

[[nodiscard]] constexpr bool IsRating(EndEquation equation) {
  return equation == EndEquation::kRatedSurface || equation == EndEquation::kRatedFlow;
}

[[nodiscard]] constexpr bool IsRelation(EndEquation equation) {
  return equation == EndEquation::kRelationSurface || equation == EndEquation::kRelationFlow;
}

/// The equation ties discharge and surface together.
[[nodiscard]] constexpr bool IsStructure(EndEquation equation) {
  return IsRating(equation) || IsRelation(equation);
}

[[nodiscard]] constexpr bool UsesConnections(EndEquation equation) {
  return equation == EndEquation::kEqualSurface || equation == EndEquation::kSumOfFlows ||
         IsStructure(equation);
}

/// The equation's row has the end's surface on its diagonal.
[[nodiscard]] constexpr bool IsStageType(EndEquation equation) {
  using enum EndEquation;
  return equation == kSurface || equation == kSlope || equation == kEqualSurface ||
         equation == kRatedSurface || equation == kRelationSurface;
}

/// The equation's row has the end's discharge on its diagonal.
[[nodiscard]] constexpr bool IsFlowType(EndEquation equation) {
  using enum EndEquation;
  return equation == kFlow || equation == kSumOfFlows || equation == kRatedFlow ||
         equation == kRelationFlow;
}

}  // namespace dovrel
