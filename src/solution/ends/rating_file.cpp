/*
 * Loads the rating tables that the condition codes of the channel ends call for, and stops the run
 * rather than return a table that cannot be interpolated. ReadRatingTables opens the file once,
 * then walks both ends of each channel and has getab3 search for the code and for its negative. A
 * match hands the file to a TableReader, which continues from the identifier record. The map
 * doubles as the record of what has already been read.
 */
#include "solution/ends/rating_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

constexpr std::string_view kInitError = " #### Error(InitStreamConstraint)";

/// Opens the file, whose first record must be its own name.
std::unique_ptr<InputFile> initable3(FileRegistry& files, Screen& screen) {
  const std::string name = files.GetFileName("tables30.dat");
  auto file = OpenOldText(name, screen);
  if (file) file->RequireLine("the name of the file");
  if (file && file->Text(1, kFileNameLength) == name) return file;
  screen.Line(" Could not open 3-parameter-table file...", name);
  screen.Lines(kInitError, " Initialization of 3-parameter table failed...");
  AbnormalEnd(screen);
}

[[noreturn]] void StopWithoutTable(int id, Screen& screen) {
  screen.Line(kInitError);
  screen.Line(" Failed to find 3-parameter table...", id);
  AbnormalEnd(screen);
}

/// Reads the table whose identifier record is the current line.
class TableReader {
 public:
  TableReader(InputFile& file, int id, Screen& screen) : file_(file), id_(id), screen_(screen) {}

  // The counts stand on the identifier record, so they must be taken before RequireLine moves on
  // to the datum.
  RatingTable Read() {
    const int tailwaters = ReadCount("tailwaters", 12, kMaxRatingTailwaters);
    const int flows = ReadCount("discharges", 15, kMaxRatingFlows);
    file_.RequireLine("the datum of a table");
    // Braced initialisers run in the order written, which keeps the reads in file order. The grid
    // holds all tailwaters of one discharge together: with 3 tailwaters, discharge 2 and tailwater
    // 1, counted from 0, are at 2 * 3 + 1 = 7.
    return {.TableDatum = file_.Number("a datum", 1, 9, 3),
            .TailList = ReadAxis("tailwaters", tailwaters),
            .FlowList = ReadAxis("discharges", flows),
            .HeadGrid = ReadList("headwaters", tailwaters * flows)};
  }

 private:
  [[noreturn]] void Refuse(const std::string& expected) {
    file_.ReportError(expected + " in table " + std::to_string(id_));
    StopWithoutTable(id_, screen_);
  }

  int ReadCount(const std::string& what, int column, int most) {
    const int count = file_.Integer("the number of " + what, column, 2);
    // Interpolation needs at least one interval, hence two entries.
    if (count < 2 || count > most) Refuse("from 2 to " + std::to_string(most) + " " + what);
    return count;
  }

  std::vector<Real> ReadList(const std::string& what, int count) {
    // An entry that the scan leaves unset stays NaN and is refused below.
    std::vector<Real> list(count, std::numeric_limits<Real>::quiet_NaN());
    const bool read = file_.Scan(list) == InputFile::Outcome::kRead;
    if (!read || std::ranges::any_of(list, [](Real value) { return std::isnan(value); })) {
      Refuse(std::to_string(count) + " " + what);
    }
    return list;
  }

  std::vector<Real> ReadAxis(const std::string& what, int count) {
    std::vector<Real> list = ReadList(what, count);
    // Equal neighbours are refused too, as in 1, 2, 2: bracket would divide by an interval of
    // length 0.
    if (std::ranges::adjacent_find(list, std::greater_equal()) != list.end()) {
      Refuse("ascending " + what);
    }
    return list;
  }

  InputFile& file_;
  int id_;
  Screen& screen_;
};

/// Adds the file's first table of that identifier to `tables`; false when it has none.
bool getab3(InputFile& file, int id, RatingTables& tables, Screen& screen) {
  if (tables.contains(id)) return true;
  // Each search starts from the top, so tables may stand in any order.
  file.Rewind();
  file.RequireLine("the name of the file");
  while (file.NextLine()) {
    if (file.Text(1, 3) != "TAB") continue;
    file.RequireLine("the identifier of a table");
    if (file.Integer("the identifier of a table", 1, 10) != id) continue;
    tables[id] = TableReader(file, id, screen).Read();
    return true;
  }
  return false;
}

}  // namespace

RatingTables ReadRatingTables(const Schematic& schematic, FileRegistry& files, Screen& screen) {
  const auto file = initable3(files, screen);
  RatingTables tables;
  for (const ChannelSchematic& channel : schematic) {
    for (const End end : kBothEnds) {
      const int code = channel.At(end).code;
      // Hundreds are ignored: 131 gives 31, then 3.
      if (code % 100 / 10 != 3) continue;  // every code in the thirties needs a table
      if (!getab3(*file, code, tables, screen)) StopWithoutTable(code, screen);
      // The result is dropped because this table is optional, but a malformed one still stops the
      // run.
      getab3(*file, -code, tables, screen);
    }
  }
  return tables;
}

}  // namespace dovrel
