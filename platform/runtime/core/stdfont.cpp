/*
 * Holds a font description and tells subscribed listeners after each setter changes a field. Every
 * setter, and Assign, goes through Changed, which drops the cached GDI font so the next Handle
 * call builds one from the current fields. The old handle is deleted only after all listeners have
 * run. Clone copies the fields but not the listeners or the handle.
 */
#include "platform/runtime/core/stdfont.h"

#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace plat::rt {

StdFont::StdFont() : name_("宋体"), size_(Currency{90000}) {}

std::shared_ptr<StdFont> StdFont::Clone() const {
  auto f = std::make_shared<StdFont>();
  f->name_ = name_;
  f->size_ = size_;
  f->weight_ = weight_;
  f->italic_ = italic_;
  f->underline_ = underline_;
  f->strike_ = strike_;
  f->charset_ = charset_;
  return f;
}

StdFont::~StdFont() {
  if (cached_) DeleteObject(cached_);
}

HFONT StdFont::Handle() const {
  if (!cached_) cached_ = CreateHFont();
  return cached_;
}

// Listeners run in token order; one that an earlier listener removed during the walk is skipped by
// the count check.
void StdFont::Changed(const char* name) {
  HFONT old = cached_;
  cached_ = HFONT();
  // A listener may unsubscribe while it runs: walk a copy.
  auto copy = listeners_;
  for (auto& [token, l] : copy)
    if (listeners_.count(token)) l(name);
  if (old) DeleteObject(old);  // the holders have selected the new one
}

void StdFont::Name(const std::string& v) {
  name_ = v;
  Changed("Name");
}
void StdFont::Size(Currency v) {
  size_ = v;
  Changed("Size");
}
void StdFont::Weight(int16_t v) {
  weight_ = v;
  Changed("Weight");
}
void StdFont::Italic(bool v) {
  italic_ = v;
  Changed("Italic");
}
void StdFont::Underline(bool v) {
  underline_ = v;
  Changed("Underline");
}
void StdFont::Strikethrough(bool v) {
  strike_ = v;
  Changed("Strikethrough");
}
void StdFont::Charset(int16_t v) {
  charset_ = v;
  Changed("Charset");
}

void StdFont::Assign(const StdFont& o) {
  name_ = o.name_;
  size_ = o.size_;
  weight_ = o.weight_;
  italic_ = o.italic_;
  underline_ = o.underline_;
  strike_ = o.strike_;
  charset_ = o.charset_;
  Changed("");
}

namespace {
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}
}  // namespace

bool StdFont::SameAs(const StdFont& o) const {
  return Upper(name_) == Upper(o.name_) && size_ == o.size_ && weight_ == o.weight_ &&
         italic_ == o.italic_ && underline_ == o.underline_ && strike_ == o.strike_ &&
         charset_ == o.charset_;
}

HFONT StdFont::CreateHFont() const {
  LOGFONT lf{};
  // Converts points to pixels at 96 per inch, negative to request character height: 9 points gives
  // -12.
  lf.lfHeight = -static_cast<LONG>(std::nearbyint(size_.ToDouble() * 96.0 / 72.0));
  lf.lfWeight = weight_;
  lf.lfItalic = italic_;
  lf.lfUnderline = underline_;
  lf.lfStrikeOut = strike_;
  lf.lfCharSet = static_cast<BYTE>(charset_);
  // strncpy leaves the last byte of the zero-filled face name alone, so a long name is cut but
  // still terminated.
  std::strncpy(lf.lfFaceName, name_.c_str(), sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

int StdFont::Subscribe(Listener l) {
  // Tokens start at 1 and only grow, so each subscription gets its own token.
  int t = next_++;
  listeners_[t] = std::move(l);
  return t;
}
void StdFont::Unsubscribe(int token) { listeners_.erase(token); }

}  // namespace plat::rt
