// The address of this game's page in the app store. Host and application id are build
// settings: -DOUTPOST_STORE_HOST="..." and -DOUTPOST_APPLICATION_ID="...".
#pragma once

#include <string>
#include <string_view>

namespace outpost {

class StorePage {
 public:
  static std::string_view storeHost();
  static std::string_view applicationId();
  // https://<host>/store/apps/details?id=<id>, the id percent-encoded.
  static std::string url(std::string_view host, std::string_view applicationId);
  static std::string url() { return url(storeHost(), applicationId()); }
  // Every byte outside the unreserved set (letters, digits, "-._~") as %XX.
  static std::string percentEncode(std::string_view text);

  StorePage() = delete;
};

}  // namespace outpost
