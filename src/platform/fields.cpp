#include "platform/fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dovrel {
namespace {

/// The text of a number, built from its last character to its first.
class Digits {
 public:
  void Prepend(char character) { text_[--first_] = character; }

  /// Prepends the last `count` digits of `number` and returns the digits before them.
  std::uint64_t PrependLast(int count, std::uint64_t number) {
    for (; count > 0; --count, number /= 10) Prepend(static_cast<char>('0' + number % 10));
    return number;
  }

  /// Prepends the point and what precedes it. A lone zero is left out where there is no room.
  void PrependWholePart(std::uint64_t whole, bool negative, int width) {
    const bool is_only_digit = Text().empty();
    Prepend('.');
    const bool has_room = std::ssize(Text()) + (negative ? 1 : 0) < width;
    if (whole == 0 && (has_room || is_only_digit)) Prepend('0');
    while (whole > 0) whole = PrependLast(1, whole);
    if (negative) Prepend('-');
  }

  [[nodiscard]] std::string_view Text() const { return {text_.begin() + first_, text_.end()}; }

 private:
  std::array<char, 32> text_{};
  std::size_t first_ = text_.size();
};

bool AppendAsterisks(std::string& record, int width) {
  record.append(width, '*');
  return false;
}

bool AppendRightAligned(std::string& record, int width, std::string_view text) {
  if (std::ssize(text) > width) return AppendAsterisks(record, width);
  record.append(width - text.size(), ' ').append(text);
  return true;
}

bool AppendNonFinite(std::string& record, int width, Real value) {
  const std::string_view infinity = value > 0 ? "Inf" : "-Inf";
  AppendRightAligned(record, width, std::isnan(value) ? "NaN" : infinity);
  return false;
}

}  // namespace

bool AppendField(std::string& record, IntegerField field) {
  std::array<char, 24> text{};
  char* const end = std::to_chars(text.begin(), text.end(), field.value).ptr;
  return AppendRightAligned(record, field.width, {text.data(), end});
}

bool AppendField(std::string& record, DecimalField field) {
  if (!std::isfinite(field.value)) return AppendNonFinite(record, field.width, field.value);

  // A Real times a power of ten up to 1E9 is exact in a double, so this rounds only once.
  double scaled = std::abs(static_cast<double>(field.value));
  for (int i = 0; i < field.decimals; ++i) scaled *= 10;
  if (scaled >= 1.0e19) return AppendAsterisks(record, field.width);
  const auto rounded = static_cast<std::uint64_t>(std::rint(scaled));

  Digits digits;
  const std::uint64_t whole = digits.PrependLast(field.decimals, rounded);
  digits.PrependWholePart(whole, field.value < 0 && rounded > 0, field.width);
  return AppendRightAligned(record, field.width, digits.Text());
}

bool AppendField(std::string& record, ExponentField field) {
  if (!std::isfinite(field.value)) return AppendNonFinite(record, field.width, field.value);

  // The library writes 1.50000e+03 where we want 0.150000E+04.
  std::array<char, 32> text{};
  std::to_chars(text.begin(), text.end(), std::abs(field.value), std::chars_format::scientific,
                field.digits - 1);
  const std::string_view scientific(text.data());
  const std::size_t letter = scientific.find('e');
  const long exponent = field.value == 0 ? 0 : std::strtol(&text[letter + 1], nullptr, 10) + 1;

  Digits digits;
  digits.PrependLast(2, std::abs(exponent));
  digits.Prepend(exponent < 0 ? '-' : '+');
  digits.Prepend('E');
  for (std::size_t i = letter; i-- > 0;) {
    if (scientific[i] != '.') digits.Prepend(scientific[i]);
  }
  digits.PrependWholePart(0, field.value < 0, field.width);
  return AppendRightAligned(record, field.width, digits.Text());
}

bool AppendField(std::string& record, TextField field) {
  const std::string_view shown = field.text.substr(0, field.width);
  record.append(shown).append(field.width - shown.size(), ' ');
  return true;
}

bool AppendField(std::string& record, std::string_view text) {
  record.append(text);
  return true;
}

}  // namespace dovrel
