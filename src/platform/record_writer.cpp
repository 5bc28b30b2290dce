/*
 * Builds each record in one string and sends it to the stream in a single write. Free-format items
 * share after_number_, which tells a text whether it follows a number and may need a blank.
 */
#include "platform/record_writer.h"

#include <array>
#include <charconv>
#include <ostream>

namespace dovrel {
namespace {

constexpr std::size_t kLongestUsualRecord = 256;

bool IsOneOf(char character, std::string_view set) {
  return set.find(character) != std::string_view::npos;
}

}  // namespace

RecordWriter::RecordWriter(std::ostream& stream) : stream_(stream) {
  record_.reserve(kLongestUsualRecord);
}

void RecordWriter::BeginLine() {
  record_ += ' ';
  after_number_ = false;
}

void RecordWriter::AppendItem(std::string_view text) {
  // Closing punctuation stays attached to a number: 5 and ")" give "5)", while 5 and "m" give "5
  // m".
  if (after_number_ && !text.empty() && !IsOneOf(text.front(), " ).,:")) record_ += ' ';
  record_ += text;
  after_number_ = false;
}

void RecordWriter::AppendItem(Real value) {
  std::array<char, 32> text{};
  AppendNumber({text.data(), std::to_chars(text.begin(), text.end(), value).ptr});
}

void RecordWriter::AppendInteger(std::int64_t value) {
  std::array<char, 24> text{};
  AppendNumber({text.data(), std::to_chars(text.begin(), text.end(), value).ptr});
}

void RecordWriter::AppendNumber(std::string_view digits) {
  // back() needs a record that is not empty, which the blank from BeginLine ensures.
  if (!IsOneOf(record_.back(), " (")) record_ += ' ';
  record_ += digits;
  after_number_ = true;
}

void RecordWriter::EndRecord() {
  record_ += '\n';
  stream_.write(record_.data(), std::ssize(record_));
  // Clearing keeps the string's capacity, so later records reuse it.
  record_.clear();
}

}  // namespace dovrel
