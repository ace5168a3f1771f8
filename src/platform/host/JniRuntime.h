// The Java VM the game's library was loaded into, the Java classes native code needs from any
// thread, and the host object the Java side hands over before the game starts.
#pragma once

#include <jni.h>

namespace outpost {

class JniRuntime {
 public:
  // The Java classes of the game's host, named as the library's Java side declares them.
  static constexpr const char* kLibraryClass = "org/outpoststrike/host/GameLibrary";
  static constexpr const char* kTaskClass = "org/outpoststrike/host/NativeTask";

  // Runs when Java loads the library, on the loading thread: classes are found there, where the
  // app's class loader is at hand (a thread the game attaches later only sees the system's).
  // False, logged, when the Java side is missing.
  static bool load(JavaVM* vm, JNIEnv* env);
  // Null until the library is loaded by Java.
  static JavaVM* vm();

  // The Java Runnable that runs a native task on the UI thread (global reference) and its
  // constructor taking the task's id; null until loaded.
  static jclass taskClass();
  static jmethodID taskConstructor();

  // The Java object whose public methods the game's host calls go to (null: none).
  static void setActivity(JNIEnv* env, jobject activity);
  // A new global reference to that object, for the caller to delete; null when none is set.
  static jobject newActivityReference(JNIEnv* env);
};

}  // namespace outpost
