/*
 * Wraps the system progress bar as a control: the constructor creates the window and sets its
 * range, and later position changes go to it as messages.
 */
#include "ui/controls/progress_bar.h"

#include <commctrl.h>

TProgressBar::TProgressBar(TComponent* owner, const TProgressBarArgs& args)
    : TWinControl(owner), max_(args.max) {
  // Without a parent, WS_CHILD makes the creation fail, and CreateHandle throws.
  TWinControl* parent = ResolveParent(args.control);
  CreateHandle({.className = PROGRESS_CLASSW,
                .style = WS_CHILD | PBS_SMOOTH,
                .bounds = args.control.bounds,
                .parent = parent ? parent->Handle() : nullptr});
  if (Handle()) SendMessageW(Handle(), PBM_SETRANGE32, 0, max_);
  ApplyArgs(args.control);
}

void TProgressBar::SetPosition(int position) {
  position_ = position;
  if (Handle()) SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
