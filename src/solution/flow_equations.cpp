#include "solution/flow_equations.h"

namespace dovrel {
namespace {

// The work goes through a channel in passes, term by term, with the values held in columns: the
// compiler can then treat several segments at once.

/// One equation of every segment of a channel.
struct RowColumns {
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

/// The state of a channel's segments, which count from 0.
template <EquationSet kSet>
class Segments {
 public:
  explicit Segments(const Channel& channel)
      : x_(channel.Distances()),
        flow_(channel.Flows()),
        surface_(channel.Surfaces()),
        density_(channel.NewDensities()),
        old_density_(channel.OldDensities()) {}

  [[nodiscard]] int Count() const { return static_cast<int>(x_.size()) - 1; }
  [[nodiscard]] Segment operator[](int i) const { return {At(i), At(i + 1), x_[i + 1] - x_[i]}; }

 private:
  [[nodiscard]] SegmentEnd At(int i) const {
    return {flow_[i], surface_[i], kSet.density ? density_[i] : 1,
            kSet.density ? old_density_[i] : 1};
  }

  std::span<const Real> x_, flow_, surface_, density_, old_density_;
};

template <EquationSet kSet>
RowTerms MomentumEndTerms(const Segment& segment, const SectionColumns& at, int i, TimeWeights dt) {
  if constexpr (!kSet.inertia) return {};
  const Flux in = MomentumFlux(segment.up.flow, at.width[i], at.area[i], at.beta[i]);
  const Flux out = MomentumFlux(segment.down.flow, at.width[i + 1], at.area[i + 1], at.beta[i + 1]);
  return EndTerms(segment, in, out, dt);
}

}  // namespace

FlowEquations::FlowEquations(const Network& network, const RunControl& netcntrl,
                             NetworkMatrix& matrix)
    : netcntrl_(netcntrl), matrix_(matrix) {
  for (const Channel& channel : network.Channels()) grids_.push_back(LayOut(channel));
}

FlowEquations::Grid FlowEquations::LayOut(const Channel& channel) const {
  const ChannelGeometry& geometry = channel.Geometry();
  const std::span<const Real> x = channel.Distances();
  Grid grid{geometry.StationsAt(x), {}};
  for (const QuadraturePoint& point : netcntrl_.NetworkQuadPts()) {
    std::vector<Real> distances;
    std::vector<Real> slopes;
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
  constexpr Detail kDetail = kSet.sinuosity ? Detail::kWeighted : Detail::kFriction;
  const auto seconds = static_cast<Real>(netcntrl_.NetworkTimeIncrement());
  const TimeWeights dt{netcntrl_.NetworkTheta() * seconds,
                       (1 - netcntrl_.NetworkTheta()) * seconds};
  const Real gravity = netcntrl_.AccelerationGravity();
  const Grid& grid = grids_[channel.Number() - 1];
  const Segments<kSet> segments(channel);
  const int count = segments.Count();
  const std::span<const Real> depths = channel.Depths();
  SectionColumns sections;
  RowColumns mass;
  RowColumns momentum;

  if constexpr (kSet.inertia) grid.locations->Evaluate(depths, Detail::kInertia, sections);
  for (int i = 0; i < count; ++i) {
    const Segment segment = segments[i];
    mass.Set(i, EndTerms(segment, VolumeFlux(segment.up.flow), VolumeFlux(segment.down.flow), dt));
    momentum.Set(i, MomentumEndTerms<kSet>(segment, sections, i, dt));
  }

  for (const PointSet& set : grid.point_sets) {
    const QuadraturePoint point = set.point;
    Column point_depths;
    for (int i = 0; i < count; ++i) point_depths[i] = point.Between(depths[i], depths[i + 1]);
    set.stations->Evaluate(point_depths, kDetail, sections);
    for (int i = 0; i < count; ++i) {
      const PointTerms<kSet> terms(segments[i], point, sections.At<kDetail>(i),
                                   set.bottom_slopes[i]);
      mass.Add(i, terms.Continuity());
      momentum.Add(i, terms.Momentum(dt, gravity));
    }
  }

  const bool rebuilds = matrix_.ForwardElim();
  const bool holds_old_level = netcntrl_.NetworkIteration() <= 1;
  for (int i = 0, g = channel.UpstreamPointer(); i < count; ++i, ++g) {
    if (rebuilds) {
      matrix_.StoreMassEq(g, mass.Coefficients(i));
      matrix_.StoreDynamicEq(g, momentum.Coefficients(i));
    }
    matrix_.StoreMassAdjust(g, mass.adjust[i]);
    matrix_.StoreDynmAdjust(g, momentum.adjust[i]);
    if (holds_old_level) {
      matrix_.StoreMassKnown(g, mass.known[i]);
      matrix_.StoreDynmKnown(g, momentum.known[i]);
    }
  }
}

}  // namespace dovrel
