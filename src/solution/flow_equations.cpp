/*
 * Computes the continuity and momentum rows of a channel's segments and puts them into the network
 * matrix. Construction lays out, once for each channel, the stations at its locations and at its
 * quadrature points. Writing a channel then picks the equation set, starts the rows from the
 * fluxes at the segment ends, adds the share of each quadrature point, and stores the sums. The
 * end terms must come first, because they overwrite the columns that the point terms add to.
 */
#include "solution/flow_equations.h"

namespace dovrel {
namespace {

// The work goes through a channel in passes, term by term, with the values held in columns: the
// compiler can then treat several segments at once.

/// One equation of every segment of a channel.
struct RowColumns {
  // The first four are the row's matrix coefficients, for discharge and surface at the two ends of
  // the segment. The other two are stored apart from them, because they are renewed on different
  // occasions.
  Column dq_up, dz_up, dq_down, dz_down, known, adjust;

  void Set(int i, const RowTerms& terms) {
    dq_up[i] = terms.dq_up;
    dz_up[i] = terms.dz_up;
    dq_down[i] = terms.dq_down;
    dz_down[i] = terms.dz_down;
    known[i] = terms.known;
    adjust[i] = terms.adjust;
  }

  void Add(int i, const RowTerms& terms) {
    Set(i, {dq_up[i] + terms.dq_up, dz_up[i] + terms.dz_up, dq_down[i] + terms.dq_down,
            dz_down[i] + terms.dz_down, known[i] + terms.known, adjust[i] + terms.adjust});
  }

  [[nodiscard]] NetworkMatrix::Coefficients Coefficients(int i) const {
    return {dq_up[i], dz_up[i], dq_down[i], dz_down[i]};
  }
};

/// The rows of a channel's segments, which count from 0.
template <EquationSet kSet>
class ChannelRows {
 public:
  // The spans look into the channel's own data, so this object serves one pass and must not
  // outlive that data. Five locations give a count of 4, and the segment loops still read index 4
  // as the last downstream end.
  ChannelRows(const Channel& channel, const RunControl& netcntrl)
      : count_(channel.NumberOfStreamLocations() - 1),
        x_(channel.Distances()),
        flow_(channel.Flows()),
        bottom_(channel.Bottoms()),
        depth_(channel.Depths()),
        density_(channel.NewDensities()),
        old_density_(channel.OldDensities()),
        dt_(netcntrl.NetworkTheta(), netcntrl.NetworkTimeIncrement()),
        gravity_(netcntrl.AccelerationGravity()) {}

  /// Starts each row with what crosses the two ends of its segment.
  [[gnu::flatten]] void SetEndTerms(Stations& locations) {
    SectionColumns at;
    // Without inertia the section columns stay unfilled. That is harmless only because
    // momentum_flux then returns an empty flux without reading them.
    if constexpr (kSet.inertia) locations.Evaluate(depth_, Detail::kInertia, at);
    const auto momentum_flux = [&](int i) {
      return kSet.inertia ? MomentumFlux(flow_[i], at.width[i], at.area[i], at.beta[i]) : Flux{};
    };
    for (int i = 0; i < count_; ++i) {
      const Segment segment = SegmentAt(i);
      mass_.Set(i, EndTerms(segment, VolumeFlux(flow_[i]), VolumeFlux(flow_[i + 1]), dt_));
      momentum_.Set(i, EndTerms(segment, momentum_flux(i), momentum_flux(i + 1), dt_));
    }
  }

  /// Adds one quadrature point's share of the integrals.
  [[gnu::flatten]] void AddPointTerms(QuadraturePoint point, Stations& stations,
                                      std::span<const Real> bottom_slopes) {
    constexpr Detail kDetail = kSet.sinuosity ? Detail::kWeighted : Detail::kFriction;
    Column depths;
    // Entry i is the depth inside segment i, not at location i, so it has to be paired with
    // stations that were laid out for this same quadrature point.
    for (int i = 0; i < count_; ++i) depths[i] = point.Between(depth_[i], depth_[i + 1]);
    SectionColumns sections;
    stations.Evaluate(depths, kDetail, sections);
    for (int i = 0; i < count_; ++i) {
      const PointTerms<kSet> terms(SegmentAt(i), point, sections.At<kDetail>(i), bottom_slopes[i]);
      mass_.Add(i, terms.Continuity());
      momentum_.Add(i, terms.Momentum(dt_, gravity_));
    }
  }

  void Store(NetworkMatrix& matrix, int first_location, bool holds_old_level) const {
    // When the matrix is not to be eliminated again, its coefficients stay as they are and only
    // the right-hand terms are renewed.
    const bool rebuilds = matrix.ForwardElim();
    // Segment i goes under the global location where it begins. With a first location of 11 and
    // four segments, g runs from 11 to 14; location 15 ends the last segment and begins none.
    for (int i = 0, g = first_location; i < count_; ++i, ++g) {
      if (rebuilds) {
        matrix.StoreMassEq(g, mass_.Coefficients(i));
        matrix.StoreDynamicEq(g, momentum_.Coefficients(i));
      }
      matrix.StoreMassAdjust(g, mass_.adjust[i]);
      matrix.StoreDynmAdjust(g, momentum_.adjust[i]);
      if (holds_old_level) {
        matrix.StoreMassKnown(g, mass_.known[i]);
        matrix.StoreDynmKnown(g, momentum_.known[i]);
      }
    }
  }

 private:
  [[nodiscard]] SegmentEnd EndAt(int i) const {
    // A set without density uses 1 at both time levels, whatever the channel holds.
    return {flow_[i],
            {bottom_[i], depth_[i]},
            kSet.density ? density_[i] : 1,
            kSet.density ? old_density_[i] : 1};
  }
  [[nodiscard]] Segment SegmentAt(int i) const {
    return {EndAt(i), EndAt(i + 1), x_[i + 1] - x_[i]};
  }

  int count_;
  std::span<const Real> x_, flow_, bottom_, depth_, density_, old_density_;
  TimeWeights dt_;
  Real gravity_;
  RowColumns mass_;
  RowColumns momentum_;
};

}  // namespace

FlowEquations::FlowEquations(const Network& network, const RunControl& netcntrl,
                             NetworkMatrix& matrix)
    : netcntrl_(netcntrl), matrix_(matrix) {
  // The grids follow the order of the network's channels, and WriteRows looks them up by channel
  // number less 1. The channels must therefore be numbered from 1 in that order.
  for (const Channel& channel : network.Channels()) grids_.push_back(LayOut(channel));
}

FlowEquations::Grid FlowEquations::LayOut(const Channel& channel) const {
  const ChannelGeometry& geometry = channel.Geometry();
  const std::span<const Real> x = channel.Distances();
  Grid grid{geometry.StationsAt(x), {}};
  for (const QuadraturePoint& point : netcntrl_.NetworkQuadPts()) {
    std::vector<Real> distances;
    std::vector<Real> slopes;
    // Starts at 1 because each pass takes the segment between locations i - 1 and i. Distances and
    // slopes thus have one entry for each segment, in the order that ChannelRows counts them.
    for (std::size_t i = 1; i < x.size(); ++i) {
      distances.push_back(point.Distance(x[i - 1], x[i]));
      slopes.push_back(geometry.BtmSlope(distances.back()));
    }
    grid.point_sets.push_back({point, geometry.StationsAt(distances), slopes});
  }
  return grid;
}

void FlowEquations::WriteRows(const Channel& channel) {
  const bool weighted = netcntrl_.VariableStreamSinuosity();
  // The set is a template argument, so it is chosen once for a channel and not inside the loops.
  // The kinematic wave has a single form, and the sinuosity setting does not affect it.
  switch (netcntrl_.Terms1D()) {
    case Wave::kDynamic:
      return weighted ? WriteRows<DynamicWaveEqDS>(channel) : WriteRows<DynamicWaveEq>(channel);
    case Wave::kDiffusion:
      return weighted ? WriteRows<DiffusionWaveEqS>(channel) : WriteRows<DiffusionWaveEq>(channel);
    case Wave::kKinematic:
      return WriteRows<KinematicWaveEq>(channel);
  }
}

template <EquationSet kSet>
void FlowEquations::WriteRows(const Channel& channel) {
  const Grid& grid = grids_[channel.Number() - 1];
  ChannelRows<kSet> rows(channel, netcntrl_);
  rows.SetEndTerms(*grid.locations);
  for (const PointSet& set : grid.point_sets) {
    rows.AddPointTerms(set.point, *set.stations, set.bottom_slopes);
  }
  // The known terms go in at the first iteration only, and later iterations leave the stored ones
  // in place.
  rows.Store(matrix_, channel.UpstreamPointer(), netcntrl_.NetworkIteration() <= 1);
}

}  // namespace dovrel
