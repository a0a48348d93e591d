// The phase marks as the benchmark's probe reads them: through a window's answer
// to the registered message, in microseconds since the process started.

#include "base/phase_marks.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK AnsweringWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == PhaseMarkMessage()) return AnswerPhaseMark(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(PhaseMarks, AMarkIsNotedOnceAndReadInOrderThroughTheWindowsAnswer) {
  ForgetPhasesAfterStart();
  EXPECT_EQ(PhaseMicroseconds(TPhaseMark::ResumeRowsBuilt), -1);
  NotePhase(TPhaseMark::ResumeFirstCode);
  Sleep(2);
  NotePhase(TPhaseMark::ResumeRowsBuilt);
  const std::int64_t first = PhaseMicroseconds(TPhaseMark::ResumeFirstCode);
  const std::int64_t rows = PhaseMicroseconds(TPhaseMark::ResumeRowsBuilt);
  EXPECT_GE(first, 0);
  EXPECT_GE(rows - first, 1000);  // the counter runs between the two marks
  // Noted again later: the first moment stays.
  Sleep(2);
  NotePhase(TPhaseMark::ResumeRowsBuilt);
  EXPECT_EQ(PhaseMicroseconds(TPhaseMark::ResumeRowsBuilt), rows);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = AnsweringWindow;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"PhaseMarksTest";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND window = CreateWindowW(L"PhaseMarksTest", L"", 0, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                              nullptr);
  ASSERT_NE(window, nullptr);
  const UINT message = RegisterWindowMessageW(kPhaseMarkMessageName);
  ASSERT_NE(message, 0u);
  const auto ask = [&](WPARAM mark) { return SendMessageW(window, message, mark, 0); };
  EXPECT_EQ(ask(static_cast<WPARAM>(TPhaseMark::ResumeRowsBuilt)), rows);
  EXPECT_EQ(ask(static_cast<WPARAM>(TPhaseMark::ResumeDetailsFilled)), -1);  // not passed
  EXPECT_EQ(ask(static_cast<WPARAM>(TPhaseMark::Count)), -1);              // no such mark
  DestroyWindow(window);
  UnregisterClassW(L"PhaseMarksTest", windowClass.hInstance);
}

}  // namespace
