#pragma once

#include <vector>

#include "control/run_control.h"
#include "network/network.h"
#include "platform/record_writer.h"

namespace dovrel {

/// The water budget of every channel: what it stored at the start, what came in through its ends,
/// and what it stores at the end. Storage and inflow are measured as the continuity equation
/// measures them, so the difference shows what the solution failed to conserve.
class NetworkBalance {
 public:
  NetworkBalance(const Network& network, const RunControl& netcntrl)
      : network_(network), netcntrl_(netcntrl) {}

  void InitNetBalance();
  /// Adds the inflow of the step just closed.
  void UpdateNetBalance();
  void ReportNetBalance(RecordWriter& print) const;

 private:
  enum class Measure { kMass, kVolume };

  struct Account {
    Real initial;
    Real junction;  ///< net inflow; it includes the old-level share of a step yet to come
  };

  struct Ledger {
    Measure measure;
    std::vector<Account> channels;
  };

  [[nodiscard]] Real Stored(const Channel& channel, Measure measure) const;
  /// The net inflow at the present rate during one time step.
  [[nodiscard]] Real StepInflow(const Channel& channel, Measure measure) const;
  void Report(const Ledger& ledger, RecordWriter& print) const;

  const Network& network_;
  const RunControl& netcntrl_;
  std::vector<Ledger> ledgers_;
};

}  // namespace dovrel
