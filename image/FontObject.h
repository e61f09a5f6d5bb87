// A font object as the drawing object and the memory DC hand it around: the
// face, its size in points and its styles. Bold and Weight go together:
// setting either sets the other (Bold is a weight above 400), so the one set
// last decides.
#pragma once

#include <cstdint>
#include <string>

struct FontObject {
  std::string Name;
  double Size = 9;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int16_t Weight = 400;
  int16_t Charset = 0;

  // Sets Bold and the matching weight (700 or 400), as the font object does.
  void SetBold(bool b) {
    Bold = b;
    Weight = b ? 700 : 400;
  }
  void SetWeight(int16_t w) {
    Weight = w;
    Bold = w > 400;
  }
};
