#pragma once

#include <optional>
#include <vector>

#include "network/flow_state.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// The headwater at a structure, and its derivatives.
struct Headwater {
  Real height;  ///< above the datum of its table
  Real dtailwater;
  Real dflow;
};

/// The rating of a structure: headwater on a grid of tailwaters and discharges, bilinear between
/// them. A lookup outside the grid gives nothing, after a message.
struct RatingTable {
  Real TableDatum = 0;
  // Surfaces are heights above the datum, and both lists ascend.
  std::vector<Real> TailList;
  std::vector<Real> FlowList;  ///< negative for reverse flow
  std::vector<Real> HeadGrid;  ///< for each discharge in turn, a headwater for each tailwater

  [[nodiscard]] std::optional<Headwater> tb3dwsus(WaterSurface tailwater, Real flow,
                                                  Screen& screen) const;
  /// The elevation of the headwater alone.
  [[nodiscard]] std::optional<Real> tb3wsus(WaterSurface tailwater, Real flow,
                                            Screen& screen) const;

  /// The discharge between these two surfaces. Headwater rises with the size of the flow either
  /// way, so a table that lists both directions is searched in the one that `reverse` names.
  [[nodiscard]] std::optional<Real> tb3flow(WaterSurface headwater, WaterSurface tailwater,
                                            bool reverse, Screen& screen) const;

  [[nodiscard]] bool ListsZeroFlow() const;
  /// How far the headwater must rise before any water passes, in a table that lists zero flow.
  /// A tailwater beyond the table counts as the nearest that it lists.
  [[nodiscard]] Real Freeboard(WaterSurface headwater, WaterSurface tailwater) const;
};

}  // namespace dovrel
