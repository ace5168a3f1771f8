// The host Android activity as the game sees it: public Java methods called by name with int and
// text arguments, work posted to the activity's UI thread, and short toasts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace outpost {

class ToastQueue;
class World;

// One argument of a host call: a 32-bit Java int or a Java string.
using HostArg = std::variant<std::int32_t, std::string>;

class HostActivity : public std::enable_shared_from_this<HostActivity> {
 public:
  virtual ~HostActivity() = default;

  // False for the empty handle: the game runs with no activity behind it.
  virtual bool present() const = 0;
  // Invokes the activity's public instance method `method` with `args`, in order; no result.
  // Safe from any thread.
  virtual void call(const std::string& method, const std::vector<HostArg>& args) = 0;
  // Hands `task` to the activity's UI thread; it runs later and must not touch game state.
  virtual void runOnUiThread(std::function<void()> task) = 0;
  // Shows `text` as a short toast. Meant to run on the UI thread.
  virtual void showToast(const std::string& text) = 0;
  // The toasts the game must draw itself, where no platform draws them; null where the
  // platform shows its own.
  virtual const ToastQueue* drawnToasts() const { return nullptr; }

  // Makes `activity` the world's host (null: none).
  static void install(World& world, std::shared_ptr<HostActivity> activity);
  // The world's host activity, or empty when there is none or it is the empty handle.
  static std::shared_ptr<HostActivity> current(const World& world);
  // Runs work handed to a UI thread; one that throws ends with one error line.
  static void runUiTask(const std::function<void()>& task);
};

}  // namespace outpost
