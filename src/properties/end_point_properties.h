/*
 * Supplies channel properties for shapes fixed by their dimensions at two ends. EndPointProperties
 * reads the ends and keeps one EndPointGeometry for each channel, which interpolates the
 * dimensions at a distance, builds a Shape from them and asks it for the section at a depth. For
 * repeated work at fixed distances, StationsAt builds the shapes once, and ShapeStations then
 * needs only new depths.
 */
#pragma once

// Channel properties from the two ends of each channel, for any `Shape` of cross section.
// A shape is built from `Dimensions` and Manning's n, gives its `Section At(depth)`, and states
// its file layout as `kLayout`.

#include <memory>
#include <utility>
#include <vector>

#include "properties/channel_properties.h"
#include "properties/end_points.h"

namespace dovrel {

template <class Shape>
class ShapeStations final : public Stations {
 public:
  explicit ShapeStations(std::vector<Shape> shapes) : shapes_(std::move(shapes)) {}

  // Depth i belongs to shape i, so `depths` must hold at least as many values as the distances
  // given to StationsAt.
  void Evaluate(std::span<const Real> depths, Detail detail, SectionColumns& sections) override {
    sections.Fill(detail, static_cast<int>(shapes_.size()),
                  [&](int i) { return shapes_[i].At(depths[i]); });
  }

 private:
  std::vector<Shape> shapes_;
};

template <class Shape>
class EndPointGeometry final : public ChannelGeometry {
 public:
  EndPointGeometry(EndPoints ends, Screen& screen) : ends_(std::move(ends)), screen_(screen) {}

  // The capacity can be ignored because a successful answer holds just two distances.
  [[nodiscard]] std::optional<std::vector<Real>> UserStreamLocations(
      std::span<const std::string> ids, int /*capacity*/) const override {
    return EndDistances(ends_, ids, Shape::kLayout, screen_);
  }

  [[nodiscard]] Real BtmElev(Real x) const override { return ends_.At(x).BtmElev; }
  // The bottom is a straight line between the ends, so its slope is the same at any x.
  [[nodiscard]] Real BtmSlope(Real /*x*/) const override { return ends_.BtmSlope(); }
  [[nodiscard]] Section At(Real x, Real h) const override { return ShapeAt(x).At(h); }

  [[nodiscard]] std::unique_ptr<Stations> StationsAt(std::span<const Real> x) const override {
    std::vector<Shape> shapes;
    for (const Real distance : x) shapes.push_back(ShapeAt(distance));
    return std::make_unique<ShapeStations<Shape>>(std::move(shapes));
  }

 private:
  [[nodiscard]] Shape ShapeAt(Real x) const { return Shape(ends_.At(x), ends_.ManningsN); }

  EndPoints ends_;
  // Held by reference, so the screen must outlive the geometry.
  Screen& screen_;
};

template <class Shape>
class EndPointProperties final : public ChannelProperties {
 public:
  EndPointProperties(FileRegistry& files, Screen& screen) : files_(files), screen_(screen) {}

  [[nodiscard]] bool InitializeChannelProperties(int channels) override {
    const auto all_ends = ReadEndPoints(channels, Shape::kLayout, files_, screen_);
    if (!all_ends) return false;
    // ReadEndPoints succeeds only with one entry for each channel, in order, which is what lets
    // Geometry find a channel by its number less one.
    for (const EndPoints& ends : *all_ends) channels_.emplace_back(ends, screen_);
    return true;
  }

  // Channel numbers start at 1 and are not range-checked; InitializeChannelProperties must have
  // succeeded first.
  [[nodiscard]] const ChannelGeometry& Geometry(int channel) const override {
    return channels_[channel - 1];
  }

 private:
  FileRegistry& files_;
  Screen& screen_;
  std::vector<EndPointGeometry<Shape>> channels_;
};

}  // namespace dovrel
