// An index over the keys of one large JSON object being read, so that a key given twice is found
// in constant time instead of by a scan of every key before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Value.h"

namespace outpost {

class JsonKeyIndex {
 public:
  using Fields = std::vector<std::pair<std::string, Value>>;

  // Indexes the keys of `fields` added since the last call, then tells whether `key` is one of
  // them. `fields` is the same object's list every time; it may only have grown.
  bool contains(const Fields& fields, std::string_view key);

 private:
  // Open addressing with linear probing. Flat, and with part of the hash kept in the slot, so
  // that a new key is mostly told apart without reading any other key: in an object this large
  // every read of another key is a cache miss.
  struct Slot {
    std::uint32_t index = 0;  // into `fields`, plus 1; 0 when free
    std::uint32_t tag = 0;    // the hash's high bits
  };

  void add(std::size_t hash, std::uint32_t index);
  void grow();

  std::vector<Slot> slots_;
  std::vector<std::size_t> hashes_;  // of each key indexed, for growing without hashing again
};

}  // namespace outpost
