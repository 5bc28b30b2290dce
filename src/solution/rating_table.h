#pragma once

#include <optional>
#include <vector>

#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// The headwater surface at a structure, and its derivatives.
struct Headwater {
  Real surface;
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

  [[nodiscard]] std::optional<Headwater> tb3dwsus(Real tailwater, Real flow, Screen& screen) const;
  /// The surface alone.
  [[nodiscard]] std::optional<Real> tb3wsus(Real tailwater, Real flow, Screen& screen) const;

  /// The discharge between these two surfaces. Headwater rises with the size of the flow either
  /// way, so a table that lists both directions is searched in the one that `reverse` names.
  [[nodiscard]] std::optional<Real> tb3flow(Real headwater, Real tailwater, bool reverse,
                                            Screen& screen) const;
};

}  // namespace dovrel
