/*
 * Reads the primary screen's size afresh on each call and keeps the application-wide cursor.
 */
#include "ui/screen.h"

#include <windows.h>

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

void TScreen::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  ::SetCursor(LoadCursorA(nullptr, cursor == crHourGlass ? IDC_WAIT : IDC_ARROW));
}
