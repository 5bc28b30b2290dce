#pragma once

#include <limits>

#include "platform/real.h"
#include "properties/manning.h"
#include "properties/section.h"

namespace dovrel {

/// The band of a cross section between two depth lines, at one distance. Interpolation in the
/// tables is bilinear, so within the band every tabulated property is linear in depth.
struct Strip {
  struct Linear {
    Real base = 0;  ///< at the floor
    Real slope = 0;

    [[nodiscard]] Real At(Real rise) const { return base + slope * rise; }
  };

  // The depths that the strip serves; none until it is filled.
  Real floor = 0;
  Real ceiling = std::numeric_limits<Real>::lowest();

  Linear width, perimeter, inverse_n, beta, area_sinuosity, flow_sinuosity;
  Real area_below = 0;
  Real moment_below = 0;  ///< of that area, about the floor
  Real dwidth = 0;        ///< the width slopes of the two tables, weighted by distance

  [[nodiscard]] bool Holds(Real h) const { return floor <= h && h < ceiling; }

  [[nodiscard]] Section At(Real h) const {
    const Real rise = h - floor;
    const Real top_width = width.At(rise);
    Section at = WithConveyance({.width = top_width,
                                 .dwidth = dwidth,
                                 .area = area_below + Area(rise, width.base, top_width),
                                 .perimeter = perimeter.At(rise),
                                 .dperimeter = perimeter.slope,
                                 .inverse_n = inverse_n.At(rise),
                                 .dinverse_n = inverse_n.slope,
                                 .beta = beta.At(rise),
                                 .dbeta = beta.slope,
                                 .area_sinuosity = area_sinuosity.At(rise),
                                 .darea_sinuosity = area_sinuosity.slope,
                                 .flow_sinuosity = flow_sinuosity.At(rise),
                                 .dflow_sinuosity = flow_sinuosity.slope});
    if (at.area > kDry) {
      const Real dmoment = area_below + rise * (4 * width.base + 2 * top_width + rise * dwidth) / 6;
      at.centroid = Moment(rise, width.base, top_width) / at.area;
      at.dcentroid = (dmoment - top_width * at.centroid) / at.area;
    }
    return at;
  }

  /// Raises the floor by a band of that height and those widths.
  void Submerge(Real height, Real lower_width, Real upper_width) {
    moment_below = Moment(height, lower_width, upper_width);
    area_below += Area(height, lower_width, upper_width);
  }

 private:
  [[nodiscard]] static Real Area(Real height, Real lower_width, Real upper_width) {
    return height * (lower_width + upper_width) / 2;
  }

  /// The moment, about its top, of such a band on the floor and of everything below it.
  [[nodiscard]] Real Moment(Real height, Real lower_width, Real upper_width) const {
    return moment_below + height * (area_below + height * (2 * lower_width + upper_width) / 6);
  }
};

}  // namespace dovrel
