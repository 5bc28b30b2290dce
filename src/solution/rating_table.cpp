#include "solution/rating_table.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace dovrel {
namespace {

/// Where a value lies in a list.
struct Interval {
  int lower;   ///< the entry that opens it, from 0
  Real share;  ///< 0 at that entry, 1 at the next
  Real length;
};

std::optional<Interval> bracket(Real x, std::span<const Real> list) {
  const bool inside = x >= list.front() && x <= list.back();
  if (!inside) return std::nullopt;
  const auto upper = std::lower_bound(list.begin() + 1, list.end(), x);
  const Real length = upper[0] - upper[-1];
  return Interval{static_cast<int>(upper - list.begin()) - 1, (x - upper[-1]) / length, length};
}

/// The headwaters of one listed discharge at the two ends of a tailwater interval.
std::span<const Real> HeadsOf(const RatingTable& table, int flow, const Interval& tail) {
  return std::span(table.HeadGrid).subspan(flow * table.TailList.size() + tail.lower, 2);
}

/// The headwater height of one listed discharge.
Real interp3(const RatingTable& table, int flow, const Interval& tail) {
  const std::span<const Real> heads = HeadsOf(table, flow, tail);
  return std::lerp(heads[0], heads[1], tail.share);
}

/// Its derivative with respect to the tailwater.
Real interpd3(const RatingTable& table, int flow, const Interval& tail) {
  const std::span<const Real> heads = HeadsOf(table, flow, tail);
  return (heads[1] - heads[0]) / tail.length;
}

/// The entries of the discharge list that serve one direction, from zero flow outward.
struct Branch {
  int first;
  int last;
  int step;
};

Branch BranchOf(const RatingTable& table, bool reverse, const Interval& tail) {
  const std::vector<Real>& flows = table.FlowList;
  const int top = static_cast<int>(flows.size()) - 1;
  const bool mirrored = flows.back() <= 0 || (reverse && flows.front() < 0);
  Branch branch = mirrored ? Branch{top, 0, -1} : Branch{0, top, 1};

  // Pass the intervals of the other direction. One that spans zero serves where it leads upward.
  const auto outward = [&](int entry) { return static_cast<Real>(branch.step) * flows[entry]; };
  for (int next = branch.first + branch.step; next != branch.last; next += branch.step) {
    const bool rises = interp3(table, next, tail) > interp3(table, branch.first, tail);
    if (outward(branch.first) >= 0 || (outward(next) > 0 && rises)) break;
    branch.first = next;
  }
  return branch;
}

}  // namespace

std::optional<Headwater> RatingTable::tb3dwsus(Real tailwater, Real flow, Screen& screen) const {
  const std::optional<Interval> q = bracket(flow, FlowList);
  const std::optional<Interval> tail = bracket(tailwater - TableDatum, TailList);
  if (!q) screen.Line("DISCHARGE OUT OF COMPUTED RANGE");
  if (!tail) screen.Line("DOWNSTREAM WATER SURFACE OUT OF COMPUTED RANGE");
  if (!q || !tail) return std::nullopt;

  const Real low = interp3(*this, q->lower, *tail);
  const Real high = interp3(*this, q->lower + 1, *tail);
  return Headwater{.surface = TableDatum + std::lerp(low, high, q->share),
                   .dtailwater = std::lerp(interpd3(*this, q->lower, *tail),
                                           interpd3(*this, q->lower + 1, *tail), q->share),
                   .dflow = (high - low) / q->length};
}

std::optional<Real> RatingTable::tb3wsus(Real tailwater, Real flow, Screen& screen) const {
  const std::optional<Headwater> headwater = tb3dwsus(tailwater, flow, screen);
  return headwater ? std::optional(headwater->surface) : std::nullopt;
}

std::optional<Real> RatingTable::tb3flow(Real headwater, Real tailwater, bool reverse,
                                         Screen& screen) const {
  const std::optional<Interval> tail = bracket(tailwater - TableDatum, TailList);
  if (!tail) {
    screen.Line("DOWNSTREAM WATER SURFACE OUT OF TABLE RANGE");
    return std::nullopt;
  }
  const Real height = headwater - TableDatum;
  const Branch branch = BranchOf(*this, reverse, *tail);
  for (int inner = branch.first; inner != branch.last; inner += branch.step) {
    const int outer = inner + branch.step;
    const Real low = interp3(*this, inner, *tail);
    const Real high = interp3(*this, outer, *tail);
    if (high < height) continue;
    if (high == low) return FlowList[inner];
    return FlowList[inner] + (FlowList[outer] - FlowList[inner]) * (height - low) / (high - low);
  }
  screen.Line("DISCHARGE OUTSIDE OF TABLE RANGE");
  return std::nullopt;
}

}  // namespace dovrel
