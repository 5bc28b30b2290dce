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

  // Lists of groups of four or eight values are what the compiler can vectorise over.
  struct Outline {
    Real floor = 0;  ///< the depth of the lower line
    Real area_below = 0;
    Linear width{};
  };
  struct Roughness {
    Linear perimeter, inverse_n;
  };
  struct Weights {
    Linear beta, area_sinuosity, flow_sinuosity;
    Real moment_below = 0;  ///< of the area below the floor, about the floor
    Real dwidth = 0;        ///< the width slopes of the two tables, weighted by distance
  };

  Outline outline{};
  Roughness roughness{};
  Weights weights{};
  /// The strip serves depths from its floor to just below this; none until it is filled.
  Real ceiling = std::numeric_limits<Real>::lowest();

  [[nodiscard]] bool Holds(Real h) const { return outline.floor <= h && h < ceiling; }

  [[nodiscard]] Section At(Real h) const {
    const Real rise = h - outline.floor;
    const Real floor_width = outline.width.base;
    const Real width = outline.width.At(rise);
    Section at = WithConveyance({.width = width,
                                 .area = Area(rise, floor_width, width),
                                 .perimeter = roughness.perimeter.At(rise),
                                 .dperimeter = roughness.perimeter.slope,
                                 .inverse_n = roughness.inverse_n.At(rise),
                                 .dinverse_n = roughness.inverse_n.slope,
                                 .beta = weights.beta.At(rise),
                                 .dbeta = weights.beta.slope,
                                 .area_sinuosity = weights.area_sinuosity.At(rise),
                                 .darea_sinuosity = weights.area_sinuosity.slope,
                                 .flow_sinuosity = weights.flow_sinuosity.At(rise),
                                 .dflow_sinuosity = weights.flow_sinuosity.slope});
    if (at.area > kDry) {
      const Real dmoment =
          outline.area_below + rise * (4 * floor_width + 2 * width + rise * weights.dwidth) / 6;
      at.centroid = Moment(rise, floor_width, width) / at.area;
      at.dcentroid = (dmoment - width * at.centroid) / at.area;
    }
    return at;
  }

  /// Adds a band of that height and those widths to what lies below the floor.
  void Submerge(Real height, Real lower_width, Real upper_width) {
    weights.moment_below = Moment(height, lower_width, upper_width);
    outline.area_below = Area(height, lower_width, upper_width);
  }

 private:
  // The area of such a band and of everything below it, and its moment about the top of the band.
  [[nodiscard]] Real Area(Real height, Real lower_width, Real upper_width) const {
    return outline.area_below + height * (lower_width + upper_width) / 2;
  }
  [[nodiscard]] Real Moment(Real height, Real lower_width, Real upper_width) const {
    return weights.moment_below +
           height * (outline.area_below + height * (2 * lower_width + upper_width) / 6);
  }
};

}  // namespace dovrel
