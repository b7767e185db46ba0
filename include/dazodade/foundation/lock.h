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
    if (!lock_) return;
    // The library's locks are held for a moment only, such as a look-up in the shared name table,
    // which the parsers of several threads meet at once. A thread that finds one taken tries
    // again a little while before it sleeps: putting it to sleep and waking it again costs far
    // more than the wait, and many times more where the processor is virtual.
    for (int attempt = 0; attempt < kSpinsBeforeSleeping; ++attempt) {
      if (lock_->mutex_.try_lock()) return;
      pause();
    }
    lock_->mutex_.lock();
  }
  void unlock() {
    if (lock_) lock_->mutex_.unlock();
  }

  // As many as the C library's adaptive mutex makes.
  static constexpr int kSpinsBeforeSleeping = 100;

  // Tells the processor that this is a wait for another one.
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  ZRLock* lock_;
};

}  // namespace DAZodadeNS
