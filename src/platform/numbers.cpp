/*
 * Turns text into numbers strictly, refusing it unless the whole of it forms one finite value.
 * Integers go through from_chars, reals through a character filter and then strtof or strtod.
 * NumberInField tidies a fixed-column field first, dropping blanks and placing an implied decimal
 * point.
 */
#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dovrel {
namespace {

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

template <class Number>
bool ParseDecimal(std::string& text, Number& value, Number (*convert)(const char*, char**)) {
  // The C conversions would also take leading blanks, "inf", "nan" and hexadecimal, which this
  // filter refuses. A D exponent becomes E, so "1d3" reads as 1000.
  for (char& character : text) {
    if (character == 'D' || character == 'd' || character == 'e') character = 'E';
    const bool is_sign = character == '+' || character == '-';
    if (!IsDigit(character) && !is_sign && character != '.' && character != 'E') return false;
  }
  char* end = nullptr;
  const Number number = convert(text.c_str(), &end);
  // An empty text also leaves `end` at the terminator, so it needs its own test. Overflow comes
  // back infinite and is refused.
  if (text.empty() || *end != '\0' || !std::isfinite(number)) return false;
  value = number;
  return true;
}

}  // namespace

bool ParseNumber(std::string_view text, int& value) {
  // from_chars takes no plus sign. The digit test keeps "+-5" from passing as -5.
  if (text.size() > 1 && text[0] == '+' && IsDigit(text[1])) text.remove_prefix(1);
  int number = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, number);
  if (error != std::errc() || end != last) return false;
  value = number;
  return true;
}

bool ParseNumber(std::string& text, float& value) { return ParseDecimal(text, value, std::strtof); }

bool ParseNumber(std::string& text, double& value) {
  return ParseDecimal(text, value, std::strtod);
}

std::string NumberInField(std::string field, int implied_decimals) {
  std::erase(field, ' ');
  if (field.empty()) return "0";
  if (implied_decimals == 0 || field.find('.') != std::string::npos) return field;

  const auto first = std::find_if(field.begin(), field.end(), IsDigit);
  const auto last = std::find_if_not(first, field.end(), IsDigit);
  if (first == last) return field;
  // The zeros guarantee enough digits for the point: "-5" with 2 implied decimals gives "005",
  // then "0.05", and the field becomes "-0.05".
  std::string digits = std::string(implied_decimals, '0') + std::string(first, last);
  digits.insert(digits.size() - implied_decimals, 1, '.');
  return field.replace(first, last, digits);
}

}  // namespace dovrel
