/*
 * Keeps the parameters in a plain list searched from the front. Set overwrites an existing key in
 * place, so each key occurs once.
 */
#include "platform/services/EventParams.h"

namespace tw {

void EventParams::Set(const std::string& key, std::string value) {
  for (Entry& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(key, std::move(value));
}

// The pointer refers into `entries_`: adding a key or clearing the map can leave it dangling,
// whereas Get returns a copy.
const std::string* EventParams::Find(const std::string& key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

std::string EventParams::Get(const std::string& key, const std::string& fallback) const {
  const std::string* v = Find(key);
  return v ? *v : fallback;
}

std::vector<std::string> EventParams::Keys() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.first);
  return out;
}

}  // namespace tw
