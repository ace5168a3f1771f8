// Text between the game's UTF-8 and Java strings. JNI's own "modified UTF-8" is not UTF-8 (it
// writes NUL as two bytes and a character beyond U+FFFF as two surrogates of three bytes each),
// so texts cross as UTF-16, which is what a Java string holds.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace outpost {

struct JniText {
  // A new local reference; null, with Java's OutOfMemoryError pending, when Java has no room.
  // Malformed UTF-8 arrives as U+FFFD.
  static jstring toJava(JNIEnv* env, std::string_view utf8);
  // The string's text as UTF-8; empty for a null string. A lone surrogate becomes U+FFFD.
  static std::string fromJava(JNIEnv* env, jstring text);

  static std::u16string toUtf16(std::string_view utf8);
  static std::string fromUtf16(std::u16string_view utf16);
};

}  // namespace outpost
