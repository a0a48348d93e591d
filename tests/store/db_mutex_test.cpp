#include "store/db_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// True once `flag` is set, waiting at most `limit`.
bool BecomesTrue(const std::atomic<bool>& flag, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!flag && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
  return flag;
}

TEST(DbMutex, IsReentrantAndExcludesOtherThreadsUntilFullyReleased) {
  DbMutexLifetime mutex;
  ASSERT_TRUE(DbMutexCreated());
  LockDbMutex();
  LockDbMutex();
  UnlockDbMutex();

  std::atomic<bool> entered{false};
  std::thread other([&] {
    LockDbMutex();
    entered = true;
    UnlockDbMutex();
  });
  EXPECT_FALSE(BecomesTrue(entered, 300ms)) << "the second thread got in while the lock was held once more";
  UnlockDbMutex();
  EXPECT_TRUE(BecomesTrue(entered, 10s));
  other.join();
}

TEST(DbMutex, WithoutTheMutexLockingReturnsAtOnce) {
  ASSERT_FALSE(DbMutexCreated());
  LockDbMutex();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    LockDbMutex();
    entered = true;
    UnlockDbMutex();
  });
  EXPECT_TRUE(BecomesTrue(entered, 10s));
  other.join();
  UnlockDbMutex();

  EXPECT_TRUE(CreateDbMutex());
  EXPECT_TRUE(CreateDbMutex());  // a second call keeps the first mutex
  UnlockDbMutex();               // not held: ignored
  LockDbMutex();
  UnlockDbMutex();
  CloseDbMutex();
  EXPECT_FALSE(DbMutexCreated());
}

// The counter behind the store's lock measurements: one per level actually taken.
TEST(DbMutex, CountsEveryLevelTakenAndNothingWithoutTheMutex) {
  const unsigned long before = DbMutexAcquisitions();
  LockDbMutex();  // no mutex yet: nothing is taken
  UnlockDbMutex();
  EXPECT_EQ(DbMutexAcquisitions(), before);

  DbMutexLifetime mutex;
  LockDbMutex();
  LockDbMutex();
  UnlockDbMutex();
  std::thread other([] {
    LockDbMutex();
    UnlockDbMutex();
  });
  UnlockDbMutex();
  other.join();
  EXPECT_EQ(DbMutexAcquisitions(), before + 3);
}

}  // namespace
