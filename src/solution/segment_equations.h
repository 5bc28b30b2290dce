#pragma once

// The box scheme for one segment. Continuity and momentum both have the form
//
//   storage(new) - storage(old) + dt (theta transport(new) + (1 - theta) transport(old)) = 0
//
//               storage               transport
//   continuity  integral of r Ma A    [r Q]
//   momentum    integral of r Mq Q    [r beta Q^2 / A] + integral of g A (r (dZ/dx + Sf) + C dr/dx)
//
// Brackets take the downstream end less the upstream end; r is the density, Ma and Mq are the
// sinuosities and C is the depth of the centroid. The equation sets leave parts of this out.

#include <cmath>

#include "control/run_parameters.h"
#include "network/flow_state.h"
#include "platform/real.h"
#include "properties/section.h"

namespace dovrel {

struct EquationSet {
  bool inertia = false;       ///< momentum is stored and carried along
  bool bottom_slope = false;  ///< the slope of the bottom stands for that of the surface
  bool sinuosity = false;
  bool density = false;
};

inline constexpr EquationSet DynamicWaveEq{.inertia = true};
inline constexpr EquationSet DynamicWaveEqDS{.inertia = true, .sinuosity = true, .density = true};
inline constexpr EquationSet DiffusionWaveEq{};
inline constexpr EquationSet DiffusionWaveEqS{.sinuosity = true};
inline constexpr EquationSet KinematicWaveEq{.bottom_slope = true};

struct TimeWeights {
  TimeWeights(Real theta, int seconds)
      : now(theta * static_cast<Real>(seconds)), before((1 - theta) * static_cast<Real>(seconds)) {}

  Real now;     ///< theta dt
  Real before;  ///< (1 - theta) dt
};

/// The state at one end of a segment.
struct SegmentEnd {
  Real flow;
  WaterSurface surface;
  Real density;
  Real old_density;
};

struct Segment {
  SegmentEnd up;
  SegmentEnd down;
  Real length;
};

/// Some of the terms of a Newton row. The known part is that of the old time level, and is right
/// only while the state still holds that level.
struct RowTerms {
  Real dq_up, dz_up, dq_down, dz_down;
  Real known, adjust;
};

/// What the water carries through a section at unit density, with its derivatives.
struct Flux {
  Real value, dq, dz;
};

[[nodiscard]] inline Flux VolumeFlux(Real flow) { return {flow, 1, 0}; }

/// beta Q^2 / A. The change of beta with depth is left out of the derivative.
[[nodiscard]] inline Flux MomentumFlux(Real flow, Real width, Real area, Real beta) {
  const Real velocity = flow / area;
  return {beta * velocity * flow, 2 * beta * velocity, -beta * velocity * velocity * width};
}

/// The terms of a bracket.
[[nodiscard]] inline RowTerms EndTerms(const Segment& segment, Flux in, Flux out, TimeWeights dt) {
  const Real up = dt.now * segment.up.density;
  const Real down = dt.now * segment.down.density;
  return {.dq_up = -up * in.dq,
          .dz_up = -up * in.dz,
          .dq_down = down * out.dq,
          .dz_down = down * out.dz,
          .known = dt.before *
                   (segment.up.old_density * in.value - segment.down.old_density * out.value),
          .adjust = dt.now * (segment.up.density * in.value - segment.down.density * out.value)};
}

/// The terms that one quadrature point adds to the integrals.
template <EquationSet kSet>
class PointTerms {
 public:
  /// `at` is the section at the point, and `bottom_slope` the slope there.
  PointTerms(const Segment& segment, QuadraturePoint point, const Section& at, Real bottom_slope)
      : segment_(segment),
        point_(point),
        at_(at),
        flow_(point.Between(segment.up.flow, segment.down.flow)),
        density_(kSet.density ? point.Between(segment.up.density, segment.down.density) : 1),
        old_density_(kSet.density ? point.Between(segment.up.old_density, segment.down.old_density)
                                  : 1),
        rise_(kSet.bottom_slope ? bottom_slope * segment.length
                                : segment.down.surface.Above(segment.up.surface)) {}

  [[nodiscard]] RowTerms Continuity() const {
    Real area = at_.area;
    Real darea = at_.width;
    if constexpr (kSet.sinuosity) {
      area = at_.area_sinuosity * at_.area;
      darea = at_.area_sinuosity * at_.width + at_.darea_sinuosity * at_.area;
    }
    const Real volume = area * segment_.length;
    return Spread({.dz = density_ * darea * segment_.length,
                   .known = old_density_ * volume,
                   .adjust = -density_ * volume});
  }

  [[nodiscard]] RowTerms Momentum(TimeWeights dt, Real gravity) const {
    AtPoint terms = Forces(dt, gravity);
    if constexpr (kSet.inertia) {
      const Real length = kSet.sinuosity ? at_.flow_sinuosity * segment_.length : segment_.length;
      terms.dq += density_ * length;
      terms.known += old_density_ * flow_ * length;
      terms.adjust -= density_ * flow_ * length;
      if constexpr (kSet.sinuosity) {
        terms.dz += density_ * flow_ * at_.dflow_sinuosity * segment_.length;
      }
    }
    return Spread(terms);
  }

 private:
  /// Terms, with derivatives by the discharge and the surface at the point, and by the rise.
  struct AtPoint {
    Real dq = 0, dz = 0, drise = 0, known = 0, adjust = 0;
  };

  /// The transport of momentum by pressure and friction.
  [[nodiscard]] AtPoint Forces(TimeWeights dt, Real gravity) const {
    // The friction slope is Sf = Q|Q| / K^2.
    const Real inverse_k = 1 / at_.conveyance;
    const Real loss_per_flow = std::abs(flow_) * inverse_k * inverse_k * segment_.length;
    const Real loss = loss_per_flow * flow_;
    const Real dloss = -2 * loss * at_.dconveyance * inverse_k;

    Real thrust = at_.area * (rise_ + loss);
    Real old_thrust = thrust;
    Real dthrust = at_.width * (rise_ + loss) + at_.area * dloss;
    if constexpr (kSet.density) {
      const Real moment = at_.centroid * at_.area;
      const Real dmoment = at_.centroid * at_.width + at_.dcentroid * at_.area;
      const Real gain = segment_.down.density - segment_.up.density;
      const Real old_gain = segment_.down.old_density - segment_.up.old_density;
      old_thrust = old_density_ * thrust + moment * old_gain;
      thrust = density_ * thrust + moment * gain;
      dthrust = density_ * dthrust + dmoment * gain;
    }
    const Real impulse_per_head = gravity * dt.now * density_ * at_.area;
    return {.dq = 2 * loss_per_flow * impulse_per_head,
            .dz = gravity * dt.now * dthrust,
            .drise = kSet.bottom_slope ? 0 : impulse_per_head,
            .known = -gravity * dt.before * old_thrust,
            .adjust = -gravity * dt.now * thrust};
  }

  /// Weights the terms, and shares their derivatives between the two ends.
  [[nodiscard]] RowTerms Spread(AtPoint terms) const {
    const Real weight = point_.QuadWeight;
    const Real up = weight * (1 - point_.QuadCoord);
    const Real down = weight * point_.QuadCoord;
    return {.dq_up = up * terms.dq,
            .dz_up = up * terms.dz - weight * terms.drise,
            .dq_down = down * terms.dq,
            .dz_down = down * terms.dz + weight * terms.drise,
            .known = weight * terms.known,
            .adjust = weight * terms.adjust};
  }

  Segment segment_;
  QuadraturePoint point_;
  Section at_;
  Real flow_;
  Real density_;
  Real old_density_;
  Real rise_;  ///< of the surface, from the upstream end to the downstream end
};

}  // namespace dovrel
