#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "control/capacities.h"
#include "control/file_registry.h"
#include "control/run_control.h"
#include "network/record_window.h"
#include "platform/input_file.h"

namespace dovrel {

/// The current boundary value of every channel end, whose meaning the end's condition code gives.
/// A value stays until it is set again, and is 0 until then.
class BoundaryValues {
 public:
  BoundaryValues(const RunControl& netcntrl, Screen& screen)
      : netcntrl_(netcntrl), screen_(screen) {}

  /// Opens "netbnd.dat", if the run asks for it, for a network of that many channels.
  void InitializeNetworkBoundaryVal(int channels, FileRegistry& files);
  /// Sets the ends that the file names to their values at the current time.
  void SetUserNetBndValues();

  void SetNetworkBoundaryValue(int end_code, SplitValue value) {
    values_[kMaxChannels + end_code] = value;
  }
  [[nodiscard]] SplitValue BoundaryValue(int end_code) const {
    return values_[kMaxChannels + end_code];
  }

 private:
  /// Reads the next set; false at the end of the file.
  [[nodiscard]] bool ReadNetworkBoundaryValues();
  [[nodiscard]] bool ReadEndsAndFirstSets();
  void AssignNetworkBoundaryValues(int now);

  const RunControl& netcntrl_;
  Screen& screen_;
  int channels_ = 0;
  std::unique_ptr<InputFile> file_;
  std::vector<int> end_codes_;  ///< of the values in each set
  std::optional<RecordWindow> window_;
  std::array<SplitValue, 2 * kMaxChannels + 1> values_{};
};

}  // namespace dovrel
