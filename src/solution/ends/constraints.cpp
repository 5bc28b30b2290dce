/*
 * Writes the Newton row of a channel end and remembers, by location, what later calls need to know
 * about it. SetConstraint has WriteRow pick a Force routine by the code's last two digits; the
 * routine takes the current iterate from the network and stores through a Row, which notes the
 * coefficients of the end's own unknowns for CompareWithFactors. Rated rows go through SidesOf,
 * StructureAt and Rate, and the outcome of the lookup stays in memory_ for IsOutsideRating.
 * Relation rows fix their direction there at first use, and WarnOfWhatARestartLoses compares it
 * with the present discharge. InitStreamConstraint has to succeed first.
 */
#include "solution/ends/constraints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "solution/ends/condition_code.h"
#include "solution/ends/connection_check.h"

namespace dovrel {
namespace {

// What stands in for a failed lookup, so that a later iteration may find itself inside the table
// again. A step must never close on these.
constexpr Headwater kNoHeadwater{-100000, 100000, 100000};
// Reached only when both lookups of Force3ParmStreamFlow fail; where the headwater alone is
// listed, the row matches the headwater instead.
constexpr Real kNoFlow = -1;

/// Stands in for dH/dQ where a table is flat, which would leave a zero on the diagonal.
constexpr Real kLeastRatingSlope = 1.0e-6F;

/// Whether any end has a code of that kind, whatever its sign.
bool AnyEnd(const Schematic& schematic, bool (*is_of_kind)(EndEquation)) {
  return std::ranges::any_of(schematic, [&](const ChannelSchematic& channel) {
    return is_of_kind(EquationOf(std::abs(channel.upstream.code % 100))) ||
           is_of_kind(EquationOf(std::abs(channel.downstream.code % 100)));
  });
}

}  // namespace

/// A channel end, and the Newton row that is being written for it.
class Constraints::Row {
 public:
  Row(const Channel& of_channel, End at_end, const BoundaryValues& boundary, NetworkMatrix& matrix)
      : channel(of_channel),
        end(at_end),
        condition(channel.Plan().At(end)),
        location(channel.Pointer(end)),
        value(boundary.BoundaryValue(EndCode(channel.Number(), end))),
        matrix_(matrix),
        row_(matrix.Profile().ConstraintRow(channel.Number(), end)) {}

  // The coefficients of the increments at a global location.
  void OnFlow(int g, Real factor) {
    // Only the end's own terms are noted; those at connected or neighbouring locations go to the
    // matrix alone.
    if (g == location) own.dq = factor;
    matrix_.StoreAtRowOffset(row_, FlowColumn(g) - row_, factor);
  }
  void OnSurface(int g, Real factor) {
    if (g == location) own.dz = factor;
    matrix_.StoreAtRowOffset(row_, SurfaceColumn(g) - row_, factor);
  }
  void Equals(Real right_side) { matrix_.StoreAtRow(row_, right_side); }
  void AddToRightSide(Real term) { matrix_.AddAtRow(row_, term); }

  const Channel& channel;
  const End end;
  const EndCondition& condition;
  const int location;      ///< global
  const SplitValue value;  ///< the boundary value
  OwnTerms own;

 private:
  NetworkMatrix& matrix_;
  int row_;
};

Constraints::Constraints(const Network& network, const BoundaryValues& boundary,
                         const RunControl& netcntrl, NetworkMatrix& matrix, Screen& screen)
    : network_(network),
      boundary_(boundary),
      netcntrl_(netcntrl),
      matrix_(matrix),
      screen_(screen),
      relations_(netcntrl, screen) {}

bool Constraints::InitStreamConstraint(FileRegistry& files) {
  const Schematic& schematic = network_.Plan();
  if (!CheckEndConditions(schematic, screen_)) return false;
  if (netcntrl_.Terms1D() == Wave::kKinematic) WarnOfKinematicEnds(schematic, screen_);
  if (AnyEnd(schematic, IsRating)) tables_ = ReadRatingTables(schematic, files, screen_);
  return !AnyEnd(schematic, IsRelation) || relations_.InitUserStreamConstraint(files);
}

bool Constraints::SetConstraint(const Channel& channel, End end) {
  Row row(channel, end, boundary_, matrix_);
  if (!WriteRow(row)) return false;
  // Runs after the row is written, as OnFlow and OnSurface fill row.own. The other equations have
  // constant coefficients, 1 or -1, so theirs cannot drift from the factors.
  if (IsStructure(EquationOf(row.condition.code))) CompareWithFactors(row);
  return true;
}

// When the matrix is to be factorised, the end's terms are kept as the reference; otherwise the
// new ones are held against it. A term may move by half its reference value: 0.04 accepts 0.02 to
// 0.06, and a reference of 0 accepts only 0. Beyond that the old factors no longer fit the row,
// and the matrix is told so.
void Constraints::CompareWithFactors(const Row& row) {
  OwnTerms& factorised = memory_[row.location].factorised;
  const auto is_near = [](Real now, Real then) {
    return std::abs(now - then) <= std::abs(then) / 2;
  };
  if (matrix_.ForwardElim()) {
    factorised = row.own;
  } else if (!is_near(row.own.dq, factorised.dq) || !is_near(row.own.dz, factorised.dz)) {
    matrix_.DistrustFactors();
  }
}

bool Constraints::WriteRow(Row& row) {
  switch (EquationOf(row.condition.code)) {
    case EndEquation::kSurface:
      ForceStreamSurface(row);
      return true;
    case EndEquation::kFlow:
      ForceStreamFlow(row);
      return true;
    case EndEquation::kSlope:
      ForceStreamSurfaceSlope(row);
      return true;
    case EndEquation::kEqualSurface:
      ForceEqualStreamSurface(row);
      return true;
    case EndEquation::kSumOfFlows:
      ForceSumStreamFlow(row);
      return true;
    case EndEquation::kRatedSurface:
      Force3ParmStreamSurface(row);
      return true;
    case EndEquation::kRatedFlow:
      Force3ParmStreamFlow(row);
      return true;
    case EndEquation::kRelationSurface:
    case EndEquation::kRelationFlow:
      return ForceUserStreamConstraint(row);
  }
  screen_.Line(row.end == End::kUpstream ? " *** Error (SetUpstreamConstraint)"
                                         : " *** Error (SetDownstreamConstraint)");
  // Negative codes end up here too, since the remainder keeps the sign: -31 matches no case.
  screen_.Line(" Condition code ", row.condition.code % 100, " not implemented.");
  return false;
}

void Constraints::ForceStreamSurface(Row& row) const {
  row.OnSurface(row.location, 1);
  // Taking the base off first leaves a difference between small numbers, which a Real holds more
  // exactly. With base 1200, change 0.3 and a surface of 1200.1 the right side is 0.3 - 0.1 = 0.2.
  row.Equals(row.value.change - Z(row.location).Above(row.value.base));
}

void Constraints::ForceStreamFlow(Row& row) const {
  row.OnFlow(row.location, 1);
  row.Equals(row.value.Sum() - Q(row.location));
}

void Constraints::ForceStreamSurfaceSlope(Row& row) const {
  const int next = row.location + static_cast<int>(row.end);
  const Real distance =
      std::abs(network_.GlobalStreamDistance(next) - network_.GlobalStreamDistance(row.location));
  row.OnSurface(row.location, 1);
  row.OnSurface(next, -1);
  // The value carries a sign: where the surface falls along the channel, it is positive at the
  // upstream end and negative at the downstream end.
  row.Equals(row.value.Sum() * distance + Z(next).Above(Z(row.location)));
}

void Constraints::ForceEqualStreamSurface(Row& row) const {
  if (row.condition.connections.empty()) {
    screen_.Line(" *** Error (ForceEqualStreamSurface)");
    screen_.Line(" Connections = ", row.condition.connection_count);
    ForceStreamSurface(row);
    return;
  }
  const int other = network_.EndLocation(row.condition.connections.front());
  row.OnSurface(row.location, 1);
  row.OnSurface(other, -1);
  row.Equals(row.value.Sum() + Z(other).Above(Z(row.location)));
}

void Constraints::ForceSumStreamFlow(Row& row) const {
  // A positive discharge leaves the junction at an upstream end, and arrives at a downstream end.
  const auto add_end = [&](int end_code) {
    const Real outward = end_code > 0 ? 1 : -1;
    const int g = network_.EndLocation(end_code);
    row.OnFlow(g, -outward);
    row.AddToRightSide(outward * Q(g));
  };
  // Has to precede the add_end calls, which add to this right side.
  row.Equals(-row.value.Sum());
  add_end(EndCode(row.channel.Number(), row.end));
  for (const int connection : row.condition.connections) add_end(connection);
}

// Has to come before SidesOf and StructureAt, which read the first connection without looking
// whether there is one.
bool Constraints::CheckConnection(const Row& row, std::string_view routine) const {
  if (row.condition.connection_count == 1) return true;
  screen_.Line(" *** Error (", routine, ")");
  screen_.Line(" Channel...", row.channel.Number());
  screen_.Line(" Number of connections must be 1.");
  screen_.Line(" Currently, connections = ", row.condition.connection_count);
  return false;
}

Constraints::Sides Constraints::SidesOf(const Channel& channel, End end) const {
  const int own = channel.Pointer(end);
  const int other = network_.EndLocation(channel.Plan().At(end).connections.front());
  // Sides are named for positive flow and stay put when it reverses; Head and Tail take the
  // structure to choose between them. A channel's downstream end lies on the upstream side of its
  // structure.
  return end == End::kDownstream ? Sides{own, other} : Sides{other, own};
}

Structure Constraints::StructureAt(const Channel& channel, End end) const {
  const Sides sides = SidesOf(channel, end);
  return {tables_, channel.Plan().At(end).code, Q(channel.Pointer(end)), Z(sides.upstream),
          Z(sides.downstream)};
}

Headwater Constraints::Rate(const Row& row, const Structure& at) {
  const std::optional<Headwater> rated = at.RatedHeadwater(screen_);
  memory_[row.location].lookup_failed = !rated;
  return rated.value_or(kNoHeadwater);
}

bool Constraints::IsOutsideRating(const Channel& channel, End end) const {
  const EndCondition& condition = channel.Plan().At(end);
  const EndEquation equation = EquationOf(condition.code);
  // Settled first, because StructureAt needs a connection and a rating code.
  if (!IsRating(equation) || condition.connection_count != 1) return false;
  if (memory_[channel.Pointer(end)].lookup_failed) return true;
  // A row for the headwater can hold it below a crest only by inventing a flow.
  const Structure at = StructureAt(channel, end);
  // Judged at the surfaces and discharge of the present iterate, whereas lookup_failed dates from
  // when the row was last written.
  return at.RunsBackward() || (at.IsDry() && equation == EndEquation::kRatedSurface);
}

void Constraints::Force3ParmStreamSurface(Row& row) {
  if (!CheckConnection(row, "Force3ParmStreamSurface")) return;
  const Sides sides = SidesOf(row.channel, row.end);
  const Structure at = StructureAt(row.channel, row.end);
  const Headwater rated = Rate(row, at);
  // As tailwater, this end has -dtailwater on the diagonal of its row, so a value near zero leaves
  // a poor pivot. The row is written all the same.
  if (sides.Tail(at) == row.location && std::abs(rated.dtailwater) < 1.0e-4F) {
    screen_.Lines(" ", " ####Warning(Force3ParmStreamSurface)",
                  " Execution may become unstable ...", " 3-parameter constraint applied to",
                  " tailwater cross section when flow", " is no longer effected by tailwater.",
                  " Constrain flow rather than water", " surface with 3-parameter rating...");
    screen_.Line(" Current channel...", row.channel.Number());
    screen_.Line(" ");
  }
  row.OnSurface(sides.Head(at), 1);
  row.OnSurface(sides.Tail(at), -rated.dtailwater);
  row.OnFlow(row.location, -rated.dflow);
  row.Equals(rated.height - at.HeadwaterHeight());
}

// The row of Q = F(headwater, tailwater), multiplied through by dH/dQ.
void Constraints::Force3ParmStreamFlow(Row& row) {
  if (!CheckConnection(row, "Force3ParmStreamFlow")) return;
  const Sides sides = SidesOf(row.channel, row.end);
  const Structure at = StructureAt(row.channel, row.end);
  if (at.IsDry()) return ForceNoFlow(row, sides);
  const Headwater rated = Rate(row, at);
  // Read before the flow lookup can set the same flag, so that it speaks for the headwater alone.
  const bool is_listed = !memory_[row.location].lookup_failed;
  const std::optional<Real> flow = at.RatedFlow(screen_);
  if (!flow) memory_[row.location].lookup_failed = true;

  row.OnSurface(sides.Head(at), -1);
  row.OnSurface(sides.Tail(at), rated.dtailwater);
  const Real least_slope = at.IsReversed() ? -kLeastRatingSlope : kLeastRatingSlope;
  row.OnFlow(row.location, rated.dflow != 0 ? rated.dflow : least_slope);
  // A flat interval gives no one flow, and a headwater above the table none. Then it is the
  // headwater that must match.
  if (is_listed && (rated.dflow == 0 || !flow)) {
    row.Equals(at.HeadwaterHeight() - rated.height);
  } else {
    // With dH/dQ = 0.02, a rated flow of 50 and a discharge of 40, the right side is 0.02 * 10 =
    // 0.2.
    row.Equals(rated.dflow * (flow.value_or(kNoFlow) - Q(row.location)));
  }
}

void Constraints::ForceNoFlow(Row& row, Sides sides) {
  // No lookup takes place for a dry structure, so a failure left from an earlier row must not
  // linger.
  memory_[row.location].lookup_failed = false;
  row.OnFlow(row.location, 1);
  row.Equals(-Q(row.location));
  // Zeros keep the places of the surfaces in the pattern, for when the water spills.
  row.OnSurface(sides.upstream, 0);
  row.OnSurface(sides.downstream, 0);
}

void Constraints::WarnOfWhatARestartLoses() const {
  relations_.WarnOfOpenBreaches();
  for (const Channel& channel : network_.Channels()) {
    for (const End end : kBothEnds) WarnIfDirectionIsLost(channel, end);
  }
}

void Constraints::WarnIfDirectionIsLost(const Channel& channel, End end) const {
  constexpr Real kLeastWrittenFlow = 0.0005F;
  const int code = channel.Plan().At(end).code;
  // Empty until the end has had a relation row, and then there is no direction to lose.
  const std::optional<bool> reverse = memory_[channel.Pointer(end)].started_in_reverse;
  const bool keeps_direction = EquationOf(code) == EndEquation::kRelationSurface &&
                               RelationTypeOf(code) != RelationType::kDamBreach;
  // A restarted run takes the direction from the sign of the discharge, as
  // ForceUserStreamConstraint does at first use. Started in reverse and now at -0.0003, the end
  // would come back as forward, so the warning asks for -0.001; at -2 nothing is lost. Started
  // forward and now at -2, it asks for 0.
  if (!keeps_direction || !reverse || *reverse == (Q(channel.Pointer(end)) < -kLeastWrittenFlow))
    return;
  screen_.Line(" ####Warning(WriteNetworkRestartFile)");
  screen_.Line(" The restart file does not show the direction of code ", code, " at end ",
               EndCode(channel.Number(), end), ".");
  screen_.Line(" Before restarting, give that end a discharge of ", *reverse ? "-0.001" : "0",
               " in it.");
}

bool Constraints::ForceUserStreamConstraint(Row& row) {
  const std::vector<int>& connections = row.condition.connections;
  std::optional<bool>& reverse = memory_[row.location].started_in_reverse;
  // Fixed once, by the sign of the discharge at the first call, and kept when the flow later
  // turns; a discharge of 0 counts as forward.
  if (!reverse) reverse = Q(row.location) < 0;
  RelationState state{row.condition.code, Q(row.location), Z(row.location), std::nullopt, *reverse};
  if (!connections.empty()) state.tailwater = Z(network_.EndLocation(connections.front()));
  const std::optional<RelationRow> relation = relations_.Evaluate(state);
  if (!relation) return false;

  row.OnFlow(row.location, relation->dq);
  row.OnSurface(row.location, relation->dz);
  row.Equals(relation->RelationRHS);
  // No relation yet has terms in the connected ends; zeros keep their places in the pattern.
  for (const int connection : connections) {
    row.OnFlow(network_.EndLocation(connection), 0);
    row.OnSurface(network_.EndLocation(connection), 0);
  }
  return true;
}

}  // namespace dovrel
