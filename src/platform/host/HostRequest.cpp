/*
 * Formats a host call as its method name and comma-separated arguments, with integers bare and
 * strings quoted and escaped.
 */
#include "platform/host/HostRequest.h"

#include <cstdio>

namespace outpost {

namespace {

// Quotes a text argument so that one request always stays on one line.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (u < 0x20 || u == 0x7f) {
      // The longest result, such as \x1f, takes four characters and a terminator. The unsigned
      // value matters: a negative char would count as below 0x20, so UTF-8 bytes would be escaped
      // instead of passing through unchanged.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string HostRequest::text() const {
  std::string out = method + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    const HostArg& a = args.at(i);
    if (const auto* n = std::get_if<std::int32_t>(&a))
      out += std::to_string(*n);
    else
      out += quoted(std::get<std::string>(a));
  }
  return out + ")";
}

}  // namespace outpost
