#pragma once

#include <optional>
#include <string_view>

#include "control/run_control.h"
#include "platform/input_file.h"
#include "solution/ends/relation.h"

namespace dovrel {

/// A dam with its outlets, and a trapezoidal breach that grows at a steady rate once the reservoir
/// has reached a given level. Units are feet and seconds.
struct DamBreach {
  int BreachCode = 0;

  Real InitialBottomElev = 0;
  Real ReservoirWidth = 0;
  Real FinalBottomWidth = 0;
  Real FullBreachHours = 0;
  Real SideSlope = 0;  ///< horizontal per vertical
  Real FinalBottomElev = 0;
  Real StartSurfaceElev = 0;
  Real SpillwayCoef = 0;
  Real SpillwayLength = 0;
  Real SpillwayCrestElev = 0;
  Real GateCoef = 0;
  Real GateArea = 0;
  Real GateCentreElev = 0;
  Real DamCrestCoef = 0;
  Real DamCrestLength = 0;
  Real DamCrestElev = 0;
  Real ConstantOutflow = 0;

  bool BreachStarted = false;
  Real ElapsedHours = 0;  ///< since it started
};

/// Reads the rest of a breach block; nothing, after a message, when it has no end.
[[nodiscard]] std::optional<DamBreach> ReadDAMBRKData(InputFile& file, int code, Screen& screen);

/// False, after a message, when the values of the breach itself cannot serve. A dam that only
/// spills needs none.
[[nodiscard]] bool CheckBreach(const DamBreach& dam, std::string_view file_name, Screen& screen);

/// The row that makes the discharge the sum of the dam's outflows. Starts the breach, and runs its
/// clock, as a side effect.
[[nodiscard]] RelationRow FreadsDAMBRK(DamBreach& dam, const RelationState& end,
                                       const RunControl& netcntrl, Screen& screen);

}  // namespace dovrel
