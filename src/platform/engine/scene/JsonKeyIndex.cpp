/*
 * Detects repeated keys with a linear-probing hash table that first catches up with the fields
 * added since the last call, then probes for the key.
 */
#include "platform/engine/scene/JsonKeyIndex.h"

#include <functional>

namespace outpost {

namespace {

// Where size_t has 32 bits each tag is 0, and an occupied slot met by a probe costs a key
// comparison.
std::uint32_t tagOf(std::size_t hash) {
  return std::uint32_t(std::uint64_t(hash) >> 32);
}

}  // namespace

bool JsonKeyIndex::contains(const Fields& fields, std::string_view key) {
  for (std::size_t i = hashes_.size(); i < fields.size(); ++i)
    add(std::hash<std::string_view>{}(fields.at(i).first), std::uint32_t(i));
  if (slots_.empty()) return false;
  const std::size_t hash = std::hash<std::string_view>{}(key);
  const std::uint32_t tag = tagOf(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask; slots_[s].index != 0; s = (s + 1) & mask)
    if (slots_[s].tag == tag && fields.at(slots_[s].index - 1).first == key) return true;
  return false;
}

void JsonKeyIndex::add(std::size_t hash, std::uint32_t index) {
  // Stored before the load check, because grow() places keys from hashes_, this one included.
  hashes_.push_back(hash);
  // At most half full, so that a probe stays short.
  if (hashes_.size() * 2 > slots_.size()) return grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = hash & mask;
  while (slots_[s].index != 0) s = (s + 1) & mask;
  slots_[s] = {index + 1, tagOf(hash)};
}

void JsonKeyIndex::grow() {
  // Doubling from 64 keeps the size a power of two, which the masks need; the 33rd key (66 > 64)
  // brings 128.
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < hashes_.size(); ++i) {
    std::size_t s = hashes_[i] & mask;
    while (slots_[s].index != 0) s = (s + 1) & mask;
    slots_[s] = {std::uint32_t(i + 1), tagOf(hashes_[i])};
  }
}

}  // namespace outpost
