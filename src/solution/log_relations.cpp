#include "solution/log_relations.h"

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

/// The change of depth with discharge. From a trickle far below the flow of this depth, the steep
/// tangent would take so small a step that the iteration seemed to have closed; the chord does not.
Real DepthSlope(const LogRelation& relation, Real flow, Real depth) {
  const bool is_steep = relation.LogB > 0 && relation.LogB < 1 && flow < 1 && depth > 0;
  const Real rated_flow = is_steep ? std::pow(depth / relation.LogA, 1 / relation.LogB) : 0;
  return flow < rated_flow / 100 ? depth / rated_flow : PowerSlope(relation, flow);
}

Real Direction(Real flow) { return flow < 0 ? -1 : 1; }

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
  const Real depth = end.EndZ - relation.LogDatum;
  const Real rated = relation.LogA * std::pow(std::abs(end.EndQ), relation.LogB);
  WarnIfOff("ZLogStreamConstraint", end.RelationCode, std::abs(rated), depth, " Depth error...",
            depth - std::abs(rated), screen);
  return {.dq = -Direction(end.EndQ) * std::abs(DepthSlope(relation, std::abs(end.EndQ), depth)),
          .dz = 1,
          .RelationRHS = rated - depth};
}

RelationRow QLogStreamConstraint(const LogRelation& relation, const RelationState& end) {
  const Real depth = end.EndZ - relation.LogDatum;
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
  const Real depth = end.EndZ - relation.LogDatum;
  const Real rated = relation.LogA + relation.LogB * std::log10(flow);
  WarnIfOff("ZSemiLogStreamConstraint", end.RelationCode, std::abs(rated), depth, " Error...",
            std::abs(depth - std::abs(rated)), screen);

  // The row is multiplied through by |Q| ln 10.
  const Real scale = flow * std::numbers::ln10_v<Real>;
  return RelationRow{.dq = -Direction(end.EndQ) * std::abs(relation.LogB),
                     .dz = scale,
                     .RelationRHS = scale * (rated - depth)};
}

}  // namespace dovrel
