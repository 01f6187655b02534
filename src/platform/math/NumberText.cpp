#include "platform/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace tw {

namespace {

std::string_view Trim(std::string_view s) {
  auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && ws(s.front())) s.remove_prefix(1);
  while (!s.empty() && ws(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string FloatToText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0.0f) return "0";  // negative zero too: a label never shows "-0"

  // Find the fewest significant digits (1..7) that read back as the same float.
  char buf[64];
  int digits = 7;
  for (int p = 1; p <= 7; ++p) {
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, p - 1);
    float back = 0;
    std::from_chars(buf, r.ptr, back);
    if (back == v) {
      digits = p;
      break;
    }
  }
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
  std::string sci(buf, r.ptr);  // like "-5.714286e+01"
  bool neg = sci[0] == '-';
  if (neg) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string mant = sci.substr(0, e);
  int exp = std::atoi(sci.c_str() + e + 1);
  std::string ds;  // significant digits without the point
  for (char c : mant)
    if (c != '.') ds += c;
  while (ds.size() > 1 && ds.back() == '0') ds.pop_back();

  std::string out = neg ? "-" : "";
  // Exponent form from 1e7 up and below 1e-4 (1e-05 prints as "1E-05", 0.0001 as "0.0001").
  if (exp >= 7 || exp < -4) {
    out += ds[0];
    if (ds.size() > 1) {
      out += '.';
      out += ds.substr(1);
    }
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += eb;
  } else if (exp >= 0) {
    if (static_cast<int>(ds.size()) <= exp + 1) {
      out += ds;
      out.append(static_cast<size_t>(exp + 1) - ds.size(), '0');
    } else {
      out += ds.substr(0, static_cast<size_t>(exp + 1));
      out += '.';
      out += ds.substr(static_cast<size_t>(exp + 1));
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += ds;
  }
  return out;
}

std::string IntToText(int64_t v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {

/// Reads the whole text as one number of type T; a leading '+' is allowed, a second sign is not.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') {
    s.remove_prefix(1);  // from_chars takes no '+'; a sign after it ("+-1") is not a number
    if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  }
  T v = 0;
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  else
    r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> ParseDoubleText(std::string_view text) { return ParseWhole<double>(text); }
std::optional<float> ParseFloatText(std::string_view text) { return ParseWhole<float>(text); }
std::optional<int64_t> ParseIntText(std::string_view text) { return ParseWhole<int64_t>(text); }

}  // namespace tw
