#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tw {

/// The parameter map of a named analytics event: text keys to text values, kept in the
/// order the keys were first set.
class EventParams {
 public:
  using Entry = std::pair<std::string, std::string>;

  /// Sets a value; a key set again keeps its place.
  void Set(const std::string& key, std::string value);
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  /// The value of `key`, or nullptr.
  const std::string* Find(const std::string& key) const;
  /// The value of `key`, or `fallback`.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  void Clear() { entries_.clear(); }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  /// The keys in order.
  std::vector<std::string> Keys() const;

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const EventParams&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace tw
