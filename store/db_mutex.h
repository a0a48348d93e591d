#pragma once
// DbMutex: the one re-entrant lock that serialises every record store of the
// process. resume creates it at start-up (after the registry view flag, before
// the help viewer is loaded) and closes it at the end, in reverse order.
// While it does not exist, locking returns at once and stores run unlocked.

// Creates the lock (an unnamed kernel mutex on Windows); true when it exists
// afterwards, false when creation failed. Creating it twice keeps the first one.
bool CreateDbMutex();
// Closes the lock if it exists; locking does nothing afterwards.
void CloseDbMutex();
// True while the lock exists.
bool DbMutexCreated();

// Waits without time-out until this thread owns the lock; returns at once when it
// does not exist. A thread that owns it may take it again.
void LockDbMutex();
// Releases one level of ownership; does nothing when the lock does not exist.
void UnlockDbMutex();

// How often the lock was taken (every level of a nested hold counts) since the
// program started; for measurements of how chatty the store's readers are.
unsigned long DbMutexAcquisitions();

// Creates the lock for the lifetime of the object and closes it afterwards:
// the start-up order of resume (or a test) holds one of these.
class DbMutexLifetime {
 public:
  DbMutexLifetime() { CreateDbMutex(); }
  ~DbMutexLifetime() { CloseDbMutex(); }
  DbMutexLifetime(const DbMutexLifetime&) = delete;
  DbMutexLifetime& operator=(const DbMutexLifetime&) = delete;
};
