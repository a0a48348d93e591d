// The shared handle owner and DC guards against Wine's kernel32 and gdi32.
#include "base/unique_handle.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <utility>

#include "base/dc_guards.h"

namespace {

// GetHandleInformation fails for a closed handle. Windows may give the same value to a new handle,
// so ask before anything else is opened.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

HANDLE NewEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

// Passes one handle through three owners, by move construction and then by move assignment. At the
// end of the block all three are destroyed, but only the last still holds the handle.
TEST(UniqueHandle, MovesOwnershipAndClosesOnceWhenTheLastOwnerGoes) {
  HANDLE raw = NewEvent();
  ASSERT_NE(raw, nullptr);
  {
    TKernelHandle first(raw);
    TKernelHandle second(std::move(first));
    // Reading a moved-from owner is intended here: it must be empty, or its destructor would close
    // the handle a second time.
    EXPECT_FALSE(first);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), raw);
    TKernelHandle third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(IsOpen(raw));
  }
  EXPECT_FALSE(IsOpen(raw));
}

TEST(UniqueHandle, AssignmentPutAndResetCloseWhatWasHeld) {
  HANDLE a = NewEvent();
  HANDLE b = NewEvent();
  TKernelHandle owner(a);
  // The owner already holds a, which must be closed before b takes its place, or a would leak.
  owner = TKernelHandle(b);
  EXPECT_FALSE(IsOpen(a));
  EXPECT_TRUE(IsOpen(b));

  // Put closes the old handle, then hands out the empty slot for a Win32 out-parameter.
  TKernelHandle source(NewEvent());
  HANDLE* slot = owner.Put();
  EXPECT_FALSE(IsOpen(b));
  EXPECT_EQ(*slot, nullptr);
  // The system writes straight into the owner's slot, so the duplicate belongs to the owner
  // without any further step.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), source.Get(), GetCurrentProcess(), slot, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  // Kept as a raw value, since Reset empties the owner and the check below still needs it.
  HANDLE duplicate = owner.Get();
  EXPECT_TRUE(IsOpen(duplicate));
  owner.Reset();
  EXPECT_FALSE(IsOpen(duplicate));
  EXPECT_FALSE(owner);
}

TEST(UniqueHandle, ReleaseGivesTheHandleBackOpen) {
  HANDLE raw = NewEvent();
  {
    TKernelHandle owner(raw);
    EXPECT_EQ(owner.Release(), raw);
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(IsOpen(raw));
  // After Release the owner no longer closes the handle, so the test has to.
  CloseHandle(raw);
}

TEST(UniqueHandle, EachKindKnowsItsNoneValue) {
  // A failed tool-help snapshot is INVALID_HANDLE_VALUE: no handle, and nothing to close.
  TSnapshotHandle failedSnapshot(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(failedSnapshot);
  EXPECT_FALSE(TSnapshotHandle(nullptr));
  EXPECT_FALSE(TKernelHandle(nullptr));
  TSnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  EXPECT_TRUE(snapshot);
  // An empty owner holds the none value of its kind: INVALID_HANDLE_VALUE for snapshots, null for
  // registry keys.
  EXPECT_EQ(TSnapshotHandle().Get(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(TRegKey().Get(), nullptr);
}

TEST(UniqueHandle, GdiObjectsAreDeleted) {
  HBRUSH raw = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(raw, nullptr);
  {
    TBrushHandle brush(raw);
    EXPECT_EQ(GetObjectType(raw), static_cast<DWORD>(OBJ_BRUSH));
  }
  // GetObjectType returns 0 for a handle that is no longer a GDI object.
  EXPECT_EQ(GetObjectType(raw), 0u);
}

TEST(DcGuards, SelectedObjectPutsThePreviousOneBack) {
  TWindowDc screen(nullptr);
  ASSERT_TRUE(screen);
  TMemoryDc memory(CreateCompatibleDC(screen.Get()));
  ASSERT_TRUE(memory);
  // Declared after the memory DC and so destroyed before it. That works because the inner block
  // has by then selected the old font again; a font should not be deleted while a DC still uses
  // it.
  TFontHandle font(CreateFontW(-11, 0, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
  ASSERT_TRUE(font);
  HGDIOBJ before = GetCurrentObject(memory.Get(), OBJ_FONT);
  {
    TSelectedObject selected(memory.Get(), font.Get());
    EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_FONT), font.Get());
  }
  EXPECT_EQ(GetCurrentObject(memory.Get(), OBJ_FONT), before);
}

TEST(DcGuards, MemoryDcIsDeleted) {
  HDC raw = CreateCompatibleDC(nullptr);
  ASSERT_NE(raw, nullptr);
  { TMemoryDc memory(raw); }
  EXPECT_EQ(GetObjectType(raw), 0u);
}

}  // namespace
