/*
 * Reports how far the change in a channel's storage departs from the net inflow through its ends,
 * by volume and, where density varies, by mass as well. InitNetBalance has to see the starting
 * state, UpdateNetBalance the state after each time step, and ReportNetBalance the state of the
 * last update. Between them they weight the inflows by theta without keeping those of earlier
 * steps.
 */
#include "output/balance.h"

#include <array>

namespace dovrel {
namespace {

/// Initial, final, junction, lateral, difference.
using BalanceRow = std::array<Real, 5>;

void FinishRow(const BalanceRow& row, RecordWriter& print) {
  for (const Real value : row) print.Put(F(14, 2, value));
  print.Record();
}

}  // namespace

// Ledgers are appended, so this is to be called once. Accounts are later found by channel number
// less one, which needs the channels to be in order of number from 1.
void NetworkBalance::InitNetBalance() {
  if (netcntrl_.VariableStreamDensity()) ledgers_.push_back({Measure::kMass, {}});
  ledgers_.push_back({Measure::kVolume, {}});
  for (auto& [measure, accounts] : ledgers_) {
    for (const Channel& channel : network_.Channels()) {
      // The first inflow counts only with the weight of the old time level, since no step ends on
      // it.
      accounts.push_back({Stored(channel, measure),
                          (1 - netcntrl_.NetworkTheta()) * StepInflow(channel, measure)});
    }
  }
}

void NetworkBalance::UpdateNetBalance() {
  for (auto& [measure, accounts] : ledgers_) {
    for (const Channel& channel : network_.Channels()) {
      accounts[channel.Number() - 1].junction += StepInflow(channel, measure);
    }
  }
}

void NetworkBalance::ReportNetBalance(RecordWriter& print) const {
  for (const Ledger& ledger : ledgers_) Report(ledger, print);
  print.Line(" ");
}

// Integrates over each reach at the quadrature points, with the depth interpolated between its
// ends. A reach 100 long with an area of 20 and both factors 1 adds 2000.
Real NetworkBalance::Stored(const Channel& channel, Measure measure) const {
  const auto x = channel.Distances();
  const auto depth = channel.Depths();
  Real stored = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    for (const QuadraturePoint& point : netcntrl_.NetworkQuadPts()) {
      const Real distance = point.Distance(x[i - 1], x[i]);
      const Section at = channel.Geometry().At(distance, point.Between(depth[i - 1], depth[i]));
      const Real sinuosity = netcntrl_.VariableStreamSinuosity() ? at.area_sinuosity : 1;
      const Real density = measure == Measure::kMass ? channel.EstNewStreamDensity(distance) : 1;
      stored += density * sinuosity * at.area * (x[i] - x[i - 1]) * point.QuadWeight;
    }
  }
  return stored;
}

Real NetworkBalance::StepInflow(const Channel& channel, Measure measure) const {
  Real in = channel.Flows().front();
  Real out = channel.Flows().back();
  if (measure == Measure::kMass) {
    in *= channel.NewDensities().front();
    out *= channel.NewDensities().back();
  }
  // Positive for a net gain: 50 in and 48 out over an increment of 60 give 120.
  return static_cast<Real>(netcntrl_.NetworkTimeIncrement()) * (in - out);
}

void NetworkBalance::Report(const Ledger& ledger, RecordWriter& print) const {
  const bool is_mass = ledger.measure == Measure::kMass;
  print.Lines(" ", " ",
              is_mass ? "                                 ___Mass Balance___"
                      : "                               ___Volume Balance___",
              " ");
  print.Line(is_mass ? " Channel   Initial mass.   Final mass.    Junction"
                     : " Channel   Initial vol.    Final vol.     Junction",
             "       Lateral    Difference");
  print.Line(" ");

  const bool lists_channels = network_.NumberOfChannels() > 1;
  BalanceRow totals{};
  for (const Channel& channel : network_.Channels()) {
    const Account& account = ledger.channels[channel.Number() - 1];
    const Real stored = Stored(channel, ledger.measure);
    // The last update was added in full but ends the final step, so it keeps only the weight
    // theta. With theta 0.6 and inflows 10, 20 and 30, the sum 4 + 20 + 30 less 12 is 42, the same
    // as steps of 16 and 26.
    const Real junction =
        account.junction - (1 - netcntrl_.NetworkTheta()) * StepInflow(channel, ledger.measure);
    // The lateral column is a constant zero and takes no part in the difference. Storage going
    // from 1000 to 1042 with a junction inflow of 42 leaves 0.
    const BalanceRow row{account.initial, stored, junction, 0, stored - account.initial - junction};
    for (std::size_t i = 0; i < row.size(); ++i) totals[i] += row[i];
    if (lists_channels) {
      print.Put(X(1), I(7, channel.Number()));
      FinishRow(row, print);
    }
  }
  if (lists_channels) {
    print.Line(" -------------------------------------------------------------",
               "--------------------");
  }
  // Eight blanks match the width of the channel number column. With a single channel this is the
  // only row, as the totals are its own figures.
  print.Put(X(8));
  FinishRow(totals, print);
}

}  // namespace dovrel
