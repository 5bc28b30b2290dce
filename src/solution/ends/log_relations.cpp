#include "solution/ends/log_relations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dovrel {
namespace {

/// With an exponent below 1 the derivative of a x^b is infinite at 0. Nearer than this is too near.
constexpr Real kNearZero = 1.0e-3F;

Real PowerSlope(const LogRelation& relation, Real x) {
  if (relation.LogB < 1) x = std::max(x, kNearZero);
  return relation.LogA * relation.LogB * std::pow(x, relation.LogB - 1);
}

/// The change of depth with discharge that stands for an upright curve, along which nothing flows.
constexpr Real kUpright = 1.0e6F;

/// The row of d = a Q^b, for Q counted in the direction of the end.
RelationRow PowerRow(const LogRelation& relation, Real flow, Real depth) {
  const Real a = relation.LogA;
  const Real b = relation.LogB;
  // The tangent at the current discharge overshoots zero where the curve is steep, and creeps away
  // from rest. The one at the current depth does neither.
  if (a > 0 && b > 0 && (b <= 1 || flow < kNearZero)) {
    const Real rated_flow = depth > 0 ? std::pow(depth / a, 1 / b) : 0;
    const Real slope = depth > 0 ? std::min(b * depth / rated_flow, kUpright) : kUpright;
    return {.dq = -slope, .dz = 1, .RelationRHS = slope * (flow - rated_flow)};
  }
  return {.dq = -std::abs(PowerSlope(relation, std::abs(flow))),
          .dz = 1,
          .RelationRHS = a * std::pow(std::abs(flow), b) - depth};
}

/// The row of d = a + b log10 Q, likewise, multiplied through by Q ln 10.
RelationRow SemiLogRow(const LogRelation& relation, Real flow, Real depth) {
  const Real a = relation.LogA;
  const Real b = relation.LogB;
  // From far above the flow of this depth the tangent would overshoot zero.
  const Real rated_flow = b > 0 ? std::pow(Real{10}, (depth - a) / b) : std::abs(flow);
  if (flow < 0 || flow > 2 * rated_flow) {
    return {.dq = -b,
            .dz = rated_flow * std::numbers::ln10_v<Real>,
            .RelationRHS = b * (flow - rated_flow)};
  }
  const Real scale = flow * std::numbers::ln10_v<Real>;
  return {
      .dq = -std::abs(b), .dz = scale, .RelationRHS = scale * (a + b * std::log10(flow) - depth)};
}

/// A relation in |Q| has a solution of either sign. An end keeps to the one with which it started.
Real Direction(const RelationState& end) { return end.started_in_reverse ? -1 : 1; }

RelationRow Directed(RelationRow row, const RelationState& end) {
  row.dq *= Direction(end);
  return row;
}

/// Says so when the iterate is more than 0.02 from its relation.
void WarnIfOff(std::string_view routine, int code, Real expected, Real depth,
               std::string_view error_label, Real error, Screen& screen) {
  if (std::abs(error) <= 0.02F) return;
  screen.Line(" ");
  screen.Line(" ####Warning( ", routine, " )");
  screen.Line(" Boundary-condition code...", code);
  screen.Line(" Expected depth, current depth...", expected, depth);
  screen.Line(error_label, error);
}

}  // namespace

std::optional<LogRelation> ReadLogStreamConstraint(InputFile& file, int code, Screen& screen) {
  LogRelation relation{.LogCode = code};
  file.Read("the coefficient a of a relation", relation.LogA);
  file.Read("the coefficient b of a relation", relation.LogB);
  file.Read("the datum of a relation", relation.LogDatum);
  const std::string last_record = SkipToEnd(file);
  if (last_record == kEndOfBlock) return relation;
  screen.Lines(" ####Error(ReadLogStreamConstraint)",
               " Failed to successfully read log-constraint data...");
  screen.Line(" for code...", code);
  screen.Line(" ", relation.LogA);
  screen.Line(" ", relation.LogB);
  screen.Record(X(1), last_record);
  return std::nullopt;
}

RelationRow ZLogStreamConstraint(const LogRelation& relation, const RelationState& end,
                                 Screen& screen) {
  const Real depth = end.EndZ.Above(relation.LogDatum);
  const Real rated = relation.LogA * std::pow(std::abs(end.EndQ), relation.LogB);
  WarnIfOff("ZLogStreamConstraint", end.RelationCode, std::abs(rated), depth, " Depth error...",
            depth - std::abs(rated), screen);
  return Directed(PowerRow(relation, Direction(end) * end.EndQ, depth), end);
}

RelationRow QLogStreamConstraint(const LogRelation& relation, const RelationState& end) {
  const Real depth = end.EndZ.Above(relation.LogDatum);
  if (depth <= 0) return {.dq = 1, .dz = 0, .RelationRHS = -end.EndQ};
  return {.dq = 1,
          .dz = -PowerSlope(relation, depth),
          .RelationRHS = relation.LogA * std::pow(depth, relation.LogB) - end.EndQ};
}

std::optional<RelationRow> ZSemiLogStreamConstraint(const LogRelation& relation,
                                                    const RelationState& end, Screen& screen) {
  const Real flow = std::abs(end.EndQ);
  if (flow <= 1.0e-6F) {
    screen.Lines(" ####Error( ZSemiLogStreamConstraint )",
                 " near zero discharge, undefined relation...");
    return std::nullopt;
  }
  const Real depth = end.EndZ.Above(relation.LogDatum);
  const Real rated = relation.LogA + relation.LogB * std::log10(flow);
  WarnIfOff("ZSemiLogStreamConstraint", end.RelationCode, std::abs(rated), depth, " Error...",
            std::abs(depth - std::abs(rated)), screen);

  return Directed(SemiLogRow(relation, Direction(end) * end.EndQ, depth), end);
}

}  // namespace dovrel
