#pragma once

// What the geometries that describe a channel by its two ends have in common.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "control/file_registry.h"
#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// The dimensions of a channel at one distance.
struct Dimensions {
  Real Distance = 0;
  Real Width = 0;  ///< at the bottom
  Real BtmElev = 0;
  Real dWdH = 0;  ///< width gained per unit of depth: the sum of the two side slopes
};

/// A channel whose dimensions vary linearly from one end to the other.
struct EndPoints {
  int channel = 0;
  Real ManningsN = 0;
  std::string UpstreamID;
  std::string DownstreamID;
  Dimensions Up;
  Dimensions Down;

  [[nodiscard]] Dimensions At(Real x) const;
  [[nodiscard]] Real BtmSlope() const;

  /// The distance of user location `number`, counted through the network at two a channel.
  [[nodiscard]] Real UserStreamDistance(int number, Screen& screen) const;
};

/// Where the layouts of the end-point geometries differ.
struct EndPointLayout {
  bool has_side_slopes;
  bool ignores_leading_blanks;  ///< when it compares IDs
};

/// Reads "cxgeom.dat". Nothing, after a message, when a channel is missing or unusable.
[[nodiscard]] std::optional<std::vector<EndPoints>> ReadEndPoints(int channels,
                                                                  EndPointLayout layout,
                                                                  FileRegistry& files,
                                                                  Screen& screen);

/// The two end distances. Nothing, after a message, unless `ids` are those of the two ends.
[[nodiscard]] std::optional<std::vector<Real>> EndDistances(const EndPoints& ends,
                                                            std::span<const std::string> ids,
                                                            EndPointLayout layout, Screen& screen);

}  // namespace dovrel
