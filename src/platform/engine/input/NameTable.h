// A fixed table from the values of an enum to the names that settings files and the console use.
// Names match without regard to ASCII case, so "escape" finds "Escape".
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace outpost {

template <typename Enum, std::size_t N>
struct NameTable {
  // Listed in enum order, so a value's name is found by its position.
  std::array<std::pair<Enum, std::string_view>, N> entries;

  // Every value once, in order, each with a name; a table that misses one fails this.
  constexpr bool complete() const {
    for (std::size_t i = 0; i < N; ++i) {
      if (std::size_t(entries[i].first) != i || entries[i].second.empty()) return false;
    }
    return true;
  }

  std::string_view nameOf(Enum value) const {
    const std::size_t i = std::size_t(value);
    return i < N ? entries[i].second : std::string_view{};
  }

  std::optional<Enum> find(std::string_view name) const {
    for (const auto& [value, text] : entries) {
      if (sameIgnoringCase(text, name)) return value;
    }
    return std::nullopt;
  }

 private:
  static bool sameIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
  }
};

}  // namespace outpost
