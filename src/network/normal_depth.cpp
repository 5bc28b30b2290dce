/*
 * Finds the depth at which a channel's conveyance reaches flow / sqrt(slope). The stages of the
 * search share one depth: doubling from 1 gives bisection its upper end, with 0 as the lower, and
 * Newton iteration takes over where bisection stopped if that did not close. Each stage relies on
 * the depth left by the one before, so their order matters.
 */
#include "network/normal_depth.h"

#include <cmath>
#include <string_view>

namespace dovrel {
namespace {

constexpr Real kDepthOnFlatSlope = 42;
constexpr Real kTolerance = 0.01F;
constexpr int kMostIterations = 50;

/// The search for the depth of a given conveyance. Each stage moves `depth` on, and returns
/// whether it reached its aim.
struct DepthSearch {
  const ChannelGeometry& geometry;
  Real x;
  Real conveyance;
  Real depth = 1;

  bool DoubleUntilDeepEnough() {
    for (int i = 0; i < kMostIterations; ++i, depth *= 2) {
      if (geometry.Conveyance(x, depth) >= conveyance) return true;
    }
    return false;
  }

  bool Bisect() {
    Real low = 0;
    Real high = depth;
    for (int i = 0; i < kMostIterations; ++i) {
      depth = (low + high) / 2;
      (geometry.Conveyance(x, depth) > conveyance ? high : low) = depth;
      // The depth just tried has become one end of the bracket, so it is within the tolerance of
      // the other. From a depth of 8, the tenth pass leaves a width of 8/1024, about 0.008.
      if (high - low <= kTolerance) return true;
    }
    return false;
  }

  bool RefineByNewton() {
    for (int i = 0; i < kMostIterations; ++i) {
      const Real change =
          (conveyance - geometry.Conveyance(x, depth)) / geometry.dConveyance(x, depth);
      depth += change;
      if (std::abs(change) < kTolerance) return true;
    }
    return false;
  }
};

}  // namespace

Real Norm(const Channel& channel, Real x, Real flow, Screen& screen) {
  const Real slope = std::abs(channel.Geometry().BtmSlope(x));
  const auto report = [&](std::string_view label, Real depth) {
    screen.Line(" Channel = ", channel.Number(), " X = ", x, label, depth);
    screen.Line(" Q = ", flow, "  Slope = ", slope);
    return depth;
  };
  if (slope < kFlatSlope) {
    screen.Line("  ***Error(Norm) flat slope...");
    return report(" assigned H = ", kDepthOnFlatSlope);
  }

  // Only the magnitude of the slope counts, so an adverse slope gets the depth of an equal falling
  // one.
  DepthSearch search{channel.Geometry(), x, flow / std::sqrt(slope)};
  if (!search.DoubleUntilDeepEnough()) {
    screen.Lines(" *** Error (Norm)", " Failed to bracket normal depth.");
    return report(" Last H = ", search.depth);
  }
  if (search.Bisect()) return search.depth;
  screen.Lines(" ***Warning(Norm)", " Failed to accurately locate normal depth",
               " by a bisection method..., continuing...");
  report(" Last H = ", search.depth);
  if (search.RefineByNewton()) return search.depth;
  screen.Line("  ***Warning(Norm) did not close...");
  return report(" H = ", search.depth);
}

}  // namespace dovrel
