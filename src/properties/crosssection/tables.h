#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/real.h"

namespace dovrel {

/// The properties of a cross section at one depth above its bottom.
struct DepthLine {
  Real LineDepth = 0;
  Real LineArea = 0;
  Real LineConveyance = 0;
  Real LineBeta = 0;
  Real LineAreaWtSinuosity = 0;
  Real LineQWtSinuosity = 0;
  Real LineWidth = 0;
  Real LinePerimeter = 0;
  Real LineEffectiveN = 0;  ///< one over Manning's n, derived from the conveyance

  /// So small an area tells nothing of Manning's n.
  [[nodiscard]] bool IsDry() const { return LineArea <= 0.1F; }
  /// Whether a file may hold this line above the lowest.
  [[nodiscard]] bool IsUsable() const {
    return std::isfinite(LineConveyance) && (IsDry() || (LineConveyance >= 0 && LinePerimeter > 0));
  }
};

/// A cross section: two depth lines or more, in order of increasing depth.
struct Table {
  std::string TableID;
  Real XDistance = 0;
  Real ZBottom = 0;
  std::vector<DepthLine> lines;
};

/// The tables of one channel: two or more, by increasing distance, with equally many lines.
using ChannelTables = std::vector<Table>;

/// The first number of the file, which asks for echoes, further files and a curved bottom.
struct GeometryOption {
  int value = 0;

  [[nodiscard]] bool EchoTables() const { return value > 0; }
  [[nodiscard]] bool EchoLines() const { return value > 1; }
  [[nodiscard]] bool EchoWidths() const { return value == 1 || value == -1; }
  [[nodiscard]] bool WriteIntervening() const { return value == 4 || value == -4; }
  [[nodiscard]] bool FitTrapezoids() const { return value == 5 || value == -5; }
  [[nodiscard]] bool HermiteBottom() const { return value < 0; }
};

}  // namespace dovrel
