/*
 * Reads a network's cross-section tables from a file of fixed columns, channel by channel, and
 * gives nothing if any step refuses. ReadTableFile takes the option first, which also puts the
 * first record in hand; after that the two-letter code in hand decides what is read next: CH opens
 * a channel, HY a table and DP a line within it. Each table is checked and its gaps filled as it
 * ends, and each channel's distances are then made to increase.
 */
#include "properties/crosssection/table_reader.h"

#include <algorithm>
#include <functional>
#include <span>

#include "control/capacities.h"
#include "control/file_operations.h"
#include "properties/crosssection/table_writer.h"
#include "properties/manning.h"

namespace dovrel {
namespace {

/// One over n, from K = 1.486 / n A R^(2/3).
Real EffectiveN(const DepthLine& line) {
  if (line.IsDry()) return 0;
  const Real radius_power = TwoThirdsPower(line.LinePerimeter / line.LineArea);
  // An area and perimeter of 100 with a conveyance of 7430 give 7430 / 148.6 = 50, an n of 0.02.
  return line.LineConveyance * radius_power / (kManningFactor * line.LineArea);
}

/// A dry line takes 1/n from the line above: left at 0, it would choke the strip between them.
void FillDryLines(Table& table) {
  // Goes downwards, so that the value passes through several dry lines in a row. The lowest line
  // is left to FillLowestLine.
  for (std::size_t j = table.lines.size() - 2; j > 0; --j) {
    if (table.lines[j].IsDry()) table.lines[j].LineEffectiveN = table.lines[j + 1].LineEffectiveN;
  }
}

/// The lowest line is often dry and its coefficients blank: those come from the line above.
void FillLowestLine(Table& table) {
  for (const auto column : {&DepthLine::LineBeta, &DepthLine::LineAreaWtSinuosity,
                            &DepthLine::LineQWtSinuosity, &DepthLine::LineEffectiveN}) {
    // Each coefficient is judged by itself, and anything under 1.0e-6 counts as blank.
    if (table.lines[0].*column < 1.0e-6F) table.lines[0].*column = table.lines[1].*column;
  }
}

/// Reads the records of the file. The record that ends one table is the first of the next, so
/// there is always one in hand.
class TableReader {
 public:
  TableReader(InputFile& file, Screen& screen) : file_(file), screen_(screen) {}

  GeometryOption Read1stCxLine() {
    file_.Read("the geometry option", option_.value);
    file_.RequireLine("a CH record");
    code_ = file_.Text(1, 2);
    return option_;
  }

  [[nodiscard]] bool AtEnd() const { return code_ == "EN"; }

  /// A CH record and the tables that follow it.
  bool ReadCxProperties(int channel, ChannelTables& tables) {
    channel_ = channel;
    // Only a file that begins with a table gets here: the loop below does not end with HY in hand
    // unless it fails.
    if (code_ == "HY") return Refuse("no CH record stands before table ", file_.Text(4, kIdLength));
    if (code_ == "CH") ReadChannelRecord();
    if (code_ != "HY") {
      screen_.Lines("***ERROR (ReadCxProperties) expecting HY record.", "Returning...");
      return false;
    }
    // ReadTable stops at the first record that is not DP, so the code then tells whether another
    // table follows.
    while (code_ == "HY") {
      if (!ReadTable(tables)) return false;
    }
    return tables.size() > 1 || Refuse("a channel needs two tables or more, and has only one.");
  }

 private:
  template <class... Items>
  bool Refuse(const Items&... reason) {
    screen_.Line("***ERROR (ReadCxProperties)");
    screen_.Line(file_.Name(), ", channel ", channel_, ": ", reason...);
    return false;
  }

  /// The end of the file counts as an EN record.
  bool NextRecord() {
    // The result tells an EN record from the end of the file, which the code alone does not.
    const bool found = file_.NextLine();
    code_ = found ? file_.Text(1, 2) : "EN";
    return found;
  }

  void ReadChannelRecord() {
    const int number = file_.Integer("a channel number", 3, 10);
    // Channels are numbered by their order in the file; a different number is reported and
    // overruled.
    if (number != channel_) {
      screen_.Line("Branch numbers are not in correct sequence.");
      screen_.Line(number, " changed to ", channel_, "....");
    }
    if (option_.EchoTables()) {
      screen_.Lines(" ", " ", "Currently reading...");
      screen_.Record(file_.Text(1, kRecordLength));
    }
    // The code is now EN, so the caller goes on to refuse the channel for want of an HY record.
    if (!NextRecord()) {
      screen_.Line("***error(ReadCxProperties) unexpected end of file.");
      screen_.Line("Branch", channel_);
    }
  }

  bool ReadTable(ChannelTables& tables) {
    // Counts through all channels, so the limit is on the file and not on one channel.
    if (++tables_read_ > MaxTables) {
      screen_.Line("***error (ReadCxProperties)");
      screen_.Line("Maximum number of tables (", MaxTables, ") exceeded.");
      screen_.Line("Returning...");
      return false;
    }
    Table& table = tables.emplace_back();
    table.TableID = file_.Text(4, kIdLength);
    table.XDistance = file_.Number("a distance", 21, 10);
    table.ZBottom = file_.Number("a bottom elevation", 32, 10);
    if (option_.EchoTables()) screen_.Record(I(10, tables_read_), F(16, 2, table.XDistance));

    // A channel's first table sets the number of lines, provided that a record closes it.
    const bool is_first = tables.size() == 1;
    const auto expected = is_first ? MaxLinesPerTable : std::ssize(tables.front().lines);
    bool closed = false;
    while ((closed = NextRecord()) && code_ == "DP") {
      ++lines_read_;
      if (std::ssize(table.lines) == expected) return RefuseExtraLine(expected);
      ReadDepthLine(table);
    }
    // After a first table of 5 lines, one of 4 is refused here and a sixth line is refused above.
    // A later table with all its lines may be ended by the end of the file.
    if (std::ssize(table.lines) < expected && !(is_first && closed)) {
      screen_.Line("***ERROR (ReadCxProperties)");
      screen_.Line("Fewer than expected (", expected, ") lines per cross section.");
      return false;
    }
    // The order matters: CheckLines ensures the two lines that both fills index, and the dry lines
    // are filled first so that the lowest can copy a 1/n from a line that has one.
    if (!CheckLines(table)) return false;
    FillDryLines(table);
    FillLowestLine(table);
    return true;
  }

  void ReadDepthLine(Table& table) {
    DepthLine line{.LineDepth = file_.Number("a depth", 4, 10),
                   .LineArea = file_.Number("a flow area", 15, 13, 6),
                   .LineConveyance = file_.Number("a conveyance", 29, 13, 6),
                   .LineBeta = file_.Number("a momentum coefficient", 43, 5),
                   .LineAreaWtSinuosity = file_.Number("an area-weighted sinuosity", 49, 5),
                   .LineQWtSinuosity = file_.Number("a discharge-weighted sinuosity", 55, 5),
                   .LineWidth = file_.Number("a top width", 61, 7),
                   .LinePerimeter = file_.Number("a wetted perimeter", 69, 7)};
    line.LineEffectiveN = EffectiveN(line);
    if (option_.EchoLines()) WriteDepthLine("", line, 2, screen_);
    // This only reports: the line is kept and reading goes on. An equal conveyance is reported
    // too.
    if (!table.lines.empty() && line.LineConveyance <= table.lines.back().LineConveyance) {
      screen_.Line(" ***error (ReadCxProperties) adverse ", "conveyance gradient,");
      screen_.Line(" Channel...", channel_, " Cross section...", table.TableID, " conveyance...",
                   line.LineConveyance);
    }
    table.lines.push_back(line);
  }

  bool RefuseExtraLine(std::ptrdiff_t allowed) {
    screen_.Line("Too many lines...");
    screen_.Line("I = ", allowed + 1, "  Lines = ", allowed);
    screen_.Line("***ERROR (ReadCxProperties)");
    screen_.Line("Maximum number of lines per table (", allowed, ") exceeded.");
    screen_.Line("Last line read...");
    screen_.Record(file_.Text(1, kRecordLength));
    screen_.Line("I = ", allowed + 1, " NPT = ", allowed + 1, "LNUM = ", lines_read_);
    screen_.Line("Returning ...");
    return false;
  }

  bool CheckLines(const Table& table) {
    const std::span<const DepthLine> lines = table.lines;
    if (lines.size() < 2) {
      return Refuse("there are fewer than two depth lines in table ", table.TableID);
    }
    // Equal depths are refused as well, since the slopes of a strip are divided by the depth
    // between its lines.
    if (std::ranges::adjacent_find(lines, std::greater_equal(), &DepthLine::LineDepth) !=
        lines.end()) {
      return Refuse("the depths do not increase in table ", table.TableID);
    }
    // The lowest line is exempt: FillLowestLine gives it a 1/n when it has none.
    for (const DepthLine& line : lines.subspan(1)) {
      if (!line.IsUsable()) {
        return Refuse("the conveyance and perimeter at depth ", line.LineDepth,
                      " give no Manning's n above 0 in table ", table.TableID);
      }
    }
    return true;
  }

  InputFile& file_;
  Screen& screen_;
  GeometryOption option_;
  std::string code_;  ///< of the record in hand
  int channel_ = 0;
  int tables_read_ = 0;
  int lines_read_ = 0;
};

/// River miles decrease downstream: negates them, and checks that the distances then increase.
/// Messages number the tables through the network, these from `first_number`.
bool RiverFtToDownStream(ChannelTables& tables, int channel, int first_number, Screen& screen) {
  const auto out_of_order = [](const Table& upstream, const Table& downstream) {
    return downstream.XDistance - upstream.XDistance < 1.0e-6F;
  };
  // The two ends alone settle the direction: miles 12.5, 10 and 0 become -12.5, -10 and 0. A table
  // out of place between them is found by the check of neighbours, in which distances closer than
  // 1.0e-6 also fail.
  if (out_of_order(tables.front(), tables.back())) {
    for (Table& table : tables) table.XDistance = 0 - table.XDistance;  // mile 0 stays +0
  }
  if (std::ranges::adjacent_find(tables, out_of_order) == tables.end()) return true;

  screen.Lines("***ERROR (RiverFtToDownStream)", "X coordinates out of order...");
  screen.Line("Branch", channel);
  int number = first_number;
  for (const Table& table : tables) screen.Record(I(5, number++), F(15, 2, table.XDistance));
  return false;
}

}  // namespace

std::optional<TableFile> ReadTableFile(const std::string& name, int channels, Screen& screen) {
  const auto file = OpenOldText(name, screen);
  if (!file) {
    screen.Line("***ERROR (Read1stCxLine) file not opened.");
    screen.Record(name);
    screen.Lines("Returning...", "Read1stCxLine failed...");
    return std::nullopt;
  }
  TableReader reader(*file, screen);
  TableFile result{reader.Read1stCxLine(), {}};
  if (result.option.value != 0) screen.Line("Reading cross-section properties...");

  int first_number = 1;
  for (int channel = 1; channel <= channels; ++channel) {
    ChannelTables& tables = result.channels.emplace_back();
    if (!reader.ReadCxProperties(channel, tables)) {
      screen.Line("ReadCxProperties failed...");
      return std::nullopt;
    }
    // Needs the two tables that ReadCxProperties has ensured, since it compares the first with the
    // last.
    if (!RiverFtToDownStream(tables, channel, first_number, screen)) return std::nullopt;
    first_number += static_cast<int>(tables.size());
    // Whatever record follows the tables of the last channel is left alone.
    if (reader.AtEnd() && channel < channels) {
      screen.Line("Last branch = ", channel, ".  Expected", channels, ".");
      return std::nullopt;
    }
  }
  return result;
}

}  // namespace dovrel
