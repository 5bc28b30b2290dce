/*
 * Turns a file of timed density records into a density at each computational location.
 * InitializeNetworkDensity opens the file, sizes the window from the channel count and loads the
 * first record; SetNewNetworkDensity can then be called as time moves on. It slides the window
 * forward until it reaches the current time, then spreads each channel's two end values along its
 * length. Records are read forward, so the network time must not fall back behind the window.
 */
#include "network/density.h"

#include <algorithm>

#include "control/file_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

void SetNewLinearStreamDensity(Channel& channel, Real upstream, Real downstream) {
  const std::span<const Real> x = channel.Distances();
  for (int i = 1; i <= channel.NumberOfStreamLocations(); ++i) {
    // Runs from 0 at the upstream end to 1 at the downstream end. At 250 in a channel from 0 to
    // 1000 it is 0.25, so end densities of 1.00 and 1.02 give 1.005.
    const Real share = (x[i - 1] - x.front()) / (x.back() - x.front());
    // The copy must come first, since the next call overwrites the value it takes.
    channel.SetOldStreamDensity(i, channel.NewStreamDensity(i));
    channel.SetNewStreamDensity(i, upstream + share * (downstream - upstream));
  }
}

}  // namespace

bool DensityInput::InitializeNetworkDensity(FileRegistry& files) {
  const std::string name = files.GetFileName("density.dat");
  file_ = OpenOldText(name, screen_);
  if (!file_) {
    screen_.Line(" Could not open density file ...", name);
    return false;
  }
  int start = 0;
  int spacing = 0;
  file_->Read("the time of the first record", start);
  file_->Read("the seconds between records", spacing);
  if (netcntrl_.NetworkPrintLevel() > 0) {
    screen_.Line(" Water density read from ", name);
    screen_.Line(" Density starting elapse time...", start);
    screen_.Line(" Density time increment...", spacing);
  }
  if (netcntrl_.NetworkSeconds() < start) {
    screen_.Lines(" ####error(InitializeNetworkDensity)",
                  " Starting network elapse time is smaller than",
                  " starting elapse time for density records.");
    screen_.Line(" ", netcntrl_.NetworkSeconds(), " < ", start);
    AbnormalEnd(screen_);
  }
  // The window must exist before the first read, which slides it. A record holds two values per
  // channel, upstream then downstream.
  window_.emplace(start, spacing, 2 * network_.NumberOfChannels());
  ReadNetworkDensity();
  SetNewNetworkDensity();
  return true;
}

void DensityInput::SetNewNetworkDensity() {
  const int now = netcntrl_.NetworkSeconds();
  while (window_->EndsBefore(now)) ReadNetworkDensity();
  if (window_->BeginsAfter(now)) {
    screen_.Lines(" ####error(SetNewNetDensity)",
                  " Current time < available from boundary values.");
    screen_.Line(" CurrentTime...", now);
    screen_.Line(" OldTime.......", window_->OldTime());
    AbnormalEnd(screen_);
  }
  for (Channel& channel : network_.Channels()) {
    // Channel 3 has its upstream density at index 4 and its downstream one at 5.
    const int upstream = 2 * (channel.Number() - 1);
    SetNewLinearStreamDensity(channel, window_->At(now, upstream).Sum(),
                              window_->At(now, upstream + 1).Sum());
  }
}

void DensityInput::ReadNetworkDensity() {
  std::span<Real> record = window_->Slide();
  if (!file_->TryRead("a density for each end of each channel", record)) {
    screen_.Line(" ####error(ReadNetworkDensity)");
    screen_.Line(" New values.", record);
    screen_.Line(" Unexpected end of file.");
    screen_.Line(" Possibly channel...", file_->ItemsRead() / 2 + 1);
    AbnormalEnd(screen_);
  }
  // Zero is refused as well as negative values.
  if (std::ranges::min(record) <= 0)
    file_->Refuse("a density above 0 for each end of each channel");
}

}  // namespace dovrel
