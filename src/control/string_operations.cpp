/*
 * Trims blank-padded texts to a fixed width and reads numbers from them. StrToL and StrToD share
 * Convert, which trims both sides before parsing; the trims share Significant, which drops
 * trailing padding and reports an overlong text.
 */
#include "control/string_operations.h"

#include <algorithm>

#include "control/capacities.h"
#include "platform/numbers.h"

namespace dovrel {
namespace {

constexpr int kTrimmedLength = 255;

std::string_view Significant(std::string_view text, std::string_view operation, Screen& screen) {
  const int length = StrLen(text);
  // The message does not stop the operation: the text goes on to be formatted at the fixed width.
  if (length > kTrimmedLength + 1) {
    screen.Line(" Error(", operation, "): Incoming string too long.");
    screen.Line(" Maximum length  = 256");
    screen.Line(" Incoming length =", length);
  }
  return text.substr(0, length);
}

template <class Number>
std::optional<Number> Convert(std::string_view text, std::string_view complaint, Screen& screen) {
  const std::string trimmed = RightTrim(LeftTrim(text, screen), screen);
  std::string field = NumberInField(trimmed.substr(0, kRecordLength));
  Number value{};
  if (ParseNumber(field, value)) return value;
  screen.Line(complaint);
  return std::nullopt;
}

}  // namespace

int StrLen(std::string_view text) {
  // The explicit length keeps the NUL, which would otherwise end the literal.
  constexpr std::string_view kPadding(" \0", 2);
  // For a text of padding alone the search gives npos, and adding 1 wraps it to 0.
  return static_cast<int>(text.find_last_not_of(kPadding) + 1);
}

std::string LeftTrim(std::string_view text, Screen& screen) {
  text = Significant(text, "LeftTrim", screen);
  // Without a nonblank character the search gives npos; the minimum then removes just the whole
  // text.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  return Formatted(A(kTrimmedLength, text));
}

std::string RightTrim(std::string_view text, Screen& screen) {
  return Formatted(A(kTrimmedLength, Significant(text, "RightTrim", screen)));
}

std::optional<int> StrToL(std::string_view text, Screen& screen) {
  return Convert<int>(text, " Error(StrToL): Error reading an integer", screen);
}

std::optional<double> StrToD(std::string_view text, Screen& screen) {
  return Convert<double>(text, " Error(StrToD): Error reading an double", screen);
}

}  // namespace dovrel
