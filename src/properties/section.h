#pragma once

#include <array>

#include "control/capacities.h"
#include "platform/real.h"

namespace dovrel {

/// The wetted cross section at one distance and depth, in feet. A leading d marks a derivative
/// with respect to depth.
struct Section {
  Real width = 0;  ///< at the surface
  Real area = 0;
  Real perimeter = 0;
  Real dperimeter = 0;
  Real inverse_n = 0;  ///< one over the effective Manning's n
  Real dinverse_n = 0;
  Real conveyance = 0;  ///< K, in Q = K sqrt(Sf)
  Real dconveyance = 0;
  Real beta = 1;  ///< momentum coefficient
  Real dbeta = 0;
  Real centroid = 0;  ///< depth of the area's centroid below the surface
  Real dcentroid = 0;
  Real area_sinuosity = 1;  ///< weights the storage of water
  Real darea_sinuosity = 0;
  Real flow_sinuosity = 1;  ///< weights the storage of momentum
  Real dflow_sinuosity = 0;
};

/// A perimeter or an area at most this large counts as none.
inline constexpr Real kDry = 1.0e-6F;

/// Which properties a caller needs.
enum class Detail {
  kInertia,   ///< width, area and beta
  kFriction,  ///< width, area, conveyance and its derivative
  kWeighted,  ///< as kFriction, with the centroid and the sinuosities and their derivatives
};

/// One value for each location, or each segment, of a channel.
using Column = std::array<Real, kMaxLocations>;

/// The sections along a channel, property by property, so that loops over them can be vectorised.
struct SectionColumns {
  Column width, area, beta, conveyance, dconveyance, centroid, dcentroid;
  Column area_sinuosity, darea_sinuosity, flow_sinuosity, dflow_sinuosity;

  /// Stores `section_at(i)` for i below `count`. The evaluation is inlined, so what `detail` leaves
  /// out is never computed.
  template <class SectionAt>
  void Fill(Detail detail, int count, SectionAt section_at) {
    switch (detail) {
      case Detail::kInertia:
        return Fill<Detail::kInertia>(count, section_at);
      case Detail::kFriction:
        return Fill<Detail::kFriction>(count, section_at);
      case Detail::kWeighted:
        return Fill<Detail::kWeighted>(count, section_at);
    }
  }

  /// What a `Fill` for friction has stored.
  template <Detail kDetail>
  [[nodiscard]] Section At(int i) const {
    Section at{.width = width[i],
               .area = area[i],
               .conveyance = conveyance[i],
               .dconveyance = dconveyance[i]};
    if constexpr (kDetail == Detail::kWeighted) {
      at.centroid = centroid[i];
      at.dcentroid = dcentroid[i];
      at.area_sinuosity = area_sinuosity[i];
      at.darea_sinuosity = darea_sinuosity[i];
      at.flow_sinuosity = flow_sinuosity[i];
      at.dflow_sinuosity = dflow_sinuosity[i];
    }
    return at;
  }

 private:
  template <Detail kDetail, class SectionAt>
  [[gnu::flatten]] void Fill(int count, SectionAt section_at) {
    for (int i = 0; i < count; ++i) {
      const Section at = section_at(i);
      width[i] = at.width;
      area[i] = at.area;
      if constexpr (kDetail == Detail::kInertia) {
        beta[i] = at.beta;
      } else {
        conveyance[i] = at.conveyance;
        dconveyance[i] = at.dconveyance;
      }
      if constexpr (kDetail == Detail::kWeighted) {
        centroid[i] = at.centroid;
        dcentroid[i] = at.dcentroid;
        area_sinuosity[i] = at.area_sinuosity;
        darea_sinuosity[i] = at.darea_sinuosity;
        flow_sinuosity[i] = at.flow_sinuosity;
        dflow_sinuosity[i] = at.dflow_sinuosity;
      }
    }
  }
};

}  // namespace dovrel
