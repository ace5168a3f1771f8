// The host activity of the Android build, reached over JNI: the game's calls become calls of the
// Java object's public methods, UI work goes to its UI thread as a Java Runnable, and the Java
// side's answers come back as messages to the world this host is attached to.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"

namespace outpost {

class World;

class JniHost : public HostActivity {
 public:
  // Calls go to `activity`, of which the host keeps its own global reference; `env` is the
  // calling thread's.
  JniHost(JavaVM* vm, JNIEnv* env, jobject activity);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  bool present() const override { return true; }
  // The signature is made from the arguments: an int is a Java int, a text a String. A method
  // the Java object lacks, or one that throws, ends in one error line naming it.
  void call(const std::string& method, const std::vector<HostArg>& args) override;
  // Through the Java object's runOnUiThread(Runnable); the Runnable calls back into runTask.
  void runOnUiThread(std::function<void()> task) override;
  // Through the Java object's showToast(String).
  void showToast(const std::string& text) override;

  // From now on the Java side's answers reach `world`, until detach() or another host attaches.
  void attach(World& world);
  // Stops taking answers, and forgets the UI work that has not run yet.
  void detach();

  // The Java side's answer: posted to `object` of the attached world, delivered on its next
  // frame. From any thread. Refused with a log line when it is not an answer the game takes.
  static void deliverAnswer(const std::string& object, const std::string& method,
                            const std::string& text);
  // Runs UI work handed over by runOnUiThread, on the calling (UI) thread, once.
  static void runTask(std::int64_t id);

 private:
  JavaVM* vm_;
  jobject activity_ = nullptr;  // global references
  jclass activityClass_ = nullptr;
  std::mutex tasksMutex_;
  std::map<std::int64_t, std::function<void()>> tasks_;
};

}  // namespace outpost
