/*
 * Gives a channel's section properties, bottom elevation and bottom slope at distances between its
 * tables. SetXi turns a distance into a pair of neighbouring tables and a fraction, SetEta climbs
 * the depth lines there to the strip that holds the depth, and the strip yields the section.
 * TableStations does the same for a fixed set of distances and keeps each strip between calls,
 * which spares the search while a depth stays inside it.
 */
#include "properties/crosssection/table_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "control/string_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

/// How far above the top line a depth is extrapolated without a warning.
constexpr Real kSilentExtrapolation = 1;

}  // namespace

/// Each station keeps its strip, and searches the tables again only when its depth leaves it.
class TableGeometry::TableStations final : public Stations {
 public:
  // No strip is filled here: the initial ceilings hold no depth, so the first Evaluate searches
  // for every station. Distances are placed once, so a warning from SetXi comes at construction
  // and not at each call.
  TableStations(const TableGeometry& geometry, std::span<const Real> x)
      : geometry_(geometry),
        outlines_(x.size()),
        roughness_(x.size()),
        weights_(x.size()),
        ceilings_(x.size(), Strip().ceiling) {
    for (const Real distance : x) positions_.push_back(geometry.SetXi(distance));
  }

  void Evaluate(std::span<const Real> depths, Detail detail, SectionColumns& sections) override {
    const int count = static_cast<int>(positions_.size());
    for (int i = 0; i < count; ++i) {
      // A depth more than 1 above the top line is held by no strip, so it is searched for, and
      // warned of, at each call.
      if (!StripOf(i).Holds(depths[i])) Keep(i, geometry_.SetEta(positions_[i], depths[i]));
    }
    sections.Fill(detail, count, [&](int i) { return StripOf(i).At(depths[i]); });
    if (detail == Detail::kInertia) return;
    for (int i = 0; i < count; ++i) {
      Real& dconveyance = sections.dconveyance[i];
      if (dconveyance < 0) dconveyance = geometry_.dConveyance(positions_[i].x, depths[i]);
    }
  }

 private:
  [[nodiscard]] Strip StripOf(int i) const {
    // The order must be that of Strip's members, which this fills by position.
    return {outlines_[i], roughness_[i], weights_[i], ceilings_[i]};
  }

  void Keep(int i, const Strip& strip) {
    outlines_[i] = strip.outline;
    roughness_[i] = strip.roughness;
    weights_[i] = strip.weights;
    ceilings_[i] = strip.ceiling;
  }

  const TableGeometry& geometry_;
  std::vector<Position> positions_;
  std::vector<Strip::Outline> outlines_;
  std::vector<Strip::Roughness> roughness_;
  std::vector<Strip::Weights> weights_;
  std::vector<Real> ceilings_;
};

TableGeometry::TableGeometry(int channel, ChannelTables tables, Screen& screen)
    : channel_(channel), tables_(std::move(tables)), screen_(screen) {}

Real TableGeometry::BtmElev(Real x) const {
  const Position at = SetXi(x);
  if (herman_) return herman_->HermBtmElev(at.table, at.Xi);
  return std::lerp(tables_[at.table].ZBottom, tables_[at.table + 1].ZBottom, at.Xi);
}

Real TableGeometry::BtmSlope(Real x) const {
  const Position at = SetXi(x);
  if (herman_) return herman_->HermBtmSlope(at.table, at.Xi);
  const Table& upstream = tables_[at.table];
  const Table& downstream = tables_[at.table + 1];
  return (downstream.ZBottom - upstream.ZBottom) / (downstream.XDistance - upstream.XDistance);
}

Section TableGeometry::At(Real x, Real h) const { return SetEta(SetXi(x), h).At(h); }

std::unique_ptr<Stations> TableGeometry::StationsAt(std::span<const Real> x) const {
  return std::make_unique<TableStations>(*this, x);
}

Section TableGeometry::NewtonAt(Real x, Real h) const {
  Section at = At(x, h);
  if (at.dconveyance < 0) {
    // The difference is centred on h, or starts at h where half a step down could pass below 0: at
    // 3 it takes 3.5 and 2.5, at 0.3 it takes 1.3 and 0.3. The depths are 1 apart, so the
    // difference is already the slope.
    const Real lower = h > 0.5F ? h - 0.5F : h;
    at.dconveyance = Conveyance(x, lower + 1) - Conveyance(x, lower);
  }
  if (at.dconveyance < 0) WarnOfFallingConveyance(x, h);
  return at;
}

TableGeometry::Position TableGeometry::SetXi(Real x) const {
  const Real first = tables_.front().XDistance;
  const Real last = tables_.back().XDistance;
  // Whole parts are compared, so a slight overshoot stays silent: with the last table at 1000.4,
  // 1000.9 passes and 1001.2 is reported. Either way the distance is extrapolated.
  if (x >= last && std::trunc(x) != std::trunc(last)) {
    screen_.Line(" *** warning(SetXi)");
    screen_.Line(x, " > maximum XDistance = ", last);
  }
  // A distance that shares the whole part of the first table's counts as lying at that table: with
  // the first at 100.3, both 100.1 and 100.8 give Xi 0.
  if (std::trunc(x) == std::trunc(first)) return {x, 0, 0};
  if (x < first) {
    screen_.Line("*** error(SetXi)");
    screen_.Line(x, "< minimum XDistance = ", first);
    return {x, 0, 0};
  }
  // With the first and last tables left out of the search, `next` has a table before it and is at
  // most the last. With tables at 0, 100 and 300, x = 100 gives table 1 and Xi 0, and x = 400
  // gives table 1 and Xi 1.5.
  const auto next =
      std::ranges::upper_bound(tables_.begin() + 1, tables_.end() - 1, x, {}, &Table::XDistance);
  const auto previous = next - 1;
  return {x, static_cast<int>(previous - tables_.begin()),
          (x - previous->XDistance) / (next->XDistance - previous->XDistance)};
}

Real TableGeometry::Interpolate(const Position& at, int line, Real DepthLine::*column) const {
  // Lines are paired by their index, so the tables must have equal numbers of lines.
  return std::lerp(tables_[at.table].lines[line].*column, tables_[at.table + 1].lines[line].*column,
                   at.Xi);
}

Strip TableGeometry::SetEta(const Position& at, Real h) const {
  const auto depth = [&](int line) { return Interpolate(at, line, &DepthLine::LineDepth); };
  const auto width = [&](int line) { return Interpolate(at, line, &DepthLine::LineWidth); };
  const int top = static_cast<int>(tables_.front().lines.size()) - 1;
  Strip strip{.outline = {.floor = depth(0)}, .ceiling = depth(1)};
  if (h < strip.outline.floor) StopBelowTables(at, h);

  int lower = 0;
  // Stops in the top strip even when h is above it. Submerge must come before the floor moves,
  // because it needs the height of the strip being left. With depths 0, 2 and 5, widths 10 and 20
  // on the lower two and h = 3, it puts an area of 30 below the floor, which then moves to 2.
  for (Real lower_width = width(0); lower + 1 < top && h >= strip.ceiling; ++lower) {
    const Real upper_width = width(lower + 1);
    strip.Submerge(strip.ceiling - strip.outline.floor, lower_width, upper_width);
    strip.outline.floor = std::exchange(strip.ceiling, depth(lower + 2));
    lower_width = upper_width;
  }
  const Real dh = strip.ceiling - strip.outline.floor;
  FillStrip(at, lower, dh, strip);

  const Real eta = (h - strip.outline.floor) / dh;
  // The ceiling is raised only after `dh` is taken, since the slopes need the true distance
  // between the lines.
  if (lower + 1 == top) strip.ceiling += kSilentExtrapolation;
  if (h > strip.ceiling) WarnAboveTables(at, h);
  // h is not below the floor by now, so eta is negative only where `dh` is: the upper line has
  // passed under the lower.
  if (eta < -1.0e-6F) WarnOfCrossedLines(at, lower, eta, dh);
  return strip;
}

void TableGeometry::FillStrip(const Position& at, int lower_line, Real dh, Strip& strip) const {
  const auto linear = [&](Real DepthLine::*column) {
    const Real base = Interpolate(at, lower_line, column);
    const Real change = Interpolate(at, lower_line + 1, column) - base;
    return Strip::Linear{base, change / dh};
  };
  strip.outline.width = linear(&DepthLine::LineWidth);
  strip.roughness.perimeter = linear(&DepthLine::LinePerimeter);
  strip.roughness.inverse_n = linear(&DepthLine::LineEffectiveN);
  strip.weights.beta = linear(&DepthLine::LineBeta);
  strip.weights.area_sinuosity = linear(&DepthLine::LineAreaWtSinuosity);
  strip.weights.flow_sinuosity = linear(&DepthLine::LineQWtSinuosity);

  const auto dwidth = [&](const Table& table) {
    const DepthLine& lower = table.lines[lower_line];
    const DepthLine& upper = table.lines[lower_line + 1];
    return (upper.LineWidth - lower.LineWidth) / (upper.LineDepth - lower.LineDepth);
  };
  // Each table's slope is taken before weighting, which differs from the slope of the interpolated
  // width where the line spacing differs. If the width grows by 10 over a depth of 1 in one table
  // and of 4 in the other, midway this gives 6.25, while the interpolated width gives 4.
  strip.weights.dwidth = std::lerp(dwidth(tables_[at.table]), dwidth(tables_[at.table + 1]), at.Xi);
}

const Table* TableGeometry::FindTable(const std::string& id) const {
  auto table = std::ranges::find(tables_, id, &Table::TableID);
  if (table == tables_.end()) {
    table = std::ranges::find(tables_, LeftTrim(id, screen_),
                              [&](const Table& each) { return LeftTrim(each.TableID, screen_); });
  }
  return table == tables_.end() ? nullptr : &*table;
}

std::optional<std::vector<Real>> TableGeometry::UserStreamLocations(
    std::span<const std::string> ids, int capacity) const {
  if (std::ssize(ids) > capacity) {
    screen_.Line(" Locations...", ids.size());
    screen_.Line(" NumberOfLocations...", capacity);
    screen_.Line(" #### error{3}(UserStreamLocations)");
    screen_.Line(" Branch...", channel_);
    screen_.Lines(" Number of user locations exceeds passed dimension.",
                  " MaxLocations too small...");
    AbnormalEnd(screen_);
  }
  // Keeps the distances in step with the IDs for the list printed below. It is not returned: one
  // miss stops the run, after all have been reported.
  constexpr Real kNotFound = -1.0e10F;
  std::vector<Real> distances;
  bool all_found = true;
  for (const std::string& id : ids) {
    const Table* const table = FindTable(id);
    distances.push_back(table == nullptr ? kNotFound : table->XDistance);
    if (table != nullptr) continue;
    all_found = false;
    screen_.Line(" #### error{2}(UserStreamLocations)");
    screen_.Line(" Branch...", channel_);
    screen_.Line(" No match for...", id);
  }
  if (all_found) return distances;

  screen_.Lines(" ", "            ID                Location");
  for (int i = 0; i < std::ssize(ids); ++i) {
    screen_.Record(I(5, i + 1), X(2), ids[i], X(2), F(14, 2, distances[i]));
  }
  screen_.Lines(" ", "Abnormal program end.");
  StopRun();
}

void TableGeometry::StopBelowTables(const Position& at, Real h) const {
  screen_.Lines(" ", "*** error(SetEta)");
  screen_.Line(" Channel =", channel_, " X = ", at.x);
  screen_.Line(" ", h, "< minimum depth,");
  screen_.Line(" (the average of ", tables_[at.table].lines.front().LineDepth, " and ",
               tables_[at.table + 1].lines.front().LineDepth, ") ...");
  // SetEta relies on this not returning: below the floor it has no strip to give.
  throw DepthBelowTables{{kFailure}, channel_, at.x};
}

void TableGeometry::WarnAboveTables(const Position& at, Real h) const {
  screen_.Lines(" ", " *** warning(SetEta)");
  screen_.Line(" Channel =", channel_, " X = ", at.x);
  screen_.Line(" ", h, " > maximum tabulated depth,");
  screen_.Line(" (the line connecting ", tables_[at.table].lines.back().LineDepth, " and ",
               tables_[at.table + 1].lines.back().LineDepth, ") ...");
}

// Depth lines can cross only where they are extrapolated beyond the last table.
void TableGeometry::WarnOfCrossedLines(const Position& at, int lower_line, Real eta,
                                       Real dh) const {
  const auto node = [&](int table, int line) {
    return F(12, 2, tables_[at.table + table].lines[lower_line + line].LineDepth);
  };
  screen_.Lines(" ", "SetEta...");
  screen_.Line("eta = ", eta);
  screen_.Line("depths = ");
  screen_.Record(node(0, 0), node(1, 0), node(1, 1), node(0, 1));
  screen_.Line("dH = ", dh, "  Xi = ", at.Xi);
}

void TableGeometry::WarnOfFallingConveyance(Real x, Real h) const {
  // At and not NewtonAt, which would call back here without end.
  const Section at = At(x, h);
  screen_.Lines(" ", " ####error(dConveyance)", " negative gradient with depth,");
  screen_.Line(" suggest subdividing adjacent", " cross section(s).");
  screen_.Line(" Channel...", channel_);
  screen_.Line(" X, H...", x, h);
  screen_.Line(" Width, Area, Conveyance...", at.width, at.area, at.conveyance);
  screen_.Line(" one over effective n, 1/(dn/dZ)...", at.inverse_n, at.dinverse_n);
  screen_.Line(" P, dP/dZ...", at.perimeter, at.dperimeter);
}

}  // namespace dovrel
