/*
 * Divides distances into nearly even steps. The function xinsrt calls subdvd once for the whole
 * channel, or once for each user interval and joins the results.
 */
#include "control/subdivision.h"

namespace dovrel {

std::optional<std::vector<Real>> subdvd(Real x1, Real x2, Real dx, int capacity) {
  const Real length = x2 - x1;
  // Rounding down keeps the parts at least dx long: a length of 10 with dx 3 gives 3 parts of
  // about 3.33.
  const int parts = length > dx ? WholePart(length / dx) : 1;
  if (parts < 1 || parts >= capacity) return std::nullopt;

  const Real spacing = length / static_cast<Real>(parts);
  std::vector<Real> points{x1};
  for (int part = 1; part < parts; ++part) points.push_back(x1 + static_cast<Real>(part) * spacing);
  points.push_back(x2);
  return points;
}

std::optional<std::vector<Real>> xinsrt(std::span<const Real> user_distances, Real dx, bool keep,
                                        int capacity) {
  if (!keep) return subdvd(user_distances.front(), user_distances.back(), dx, capacity);

  std::vector<Real> points{user_distances.front()};
  for (const Real next : user_distances.subspan(1)) {
    // The first point of the interval is already stored, hence the extra 1: with capacity 10 and 4
    // points held, room is 7, of which 6 are new.
    const int room = capacity - static_cast<int>(points.size()) + 1;
    const auto interval = subdvd(points.back(), next, dx, room);
    if (!interval) return std::nullopt;
    points.insert(points.end(), interval->begin() + 1, interval->end());
  }
  return points;
}

}  // namespace dovrel
