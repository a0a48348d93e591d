#pragma once
// The screen object: size of the primary screen and the application-wide cursor.

#include "core/component.h"

enum TCursor { crDefault = 0, crHourGlass = -11 };

class TScreen : public TComponent {
 public:
  TScreen() : TComponent(nullptr) {}
  QUELLON_CLASS_INFO(TScreen, TComponent)

  int Width() const;
  int Height() const;

  TCursor Cursor() const { return cursor_; }
  // crHourGlass shows the wait cursor over every window of the application; crDefault gives
  // each window its own cursor back.
  void SetCursor(TCursor cursor);

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;
