/*
 * Reads a text file line by line and takes values from the current line, either from fixed columns
 * or as a free list of items. List reading keeps its place in a view of that line, fetches further
 * lines as needed, and starts with BeginList. Errors in columns end the run at once, while list
 * errors are stored as an outcome.
 */
#include "platform/input_file.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/run_stopped.h"

namespace dovrel {
namespace {

constexpr std::size_t kLongestUsualLine = 1024;
constexpr std::string_view kWholeNumber = " (a whole number)";
constexpr std::string_view kNumber = " (a finite number)";

}  // namespace

InputFile::InputFile(std::ifstream stream, std::string name, Screen& screen)
    : stream_(std::move(stream)), name_(std::move(name)), screen_(screen) {
  line_.reserve(kLongestUsualLine);
  token_.reserve(kLongestUsualLine);
}

void InputFile::Rewind() {
  stream_.clear();
  stream_.seekg(0);
  line_number_ = 0;
}

bool InputFile::NextReadableLine() {
  at_end_ = !std::getline(stream_, line_);
  // The line number stays at the last line read, which is what the end-of-file message reports.
  if (at_end_) return false;
  if (line_.ends_with('\r')) line_.pop_back();
  ++line_number_;
  return true;
}

bool InputFile::NextLine() {
  // A plain end of file returns false; only a stream gone bad ends the run here.
  if (NextReadableLine() || !stream_.bad()) return !at_end_;
  screen_.Line(" ####Error reading ", name_, ": it cannot be read beyond line ", line_number_, ".");
  AbnormalEnd(screen_);
}

void InputFile::RequireLine(std::string_view what) {
  if (!NextLine()) Refuse(what);
}

std::string InputFile::Text(int column, int width) const {
  // Columns count from 1. Capping the start at the line's end makes columns beyond it blank: width
  // 4 at column 9 of a 10-character line gives two characters and two blanks.
  const std::size_t first = std::min<std::size_t>(column - 1, line_.size());
  return Formatted(A(width, std::string_view(line_).substr(first)));
}

int InputFile::Integer(std::string_view what, int column, int width) {
  int value = 0;
  if (!ParseNumber(NumberInField(Text(column, width)), value)) RefuseField(what, column, width);
  return value;
}

Real InputFile::Number(std::string_view what, int column, int width, int implied_decimals) {
  std::string text = NumberInField(Text(column, width), implied_decimals);
  Real value = 0;
  if (!ParseNumber(text, value)) RefuseField(what, column, width);
  return value;
}

void InputFile::BeginList() {
  rest_ = {};
  outcome_ = Outcome::kRead;
  items_read_ = 0;
  slash_seen_ = false;
  comma_allowed_ = false;
  wanted_kind_ = {};
}

// True when there is a value for the next item, in `token_`.
bool InputFile::NextToken() {
  while (outcome_ == Outcome::kRead && !slash_seen_) {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(" \t"), rest_.size()));
    if (rest_.empty()) {
      if (!NextLine()) outcome_ = Outcome::kEndOfFile;
      // The view must be renewed with each line, since reading replaces the text it points into.
      rest_ = line_;
    } else if (rest_.front() == '/') {
      slash_seen_ = true;
    } else if (rest_.front() == ',') {
      rest_.remove_prefix(1);
      // The first comma after a value only separates; another one marks an empty item. In "1,,3"
      // the second item is empty and keeps its former value.
      if (!std::exchange(comma_allowed_, false)) return false;
    } else {
      token_ = rest_.substr(0, rest_.find_first_of(" \t,/"));
      rest_.remove_prefix(token_.size());
      comma_allowed_ = true;
      return true;
    }
  }
  return false;
}

void InputFile::ScanItem(int& item) {
  // Without a token the item is left alone and parsing is skipped. After a slash such items still
  // count as read; after the end of the file or an unreadable item they do not.
  CountItem(!NextToken() || ParseNumber(token_, item), kWholeNumber);
}

void InputFile::ScanItem(Real& item) {
  CountItem(!NextToken() || ParseNumber(token_, item), kNumber);
}

void InputFile::CountItem(bool readable, std::string_view kind) {
  if (!readable) {
    outcome_ = Outcome::kUnreadable;
    wanted_kind_ = kind;
  }
  if (outcome_ == Outcome::kRead) ++items_read_;
}

void InputFile::ReportError(std::string_view expected) {
  if (at_end_) {
    screen_.Line(" ####Error reading ", name_, ": end of file after line ", line_number_, ".");
  } else {
    screen_.Line(" ####Error reading ", name_, ", line ", line_number_, ":");
    screen_.Line(" > ", line_);
  }
  screen_.Line(" Expected ", expected, wanted_kind_, ".");
}

void InputFile::Refuse(std::string_view expected) {
  ReportError(expected);
  AbnormalEnd(screen_);
}

void InputFile::RefuseField(std::string_view what, int column, int width) {
  Refuse(std::string(what) + " in columns " + std::to_string(column) + " to " +
         std::to_string(column + width - 1));
}

}  // namespace dovrel
