#pragma once

#include <type_traits>
#include <utility>

#include "dazodade/foundation/object.h"

namespace DAZodadeNS {

/// Holds one reference to a ZRRCObject. Moving it does not touch the count.
///
/// Given a pointer to a base class of T, it holds the object only if that isA() T, and is empty
/// otherwise:
///
///     if (ZRPtr<ZRElement> element = node) ...
///
/// Threads may share the object, but not one ZRPtr variable.
template <class T>
class ZRPtr {
  template <class Other>
  static constexpr bool kIsRelated =
      std::is_convertible_v<Other*, T*> || std::is_convertible_v<T*, const Other*>;

public:
  constexpr ZRPtr() noexcept = default;
  ZRPtr(T* object) noexcept : object_(object) {
    if (object_) object_->addRef();
  }
  ZRPtr(const ZRPtr& other) noexcept : ZRPtr(other.object_) {}
  ZRPtr(ZRPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  template <class Other, std::enable_if_t<kIsRelated<Other>, int> = 0>
  ZRPtr(Other* object) : ZRPtr(convert(object)) {}
  template <class Other, std::enable_if_t<kIsRelated<Other>, int> = 0>
  ZRPtr(const ZRPtr<Other>& other) : ZRPtr(convert(other.get())) {}
  template <class Derived, std::enable_if_t<std::is_convertible_v<Derived*, T*>, int> = 0>
  ZRPtr(ZRPtr<Derived>&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

  ~ZRPtr() { reset(); }

  ZRPtr& operator=(T* object) noexcept {
    // Take the new reference first: the old object may be all that keeps the new one alive.
    if (object != object_) ZRPtr(object).swap(*this);
    return *this;
  }
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): the overload above handles it.
  ZRPtr& operator=(const ZRPtr& other) noexcept {
    *this = other.object_;
    return *this;
  }
  ZRPtr& operator=(ZRPtr&& other) noexcept {
    ZRPtr(std::move(other)).swap(*this);
    return *this;
  }
  template <class Other, std::enable_if_t<kIsRelated<Other>, int> = 0>
  ZRPtr& operator=(Other* object) {
    *this = convert(object);
    return *this;
  }
  template <class Other, std::enable_if_t<kIsRelated<Other>, int> = 0>
  ZRPtr& operator=(const ZRPtr<Other>& other) {
    *this = convert(other.get());
    return *this;
  }

  void reset() noexcept {
    if (T* old = std::exchange(object_, nullptr)) old->release();
  }
  /// These two pass a reference into and out of a ZRPtr, and leave the count as it is.
  static ZRPtr adopt(T* object) noexcept {
    ZRPtr result;
    result.object_ = object;
    return result;
  }
  [[nodiscard]] T* detach() noexcept { return std::exchange(object_, nullptr); }

  void swap(ZRPtr& other) noexcept { std::swap(object_, other.object_); }

  /// The raw pointer is valid only while some reference is held.
  T* get() const noexcept { return object_; }
  operator T*() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  bool isNull() const noexcept { return object_ == nullptr; }

private:
  template <class>
  friend class ZRPtr;

  template <class Other>
  static T* convert(Other* object) {
    if constexpr (std::is_convertible_v<Other*, T*>)
      return object;
    else
      return object && object->isA(T::getStaticTypeID()) ? static_cast<T*>(object) : nullptr;
  }

  T* object_ = nullptr;
};

}  // namespace DAZodadeNS
