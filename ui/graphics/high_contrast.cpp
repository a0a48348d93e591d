/*
 * Answers from the replacement function if one is set, otherwise from the system, asked anew on
 * each call.
 */
#include "ui/graphics/high_contrast.h"

#include <windows.h>

namespace {

bool SystemHighContrastOn() {
  HIGHCONTRASTW setting{};
  // The call fails unless the structure's size is filled in.
  setting.cbSize = sizeof(setting);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0) &&
         (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

THighContrastQuery query = nullptr;

}  // namespace

bool HighContrastOn() { return query ? query() : SystemHighContrastOn(); }

void SetHighContrastQuery(THighContrastQuery replacement) { query = replacement; }
