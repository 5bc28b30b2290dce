/*
 * Records snapshots during a run in two scratch files and has them turned into tables at its end.
 * Requested distances are first matched to global locations, because the length of each time
 * record follows from that list. The scratch files are then opened with a header and the starting
 * state, later calls append to them, and the flush has them read back. Both snapshot writers fill
 * one shared buffer.
 */
#include "output/series.h"

#include <cmath>
#include <utility>

#include "control/file_operations.h"
#include "output/series_tables.h"

namespace dovrel {
namespace {

/// The global location nearest to a requested distance, comparing whole numbers; of two, the one
/// upstream. A request need not carry the sign that river miles give to a channel's distances.
int NearestLocation(const Channel& channel, Real requested) {
  const std::span<const Real> x = channel.Distances();
  Real wanted = std::trunc(requested);
  // Gives the request the sign of the channel's distances: where they run from -12 to -3, a
  // request of 7.9 becomes 7 and then -7.
  if (x.back() <= 0) wanted = -std::abs(wanted);
  if (x.front() >= 0) wanted = std::abs(wanted);

  // Stops at the first location not short of the wanted distance, or at the last one, so the
  // distances have to ascend. With 0, 100 and 200 and a wanted 150, i stops at 2; both neighbours
  // are 50 away, and the tie moves it back to 1.
  int i = 0;
  while (i + 1 < std::ssize(x) && std::trunc(x[i]) < wanted) ++i;
  if (i > 0 && wanted <= std::trunc(x[i]) &&
      wanted - std::trunc(x[i - 1]) <= std::trunc(x[i]) - wanted) {
    --i;
  }
  return channel.UpstreamPointer() + i;
}

}  // namespace

SeriesBuffer::SeriesBuffer(const Network& network, const RunControl& netcntrl, FileRegistry& files,
                           Screen& screen)
    : network_(network), netcntrl_(netcntrl), files_(files), screen_(screen) {
  record_.reserve(1 + 2 * kMaxLocations);
}

void SeriesBuffer::SetNetworkTimeSeriesLocations() {
  for (const TimeSeriesRequest& request : netcntrl_.Parameters().TimeSeries) {
    if (request.TSCH > network_.NumberOfChannels()) continue;
    time_locations_.push_back(NearestLocation(network_.Channels()[request.TSCH - 1], request.TSX));
  }
  if (netcntrl_.NetworkPrintLevel() > 1) {
    screen_.Lines(" ", " Requested time series at global locations:");
    screen_.Line(NetworkTimeSeries());
  }
}

bool SeriesBuffer::InitSpaceTimeSeries() {
  // The scratch files have fixed names, but the master file lists their units under these.
  files_.GetFileUnit("netts.dat");
  files_.GetFileUnit("netspc1.out");
  time_scratch_ = OpenNewBin("TIME.TMP");
  if (time_scratch_) space_scratch_ = OpenNewBin("SPACE.TMP");
  // The second file is tried only after the first has opened, so this one test covers both
  // failures, and FlushSeries can rely on it too.
  if (!space_scratch_) {
    screen_.Lines("Error(InitSpaceTimeSeries): Couldn't open one of", " the temporary files.");
    return false;
  }

  if (!time_locations_.empty()) {
    const int count = static_cast<int>(time_locations_.size());
    time_scratch_->Write(std::span(&count, 1));
    record_.clear();
    for (const int g : time_locations_) record_.push_back(network_.GlobalStreamDistance(g));
    time_scratch_->Write(std::span(record_));
    WriteTimeSnapshot();
  }
  const int count = network_.TotalStreamLocations();
  space_scratch_->Write(std::span(&count, 1));
  WriteSpaceSnapshot();
  return true;
}

void SeriesBuffer::WriteNetworkTimeSeries() {
  if (time_locations_.empty()) return;
  WriteTimeSnapshot();
  // The starting snapshot leaves this flag unset, so a series with no later snapshot gets no
  // table.
  time_written_ = true;
}

void SeriesBuffer::WriteNetworkSpatialSeries() {
  WriteSpaceSnapshot();
  space_written_ = true;
}

void SeriesBuffer::WriteTimeSnapshot() {
  record_.assign(1, netcntrl_.NetworkHours());
  for (const int g : time_locations_) {
    record_.push_back(network_.GlobalStreamFlow(g));
    record_.push_back(network_.GlobalStreamSurfaceElevation(g));
  }
  time_scratch_->Write(std::span(record_));
}

void SeriesBuffer::WriteSpaceSnapshot() {
  record_.assign(1, netcntrl_.NetworkHours());
  for (int g = 1; g <= network_.TotalStreamLocations(); ++g) {
    record_.push_back(network_.GlobalStreamFlow(g));
    record_.push_back(network_.GlobalStreamDepth(g));
  }
  space_scratch_->Write(std::span(record_));
}

bool SeriesBuffer::FlushSeries() {
  if (!space_scratch_) return true;
  // Has to come before the table: it reports earlier failed writes, whose error state is cleared
  // by the rewind that SPACE starts with.
  bool space_ok = space_scratch_->Flush(screen_);
  if (std::exchange(space_written_, false)) {
    space_ok = space_ok && SPACE(*space_scratch_, network_, SeriesStyle::kTable, files_, screen_);
    if (!space_ok) screen_.Lines(" ", " No space series generated. ", " ");
  }
  bool time_ok = time_scratch_->Flush(screen_);
  if (std::exchange(time_written_, false)) {
    time_ok = time_ok && TIMES(*time_scratch_, SeriesStyle::kTable, files_, screen_);
    if (!time_ok) screen_.Lines(" ", " No time series generated. ", " ");
  }
  return space_ok && time_ok;
}

}  // namespace dovrel
