#pragma once
#include <string>
#include <string_view>
#include <vector>

/// Exact, ordinal text tests and edits used by the layout rules.
namespace TextOps {

/// Splits at every `sep`: n separators give n + 1 parts, empty parts included.
inline std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// True when the text holds at least one of the characters.
inline bool ContainsAnyOf(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

/// Removes every occurrence of `part`.
inline std::string RemoveAll(std::string text, std::string_view part) {
  if (part.empty()) return text;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

/// Removes every occurrence of each of the characters.
inline std::string RemoveChars(std::string text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (chars.find(c) == std::string_view::npos) out.push_back(c);
  return out;
}

/// The text with ASCII letters lower-cased.
inline std::string ToLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace TextOps
