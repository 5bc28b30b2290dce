#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "control/boundary_equations.h"
#include "platform/real.h"

namespace dovrel {

/// Two neighbouring records of a file of equally spaced ones. It slides forward with time, so a
/// file of any length needs no more memory than this.
class RecordWindow {
 public:
  /// A window just before the record of time `start`. Times are in seconds.
  RecordWindow(int start, int spacing, int values)
      : spacing_(spacing),
        later_time_(std::int64_t{start} - spacing),
        earlier_(values),
        later_(values) {}

  /// Moves on by one record, and returns it for the caller to read into.
  [[nodiscard]] std::span<Real> Slide() {
    later_time_ += spacing_;
    earlier_ = later_;
    return later_;
  }

  [[nodiscard]] bool EndsBefore(int now) const { return later_time_ < now; }
  [[nodiscard]] bool BeginsAfter(int now) const { return now != later_time_ && now < OldTime(); }
  [[nodiscard]] std::int64_t OldTime() const { return later_time_ - spacing_; }

  /// Value `i`, from 0, at a time within the window; it is linear between the records.
  [[nodiscard]] SplitValue At(int now, int i) const {
    if (now == later_time_) return {later_[i], 0};
    const Real weight = static_cast<Real>(later_time_ - now) / static_cast<Real>(spacing_);
    return {later_[i], weight * (earlier_[i] - later_[i])};
  }

 private:
  int spacing_;
  std::int64_t later_time_;
  std::vector<Real> earlier_;
  std::vector<Real> later_;
};

}  // namespace dovrel
