#include "solution/log_relations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dovrel {
namespace {

/// The derivative of a x^b. An exponent below 1 would make it infinite at 0, so it is taken no
/// closer to 0 than a thousandth.
Real PowerSlope(const LogRelation& relation, Real x) {
  if (relation.LogB < 1) x = std::max(x, 1.0e-3F);
  return relation.LogA * relation.LogB * std::pow(x, relation.LogB - 1);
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
  const auto last_record = MissingEnd(file);
  if (!last_record) return relation;
  screen.Lines(" ####Error(ReadLogStreamConstraint)",
               " Failed to successfully read log-constraint data...");
  screen.Line(" for code...", code);
  screen.Line(" ", relation.LogA);
  screen.Line(" ", relation.LogB);
  screen.Record(X(1), *last_record);
  return std::nullopt;
}

RelationRow ZLogStreamConstraint(const LogRelation& relation, const RelationState& end,
                                 Screen& screen) {
  const Real depth = end.EndZ - relation.LogDatum;
  const Real rated = relation.LogA * std::pow(std::abs(end.EndQ), relation.LogB);
  WarnIfOff("ZLogStreamConstraint", end.RelationCode, std::abs(rated), depth, " Depth error...",
            depth - std::abs(rated), screen);
  return {.dq = -Direction(end.EndQ) * std::abs(PowerSlope(relation, std::abs(end.EndQ))),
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
