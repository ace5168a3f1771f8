// A test library for the JVM tests: the game's JNI host called from many native threads at once,
// as the game's threads would, outside any game. Half the threads stay attached to the Java VM
// for the whole run, so that local references a call failed to free would pile up there.
#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/host/JniHost.h"
#include "platform/host/JniThread.h"

namespace {

JavaVM* javaVm = nullptr;

void hammer(outpost::JniHost& host, int thread, int calls) {
  // Attached for the whole run, like a game thread that lives long.
  std::unique_ptr<outpost::JniThread> stay;
  if (thread % 2 == 0) stay = std::make_unique<outpost::JniThread>(javaVm);
  for (int i = 0; i < calls; ++i) {
    switch (i % 5) {
      case 0:
        host.call("payGoods", {std::int32_t(i)});
        break;
      case 1:
        host.call("showToastMsg",
                  {std::string("第 ") + std::to_string(i) + " 次 \xF0\x9F\x98\x80"});
        break;
      case 2:
        host.call("showInterstitial", {std::int32_t(-1)});  // the Java side throws
        break;
      case 3:
        host.call("noSuchMethod", {std::string("x"), std::int32_t(i)});
        break;
      default:
        host.showToast("\xE5\x90\x8E");
        break;
    }
  }
}

// Makes `calls` host calls on each of `threads` threads at once and returns the error lines
// logged: one for each call that threw or named no method.
jint JNICALL callFromThreads(JNIEnv* env, jclass, jobject target, jint threads, jint calls) {
  outpost::LogSinks::get().setEcho(false);
  outpost::LogSinks::get().takeCaptured();
  auto host = std::make_shared<outpost::JniHost>(javaVm, env, target);
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) running.emplace_back(hammer, std::ref(*host), t, int(calls));
  for (std::thread& t : running) t.join();
  jint errors = 0;
  for (const outpost::LogLine& line : outpost::LogSinks::get().takeCaptured())
    if (line.level == outpost::LogLevel::Error) ++errors;
  return errors;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  javaVm = vm;
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto* jni = static_cast<JNIEnv*>(env);
  jclass test = jni->FindClass("org/outpoststrike/host/HostCallStressTest");
  if (!test) return JNI_ERR;
  const JNINativeMethod methods[] = {{const_cast<char*>("callFromThreads"),
                                      const_cast<char*>("(Ljava/lang/Object;II)I"),
                                      reinterpret_cast<void*>(&callFromThreads)}};
  const jint registered = jni->RegisterNatives(test, methods, 1);
  jni->DeleteLocalRef(test);
  return registered == 0 ? JNI_VERSION_1_6 : JNI_ERR;
}
