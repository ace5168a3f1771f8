/*
 * Holds the process-wide JNI state in one record behind a mutex, because Java's threads fill it
 * while others read it. Loading comes first and stores the VM and the task class; the activity may
 * be set or replaced later, and readers get null for what is not there yet.
 */
#include "platform/host/JniRuntime.h"

#include <mutex>
#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

struct State {
  std::mutex mutex;
  JavaVM* vm = nullptr;
  jclass taskClass = nullptr;
  jmethodID taskConstructor = nullptr;
  jobject activity = nullptr;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

bool JniRuntime::load(JavaVM* vm, JNIEnv* env) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.vm = vm;
  if (s.taskClass) return true;
  jclass found = env->FindClass(kTaskClass);
  if (!found) {
    env->ExceptionClear();
    log::error(std::string("the game's Java side has no class ") + kTaskClass);
    return false;
  }
  // FindClass gives a local reference, which ends with this native call; the global one serves
  // later calls from other threads.
  s.taskClass = static_cast<jclass>(env->NewGlobalRef(found));
  env->DeleteLocalRef(found);
  s.taskConstructor = env->GetMethodID(s.taskClass, "<init>", "(J)V");
  if (!s.taskConstructor) {
    env->ExceptionClear();
    log::error(std::string(kTaskClass) + " has no constructor taking a long");
    return false;
  }
  return true;
}

JavaVM* JniRuntime::vm() {
  std::lock_guard lock(state().mutex);
  return state().vm;
}

jclass JniRuntime::taskClass() {
  std::lock_guard lock(state().mutex);
  return state().taskClass;
}

jmethodID JniRuntime::taskConstructor() {
  std::lock_guard lock(state().mutex);
  return state().taskConstructor;
}

void JniRuntime::setActivity(JNIEnv* env, jobject activity) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.activity) env->DeleteGlobalRef(s.activity);
  s.activity = activity ? env->NewGlobalRef(activity) : nullptr;
}

// The new reference is made under the lock, so setActivity() on another thread cannot delete the
// stored one in between.
jobject JniRuntime::newActivityReference(JNIEnv* env) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.activity ? env->NewGlobalRef(s.activity) : nullptr;
}

}  // namespace outpost
