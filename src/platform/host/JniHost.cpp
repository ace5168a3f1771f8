/*
 * Turns native calls into Java method calls, and routes what comes back from Java through a single
 * attached host and world. Outgoing calls borrow the thread's JNI environment, open a local frame
 * and build the method signature from the arguments. UI work is stored under a number, and just
 * that number travels to Java; the Runnable hands it back to fetch the stored function. Both ways
 * in from Java are static, so they find their target through the locked attachment record, which
 * detaching empties.
 */
#include "platform/host/JniHost.h"

#include <atomic>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/host/HostAnswers.h"
#include "platform/host/JniLocalFrame.h"
#include "platform/host/JniRuntime.h"
#include "platform/host/JniText.h"
#include "platform/host/JniThread.h"

namespace outpost {

namespace {

// The host the Java side's answers go to, and its world. Answers come from Java threads while
// the game thread makes and ends worlds, hence the lock.
struct Attached {
  std::mutex mutex;
  JniHost* host = nullptr;
  World* world = nullptr;
};

Attached& attached() {
  static Attached a;
  return a;
}

// Never reused, so that a Runnable of a host that has gone finds nothing to run.
std::atomic<std::int64_t> nextTaskId{1};

}  // namespace

// The references passed in may be valid just for this JNI call, while the host is used later and
// from other threads, hence the global ones. Without an environment or activity both stay null,
// and call() and runOnUiThread() then return without doing anything.
JniHost::JniHost(JavaVM* vm, JNIEnv* env, jobject activity) : vm_(vm) {
  if (!env || !activity) return;
  activity_ = env->NewGlobalRef(activity);
  jclass type = env->GetObjectClass(activity);
  activityClass_ = static_cast<jclass>(env->NewGlobalRef(type));
  env->DeleteLocalRef(type);
}

JniHost::~JniHost() {
  detach();
  JniThread thread(vm_);
  if (JNIEnv* env = thread.env()) {
    if (activity_) env->DeleteGlobalRef(activity_);
    if (activityClass_) env->DeleteGlobalRef(activityClass_);
  }
}

void JniHost::call(const std::string& method, const std::vector<HostArg>& args) {
  const std::string what = "host call " + method;
  if (!activity_) return;
  JniThread thread(vm_);
  JNIEnv* env = thread.env();
  if (!env) {
    log::error(what + ": this thread cannot reach the Java VM");
    return;
  }
  // At most one local reference is made per text argument, and the 2 are spare. The frame is
  // declared after `thread`, so it is popped before the thread may be detached.
  JniLocalFrame frame(env, jint(args.size()) + 2);
  if (!frame.ok()) {
    thread.failed(what);
    return;
  }
  // An int followed by a text gives "(ILjava/lang/String;)V". Java finds methods by exact
  // signature, so the order and types of `args` must match the Java method.
  std::string signature = "(";
  std::vector<jvalue> values(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (const auto* number = std::get_if<std::int32_t>(&args.at(i))) {
      signature += "I";
      values.at(i).i = *number;
    } else {
      signature += "Ljava/lang/String;";
      values.at(i).l = JniText::toJava(env, std::get<std::string>(args.at(i)));
      // Checked for each text, because the next JNI call may not be made with an exception
      // pending.
      if (thread.failed(what)) return;
    }
  }
  signature += ")V";
  jmethodID id = env->GetMethodID(activityClass_, method.c_str(), signature.c_str());
  if (!id) {
    thread.failed(what + signature);
    return;
  }
  env->CallVoidMethodA(activity_, id, values.data());
  thread.failed(what);
}

void JniHost::runOnUiThread(std::function<void()> task) {
  if (!task || !activity_) return;
  const std::int64_t id = nextTaskId++;
  {
    // Stored before posting, since the Runnable may run before the post returns. The lock ends
    // here too: runTask() takes it again, possibly on this same thread.
    std::lock_guard lock(tasksMutex_);
    tasks_.emplace(id, std::move(task));
  }
  auto forget = [this, id] {
    std::lock_guard lock(tasksMutex_);
    tasks_.erase(id);
  };
  const std::string what = "host call runOnUiThread";
  JniThread thread(vm_);
  JNIEnv* env = thread.env();
  jclass taskClass = JniRuntime::taskClass();
  if (!env || !taskClass) {
    log::error(what + ": the Java side is not loaded");
    return forget();
  }
  JniLocalFrame frame(env, 2);
  jobject runnable =
      frame.ok() ? env->NewObject(taskClass, JniRuntime::taskConstructor(), id) : nullptr;
  jmethodID post =
      runnable ? env->GetMethodID(activityClass_, "runOnUiThread", "(Ljava/lang/Runnable;)V")
               : nullptr;
  if (post) env->CallVoidMethod(activity_, post, runnable);
  // failed() comes first so that a pending exception is cleared even when `post` is null.
  // Forgetting an id that has already run does no harm.
  if (thread.failed(what) || !post) forget();
}

void JniHost::showToast(const std::string& text) {
  call("showToast", {text});
}

void JniHost::attach(World& world) {
  Attached& a = attached();
  std::lock_guard lock(a.mutex);
  a.host = this;
  a.world = &world;
}

void JniHost::detach() {
  {
    Attached& a = attached();
    std::lock_guard lock(a.mutex);
    // Another host may have attached since; its attachment then stays.
    if (a.host == this) {
      a.host = nullptr;
      a.world = nullptr;
    }
  }
  // UI work may hold this host itself; forgetting it here is what lets the host go.
  std::map<std::int64_t, std::function<void()>> dropped;
  // Declared after `dropped`, so it is released before the functions are destroyed, and whatever
  // their captures do on destruction finds the mutex free.
  std::lock_guard lock(tasksMutex_);
  dropped.swap(tasks_);
}

void JniHost::deliverAnswer(const std::string& object, const std::string& method,
                            const std::string& text) {
  if (!HostAnswers::accepts(object, method)) {
    log::error("host answer refused: " + method + " to '" + object + "' is not an answer");
    return;
  }
  Attached& a = attached();
  std::lock_guard lock(a.mutex);
  if (!a.world) {
    log::warning("host answer " + method + " dropped: no game is running");
    return;
  }
  // Posted under the lock, so detach() waits for it and the world cannot be let go halfway
  // through.
  a.world->post(object, method, text);
}

// Takes the function out of the map under both locks, attachment first and tasks second, then runs
// it with neither held, so the work may itself call the host. `keep` lives outside the locked
// block: if it turns out to be the last owner, the host's destructor calls detach(), which needs
// those same locks.
void JniHost::runTask(std::int64_t id) {
  std::function<void()> task;
  std::shared_ptr<HostActivity> keep;
  {
    Attached& a = attached();
    std::lock_guard lock(a.mutex);
    // A host on its way out (no owner left) runs nothing more.
    if (!a.host || !(keep = a.host->weak_from_this().lock())) return;
    std::lock_guard tasksLock(a.host->tasksMutex_);
    auto found = a.host->tasks_.find(id);
    if (found == a.host->tasks_.end()) return;
    task = std::move(found->second);
    a.host->tasks_.erase(found);
  }
  runUiTask(task);
}

}  // namespace outpost
