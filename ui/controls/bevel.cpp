/*
 * Draws in the parent's client coordinates, so the rectangle starts at Left and Top.
 */
#include "ui/controls/bevel.h"

TBevel::TBevel(TComponent* owner, const TBevelArgs& args) : TGraphicControl(owner) {
  ApplyArgs(args.control);
}

void TBevel::Paint(HDC dc) {
  RECT area{Left(), Top(), Left() + Width(), Top() + Height()};
  DrawEdge(dc, &area, EDGE_ETCHED, BF_TOP);
}
