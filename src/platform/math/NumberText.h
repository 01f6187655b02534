#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// The general float-to-text form: the shortest text with at most 7 significant digits that
/// reads back as the same float; exponent form ("1E-05", "1.234568E+07") below 1e-4 and from
/// 1e7 up; zero (negative zero too) is "0". Never depends on the locale.
std::string FloatToText(float v);
/// Decimal text of an integer.
std::string IntToText(int64_t v);

/// Locale-free number reading. Leading and trailing white space is allowed, as are a sign, a
/// decimal point and an exponent; anything else makes the text unreadable (nullopt).
std::optional<float> ParseFloatText(std::string_view text);
std::optional<double> ParseDoubleText(std::string_view text);
std::optional<int64_t> ParseIntText(std::string_view text);

}  // namespace tw
