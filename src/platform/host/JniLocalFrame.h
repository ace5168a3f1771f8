// Frees every JNI local reference made in a scope when it ends, so that a thread that stays
// attached to the Java VM (the game's, the UI thread) does not pile them up call after call.
#pragma once

#include <jni.h>

namespace outpost {

class JniLocalFrame {
 public:
  // `capacity`: the local references the scope makes at most. On failure Java's OutOfMemoryError
  // is pending and ok() is false.
  JniLocalFrame(JNIEnv* env, jint capacity)
      : env_(env), pushed_(env && env->PushLocalFrame(capacity) == 0) {}
  ~JniLocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  JniLocalFrame(const JniLocalFrame&) = delete;
  JniLocalFrame& operator=(const JniLocalFrame&) = delete;

  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

}  // namespace outpost
