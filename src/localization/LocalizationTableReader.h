// Reads the text of a localization table file into the table: one line per pair, key " = "
// value. A line it cannot use is skipped with a warning that names the file and the line.
#pragma once

#include <string>
#include <string_view>

#include "localization/Localization.h"

namespace outpost {

class LocalizationTableReader {
 public:
  // Adds the file's pairs to `table` in file order; `fileName` is for the warnings.
  static void read(std::string_view text, const std::string& fileName,
                   Localization::Dictionary& table);

  LocalizationTableReader() = delete;
};

}  // namespace outpost
