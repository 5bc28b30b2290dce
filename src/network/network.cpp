/*
 * Builds the channels of a network and numbers their computational locations in one run of shared
 * columns. SetCompLocations takes the schematic channel by channel, and AddChannel checks the
 * input, inserts locations and fills in distance and bottom. Later calls find a channel through
 * its number, a cursor or a signed end code. Channel n sits at entry n - 1, which holds because
 * channels are added in number order and the first failure ends the set-up.
 */
#include "network/network.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "control/capacities.h"
#include "control/subdivision.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

// Looks for a neighbouring pair whose first value is not below its second, so repeated distances
// fail too. Later slopes and spacings divide by these differences.
bool StrictlyIncreasing(std::span<const Real> values) {
  return std::ranges::adjacent_find(values, std::greater_equal()) == values.end();
}

}  // namespace

// Channels keep references to entries of this schematic, so it must not be replaced once they have
// been built.
void Network::SetSchematic(Schematic schematic) { schematic_ = std::move(schematic); }

bool Network::SetCompLocations(const ChannelProperties& properties, const RunControl& netcntrl) {
  if (netcntrl.NetworkPrintLevel() > 0) screen_.Line(" Setting computational locations...");
  for (int number = 1; number <= NumberOfChannels(); ++number) {
    if (!AddChannel(number, properties.Geometry(number))) return false;
    if (netcntrl.NetworkPrintLevel() > 1) {
      screen_.Line("  Channel number ", number, " ...", channels_.back().NumberOfStreamLocations());
    }
  }
  return true;
}

bool Network::AddChannel(int number, const ChannelGeometry& geometry) {
  const ChannelSchematic& plan = schematic_[number - 1];
  if (plan.user_ids.size() < 2)
    return RefuseChannel(number, "it needs two user locations or more.");
  if (plan.dX <= 0) return RefuseChannel(number, "dX must be above 0.");

  // All channels draw on one fixed capacity, so a channel may use what earlier ones left.
  const int available = kMaxLocations - total_locations_;
  auto user_distances = geometry.UserStreamLocations(plan.user_ids, available);
  if (!user_distances) return false;
  if (!StrictlyIncreasing(*user_distances)) {
    return RefuseChannel(number, "the distances of its user locations must increase downstream.");
  }
  const auto distances = xinsrt(*user_distances, plan.dX, plan.KeepCx, available);
  if (!distances) {
    screen_.Line(" ####error(SetCompLocations)");
    screen_.Line(" Maximum number of computational", "locations eceeded...");
    screen_.Line(" Insertion of computational locations failed...");
    screen_.Line(" Attempting channel...", number);
    return false;
  }
  // Checked again after insertion, because a tiny dX can be lost in rounding and give two
  // locations the same distance.
  if (!StrictlyIncreasing(*distances)) {
    return RefuseChannel(number, "dX is too small to tell its locations apart.");
  }

  // After 40 locations, a channel with 10 gets global numbers 41 to 50, stored at entries 40 to
  // 49.
  const Channel::Place place{number, total_locations_ + 1, static_cast<int>(distances->size())};
  channels_.emplace_back(place, plan, geometry, std::move(*user_distances), chnlflowstatus_,
                         screen_);
  for (const Real x : *distances) {
    chnlflowstatus_.X[total_locations_] = x;
    chnlflowstatus_.Bottom[total_locations_] = geometry.BtmElev(x);
    ++total_locations_;
  }
  return true;
}

bool Network::RefuseChannel(int number, std::string_view reason) const {
  screen_.Line(" ####error(SetCompLocations)");
  screen_.Line(" Channel ", number, ": ", reason);
  return false;
}

// Counts the schematic, so it works before the channels are built.
int Network::NumberOfChannels() const {
  if (schematic_.empty()) {
    screen_.Line(" Network not initialized (NumberOfChannels)...");
    StopRun();
  }
  return static_cast<int>(schematic_.size());
}

bool Network::OpenChannel(int number) {
  if (open_channel_ != 0) {
    screen_.Line(" *** Error (OpenChannel)");
    screen_.Line(" Channel ", open_channel_, " still open ???");
    return false;
  }
  // Tests against the channels actually built, which CurrentChannel will index.
  if (number < 1 || number > std::ssize(channels_)) {
    screen_.Line(" Can not open channel", number);
    screen_.Line(" NumberOfChannels = ", channels_.size());
    return false;
  }
  open_channel_ = number;
  return true;
}

// Clears the cursor and tells from its old value whether a channel was open.
bool Network::CloseChannel() { return std::exchange(open_channel_, 0) != 0; }

Channel& Network::CurrentChannel() {
  if (open_channel_ == 0) {
    screen_.Line(" CurrentChannel not set (CurrentChannel)...");
    StopRun();
  }
  return channels_[open_channel_ - 1];
}

int Network::StreamEndNode(int end_code) const {
  if (!IsEndCode(end_code, static_cast<int>(channels_.size()))) return 0;
  const Channel& channel = channels_[std::abs(end_code) - 1];
  // A positive code means the upstream end and a negative one the downstream end. If channel 3
  // covers 41 to 50, code 3 gives 41 and code -3 gives -50.
  return end_code > 0 ? channel.UpstreamPointer() : -channel.DownstreamPointer();
}

Real Network::GlobalStreamDistance(int g) const {
  if (g >= 1 && g <= kMaxLocations) return chnlflowstatus_.X[g - 1];
  screen_.Lines(" ####error( GlobalStreamDistance )", " Global location number out of range...");
  return 0;
}

void Network::SetConstantStreamDensity() {
  // Fills the whole column, used or not, so it does not depend on the locations being set first.
  chnlflowstatus_.OldDensity.fill(1);
  chnlflowstatus_.NewDensity.fill(1);
}

}  // namespace dovrel
