/*
 * Turns the condition code of a channel end into one row of the network's Newton system:
 * coefficients on the increments of discharge and surface, and a right side with what the current
 * iterate still misses. InitStreamConstraint has to succeed first, since it loads the tables and
 * relations that some codes need. SetConstraint then makes a Row and picks a Force routine by the
 * code's last two digits, and that routine reads the iterate through Q and Z and writes to the
 * matrix through the Row. The two 3-parameter routines share Rate, which also keeps the flags
 * behind IsOutsideRating.
 */
#include "solution/constraints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "solution/condition_code.h"
#include "solution/connection_check.h"

namespace dovrel {
namespace {

// What stands in for a failed lookup, so that a later iteration may find itself inside the table
// again. A step must never close on these.
constexpr Headwater kNoHeadwater{-100000, 100000, 100000};
constexpr Real kNoFlow = -1;

/// Stands in for dH/dQ where a table is flat, which would leave a zero on the diagonal.
constexpr Real kLeastRatingSlope = 1.0e-6F;

/// Whether any end has a code of that kind, whatever its sign.
bool AnyEnd(const Schematic& schematic, bool (*is_of_kind)(EndEquation)) {
  return std::ranges::any_of(schematic, [&](const ChannelSchematic& channel) {
    // The remainder keeps the sign of the code, so abs is needed: -131 % 100 is -31, which counts
    // as 31.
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
  void OnFlow(int g, Real factor) { matrix_.StoreAtRowOffset(row_, FlowColumn(g) - row_, factor); }
  void OnSurface(int g, Real factor) {
    // The matrix takes a column as its distance from the row, so offset 0 is the diagonal: column
    // 12 in row 9 is stored at offset 3.
    matrix_.StoreAtRowOffset(row_, SurfaceColumn(g) - row_, factor);
  }
  void Equals(Real right_side) { matrix_.StoreAtRow(row_, right_side); }
  void AddToRightSide(Real term) { matrix_.AddAtRow(row_, term); }

  const Channel& channel;
  const End end;
  const EndCondition& condition;
  const int location;  ///< global
  const Real value;    ///< the boundary value

 private:
  NetworkMatrix& matrix_;
  int row_;
};

/// A structure between two channel ends at the current iterate.
struct Constraints::Structure {
  const RatingTable& table;
  bool reverse;  ///< the flow is negative
  int head;      ///< the global location that the water comes from
  int tail;
  Headwater rated;
};

Constraints::Constraints(const Network& network, const BoundaryValues& boundary,
                         const RunControl& netcntrl, NetworkMatrix& matrix, Screen& screen)
    : network_(network),
      boundary_(boundary),
      matrix_(matrix),
      screen_(screen),
      relations_(netcntrl, screen) {}

bool Constraints::InitStreamConstraint(FileRegistry& files) {
  const Schematic& schematic = network_.Plan();
  // A plan that fails here stops the set-up before any table or relation file is read.
  if (!CheckEndConditions(schematic, screen_)) return false;
  if (AnyEnd(schematic, IsRating)) tables_ = ReadRatingTables(schematic, files, screen_);
  return !AnyEnd(schematic, IsRelation) || relations_.InitUserStreamConstraint(files);
}

bool Constraints::SetConstraint(const Channel& channel, End end) {
  Row row(channel, end, boundary_, matrix_);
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
  // A code without a case drops out of the switch to here. Only its last two digits are printed,
  // so 107 is reported as 7.
  screen_.Line(end == End::kUpstream ? " *** Error (SetUpstreamConstraint)"
                                     : " *** Error (SetDownstreamConstraint)");
  screen_.Line(" Condition code ", row.condition.code % 100, " not implemented.");
  return false;
}

void Constraints::ForceStreamSurface(Row& row) const {
  row.OnSurface(row.location, 1);
  row.Equals(row.value - Z(row.location));
}

void Constraints::ForceStreamFlow(Row& row) const {
  row.OnFlow(row.location, 1);
  row.Equals(row.value - Q(row.location));
}

void Constraints::ForceStreamSurfaceSlope(Row& row) const {
  const int next = row.location + static_cast<int>(row.end);
  const Real distance =
      std::abs(network_.GlobalStreamDistance(next) - network_.GlobalStreamDistance(row.location));
  row.OnSurface(row.location, 1);
  row.OnSurface(next, -1);
  // Asks for Z here = Z next + value * distance after the step. With 0.001 over 500, a neighbour
  // at 10.0 and this end at 10.2, the right side is 0.5 - 0.2 = 0.3.
  row.Equals(row.value * distance + (Z(next) - Z(row.location)));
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
  row.Equals(row.value + (Z(other) - Z(row.location)));
}

void Constraints::ForceSumStreamFlow(Row& row) const {
  // A positive discharge leaves the junction at an upstream end, and arrives at a downstream end.
  const auto add_end = [&](int end_code) {
    const Real outward = end_code > 0 ? 1 : -1;
    const int g = network_.EndLocation(end_code);
    row.OnFlow(g, -outward);
    row.AddToRightSide(outward * Q(g));
  };
  // Sets the right side that each add_end call then adds to, so it has to come first. With a value
  // of 0, 30 and 20 arriving and 45 leaving, it ends at 45 - 50 = -5, and an outflow increment of
  // 5, whose coefficient is -1, closes the balance.
  row.Equals(-row.value);
  add_end(EndCode(row.channel.Number(), row.end));
  for (const int connection : row.condition.connections) add_end(connection);
}

std::optional<Constraints::Structure> Constraints::Rate(const Row& row, std::string_view routine) {
  const EndCondition& condition = row.condition;
  if (condition.connection_count != 1) {
    screen_.Line(" *** Error (", routine, ")");
    screen_.Line(" Channel...", row.channel.Number());
    screen_.Line(" Number of connections must be 1.");
    screen_.Line(" Currently, connections = ", condition.connection_count);
    return std::nullopt;
  }
  const Real flow = Q(row.location);
  const bool reverse = flow <= -1.0e-20F;
  // Water leaves a channel through its downstream end when it runs forward and through its
  // upstream end when it runs backward. In both cases this end is the headwater of the structure;
  // otherwise the connected end is.
  const bool is_headwater = (row.end == End::kDownstream) != reverse;
  const int other = network_.EndLocation(condition.connections.front());
  const int tail = is_headwater ? other : row.location;
  // Reverse flow has a table of its own under the negated code, if one was read: at code 131 a
  // flow of -5 looks for -131 first and falls back on 131.
  const RatingTable& table =
      tables_.at(reverse && tables_.contains(-condition.code) ? -condition.code : condition.code);

  const std::optional<Headwater> rated = table.tb3dwsus(Z(tail), flow, screen_);
  // Overwritten at each lookup, so a later success clears an earlier failure.
  outside_table_[row.location] = !rated;
  if (!rated) matrix_.DistrustFactors();
  return Structure{table, reverse, is_headwater ? row.location : other, tail,
                   rated.value_or(kNoHeadwater)};
}

void Constraints::Force3ParmStreamSurface(Row& row) {
  const std::optional<Structure> at = Rate(row, "Force3ParmStreamSurface");
  if (!at) return;
  // When this end is the tailwater, its own surface has -dtailwater as coefficient, which sits on
  // the diagonal of the row. Near zero it leaves the elimination a poor pivot, hence the warning;
  // the row is written all the same.
  if (at->tail == row.location && std::abs(at->rated.dtailwater) < 1.0e-4F) {
    screen_.Lines(" ", " ####Warning(Force3ParmStreamSurface)",
                  " Execution may become unstable ...", " 3-parameter constraint applied to",
                  " tailwater cross section when flow", " is no longer effected by tailwater.",
                  " Constrain flow rather than water", " surface with 3-parameter rating...");
    screen_.Line(" Current channel...", row.channel.Number());
    screen_.Line(" ");
  }
  row.OnSurface(at->head, 1);
  row.OnSurface(at->tail, -at->rated.dtailwater);
  row.OnFlow(row.location, -at->rated.dflow);
  row.Equals(at->rated.surface - Z(at->head));
}

// The row of Q = F(headwater, tailwater), multiplied through by dH/dQ.
void Constraints::Force3ParmStreamFlow(Row& row) {
  const std::optional<Structure> at = Rate(row, "Force3ParmStreamFlow");
  if (!at) return;
  const std::optional<Real> flow =
      at->table.tb3flow(Z(at->head), Z(at->tail), at->reverse, screen_);
  if (!flow) outside_table_[row.location] = true;

  row.OnSurface(at->head, -1);
  row.OnSurface(at->tail, at->rated.dtailwater);
  if (at->rated.dflow != 0) {
    row.OnFlow(row.location, at->rated.dflow);
    // With dH/dQ = 0.02, a table flow of 50 and a discharge of 40, the right side is 0.02 * 10 =
    // 0.2.
    row.Equals(at->rated.dflow * (flow.value_or(kNoFlow) - Q(row.location)));
  } else {  // any flow of a flat interval will do, so it is the headwater that must match
    // Headwater rises as reverse flow grows more negative, so dH/dQ is negative there and the
    // substitute slope takes the same sign.
    row.OnFlow(row.location, at->reverse ? -kLeastRatingSlope : kLeastRatingSlope);
    row.Equals(Z(at->head) - at->rated.surface);
    matrix_.DistrustFactors();
  }
}

bool Constraints::ForceUserStreamConstraint(Row& row) {
  const std::vector<int>& connections = row.condition.connections;
  RelationState state{row.condition.code, Q(row.location), Z(row.location), std::nullopt};
  // Only the first connection supplies a tailwater; without connections it stays empty.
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
