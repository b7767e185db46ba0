#pragma once

#include <atomic>
#include <mutex>

#include "dazodade/export.h"

namespace DAZodadeNS {

/// A re-entrant lock, entered and left through a ZRMutex.
class ZR_API ZRLock {
public:
  ZRLock() = default;
  ZRLock(const ZRLock&) = delete;
  /// Does nothing, so that an object with a lock among its members can still be assigned.
  ZRLock& operator=(const ZRLock&) { return *this; }

private:
  friend class ZRMutex;

  std::recursive_mutex mutex_;
};

/// Holds a ZRLock from its construction to its destruction.
class ZR_API ZRMutex {
public:
  /// Holds the library-wide lock.
  ZRMutex() : ZRMutex(s_defaultLock) {}
  explicit ZRMutex(ZRLock& guarded) : ZRMutex(&guarded) {}
  /// Holds nothing when `guarded` is null.
  explicit ZRMutex(ZRLock* guarded) : lock_(guarded) { lock(); }
  ~ZRMutex() { unlock(); }

  ZRMutex(const ZRMutex&) = delete;
  /// Does nothing: each guard stays bound to the lock that it entered.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  ZRMutex& operator=(const ZRMutex&) { return *this; }

  /// Each changes `value` atomically and returns the new value.
  static int interlockedIncrement(int& value) { return ++std::atomic_ref(value); }
  static int interlockedDecrement(int& value) { return --std::atomic_ref(value); }

  static ZRLock s_defaultLock;

private:
  void lock() {
    if (lock_) lock_->mutex_.lock();
  }
  void unlock() {
    if (lock_) lock_->mutex_.unlock();
  }

  ZRLock* lock_;
};

}  // namespace DAZodadeNS
