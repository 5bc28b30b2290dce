#pragma once

// Fixed-column output. A number is right-aligned; one that does not fit becomes asterisks.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/real.h"

namespace dovrel {

struct IntegerField {
  int width;
  std::int64_t value;
};

struct DecimalField {
  int width;
  int decimals;  ///< at most 9
  Real value;
};

struct ExponentField {
  int width;
  int digits;  ///< at most 9
  Real value;
};

struct TextField {
  int width;
  std::string_view text;
};

/// I(5, 42) is "   42".
constexpr IntegerField I(int width, std::int64_t value) { return {width, value}; }
/// F(7, 2, 1.5) is "   1.50", and F(7, 0, 4000) is "  4000.".
constexpr DecimalField F(int width, int decimals, Real value) { return {width, decimals, value}; }
/// E(13, 6, 1500) is " 0.150000E+04".
constexpr ExponentField E(int width, int digits, Real value) { return {width, digits, value}; }
/// A text, cut or padded with blanks on the right.
constexpr TextField A(int width, std::string_view text) { return {width, text}; }
/// Blanks.
constexpr TextField X(int width) { return {width, ""}; }

// Each appends one field, and returns false when it could not show the value as a number.
bool AppendField(std::string& record, IntegerField field);
bool AppendField(std::string& record, DecimalField field);
bool AppendField(std::string& record, ExponentField field);
bool AppendField(std::string& record, TextField field);
bool AppendField(std::string& record, std::string_view text);

/// The fields, one after the other.
template <class... Fields>
[[nodiscard]] std::string Formatted(const Fields&... fields) {
  std::string record;
  (AppendField(record, fields), ...);
  return record;
}

}  // namespace dovrel
