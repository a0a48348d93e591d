#pragma once
// Test helpers over the values the shell lockdown touches: read and write them
// in the 64-bit registry view, and keep them as they were around a test.

#include <windows.h>

#include <optional>
#include <vector>

struct TValueRef {
  const char* path;
  const char* name;
};

extern const TValueRef TaskMgrPolicy;
extern const TValueRef LogoffPolicy;
extern const TValueRef LockPolicy;
extern const TValueRef Guard;
extern const TValueRef SavedTaskMgr;
extern const TValueRef SavedLogoff;
extern const TValueRef SavedLock;
extern const TValueRef SavedHandle;

// The value as a number; nothing when the key or value is missing or not a 4-byte DWORD.
std::optional<DWORD> Read(const TValueRef& ref);
// Writes a DWORD (creating the key), or deletes the value for nothing.
void Write(const TValueRef& ref, std::optional<DWORD> value);
// Writes the value with any type and bytes (creating the key).
void WriteTyped(const TValueRef& ref, DWORD type, const std::vector<BYTE>& data);

// Saves every value above, deletes them for the test, and puts the saved ones back.
class TPolicyValuesGuard {
 public:
  TPolicyValuesGuard();
  ~TPolicyValuesGuard();
  TPolicyValuesGuard(const TPolicyValuesGuard&) = delete;
  TPolicyValuesGuard& operator=(const TPolicyValuesGuard&) = delete;

 private:
  struct TRawValue {
    bool present = false;
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  static TRawValue ReadRaw(const TValueRef& ref);
  static void WriteRaw(const TValueRef& ref, const TRawValue& raw);
  std::vector<TRawValue> saved_;
};
