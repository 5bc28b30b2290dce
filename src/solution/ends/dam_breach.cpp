#include "solution/ends/dam_breach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace dovrel {
namespace {

constexpr std::array kValuesInFileOrder{
    &DamBreach::InitialBottomElev, &DamBreach::ReservoirWidth, &DamBreach::FinalBottomWidth,
    &DamBreach::FullBreachHours,   &DamBreach::SideSlope,      &DamBreach::FinalBottomElev,
    &DamBreach::StartSurfaceElev,  &DamBreach::SpillwayCoef,   &DamBreach::SpillwayLength,
    &DamBreach::SpillwayCrestElev, &DamBreach::GateCoef,       &DamBreach::GateArea,
    &DamBreach::GateCentreElev,    &DamBreach::DamCrestCoef,   &DamBreach::DamCrestLength,
    &DamBreach::DamCrestElev,      &DamBreach::ConstantOutflow};

constexpr std::string_view kError = " ####Error(ReadDAMBRKData)";

/// An outlet with this head or less is dry.
constexpr Real kLeastHead = 0.01F;

/// A discharge, and its coefficients on dQ and dZ. Those on dZ leave out the exponents of the head,
/// and so are not exact derivatives: that affects the iteration, but not what it converges to.
struct Outflow {
  Real flow = 0;
  Real dq = 0;
  Real dz = 0;
};

/// C L h^1.5.
Outflow Weir(Real coefficient, Real length, Real head) {
  if (head <= kLeastHead) return {};
  const Real flow_per_head = coefficient * length * std::sqrt(head);
  return {.flow = flow_per_head * head, .dz = flow_per_head};
}

/// C A h^0.5.
Outflow Gate(Real coefficient, Real area, Real head) {
  if (head <= kLeastHead) return {};
  const Real flow = coefficient * area * std::sqrt(head);
  return {.flow = flow, .dz = flow / head};
}

/// Cv Ks (3.1 b h^1.5 + 2.45 z h^2.5): a broad-crested weir of bottom width b and side slope z,
/// corrected for the velocity of approach and for submergence.
Outflow Breach(const DamBreach& dam, const RelationState& end) {
  const Real grown =
      dam.ElapsedHours < dam.FullBreachHours ? dam.ElapsedHours / dam.FullBreachHours : 1;
  const Real scoured = (dam.InitialBottomElev - dam.FinalBottomElev) * grown;
  const auto above_bottom = [&](WaterSurface z) {
    return z.Above(dam.InitialBottomElev) + scoured;
  };
  const Real head = above_bottom(end.EndZ);
  if (head <= 0) return {};
  const Real free_flow =
      head * std::sqrt(head) * (3.1F * dam.FinalBottomWidth * grown + 2.45F * dam.SideSlope * head);

  // Cv = 1 + 0.023 V^2 / h, with V the velocity over the whole width of the reservoir.
  const Real depth = end.EndZ.Above(dam.FinalBottomElev);
  const Real approach_area = dam.ReservoirWidth * depth;
  const Real dcv_dq = 0.046F * end.EndQ / (approach_area * approach_area * head);
  const Real cv_excess = end.EndQ * dcv_dq / 2;
  const Real cv = 1 + cv_excess;
  const Real dcv_dz = -cv_excess * (2 / depth + 1 / head);

  // Ks = 1 - 27.8 (r - 0.67)^3 once the tailwater covers r = 0.67 of the head.
  const Real ratio = end.tailwater ? above_bottom(*end.tailwater) / head : 0;
  const Real drowned = std::max(ratio - 0.67F, Real{0});
  const Real ks = 1 - 27.8F * drowned * drowned * drowned;
  const Real dks_dz = 27.8F * drowned * drowned * ratio / head;

  return {.flow = cv * ks * free_flow,
          .dq = dcv_dq * ks * free_flow,
          .dz = (cv * ks / head + cv * dks_dz + ks * dcv_dz) * free_flow};
}

/// The clock gains a time step in the iteration that starts the breach, and in the first iteration
/// of every later step.
void RunClock(DamBreach& dam, WaterSurface surface, const RunControl& netcntrl) {
  if (!dam.BreachStarted && surface.Above(dam.StartSurfaceElev) < 0) return;
  const bool starts_now = !std::exchange(dam.BreachStarted, true);
  if (starts_now || netcntrl.NetworkIteration() == 1) {
    dam.ElapsedHours += static_cast<Real>(netcntrl.NetworkTimeIncrement()) / kSecondsPerHour;
  }
}

}  // namespace

std::optional<DamBreach> ReadDAMBRKData(InputFile& file, int code, Screen& screen) {
  DamBreach dam{.BreachCode = code};
  for (const auto value : kValuesInFileOrder) {
    file.Read("one of the 17 values of a dam breach", dam.*value);
  }
  if (const std::string last_record = SkipToEnd(file); last_record != kEndOfBlock) {
    screen.Lines(kError, " Failed to successfully read DAMBRK data...");
    screen.Line(" for code...", code);
    for (const auto value : kValuesInFileOrder) screen.Line(dam.*value);
    screen.Record(X(1), last_record);
    return std::nullopt;
  }
  return dam;
}

bool CheckBreach(const DamBreach& dam, std::string_view file_name, Screen& screen) {
  if (dam.ReservoirWidth > 0 && dam.FinalBottomElev <= dam.InitialBottomElev) return true;
  screen.Line(kError);
  screen.Line(" ", file_name, ", code ", dam.BreachCode, ": ",
              dam.ReservoirWidth > 0 ? "the final breach bottom is above the initial one."
                                     : "the reservoir width must be above 0.");
  return false;
}

RelationRow FreadsDAMBRK(DamBreach& dam, const RelationState& end, const RunControl& netcntrl,
                         Screen& screen) {
  RunClock(dam, end.EndZ, netcntrl);
  RelationRow row{.dq = -1, .dz = 0, .RelationRHS = end.EndQ - dam.ConstantOutflow};
  for (const Outflow& outflow :
       {dam.BreachStarted ? Breach(dam, end) : Outflow{},
        Weir(dam.SpillwayCoef, dam.SpillwayLength, end.EndZ.Above(dam.SpillwayCrestElev)),
        Gate(dam.GateCoef, dam.GateArea, end.EndZ.Above(dam.GateCentreElev)),
        Weir(dam.DamCrestCoef, dam.DamCrestLength, end.EndZ.Above(dam.DamCrestElev))}) {
    row.dq += outflow.dq;
    row.dz += outflow.dz;
    row.RelationRHS -= outflow.flow;
  }
  const bool surface_matters = std::abs(row.dz / row.dq) > 1.0e-6F;
  if (end.IsSurfaceRow() && !surface_matters) {
    screen.Lines(" ****Warning(FreadsDAMBRK)", " May not be able to constrain WS elevation",
                 " using this function -- not diagonally dominant.");
  }
  return row;
}

}  // namespace dovrel
