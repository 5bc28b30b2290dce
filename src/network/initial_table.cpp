/*
 * Formats the starting state of one channel for people to judge, without changing it. The table
 * has a heading, then a row per location built from the columns every location has, with
 * comparison columns added where there is a neighbour on both sides. The friction check is
 * separate and goes to the screen, one line per segment. Both work from the channel's flows and
 * depths, so these must be set beforehand.
 */
#include "network/initial_table.h"

#include <algorithm>
#include <cmath>

#include "network/normal_depth.h"

namespace dovrel {
namespace {

// An empty report means that no steady profile was asked for, and its lines are left out.
void WriteHeading(int channel, const std::optional<SteadyReport>& steady, RecordWriter& print) {
  print.Line(" ");
  print.Line("Channel...", channel);
  print.Line("Initial conditions at computational locations...");
  if (steady) {
    if (steady->converged) {
      print.Line(" Steady-state approximation", " converged, Channel...", channel);
    } else {
      print.Line(" Steady-state approximation", " failed to converge...");
    }
    print.Line(" smallest dX...", steady->dx);
  }
  print.Line(" ");
  print.Line(Formatted(X(42)), "Depth     WS     Top                  ",
             "     Slope      Slope  Width");
  print.Line("  CxNo Location       Q    WS_Elev  Depth ", " -Hn    Slope   Width   Vel  CrNo FdNo",
             "    Change      Ratio  Ratio");
  print.Line(" ");
}

/// The columns that every location has; `i` counts from 0.
std::string LocalColumns(const Channel& channel, int i, const RunControl& netcntrl,
                         Screen& screen) {
  const auto x = channel.Distances();
  const Real flow = channel.Flows()[i];
  const Real depth = channel.Depths()[i];
  // Normal depth is worked out only where the bottom falls downstream and the flow is positive.
  // Elsewhere dots fill the same six characters, which keeps the later columns in line.
  const bool has_normal_depth = channel.Geometry().BtmSlope(x[i]) < -kFlatSlope && flow > 0;
  const std::string above_normal =
      has_normal_depth ? Formatted(F(6, 2, depth - Norm(channel, x[i], flow, screen))) : "  ....";

  // The neighbours are clamped to the channel, so an end uses its one segment and an interior
  // location the mean of two. With locations at 0, 100 and 300 the spacings are 100, 150 and 200.
  const int before = std::max(i - 1, 0);
  const int after = std::min(i + 1, channel.NumberOfStreamLocations() - 1);
  const Real spacing = (x[after] - x[before]) / static_cast<Real>(after - before);
  const Section at = channel.Geometry().At(x[i], depth);
  const Real velocity = flow / at.area;
  const Real celerity = std::sqrt(netcntrl.AccelerationGravity() * depth);
  // Time step times wave speed over spacing: 60 s at 2 + 8 over a spacing of 300 gives 2.
  const Real courant =
      static_cast<Real>(netcntrl.NetworkTimeIncrement()) * (velocity + celerity) / spacing;
  const Real slope = channel.GlobalStreamSurfaceSlope(channel.UpstreamPointer() + i);

  return Formatted(I(4, i + 1), X(2), F(9, 0, x[i]), F(9, 0, flow), F(10, 2, channel.Surfaces()[i]),
                   F(6, 2, depth), above_normal, F(10, 6, slope), F(6, 0, at.width),
                   F(7, 2, velocity), F(6, 1, courant), F(5, 2, velocity / celerity));
}

/// The columns that compare the two sides of an interior location.
std::string ChangeColumns(const Channel& channel, int i) {
  const auto x = channel.Distances();
  const auto z = channel.Surfaces();
  const auto width = [&](int j) {
    return channel.Geometry().ChannelWidth(x[j], channel.Depths()[j]);
  };
  const Real slope_before = (z[i] - z[i - 1]) / (x[i] - x[i - 1]);
  const Real slope_after = (z[i + 1] - z[i]) / (x[i + 1] - x[i]);
  // A level reach upstream would make the divisor 0, so the ratio is then printed as 0.
  const Real slope_ratio = std::abs(z[i] - z[i - 1]) > 1.0e-10F ? slope_after / slope_before : 0;
  return Formatted(F(10, 6, slope_after - slope_before), F(10, 2, slope_ratio),
                   F(6, 2, width(i + 1) / width(i - 1)));
}

}  // namespace

void WriteInitialConditionsTable(const Channel& channel, const std::optional<SteadyReport>& steady,
                                 const RunControl& netcntrl, RecordWriter& print, Screen& screen) {
  WriteHeading(channel.Number(), steady, print);
  const int last = channel.NumberOfStreamLocations() - 1;
  for (int i = 0; i <= last; ++i) {
    std::string row = LocalColumns(channel, i, netcntrl, screen);
    // ChangeColumns reads entries i - 1 and i + 1, which the two ends lack.
    if (i > 0 && i < last) row += ChangeColumns(channel, i);
    print.Record(row);
  }
  print.Line(" ");
}

void WriteFrictionCheck(const Channel& channel, Screen& screen) {
  screen.Line(" Checking friction / WS slope / dX relation...");
  const auto x = channel.Distances();
  for (int i = 1; i < channel.NumberOfStreamLocations(); ++i) {
    const auto mean = [i](std::span<const Real> values) { return (values[i - 1] + values[i]) / 2; };
    const Section at = channel.Geometry().NewtonAt(mean(x), mean(channel.Depths()));
    const Real friction_slope = std::pow(mean(channel.Flows()) / at.conveyance, Real{2});
    // Segment i ends at index i, so its line carries the number of its downstream location. A
    // friction slope of 0.0004, K'/K of 0.5 and a length of 1000 show 0.2.
    screen.Line(channel.UpstreamPointer() + i, x[i],
                friction_slope * at.dconveyance / at.conveyance * (x[i] - x[i - 1]));
  }
}

}  // namespace dovrel
