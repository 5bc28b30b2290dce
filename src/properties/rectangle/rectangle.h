/*
 * Computes the wetted section of a rectangular channel and plugs it into the end-point templates,
 * which build one from interpolated dimensions.
 */
#pragma once

#include "properties/end_point_properties.h"
#include "properties/manning.h"

namespace dovrel {

class Rectangle {
 public:
  static constexpr EndPointLayout kLayout{.has_side_slopes = false,
                                          .ignores_leading_blanks = false};

  Rectangle(const Dimensions& size, Real manning_n)
      : width_(size.Width), inverse_n_(1 / manning_n) {}

  // Width 10 and depth 2 give area 20, perimeter 14 and centroid 1. Members not set here, such as
  // beta and the sinuosities, keep Section's defaults of 1.
  [[nodiscard]] Section At(Real h) const {
    return WithConveyance({.width = width_,
                           .area = h * width_,
                           .perimeter = width_ + 2 * h,
                           .dperimeter = 2,
                           .inverse_n = inverse_n_,
                           .centroid = h / 2,
                           .dcentroid = 0.5F});
  }

 private:
  Real width_;
  Real inverse_n_;
};

using RectangleProperties = EndPointProperties<Rectangle>;

}  // namespace dovrel
