/*
 * Turns the scratch files of a run into pairs of text files, one for each quantity, as
 * tab-separated tables or as plot commands. The two entry points check the location count at the
 * head of the scratch file, then hand WriteBoth a function that fills one file and is called once
 * for each quantity. Time output rereads the scratch file on every pass, while space output loads
 * its snapshots into memory first. Reading moves a position shared by all passes, so each pass
 * over the time file starts with a rewind.
 */
#include "output/series_tables.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "control/capacities.h"
#include "control/file_operations.h"

namespace dovrel {
namespace {

/// One of the two values that a snapshot holds for each location, and how its file shows it.
struct Quantity {
  std::string_view logical_name;
  std::string_view title;
  // Offset within a location's two values: 0 for the discharge, 1 for the elevation or depth.
  int place_in_pair;
  int width = 15;
  int decimals = 2;
};

using QuantityPair = std::array<Quantity, 2>;

constexpr QuantityPair kTimeQuantities{
    {{"nettsq.dat", "DISCHARGE", 0}, {"nettsz.dat", "WATER-SURFACE ELEVATION", 1, 20, 6}}};
constexpr QuantityPair kSpaceQuantities{
    {{"netspcq.dat", "DISCHARGE", 0}, {"netspcz.dat", "DEPTH", 1}}};

class Snapshot {
 public:
  // The size has to match the stored record exactly, as a read of any other length fails and would
  // look like the end of the file.
  explicit Snapshot(int locations) : record_(1 + 2 * locations) {}

  [[nodiscard]] bool Read(BinaryFile& scratch) { return scratch.Read(std::span(record_)); }
  [[nodiscard]] Real Hours() const { return record_[0]; }
  /// Locations count from 0.
  [[nodiscard]] Real Value(int location, const Quantity& quantity) const {
    // Index 0 holds the hour. With three locations a record has 7 values, and the second value of
    // location 2 is at 1 + 2 * 2 + 1 = 6, the last.
    return record_[1 + 2 * location + quantity.place_in_pair];
  }

 private:
  std::vector<Real> record_;
};

/// Goes back to the start of a scratch file and reads its number of locations.
std::optional<int> ReadLocationCount(BinaryFile& scratch) {
  // Also clears the end-of-file state left by an earlier pass, without which nothing more could be
  // read.
  scratch.Rewind();
  int count = 0;
  // An empty file and a count below 1 give the same result, so callers need one test for "no
  // data".
  if (!scratch.Read(std::span(&count, 1)) || count < 1) return std::nullopt;
  return count;
}

/// Goes back to the first snapshot of the time file, and returns the distances before it.
std::vector<Real> ReadTimeDistances(BinaryFile& scratch) {
  std::vector<Real> distances(ReadLocationCount(scratch).value_or(0));
  if (!scratch.Read(std::span(distances))) distances.clear();
  return distances;
}

void BeginPlot(RecordWriter& out) { out.Line(" INPUT DATA. "); }

void PlotPoint(Real x, Real y, RecordWriter& out) { out.Record(F(15, 2, x), X(5), F(15, 2, y)); }

void EndPlot(std::string_view x_title, const Quantity& quantity, RecordWriter& out) {
  out.Line(" END OF DATA. ");
  out.Line("X AXIS TEXT \"", x_title, "\".");
  out.Line("Y AXIS TEXT \"", quantity.title, "\".");
  out.Line("GO.");
}

/// A line for each snapshot, a column for each location.
void tabtim(BinaryFile& scratch, const Quantity& quantity, RecordWriter& out) {
  // Leaves the file at its first snapshot, where the loop below begins; the number of distances
  // also sets the record size.
  const std::vector<Real> distances = ReadTimeDistances(scratch);
  out.Put("Time");
  for (const Real x : distances) out.Put("\t", F(15, 2, x));
  out.Record();

  const int locations = static_cast<int>(distances.size());
  // Keeps one snapshot in memory at a time and ends at the first read that fails, so the length of
  // the run sets no limit here.
  for (Snapshot snapshot(locations); snapshot.Read(scratch);) {
    out.Put(F(15, 2, snapshot.Hours()));
    for (int i = 0; i < locations; ++i) {
      out.Put("\t", F(quantity.width, quantity.decimals, snapshot.Value(i, quantity)));
    }
    out.Record();
  }
}

/// A curve for each location.
void tgftim(BinaryFile& scratch, const Quantity& quantity, RecordWriter& out) {
  BeginPlot(out);
  const int locations = ReadLocationCount(scratch).value_or(0);
  for (int i = 0; i < locations; ++i) {
    // Reading the distances again does more than label the curve: it brings the file back to the
    // first snapshot, which the inner loop needs because the curve before it read to the end.
    out.Record(X(10), "\"Cross section =", F(10, 1, ReadTimeDistances(scratch).at(i)), ".\"");
    for (Snapshot snapshot(locations); snapshot.Read(scratch);) {
      PlotPoint(snapshot.Hours(), snapshot.Value(i, quantity), out);
    }
  }
  EndPlot("TIME, IN HOURS", quantity, out);
}

/// A line for each location, a column for each snapshot, and last the channel.
void tabspc(std::span<const Snapshot> snapshots, const Network& network, const Quantity& quantity,
            RecordWriter& out) {
  out.Put("Distance");
  for (const Snapshot& snapshot : snapshots) out.Put("\t", F(15, 2, snapshot.Hours()));
  out.Record();

  for (const Channel& channel : network.Channels()) {
    for (int g = channel.UpstreamPointer(); g <= channel.DownstreamPointer(); ++g) {
      out.Put(F(15, 2, network.GlobalStreamDistance(g)));
      for (const Snapshot& snapshot : snapshots) {
        // Global numbers count from 1 and snapshot locations from 0, hence the g - 1.
        out.Put("\t", F(quantity.width, quantity.decimals, snapshot.Value(g - 1, quantity)));
      }
      // The channel number is written in the same form as the distances, so channel 3 shows as
      // 3.00.
      out.Record("\t", F(15, 2, static_cast<Real>(channel.Number())));
    }
  }
}

/// A curve for each snapshot.
void tgfspc(std::span<const Snapshot> snapshots, const Network& network, const Quantity& quantity,
            RecordWriter& out) {
  BeginPlot(out);
  for (const Snapshot& snapshot : snapshots) {
    out.Record(X(10), "\"Time =", F(10, 1, snapshot.Hours()), " hours.\"");
    // Runs through the locations of all channels without a break, so a network of several channels
    // still gives one curve for each snapshot.
    for (int g = 1; g <= network.TotalStreamLocations(); ++g) {
      PlotPoint(network.GlobalStreamDistance(g), snapshot.Value(g - 1, quantity), out);
    }
  }
  EndPlot("DISTANCE", quantity, out);
}

bool Finish(OutputFile& file, Screen& screen) {
  if (!file.EveryNumberFitted()) {
    screen.Line(" ####Error writing ", file.Name(),
                ": some values are too large for their columns.");
  }
  // Close stands first so that the file is closed even when a number did not fit.
  return file.Close() && file.EveryNumberFitted();
}

/// Replaces the files of both quantities by what `write(quantity, file)` puts in them.
template <class Write>
bool WriteBoth(const QuantityPair& quantities, FileRegistry& files, Screen& screen, Write write) {
  const std::string first_name = files.GetFileName(quantities[0].logical_name);
  const std::string second_name = files.GetFileName(quantities[1].logical_name);
  std::ignore = DeleteFile(second_name);  // even if the first cannot be created
  const auto first = OpenNewText(first_name, screen);
  // Tried only when the first file opened; a null second therefore stands for either failure, and
  // nothing is written unless both are open.
  const auto second = first ? OpenNewText(second_name, screen) : nullptr;
  if (!second) {
    screen.Line(" Failed to open files ");
    screen.Line(first_name, " ", second_name);
    return false;
  }
  write(quantities[0], *first);
  write(quantities[1], *second);
  // Kept in a variable so that a failure of the first file does not keep the second from being
  // finished and closed.
  const bool first_ok = Finish(*first, screen);
  return Finish(*second, screen) && first_ok;
}

}  // namespace

bool TIMES(BinaryFile& scratch, SeriesStyle style, FileRegistry& files, Screen& screen) {
  const std::optional<int> locations = ReadLocationCount(scratch);
  if (!locations) {
    screen.Lines(" ", "No data in time series file.", " ");
    return false;
  }
  if (*locations > kMaxTimeSeries) {
    screen.Line(" ####Error(TIMES)");
    screen.Line(" Range error,", " too many time-series values for dimension.");
    screen.Line(" NTMS...", *locations, "  MNS...", kMaxTimeSeries);
    screen.Line(" Time-series output failed...");
    return false;
  }
  return WriteBoth(kTimeQuantities, files, screen, [&](const Quantity& quantity, OutputFile& out) {
    (style == SeriesStyle::kTable ? tabtim : tgftim)(scratch, quantity, out);
  });
}

bool SPACE(BinaryFile& scratch, const Network& network, SeriesStyle style, FileRegistry& files,
           Screen& screen) {
  // A missing count compares unequal to any number, so this refuses an empty file as well as one
  // made for another number of locations. On success the file stands at its first snapshot.
  if (ReadLocationCount(scratch) != network.TotalStreamLocations()) {
    screen.Lines(" ", "No data in space series file.", " ");
    return false;
  }
  // Held in memory because a table line takes one location from every snapshot, while the file
  // stores them snapshot by snapshot.
  std::vector<Snapshot> snapshots;
  Snapshot snapshot(network.TotalStreamLocations());
  // The limit is tested before the read, so the earliest snapshots are kept and later ones are
  // left out without a message.
  while (std::ssize(snapshots) < kMaxSpaceSnapshots && snapshot.Read(scratch)) {
    snapshots.push_back(snapshot);
  }
  return WriteBoth(kSpaceQuantities, files, screen, [&](const Quantity& quantity, OutputFile& out) {
    (style == SeriesStyle::kTable ? tabspc : tgfspc)(snapshots, network, quantity, out);
  });
}

}  // namespace dovrel
