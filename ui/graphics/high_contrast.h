#pragma once
// Whether the user has a high-contrast theme on: the windows then paint in the
// system colours instead of their own.

// True while SPI_GETHIGHCONTRAST reports HCF_HIGHCONTRASTON; false when the
// system cannot say.
bool HighContrastOn();

// Tests: a stand-in for the system's answer (null: ask the system again).
using THighContrastQuery = bool (*)();
void SetHighContrastQuery(THighContrastQuery query);
