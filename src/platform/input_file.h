#pragma once

#include <fstream>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

#include "platform/real.h"
#include "platform/record_writer.h"

namespace dovrel {

/// A text file that is being read, in free format or by columns.
///
/// A free-format read starts on a new line and goes on over as many lines as it needs. Blanks,
/// tabs and commas separate its values. A slash ends the read, and nothing between two commas
/// skips an item; items not read keep their values. The rest of the last line is ignored.
/// An item is an int, a Real, or a pair or list of items. `what` names them in an error report.
class InputFile {
 public:
  enum class Outcome { kRead, kEndOfFile, kUnreadable };

  InputFile(std::ifstream stream, std::string name, Screen& screen);

  [[nodiscard]] const std::string& Name() const { return name_; }
  void Rewind();

  /// Free format. The end of the file or an unreadable value stops the run.
  template <class... Items>
  void Read(std::string_view what, Items&... items) {
    if (!TryRead(what, items...)) Refuse(what);
  }

  /// Free format. False at the end of the file; an unreadable value stops the run.
  template <class... Items>
  [[nodiscard]] bool TryRead(std::string_view what, Items&... items) {
    const Outcome outcome = Scan(items...);
    if (outcome == Outcome::kUnreadable) Refuse(what);
    return outcome == Outcome::kRead;
  }

  /// Free format, leaving every failure to the caller.
  template <class... Items>
  [[nodiscard]] Outcome Scan(Items&... items) {
    BeginList();
    (ScanItem(items), ...);
    return outcome_;
  }

  /// How many items the last free-format read got through.
  [[nodiscard]] int ItemsRead() const { return items_read_; }

  /// Moves to the next line; false at the end of the file.
  [[nodiscard]] bool NextLine();
  /// The same, taking a failure of the device for the end of the file.
  [[nodiscard]] bool NextReadableLine();
  /// Moves to the next line; the end of the file stops the run.
  void RequireLine(std::string_view what);
  [[nodiscard]] const std::string& CurrentLine() const { return line_; }

  // Fields of the current line, by their first column (from 1) and width.
  [[nodiscard]] std::string Text(int column, int width) const;
  [[nodiscard]] int Integer(std::string_view what, int column, int width);
  [[nodiscard]] Real Number(std::string_view what, int column, int width, int implied_decimals = 0);

  /// Shows the current line, where it stands and what was expected of it.
  void ReportError(std::string_view expected);
  /// The same, and stops the run.
  [[noreturn]] void Refuse(std::string_view expected);

 private:
  void BeginList();
  bool NextToken();
  void ScanItem(int& item);
  void ScanItem(Real& item);
  template <class First, class Second>
  void ScanItem(std::pair<First, Second>& pair) {
    ScanItem(pair.first);
    ScanItem(pair.second);
  }
  void ScanItem(std::ranges::range auto& list) {
    for (auto& item : list) ScanItem(item);
  }
  void CountItem(bool readable, std::string_view kind);
  [[noreturn]] void RefuseField(std::string_view what, int column, int width);

  std::ifstream stream_;
  std::string name_;
  Screen& screen_;
  std::string line_;
  long line_number_ = 0;
  bool at_end_ = false;

  // The free-format read in progress.
  std::string_view rest_;
  std::string token_;
  Outcome outcome_ = Outcome::kRead;
  int items_read_ = 0;
  bool slash_seen_ = false;
  bool comma_allowed_ = false;    ///< the next comma only closes the value before it
  std::string_view wanted_kind_;  ///< what an unreadable value should have been
};

}  // namespace dovrel
