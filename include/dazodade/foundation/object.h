// The root of the shared objects, their type identifiers and their reference count.

#pragma once

#include <atomic>

#include "dazodade/export.h"
#include "dazodade/foundation/string.h"

/// Gives a class its type identifier and type name. It belongs in the public section of every class
/// that ZRPtr should be able to narrow to, a host's too; a class without it answers as its base.
#define ZR_DECLARE_TYPE(Class, Base, typeId)          \
  static constexpr unsigned int getStaticTypeID() {   \
    return typeId;                                    \
  }                                                   \
  unsigned int getTypeID() const override {           \
    return typeId;                                    \
  }                                                   \
  bool isA(unsigned int id) const override {          \
    return id == (typeId) || Base::isA(id);           \
  }                                                   \
  ::icu::UnicodeString getTypeName() const override { \
    return u"" #Class;                                \
  }

namespace DAZodadeNS {

/// An object that can tell its class by a fixed 32-bit identifier.
class ZR_API ZRObjectBase {
public:
  ZRObjectBase() = default;
  ZRObjectBase(const ZRObjectBase&) = default;
  ZRObjectBase& operator=(const ZRObjectBase&) = default;
  virtual ~ZRObjectBase();

  static constexpr unsigned int getStaticTypeID() { return 0xdf537371; }

  /// The identifier of the most derived class that has one of its own.
  virtual unsigned int getTypeID() const = 0;
  /// Whether `id` is the identifier of the object's class or of one of its bases.
  virtual bool isA(unsigned int id) const { return id == getStaticTypeID(); }
  virtual UnicodeString getTypeName() const = 0;
};

/// A reference-counted object. It is made by `new` with a count of 0, is normally held in a ZRPtr,
/// and deletes itself when the last reference is released. An object that nobody ever took is
/// deleted by its maker. Any thread may take and release references.
class ZR_API ZRRCObject : public ZRObjectBase {
public:
  ZRRCObject(const ZRRCObject&) = delete;
  ZRRCObject& operator=(const ZRRCObject&) = delete;
  ~ZRRCObject() override = default;

  static constexpr unsigned int getStaticTypeID() { return 0xd18d040a; }
  bool isA(unsigned int id) const override {
    return id == getStaticTypeID() || ZRObjectBase::isA(id);
  }

  /// Each returns the new count. The object is gone once release() has returned less than 1.
  int addRef() const { return ++refCount_; }
  int release() const;
  /// Gives up a reference but never deletes, so that the object can pass to a new owner.
  int removeRef() const { return --refCount_; }

  int getRefCount() const { return refCount_; }

  /// Hooks for diagnostics; they do nothing.
  static void DebugPrintInstanceCount(const char* /*label*/) {}
  static void DebugPrintInstanceId(const char* /*label*/, int /*id*/) {}

protected:
  ZRRCObject() = default;

  /// These three are not atomic and never delete: they are for an object that is not shared.
  void clearRefCount() { refCount_.store(0, std::memory_order_relaxed); }
  void incrementRefCount() {
    refCount_.store(refCount_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  int decrementRefCount() {
    const int count = refCount_.load(std::memory_order_relaxed) - 1;
    refCount_.store(count, std::memory_order_relaxed);
    return count;
  }

private:
  mutable std::atomic<int> refCount_ = 0;
};

}  // namespace DAZodadeNS
