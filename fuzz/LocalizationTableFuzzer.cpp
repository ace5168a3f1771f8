// Localization table text, read as a table file and looked up: lines it cannot use are
// skipped with a warning, and every value it keeps is valid UTF-8 without NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSession.h"
#include "localization/LocalizationTableReader.h"
#include "platform/engine/render/Utf8.h"

using namespace outpost;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Localization::Dictionary table;
  LocalizationTableReader::read(std::string_view(reinterpret_cast<const char*>(data), size),
                                "Localization/Fuzzed.txt", table);
  for (const auto& [key, value] : table.entries()) {
    if (!isValidUtf8(key) || !isValidUtf8(value) || (key + value).find('\0') != std::string::npos ||
        table.find(key) == nullptr)
      __builtin_trap();
  }
  fuzzing::forgetLog();
  return 0;
}
