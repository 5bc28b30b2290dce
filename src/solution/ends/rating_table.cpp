#include "solution/ends/rating_table.h"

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
Real HeadAt(const RatingTable& table, int flow, const Interval& tail) {
  const std::span<const Real> heads = HeadsOf(table, flow, tail);
  return std::lerp(heads[0], heads[1], tail.share);
}

/// The headwater within a cell of the grid, and its derivatives.
Headwater interp3(const RatingTable& table, const Interval& flow, const Interval& tail) {
  const auto gain = [&](int entry) {
    const std::span<const Real> heads = HeadsOf(table, entry, tail);
    return heads[1] - heads[0];
  };
  const Real low = HeadAt(table, flow.lower, tail);
  const Real high = HeadAt(table, flow.lower + 1, tail);
  return {.height = std::lerp(low, high, flow.share),
          .dtailwater = std::lerp(gain(flow.lower), gain(flow.lower + 1), flow.share) / tail.length,
          .dflow = (high - low) / flow.length};
}

/// The entries of the discharge list that serve one direction, from zero flow outward.
struct Branch {
  int first;
  int last;
  int step;  ///< +1 through the positive discharges, -1 through the negative ones
};

Branch BranchOf(const RatingTable& table, bool reverse, const Interval& tail) {
  const std::vector<Real>& flows = table.FlowList;
  const int top = static_cast<int>(flows.size()) - 1;
  const bool is_negative = flows.back() <= 0 || (reverse && flows.front() < 0);
  auto [first, last, step] = is_negative ? Branch{top, 0, -1} : Branch{0, top, 1};

  // Start at the first entry of this direction, but keep at least one interval.
  const auto is_opposite = [&](int entry) {
    return is_negative ? flows[entry] > 0 : flows[entry] < 0;
  };
  const int start_of_list = first;
  while (is_opposite(first) && first + step != last) first += step;

  // Where zero is not listed, the interval across it serves too if the headwater rises over it.
  const bool spans_zero = first != start_of_list && flows[first] != 0 && !is_opposite(first);
  if (spans_zero && HeadAt(table, first - step, tail) < HeadAt(table, first, tail)) first -= step;
  return {first, last, step};
}

}  // namespace

std::optional<Headwater> RatingTable::tb3dwsus(WaterSurface tailwater, Real flow,
                                               Screen& screen) const {
  const std::optional<Interval> q = bracket(flow, FlowList);
  const std::optional<Interval> tail = bracket(tailwater.Above(TableDatum), TailList);
  if (!q) screen.Line("DISCHARGE OUT OF COMPUTED RANGE");
  if (!tail) screen.Line("DOWNSTREAM WATER SURFACE OUT OF COMPUTED RANGE");
  if (!q || !tail) return std::nullopt;
  return interp3(*this, *q, *tail);
}

std::optional<Real> RatingTable::tb3wsus(WaterSurface tailwater, Real flow, Screen& screen) const {
  const std::optional<Headwater> headwater = tb3dwsus(tailwater, flow, screen);
  return headwater ? std::optional(TableDatum + headwater->height) : std::nullopt;
}

std::optional<Real> RatingTable::tb3flow(WaterSurface headwater, WaterSurface tailwater,
                                         bool reverse, Screen& screen) const {
  const std::optional<Interval> tail = bracket(tailwater.Above(TableDatum), TailList);
  if (!tail) {
    screen.Line("DOWNSTREAM WATER SURFACE OUT OF TABLE RANGE");
    return std::nullopt;
  }
  const Real height = headwater.Above(TableDatum);
  const Branch branch = BranchOf(*this, reverse, *tail);
  for (int inner = branch.first; inner != branch.last; inner += branch.step) {
    const int outer = inner + branch.step;
    const Real low = HeadAt(*this, inner, *tail);
    const Real high = HeadAt(*this, outer, *tail);
    if (high < height) continue;
    if (high == low) return FlowList[inner];
    return FlowList[inner] + (FlowList[outer] - FlowList[inner]) * (height - low) / (high - low);
  }
  screen.Line("DISCHARGE OUTSIDE OF TABLE RANGE");
  return std::nullopt;
}

bool RatingTable::ListsZeroFlow() const { return std::ranges::binary_search(FlowList, Real{0}); }

Real RatingTable::Freeboard(WaterSurface headwater, WaterSurface tailwater) const {
  const int zero = static_cast<int>(std::ranges::find(FlowList, Real{0}) - FlowList.begin());
  const Real listed = std::clamp(tailwater.Above(TableDatum), TailList.front(), TailList.back());
  const std::optional<Interval> tail = bracket(listed, TailList);
  return tail ? HeadAt(*this, zero, *tail) - headwater.Above(TableDatum) : 0;
}

}  // namespace dovrel
