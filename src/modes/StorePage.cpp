/*
 * Puts the store address together from a host and an application id, each with a default that a
 * build setting can replace.
 */
#include "modes/StorePage.h"

#ifndef OUTPOST_STORE_HOST
#define OUTPOST_STORE_HOST "play.google.com"
#endif
#ifndef OUTPOST_APPLICATION_ID
#define OUTPOST_APPLICATION_ID "com.outpoststrike.game"
#endif

namespace outpost {

std::string_view StorePage::storeHost() {
  return OUTPOST_STORE_HOST;
}

std::string_view StorePage::applicationId() {
  return OUTPOST_APPLICATION_ID;
}

std::string StorePage::percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // Made unsigned because a negative char, shifted right, would index before the start of kHex.
    // A space, 0x20, gives digits 2 and 0, so "%20".
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StorePage::url(std::string_view host, std::string_view applicationId) {
  // Only the id is encoded; the host goes in as given.
  return "https://" + std::string(host) + "/store/apps/details?id=" + percentEncode(applicationId);
}

}  // namespace outpost
