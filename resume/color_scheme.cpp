/*
 * Chooses between two constant schemes at each call, keeping no state.
 */
#include "resume/color_scheme.h"

#include "ui/graphics/high_contrast.h"

const TColorScheme& CurrentColorScheme() { return HighContrastOn() ? SystemColors : OwnColors; }
