/*
 * Cuts the text into lines without copying, checks each line, splits it at the separator and
 * stores the pair in the caller's table. A bad line costs only itself, since reading goes on with
 * the next.
 */
#include "localization/LocalizationTableReader.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Utf8.h"

namespace outpost {

namespace {

constexpr std::string_view kSeparator = " = ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A backslash followed by the letter n stands for a line break inside a value.
std::string unescapeLineBreaks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The bounds test lets a backslash at the very end pass through as it is, like one before
    // another character.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

void warnAt(const std::string& fileName, std::size_t line, const std::string& what) {
  log::warning("[Localization] " + fileName + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

void LocalizationTableReader::read(std::string_view text, const std::string& fileName,
                                   Localization::Dictionary& table) {
  // The table may already hold pairs, so the closing check compares sizes to see whether this file
  // added any.
  const std::size_t before = table.size();
  // A decoded text resource does not start with the byte order mark.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  bool carriageReturnsSeen = false;
  for (std::size_t number = 1;; ++number) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    // A table saved with CR LF line ends would show every label with a stray return after it.
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      if (!carriageReturnsSeen)
        warnAt(fileName, number, "lines end in CR LF; the carriage returns are dropped");
      carriageReturnsSeen = true;
    }
    // The first separator splits the line, so "a = b = c" gives the key "a" and the value "b = c".
    // An equals sign without spaces around it stays part of the key.
    const std::size_t separator = line.find(kSeparator);
    // NUL needs its own test because it is valid UTF-8.
    if (line.find('\0') != std::string_view::npos) {
      warnAt(fileName, number, "a NUL byte in the line; it is skipped");
    } else if (!isValidUtf8(line)) {
      warnAt(fileName, number, "not valid UTF-8; the line is skipped");
    } else if (separator == std::string_view::npos) {
      if (!line.empty())
        warnAt(fileName, number, "no \" = \" between a key and a value; the line is skipped");
    } else {
      std::string key(line.substr(0, separator));
      // The first pair with a key wins; calling set without this test would replace its value.
      if (table.contains(key))
        log::warning("[Localization] Identical keys (" + key +
                     ") found while loading localization");
      else
        table.set(key, unescapeLineBreaks(line.substr(separator + kSeparator.size())));
    }
    // Checked after the line is handled, so a last line without a line break is still read. A file
    // ending in a break yields one empty line more, which is passed over silently.
    if (lineEnd == std::string_view::npos) break;
    text.remove_prefix(lineEnd + 1);
  }
  if (table.size() == before)
    log::warning("[Localization] " + fileName + ": no entries; every text shows its key");
}

}  // namespace outpost
