/*
 * Feeds a time series from a text file into the table of boundary values that the constraint rows
 * read. InitializeNetworkBoundaryVal takes the header, the list of end codes and the first two
 * sets; each call of SetUserNetBndValues then slides the window on to the current time and assigns
 * values to the listed ends. The file is only read forward, so the clock must not fall behind the
 * window. Without a file the list stays empty, and values change only through
 * SetNetworkBoundaryValue.
 */
#include "solution/ends/boundary_values.h"

#include <cstdint>
#include <cstdlib>

#include "control/file_operations.h"
#include "network/schematic.h"
#include "platform/run_stopped.h"

namespace dovrel {

void BoundaryValues::InitializeNetworkBoundaryVal(int channels, FileRegistry& files) {
  channels_ = channels;
  if (!netcntrl_.Parameters().UseBoundaryFile) return;
  const std::string name = files.GetFileName("netbnd.dat");
  file_ = OpenOldText(name, screen_);
  if (!file_) {
    screen_.Line(" #####Warning...");
    screen_.Line(" Boundary values will not be read from", " a time-series file...");
    screen_.Line(" File...", name, " not opened...");
    return;
  }
  int start = 0;
  int spacing = 0;
  int count = 0;
  file_->Read("the time of the first set", start);
  file_->Read("the seconds between sets", spacing);
  file_->Read("the number of values in a set", count);
  // Checked before count sizes the list and the window; 0 passes, and then SetUserNetBndValues
  // returns at once.
  if (count < 0 || count > kMaxBoundarySeries) {
    file_->Refuse("from 0 to " + std::to_string(kMaxBoundarySeries) + " values in a set");
  }
  if (netcntrl_.NetworkPrintLevel() > 0) {
    screen_.Line(" Boundary values read from...", name);
    screen_.Line(" Boundary-data starting elapse time...", start);
    screen_.Line(" Boundary-data time increment...", spacing);
    screen_.Line(" Number of values each read...", count);
  }
  if (netcntrl_.NetworkSeconds() < start) {
    screen_.Line(" ####error(InitializeNetworkBoundarVal)");
    screen_.Line(" Network starting time preceeds that of", " boundary values...");
    AbnormalEnd(screen_);
  }
  end_codes_.resize(count);
  window_.emplace(start, spacing, count);
  if (!ReadEndsAndFirstSets()) {
    screen_.Lines(" ####error(InitializeNetworkBoundaryVal)",
                  " End of file while reading boundary data...");
    screen_.Line(" file...", name);
    AbnormalEnd(screen_);
  }
}

bool BoundaryValues::ReadEndsAndFirstSets() {
  for (int& code : end_codes_) {
    if (!file_->TryRead("a channel end", code)) return false;
  }
  for (int set = 1; set <= 2; ++set) {
    if (!ReadNetworkBoundaryValues()) return false;
  }
  return true;
}

bool BoundaryValues::ReadNetworkBoundaryValues() {
  for (Real& value : window_->Slide()) {
    if (!file_->TryRead("a boundary value", value)) return false;
  }
  return true;
}

void BoundaryValues::SetUserNetBndValues() {
  if (end_codes_.empty()) return;
  const int now = netcntrl_.NetworkSeconds();
  // A time step longer than the spacing passes several sets, and each must be read to reach the
  // next.
  while (window_->EndsBefore(now)) {
    if (ReadNetworkBoundaryValues()) continue;
    screen_.Lines(" ####error(ReadNetworkBoundaryValues)",
                  " End of file while reading boundary data.");
    AbnormalEnd(screen_);
  }
  if (window_->BeginsAfter(now)) {
    screen_.Lines(" ####error(SetUserNetBndValues)",
                  " Current time < available from boundary values.");
    AbnormalEnd(screen_);
  }
  AssignNetworkBoundaryValues(now);
}

void BoundaryValues::AssignNetworkBoundaryValues(int now) {
  for (int i = 0; i < std::ssize(end_codes_); ++i) {
    // The code indexes the table of values as kMaxChannels + end_code, so one that names no end
    // must not get through. It is reported, and the remaining ends are still set.
    if (IsEndCode(end_codes_[i], channels_)) {
      SetNetworkBoundaryValue(end_codes_[i], window_->At(now, i));
    } else {
      screen_.Line(" ######Error (AssignNetworkBoundaryValues)");
      // Widened before abs, because the smallest int has no positive counterpart.
      screen_.Line(" Channel ", std::abs(std::int64_t{end_codes_[i]}), " does not exist...");
    }
  }
}

}  // namespace dovrel
