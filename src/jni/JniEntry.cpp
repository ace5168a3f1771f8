// The entry points of the game's shared library: what Java calls when it loads the library, and
// the native methods of the Java class GameLibrary. No C++ exception may cross into Java: each
// entry point ends one with an error line instead.
#include <jni.h>

#include <string>
#include <vector>

#include "jni/NativeGame.h"
#include "platform/engine/core/Log.h"
#include "platform/host/JniHost.h"
#include "platform/host/JniRuntime.h"
#include "platform/host/JniText.h"

namespace outpost {
namespace {

// The return type is whatever body returns, so the fallback must convert to it. Natives that
// return nothing to Java still give back a 0 from their body, which lets one template serve them
// too; that 0 is dropped.
template <class Body>
auto guarded(const char* entry, auto fallback, Body body) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception carry a text to log; the catch-all below handles
    // the rest with the entry name alone.
    log::error(std::string("GameLibrary.") + entry + " failed: " + e.what());
  } catch (...) {
    log::error(std::string("GameLibrary.") + entry + " failed");
  }
  return fallback;
}

// Copies a Java string array in order. A null array gives an empty list, so the callers need no
// null check of their own.
std::vector<std::string> words(JNIEnv* env, jobjectArray array) {
  std::vector<std::string> out;
  const jsize n = array ? env->GetArrayLength(array) : 0;
  for (jsize i = 0; i < n; ++i) {
    auto word = static_cast<jstring>(env->GetObjectArrayElement(array, i));
    out.push_back(JniText::fromJava(env, word));
    // Each element fetched is a new local reference that would otherwise live until the native
    // method returns, and a long array could fill the JVM's local reference table.
    env->DeleteLocalRef(word);
  }
  return out;
}

void JNICALL setHost(JNIEnv* env, jclass, jobject host) {
  guarded("setHost", 0, [&] {
    JniRuntime::setActivity(env, host);
    return 0;
  });
}

jint JNICALL run(JNIEnv* env, jclass, jobjectArray args) {
  // An exception ends as exit code 1, while words that do not parse come back from NativeGame::run
  // as 2, so Java can tell them apart.
  return guarded("run", jint(1), [&] { return jint(NativeGame::run(words(env, args))); });
}

jboolean JNICALL open(JNIEnv* env, jclass, jobjectArray args) {
  return guarded("open", jboolean(JNI_FALSE), [&] {
    // Both branches are cast to jboolean so that the lambda, and with it guarded, returns exactly
    // the JNI type.
    return NativeGame::open(words(env, args)) ? jboolean(JNI_TRUE) : jboolean(JNI_FALSE);
  });
}

jstring JNICALL command(JNIEnv* env, jclass, jstring line) {
  // The fallback is JSON with "ok" false, the same form NativeGame::command uses when no session
  // is open, so the Java caller parses one kind of answer.
  const std::string result =
      guarded("command", std::string(R"({"ok":false,"error":"failed"})"),
              [&] { return NativeGame::command(JniText::fromJava(env, line)); });
  return JniText::toJava(env, result);
}

void JNICALL close(JNIEnv*, jclass) {
  guarded("close", 0, [] {
    NativeGame::close();
    return 0;
  });
}

void JNICALL sendToGame(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
  guarded("sendToGame", 0, [&] {
    // The three strings are converted inside the guarded body, so a failing conversion is logged
    // like a failing delivery.
    JniHost::deliverAnswer(JniText::fromJava(env, object), JniText::fromJava(env, method),
                           JniText::fromJava(env, text));
    return 0;
  });
}

void JNICALL runTask(JNIEnv*, jclass, jlong id) {
  guarded("runTask", 0, [&] {
    JniHost::runTask(id);
    return 0;
  });
}

// Binds the functions above to the Java class by name and signature. Returns false, with no Java
// exception left pending, when the class or one of its native declarations is absent.
bool registerNatives(JNIEnv* env) {
  jclass library = env->FindClass(JniRuntime::kLibraryClass);
  if (!library) {
    // FindClass leaves a Java exception pending, and most JNI calls are not allowed until it is
    // cleared.
    env->ExceptionClear();
    log::error(std::string("the game's Java side has no class ") + JniRuntime::kLibraryClass);
    return false;
  }
  // Each signature must match both the Java declaration and the C++ parameters after env and
  // class: "(J)V" is one jlong and no result. The reinterpret_cast hides a mismatch from the
  // compiler. The const_casts are for jni.h headers that declare these fields as plain char*.
  const JNINativeMethod methods[] = {
      {const_cast<char*>("setHost"), const_cast<char*>("(Ljava/lang/Object;)V"),
       reinterpret_cast<void*>(&setHost)},
      {const_cast<char*>("run"), const_cast<char*>("([Ljava/lang/String;)I"),
       reinterpret_cast<void*>(&run)},
      {const_cast<char*>("open"), const_cast<char*>("([Ljava/lang/String;)Z"),
       reinterpret_cast<void*>(&open)},
      {const_cast<char*>("command"), const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
       reinterpret_cast<void*>(&command)},
      {const_cast<char*>("close"), const_cast<char*>("()V"), reinterpret_cast<void*>(&close)},
      {const_cast<char*>("sendToGame"),
       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&sendToGame)},
      {const_cast<char*>("runTask"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&runTask)},
  };
  // The count comes from the array's size, so a new row is registered without further change.
  // RegisterNatives returns 0 on success.
  const bool registered =
      env->RegisterNatives(library, methods, jint(sizeof methods / sizeof methods[0])) == 0;
  if (!registered) {
    env->ExceptionClear();
    log::error(std::string(JniRuntime::kLibraryClass) + " does not declare the game's natives");
  }
  env->DeleteLocalRef(library);
  return registered;
}

}  // namespace
}  // namespace outpost

// Runs when Java loads the library. Returning JNI_ERR makes the load fail, so Java never holds a
// library whose natives are unbound. JniRuntime is loaded before the natives are registered, so no
// native can be called ahead of it.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto* jni = static_cast<JNIEnv*>(env);
  if (!outpost::JniRuntime::load(vm, jni) || !outpost::registerNatives(jni)) return JNI_ERR;
  return JNI_VERSION_1_6;
}

#ifdef __ANDROID__
#include <SDL.h>

#include <cstdlib>

// SDL's Java activity starts the game on its own thread through this function.
extern "C" JNIEXPORT int SDL_main(int argc, char* argv[]) {
  // The saved progress and the log go to the user's data folder: on a phone, the app's own.
  if (const char* internal = SDL_AndroidGetInternalStoragePath())
    setenv("XDG_DATA_HOME", internal, 0);
  // Drops the program's name: with argc 3, two words remain. With argc 0 both ends are argv, which
  // gives an empty list instead of a range that runs backwards.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return outpost::NativeGame::run(args);
}
#endif
