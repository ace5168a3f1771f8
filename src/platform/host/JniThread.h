// The calling thread's JNI environment for the length of a scope. A thread the Java VM does not
// know (one of the game's own) is attached for the scope and detached again at its end; a Java
// thread keeps its attachment.
#pragma once

#include <jni.h>

#include <string>

namespace outpost {

class JniThread {
 public:
  explicit JniThread(JavaVM* vm);
  ~JniThread();
  JniThread(const JniThread&) = delete;
  JniThread& operator=(const JniThread&) = delete;

  // Null when the thread could not be attached.
  JNIEnv* env() const { return env_; }

  // Whether a Java exception is pending. If one is, it is cleared and logged as one error line
  // saying that `what` failed and why: JNI may not be called again with one pending, and the
  // game goes on.
  bool failed(const std::string& what);

 private:
  // The exception's own description (its toString()), or a stand-in if even that throws.
  std::string describe(jthrowable thrown);

  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

}  // namespace outpost
