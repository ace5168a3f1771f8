// A reference to a scene object, node or component that tests empty once its target is gone.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace outpost {

// Thrown when an empty reference is used; the engine logs it and ends only the current call.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// The liveness token shared by an object or component and every reference to it.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<char> token() const { return token_; }
  bool alive() const { return token_ != nullptr; }

 protected:
  // Called when the owner is destroyed: every reference to it reads empty from now on.
  void endLifetime() { token_.reset(); }

 private:
  std::shared_ptr<char> token_;
};

inline std::weak_ptr<char> lifetimeToken(const Lifetime& owner) {
  return owner.token();
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target, std::weak_ptr<char> token) : ptr_(target), token_(std::move(token)) {
    if (!ptr_) token_.reset();
  }
  // From any target that carries its own lifetime (objects, components) or knows its owner's.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* target) : ptr_(target) {
    if (target) token_ = lifetimeToken(*target);
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.token()) {}

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference(std::string("empty reference to ") + describe());
    return *p;
  }
  // The target as a more derived type, or empty.
  template <class U>
  Ref<U> as() const {
    return Ref<U>(dynamic_cast<U*>(get()), token_);
  }
  std::weak_ptr<char> token() const { return token_; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static const char* describe();
  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

template <class T>
const char* Ref<T>::describe() {
  return "an object that no longer exists";
}

}  // namespace outpost
