#pragma once

#include <optional>

#include "network/flow_state.h"
#include "solution/ends/rating_file.h"

namespace dovrel {

/// A rated structure at the current iterate: whether water passes it, which way, and by which
/// table.
class Structure {
 public:
  /// Positive flow runs from the `upstream` side to the `downstream` one.
  Structure(const RatingTables& tables, int code, Real flow, WaterSurface upstream,
            WaterSurface downstream);

  /// Neither side is high enough to spill to the other.
  [[nodiscard]] bool IsDry() const { return is_dry_; }
  /// The headwater is on the downstream side.
  [[nodiscard]] bool IsReversed() const { return is_reversed_; }
  /// More than a ripple runs against the only direction that the structure has a table for.
  [[nodiscard]] bool RunsBackward() const;

  /// The headwater of this discharge; nothing, after a message, outside the table.
  [[nodiscard]] std::optional<Headwater> RatedHeadwater(Screen& screen) const;
  /// The discharge between these surfaces; likewise.
  [[nodiscard]] std::optional<Real> RatedFlow(Screen& screen) const;
  /// The headwater as it stands, above the datum of its table.
  [[nodiscard]] Real HeadwaterHeight() const { return Head().Above(Table().TableDatum); }

 private:
  /// At a crest it is the surfaces that decide what passes, and not the last discharge.
  void LookForCrest();
  /// Whether a table lists discharges of that direction.
  [[nodiscard]] bool Serves(bool reverse) const;

  [[nodiscard]] const RatingTable& Table() const { return is_reversed_ ? reverse_ : forward_; }
  [[nodiscard]] WaterSurface Head() const { return is_reversed_ ? downstream_ : upstream_; }
  [[nodiscard]] WaterSurface Tail() const { return is_reversed_ ? upstream_ : downstream_; }

  const RatingTable& forward_;
  const RatingTable& reverse_;  ///< the same table, where the negated code has none
  Real flow_;
  WaterSurface upstream_;
  WaterSurface downstream_;
  bool is_reversed_;
  bool is_dry_ = false;
};

}  // namespace dovrel
