#include "solution/ends/structure.h"

#include <algorithm>

namespace dovrel {
namespace {

/// A smaller discharge has no direction.
constexpr Real kLeastFlow = 1.0e-20F;
/// The share of its range by which a one-way table continues past zero flow.
constexpr Real kRipple = 0.002F;
/// The two freeboards of a drowned structure cancel. A sum above this is more than their rounding.
constexpr Real kLeastCrest = 1.0e-3F;

}  // namespace

Structure::Structure(const RatingTables& tables, int code, Real flow, WaterSurface upstream,
                     WaterSurface downstream)
    : forward_(tables.at(code)),
      reverse_(tables.contains(-code) ? tables.at(-code) : forward_),
      flow_(flow),
      upstream_(upstream),
      downstream_(downstream),
      is_reversed_(flow <= -kLeastFlow) {
  if (!forward_.ListsZeroFlow() || !reverse_.ListsZeroFlow()) return;
  LookForCrest();
  if (!Serves(is_reversed_)) is_reversed_ = !is_reversed_;
}

void Structure::LookForCrest() {
  // Where even the higher side is below the table, a wrong datum is likelier than a dry weir.
  const Real higher =
      std::max(upstream_.Above(forward_.TableDatum), downstream_.Above(forward_.TableDatum));
  if (higher < forward_.TailList.front()) return;

  const Real upstream_freeboard = forward_.Freeboard(upstream_, downstream_);
  const Real downstream_freeboard = reverse_.Freeboard(downstream_, upstream_);
  if (upstream_freeboard + downstream_freeboard <= kLeastCrest) return;
  is_dry_ = upstream_freeboard > 0 && downstream_freeboard > 0;
  is_reversed_ = downstream_freeboard < upstream_freeboard;
}

bool Structure::Serves(bool reverse) const {
  return reverse ? reverse_.FlowList.front() < 0 : forward_.FlowList.back() > 0;
}

bool Structure::RunsBackward() const {
  const Real range = Table().FlowList.back() - Table().FlowList.front();
  return !Serves(!is_reversed_) && (is_reversed_ ? flow_ : -flow_) > kRipple * range;
}

std::optional<Headwater> Structure::RatedHeadwater(Screen& screen) const {
  // The first interval of this direction continues through zero.
  Real listed = flow_;
  if (Table().ListsZeroFlow() && !RunsBackward()) {
    listed = is_reversed_ ? std::min(flow_, -kLeastFlow) : std::max(flow_, kLeastFlow);
  }
  std::optional<Headwater> rated = Table().tb3dwsus(Tail(), listed, screen);
  if (rated) rated->height += rated->dflow * (flow_ - listed);
  return rated;
}

std::optional<Real> Structure::RatedFlow(Screen& screen) const {
  return Table().tb3flow(Head(), Tail(), is_reversed_, screen);
}

}  // namespace dovrel
