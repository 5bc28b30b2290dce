#pragma once

// Numbers from text. Each returns false, and leaves `value` alone, unless the whole text is one
// finite number within the range of its type.

#include <string>
#include <string_view>

namespace dovrel {

[[nodiscard]] bool ParseNumber(std::string_view text, int& value);

/// The exponent letter may be E or D, in either case; `text` is used as working space.
[[nodiscard]] bool ParseNumber(std::string& text, float& value);
[[nodiscard]] bool ParseNumber(std::string& text, double& value);

/// Prepares a fixed-column field: blanks are ignored, a blank field is 0, and the last
/// `implied_decimals` digits of a number written without a point are its fraction.
[[nodiscard]] std::string NumberInField(std::string field, int implied_decimals = 0);

}  // namespace dovrel
