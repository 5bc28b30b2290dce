#pragma once

#include <optional>

#include "platform/record_writer.h"
#include "properties/channel_properties.h"
#include "properties/crosssection/hermite_bottom.h"
#include "properties/crosssection/strip.h"
#include "properties/crosssection/tables.h"

namespace dovrel {

/// A channel interpolated between its cross-section tables. Beyond the last table and above the
/// top line it extrapolates; a depth below the lowest line stops the run.
class TableGeometry final : public ChannelGeometry {
 public:
  TableGeometry(int channel, ChannelTables tables, Screen& screen);

  /// Curves the bottom between the tables; it is straight until then.
  void InitChnlBtmHermites() { herman_.emplace(tables_); }

  [[nodiscard]] const ChannelTables& Tables() const { return tables_; }

  /// Every ID must be that of a table, or the run stops.
  [[nodiscard]] std::optional<std::vector<Real>> UserStreamLocations(
      std::span<const std::string> ids, int capacity) const override;

  [[nodiscard]] Real BtmElev(Real x) const override;
  [[nodiscard]] Real BtmSlope(Real x) const override;
  [[nodiscard]] Section At(Real x, Real h) const override;
  [[nodiscard]] std::unique_ptr<Stations> StationsAt(std::span<const Real> x) const override;

  /// Where conveyance falls with depth, as it can at the edge of a flood plain, dK/dH is its change
  /// over one unit of depth.
  [[nodiscard]] Section NewtonAt(Real x, Real h) const override;

 private:
  class TableStations;

  /// A distance, between two neighbouring tables.
  struct Position {
    Real x;
    int table;  ///< the upstream one, from 0
    Real Xi;    ///< 0 at that table, 1 at the next
  };

  [[nodiscard]] Position SetXi(Real x) const;
  /// The strip that holds a depth.
  [[nodiscard]] Strip SetEta(const Position& at, Real h) const;
  [[nodiscard]] Real Interpolate(const Position& at, int line, Real DepthLine::*column) const;
  /// Sets the properties that are linear between a line and the next, `dh` above it.
  void FillStrip(const Position& at, int lower_line, Real dh, Strip& strip) const;
  [[nodiscard]] const Table* FindTable(const std::string& id) const;

  [[noreturn]] void StopBelowTables(const Position& at, Real h) const;
  void WarnAboveTables(const Position& at, Real h) const;
  void WarnOfCrossedLines(const Position& at, int lower_line, Real eta, Real dh) const;
  void WarnOfFallingConveyance(Real x, Real h) const;

  int channel_;
  ChannelTables tables_;
  std::optional<HermiteBottomCurve> herman_;
  Screen& screen_;
};

}  // namespace dovrel
