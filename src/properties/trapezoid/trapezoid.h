/*
 * Computes the wetted section of a trapezoidal channel for the end-point templates. The
 * constructor prepares what does not depend on depth, and At adds the centroid once WithConveyance
 * has completed the rest.
 */
#pragma once

#include <cmath>

#include "properties/end_point_properties.h"
#include "properties/manning.h"

namespace dovrel {

/// A symmetric trapezoid.
class Trapezoid {
 public:
  static constexpr EndPointLayout kLayout{.has_side_slopes = true, .ignores_leading_blanks = true};

  // Each wall moves out dWdH / 2 per unit of depth, so a dWdH of 2 adds 2 * sqrt(2), about 2.83,
  // to the perimeter.
  Trapezoid(const Dimensions& size, Real manning_n)
      : bottom_width_(size.Width),
        dwidth_(size.dWdH),
        dperimeter_(2 * std::hypot(size.dWdH / 2, Real{1})),
        inverse_n_(1 / manning_n) {}

  [[nodiscard]] Section At(Real h) const {
    Section at = WithConveyance({.width = bottom_width_ + h * dwidth_,
                                 .area = h * (bottom_width_ + h * dwidth_ / 2),
                                 .perimeter = bottom_width_ + h * dperimeter_,
                                 .dperimeter = dperimeter_,
                                 .inverse_n = inverse_n_});
    // A dry section keeps a centroid and derivative of 0, which avoids dividing by a vanishing
    // area.
    if (at.area > kDry) {
      // The moment of the area about the surface grows with depth by the area itself.
      const Real moment = h * h * (bottom_width_ / 2 + h * dwidth_ / 6);
      at.centroid = moment / at.area;
      // The quotient rule on moment / area. Bottom 10, dWdH 2 and depth 3 give area 39, moment 54,
      // centroid 1.385 and derivative 1 - 1.385 * 16 / 39 = 0.43.
      at.dcentroid = 1 - at.centroid * at.width / at.area;
    }
    return at;
  }

 private:
  Real bottom_width_;
  Real dwidth_;
  Real dperimeter_;
  Real inverse_n_;
};

using TrapezoidProperties = EndPointProperties<Trapezoid>;

}  // namespace dovrel
