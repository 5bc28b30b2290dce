#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/real.h"
#include "platform/run_stopped.h"
#include "properties/section.h"

namespace dovrel {

/// Stops the run where a geometry has no section. The results so far are still worth saving.
struct DepthBelowTables : RunStopped {
  int channel;
  Real x;
};

/// Fixed points of a channel whose sections are wanted again and again. Whatever depends on
/// distance alone has been found once.
class Stations {
 public:
  virtual ~Stations() = default;

  /// The section of every station at its depth.
  virtual void Evaluate(std::span<const Real> depths, Detail detail, SectionColumns& sections) = 0;
};

/// The shape of one channel: `x` is the distance along it, `h` the depth above its bottom.
class ChannelGeometry {
 public:
  virtual ~ChannelGeometry() = default;

  /// The distances of the user locations with these IDs, of which there is room for `capacity`.
  /// Nothing, after a message, when they do not fit the geometry.
  [[nodiscard]] virtual std::optional<std::vector<Real>> UserStreamLocations(
      std::span<const std::string> ids, int capacity) const = 0;

  [[nodiscard]] virtual Real BtmElev(Real x) const = 0;
  /// Negative where the bottom falls downstream.
  [[nodiscard]] virtual Real BtmSlope(Real x) const = 0;

  /// Every property of a point, from one evaluation.
  [[nodiscard]] virtual Section At(Real x, Real h) const = 0;
  /// The same for a Newton step, for which a geometry may know a safer dK/dH than the exact one.
  [[nodiscard]] virtual Section NewtonAt(Real x, Real h) const { return At(x, h); }

  /// Stations give the sections of `NewtonAt`.
  [[nodiscard]] virtual std::unique_ptr<Stations> StationsAt(std::span<const Real> x) const = 0;

  [[nodiscard]] Real ChannelWidth(Real x, Real h) const { return At(x, h).width; }
  [[nodiscard]] Real CxArea(Real x, Real h) const { return At(x, h).area; }
  [[nodiscard]] Real Conveyance(Real x, Real h) const { return At(x, h).conveyance; }
  [[nodiscard]] Real dConveyance(Real x, Real h) const { return NewtonAt(x, h).dconveyance; }
  [[nodiscard]] Real Beta(Real x, Real h) const { return At(x, h).beta; }
  [[nodiscard]] Real dBeta(Real x, Real h) const { return At(x, h).dbeta; }
  [[nodiscard]] Real CxCentroid(Real x, Real h) const { return At(x, h).centroid; }
  [[nodiscard]] Real dCxCentroid(Real x, Real h) const { return At(x, h).dcentroid; }
  [[nodiscard]] Real AreaWtSinuosity(Real x, Real h) const { return At(x, h).area_sinuosity; }
  [[nodiscard]] Real dAreaWtSinuosity(Real x, Real h) const { return At(x, h).darea_sinuosity; }
  [[nodiscard]] Real QWtSinuosity(Real x, Real h) const { return At(x, h).flow_sinuosity; }
  [[nodiscard]] Real dQWtSinuosity(Real x, Real h) const { return At(x, h).dflow_sinuosity; }
};

/// The geometry of every channel, as "cxgeom.dat" gives it in one of its layouts.
class ChannelProperties {
 public:
  virtual ~ChannelProperties() = default;

  /// Reads the file. False, after a message, when it does not describe that many channels.
  [[nodiscard]] virtual bool InitializeChannelProperties(int channels) = 0;

  /// Channels are numbered from 1.
  [[nodiscard]] virtual const ChannelGeometry& Geometry(int channel) const = 0;

  /// Writes the properties at these distances of each channel, where the file asked for that.
  /// False, after a message, when they could not all be written.
  [[nodiscard]] virtual bool WriteInterveningProperties(
      std::span<const std::span<const Real>> /*distances*/) {
    return true;
  }
};

}  // namespace dovrel
