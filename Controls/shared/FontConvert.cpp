/*
 * Copies every font field across between FontObject and StdFont. Going to StdFont, a bold font
 * gets a weight of at least 700; coming back, FontObject takes its weight through SetWeight.
 */
#include "Controls/shared/FontConvert.h"

using plat::rt::StdFont;

std::shared_ptr<StdFont> ToStdFont(const FontObject& f) {
  auto s = StdFont::New();
  s->Name(f.Name);
  s->Size(f.Size);
  s->Weight(f.Bold && f.Weight < 700 ? 700 : f.Weight);
  s->Italic(f.Italic);
  s->Underline(f.Underline);
  s->Strikethrough(f.Strikethrough);
  s->Charset(f.Charset);
  return s;
}

FontObject FromStdFont(const StdFont& s) {
  FontObject f;
  f.Name = s.Name();
  f.Size = s.Size().ToDouble();
  f.SetWeight(s.Weight());
  f.Italic = s.Italic();
  f.Underline = s.Underline();
  f.Strikethrough = s.Strikethrough();
  f.Charset = s.Charset();
  return f;
}
