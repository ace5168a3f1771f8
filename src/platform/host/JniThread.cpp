/*
 * Finds or makes the thread's JNI environment and turns pending Java exceptions into log lines.
 * Only an attachment made here is undone here, so scopes can nest: an inner one finds the thread
 * known and leaves it attached for the outer one.
 */
#include "platform/host/JniThread.h"

#include "platform/engine/core/Log.h"
#include "platform/host/JniLocalFrame.h"
#include "platform/host/JniText.h"

namespace outpost {

JniThread::JniThread(JavaVM* vm) : vm_(vm) {
  if (!vm_) return;
  void* env = nullptr;
  const jint known = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (known == JNI_OK) {
    env_ = static_cast<JNIEnv*>(env);
    return;
  }
  // Any other answer, such as an unsupported JNI version, leaves the environment null, which
  // callers must check.
  if (known != JNI_EDETACHED) return;
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("outpost native"), nullptr};
#ifdef __ANDROID__
  JNIEnv** where = &env_;  // the NDK's header types it so; the JDK's takes a void**
#else
  void** where = reinterpret_cast<void**>(&env_);
#endif
  if (vm_->AttachCurrentThread(where, &args) == JNI_OK)
    attached_ = true;
  else
    env_ = nullptr;
}

JniThread::~JniThread() {
  if (attached_) vm_->DetachCurrentThread();
}

bool JniThread::failed(const std::string& what) {
  if (!env_ || !env_->ExceptionCheck()) return false;
  jthrowable thrown = env_->ExceptionOccurred();
  // Cleared before describing, as describe() calls Java methods itself; the local reference keeps
  // the exception object reachable meanwhile.
  env_->ExceptionClear();
  log::error(what + " failed: " + describe(thrown));
  env_->DeleteLocalRef(thrown);
  return true;
}

std::string JniThread::describe(jthrowable thrown) {
  constexpr const char* kUnknown = "a Java exception that cannot describe itself";
  JniLocalFrame frame(env_, 4);
  if (!frame.ok()) {
    env_->ExceptionClear();
    return kUnknown;
  }
  jclass type = env_->GetObjectClass(thrown);
  jmethodID toString = env_->GetMethodID(type, "toString", "()Ljava/lang/String;");
  jobject text = toString ? env_->CallObjectMethod(thrown, toString) : nullptr;
  // Covers both a failed method look-up and a toString() that throws.
  if (env_->ExceptionCheck()) {
    env_->ExceptionClear();
    return kUnknown;
  }
  return JniText::fromJava(env_, static_cast<jstring>(text));
}

}  // namespace outpost
