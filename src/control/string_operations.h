#pragma once

// Operations on blank-padded texts.

#include <optional>
#include <string>
#include <string_view>

#include "platform/record_writer.h"

namespace dovrel {

/// The length without trailing blanks and NUL characters.
[[nodiscard]] int StrLen(std::string_view text);

// The text without its leading, or its trailing, padding; the result has 255 characters.
[[nodiscard]] std::string LeftTrim(std::string_view text, Screen& screen);
[[nodiscard]] std::string RightTrim(std::string_view text, Screen& screen);

// The number in a text, 0 in a blank one; nothing, after a message, in any other.
[[nodiscard]] std::optional<int> StrToL(std::string_view text, Screen& screen);
[[nodiscard]] std::optional<double> StrToD(std::string_view text, Screen& screen);

}  // namespace dovrel
