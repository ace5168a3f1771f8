// Runs a call on a thread with a stack as small as a phone's worker threads get, so that a test
// shows a background load fits in it. Exceptions come back to the caller.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace outpost::testing {

#if defined(__SANITIZE_ADDRESS__)
#define OUTPOST_TESTS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OUTPOST_TESTS_UNDER_ASAN 1
#endif
#endif

// Android gives a new thread about 1 MiB; half of it leaves room for what the host runs there.
// The sanitizers' red zones make every frame several times larger.
#ifdef OUTPOST_TESTS_UNDER_ASAN
inline constexpr std::size_t kPhoneWorkerStack = std::size_t(4) << 20;
#else
inline constexpr std::size_t kPhoneWorkerStack = std::size_t(512) << 10;
#endif

inline void runOnStackOf(std::size_t bytes, const std::function<void()>& call) {
  struct Job {
    const std::function<void()>* call;
    std::exception_ptr failure;
  } job{&call, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* raw) -> void* {
        auto* j = static_cast<Job*>(raw);
        try {
          (*j->call)();
        } catch (...) {
          j->failure = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) throw std::runtime_error("cannot start a thread with a small stack");
  pthread_join(thread, nullptr);
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace outpost::testing
