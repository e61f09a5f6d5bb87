// The platform's colour, open and save, font and print dialogs with the
// settings the program uses everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/types.h"

namespace CommDlgs {

struct PrintDialogResult {
  bool cancelled = true;
  std::string deviceName;
  int16_t copies = 0;
  bool collate = false, printToFile = false, allPages = false, pageRange = false, selection = false;
  int16_t fromPage = 0, toPage = 0;
  std::array<uint8_t, 122> devMode{};  // the first 122 bytes of the device mode
};

// A font as the font dialog edits it (the fields of a font object).
struct FontChoice {
  std::string Name;
  double Size = 0;  // points
  bool Bold = false, Italic = false, Underline = false;
};

int32_t PointSizeToPixels(int32_t points);
bool ShowColorDialog(plat::HWND owner, uint32_t& colour);
// mode 1 opens, anything else saves. The filter: description and patterns
// alternating, each followed by a NUL. With multiSelect the result is the
// folder and the names, each followed by a NUL; "" when cancelled.
std::string ShowFileDialog(plat::HWND owner, int16_t mode, const std::string& title, const std::string& initialFile,
                           const std::string& filter, const std::string& initialDir, const std::string& defExt,
                           int32_t& filterIndex, bool multiSelect);
bool ShowFontDialog(plat::HWND owner, FontChoice& font, uint32_t colour);
// Any font object with Name, Size, Bold, Italic and Underline properties.
// (A size kept as a currency value is read through its ToDouble.)
template <class Font>
bool ShowFontDialog(plat::HWND owner, Font& font, uint32_t colour) {
  double size;
  if constexpr (requires { font.Size().ToDouble(); }) size = font.Size().ToDouble();
  else size = static_cast<double>(font.Size());
  FontChoice f{std::string(font.Name()), size, font.Bold(), font.Italic(), font.Underline()};
  if (!ShowFontDialog(owner, f, colour)) return false;
  font.Name(f.Name);
  font.Size(f.Size);
  font.Bold(f.Bold);
  font.Italic(f.Italic);
  font.Underline(f.Underline);
  return true;
}
PrintDialogResult ShowPrintDialog(plat::HWND owner, int16_t pageNumber, int32_t flags);

}  // namespace CommDlgs
