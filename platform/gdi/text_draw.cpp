// DrawText and DrawTextEx: prefixes, tabs, word breaks, ellipses, alignment
// and DT_CALCRECT over the run renderer of text_out.cpp.
#include <algorithm>

#include "platform/base/trace.h"
#include "platform/gdi/font_impl.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {
namespace {

// WordBreak allows a line break on either side of these characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Splits a paragraph into runs with "&" prefixes resolved.
TextRun PrefixRun(std::u32string_view text, bool prefixes, int tabStop) {
  // "&&" gives one literal "&" that is not underlined. "&x" records the index of x in run.text, so
  // "&File" gives "File" with underlined {0}.
  TextRun run;
  run.tabStop = tabStop;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (prefixes && c == U'&') {
      if (i + 1 >= text.size()) break;  // a lone trailing "&" shows nothing
      ++i;
      if (text[i] != U'&') run.underlined.push_back(static_cast<int>(run.text.size()));
      run.text.push_back(text[i]);
      continue;
    }
    run.text.push_back(c);
  }
  return run;
}

// Copies characters [a, b) and rebases the underline indices that fall inside them.
TextRun SubRun(const TextRun& r, size_t a, size_t b) {
  TextRun out;
  out.tabStop = r.tabStop;
  out.text = r.text.substr(a, b - a);
  for (int u : r.underlined)
    if (u >= static_cast<int>(a) && u < static_cast<int>(b)) out.underlined.push_back(u - static_cast<int>(a));
  return out;
}

// Sums RunAdvances, so tabs expand to the run's tabStop. RunWidth does not do this.
long long Width(FontImpl& f, const TextRun& r) {
  long long w = 0;
  for (int a : RunAdvances(f, r)) w += a;
  return w;
}

// Breaks a run into lines no wider than width: after spaces and next to CJK
// characters; a word wider than the line is cut only with editControl.
std::vector<TextRun> WordBreak(FontImpl& f, const TextRun& run, long long width, bool editControl) {
  // An empty run gives one empty line. A run always advances by at least one character per line.
  std::vector<TextRun> lines;
  const std::vector<int> adv = RunAdvances(f, run);
  const size_t n = run.text.size();
  size_t start = 0;
  while (start < n) {
    long long w = 0;
    size_t i = start;
    size_t lastBreak = std::string::npos;  // break before this index
    while (i < n) {
      const char32_t c = run.text[i];
      // A break may fall before i when i or i-1 is CJK, or after a space, but never before a
      // space.
      if (i > start && (IsCjk(c) || IsCjk(run.text[i - 1]) || run.text[i - 1] == U' ') && c != U' ')
        lastBreak = i;
      // Spaces never cause an overflow, so trailing spaces may pass the width. The first character
      // of a line is always taken.
      if (c != U' ' && w + adv[i] > width && i > start) break;
      w += adv[i];
      ++i;
    }
    size_t end = i;
    if (i < n) {
      // The last break opportunity is preferred. Without one, a word is cut at the width only with
      // editControl; otherwise the line runs on past the width.
      if (lastBreak != std::string::npos && lastBreak > start) {
        end = lastBreak;
      } else if (!editControl) {
        // Run on to the next opportunity.
        end = i;
        while (end < n && run.text[end] != U' ' && !IsCjk(run.text[end])) ++end;
      }
    }
    // Ensures progress when nothing fits.
    if (end <= start) end = start + 1;
    // Trailing spaces are cut from the visible line, and the next line skips its leading spaces.
    size_t visible = end;
    while (visible > start && run.text[visible - 1] == U' ') --visible;
    lines.push_back(SubRun(run, start, visible));
    start = end;
    while (start < n && run.text[start] == U' ') ++start;
  }
  if (lines.empty()) lines.push_back(SubRun(run, 0, 0));
  return lines;
}

// A line that fits comes back unchanged. With path set, the tail from the last separator on is
// kept and the head is cut, as in "C:\dir\file.txt" becoming "C:\d...\file.txt".
TextRun Ellipsis(FontImpl& f, const TextRun& line, long long width, bool path) {
  if (Width(f, line) <= width) return line;
  const std::u32string dots = U"...";
  const long long dotsW = RunWidth(f, dots);
  if (path) {
    size_t sep = line.text.find_last_of(U"\\/");
    if (sep != std::u32string::npos && sep > 0) {
      TextRun tail = SubRun(line, sep, line.text.size());
      const long long tailW = Width(f, tail);
      const std::vector<int> adv = RunAdvances(f, line);
      size_t keep = 0;
      long long w = 0;
      while (keep < sep && w + adv[keep] + dotsW + tailW <= width) w += adv[keep++];
      // If no head character fits but the dots and tail do, the result is "..." plus the tail.
      // Otherwise the end ellipsis runs on "..." plus the tail, which then cuts into it.
      if (keep > 0 || dotsW + tailW <= width) {
        TextRun out = SubRun(line, 0, keep);
        out.text += dots;
        out.text += tail.text;
        return out;
      }
      TextRun rest;
      rest.tabStop = line.tabStop;
      rest.text = dots + tail.text;
      return Ellipsis(f, rest, width, false);
    }
  }
  const std::vector<int> adv = RunAdvances(f, line);
  // Keeps the longest prefix that fits with the dots. It may keep nothing, leaving "..." even when
  // that is wider than width.
  size_t keep = 0;
  long long w = 0;
  while (keep < line.text.size() && w + adv[keep] + dotsW <= width) w += adv[keep++];
  TextRun out = SubRun(line, 0, keep);
  out.text += dots;
  return out;
}

}  // namespace
}  // namespace plat::gdi

namespace plat {

// Returns the height of the text laid out. On failure it returns 0 and sets the last error.
int DrawTextEx(HDC dc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  gdi::DCObj* d = gdi::GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!rect || (!text && length != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  gdi::FontImpl& f = gdi::DCFontImpl(d);
  const TEXTMETRIC& tm = f.tm;
  // length counts GBK bytes, and a negative length takes the whole string.
  std::string_view src = text ? gdi::GbkPrefix(text, length) : std::string_view();
  const std::u32string all = gdi::DecodeUtf8(src);
  const int leftMargin = params ? params->iLeftMargin : 0;
  const int rightMargin = params ? params->iRightMargin : 0;
  const int tabChars = params && params->iTabLength > 0 ? params->iTabLength : 8;
  // A tabStop of 0 leaves tabs at their glyph advance. The default is 8 average character widths.
  const int tabStop = (format & DT_EXPANDTABS) ? std::max(1, tabChars * tm.tmAveCharWidth) : 0;
  const bool prefixes = !(format & DT_NOPREFIX);
  const bool single = (format & DT_SINGLELINE) != 0;
  // avail may be negative. It is clamped to 1 for wrapping and to 0 for ellipses.
  const long long avail = static_cast<long long>(rect->right) - rect->left - leftMargin - rightMargin;

  // Paragraphs (line breaks are ignored on a single line).
  std::vector<std::u32string> paragraphs;
  if (single) {
    std::u32string t;
    for (char32_t c : all)
      if (c != U'\r' && c != U'\n') t.push_back(c);
    paragraphs.push_back(std::move(t));
  } else {
    std::u32string cur;
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] == U'\r' || all[i] == U'\n') {
        // CR LF counts as one break, and a lone CR or LF each count as one.
        if (all[i] == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') ++i;
        paragraphs.push_back(std::move(cur));
        cur.clear();
      } else {
        cur.push_back(all[i]);
      }
    }
    // A trailing break adds no empty paragraph: "a\n" gives one paragraph, while "a\n\nb" gives
    // "a", "" and "b".
    if (!cur.empty() || paragraphs.empty()) paragraphs.push_back(std::move(cur));
  }
  // Empty text has no lines, so it draws nothing and the height is 0.
  if (all.empty()) paragraphs.clear();

  std::vector<gdi::TextRun> lines;
  for (const std::u32string& p : paragraphs) {
    gdi::TextRun run = gdi::PrefixRun(p, prefixes, tabStop);
    if ((format & DT_WORDBREAK) && !single) {
      for (auto& l : gdi::WordBreak(f, run, std::max<long long>(avail, 1), (format & DT_EDITCONTROL) != 0))
        lines.push_back(std::move(l));
    } else {
      lines.push_back(std::move(run));
    }
  }
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
    for (auto& l : lines) l = gdi::Ellipsis(f, l, std::max<long long>(avail, 0), (format & DT_PATH_ELLIPSIS) != 0);

  const int lineH = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // The height is capped at 2^30.
  const int total = static_cast<int>(std::min<long long>(static_cast<long long>(lines.size()) * lineH, 1 << 30));
  long long maxW = 0;
  std::vector<long long> widths;
  for (const auto& l : lines) {
    widths.push_back(gdi::Width(f, l));
    maxW = std::max(maxW, widths.back());
  }
  // The reported length is the GBK length of the whole source taken, not of the text left after
  // ellipses.
  if (params) params->uiLengthDrawn = static_cast<UINT>(gdi::GbkLength(src));

  if (format & DT_CALCRECT) {
    // With DT_WORDBREAK and no lines, right is left as it was.
    if (!lines.empty() || !(format & DT_WORDBREAK))
      rect->right = static_cast<LONG>(std::min<long long>(rect->left + leftMargin + maxW + rightMargin, 1LL << 30));
    rect->bottom = static_cast<LONG>(std::min<long long>(static_cast<long long>(rect->top) + total, INT32_MAX));
    return total;
  }

  long long y = rect->top;
  if (single) {
    // Vertical centring and bottom alignment apply only to a single line.
    if (format & DT_VCENTER)
      y = (static_cast<long long>(rect->top) + rect->bottom - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = static_cast<long long>(rect->bottom) - lineH;
  }
  // DT_NOCLIP leaves only the DC's own clip.
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  for (size_t i = 0; i < lines.size(); ++i, y += lineH) {
    long long x = static_cast<long long>(rect->left) + leftMargin;
    // Centring offsets from the left margin by half the space left in avail.
    if (format & DT_CENTER)
      x += (avail - widths[i]) / 2;
    else if (format & DT_RIGHT)
      x = static_cast<long long>(rect->right) - rightMargin - widths[i];
    gdi::DrawRun(d, f, x, y, lines[i], clip);
  }
  return total;
}

int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  return DrawTextEx(dc, text, length, rect, format, nullptr);
}

}  // namespace plat
