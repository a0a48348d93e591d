#include "ui/graphics/font.h"

#include "base/utf8_text.h"

TFontHandle CreateFontFromSpec(const TFontSpec& spec, const TDpiScale& scale) {
  LOGFONTW font{};
  font.lfHeight = scale.FontHeight(spec.height);
  font.lfWeight = spec.bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  std::wstring face = WidenUtf8(spec.name);
  // A list such as "Tahoma, Arial": GDI takes one face, the first.
  if (size_t comma = face.find(L','); comma != std::wstring::npos) face.resize(comma);
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return TFontHandle(CreateFontIndirectW(&font));
}
