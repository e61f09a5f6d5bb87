// GDI fonts and text: LOGFONT, CreateFont(Indirect), text metrics, extents,
// TextOut/ExtTextOut and DrawText/DrawTextEx. Texts are UTF-8; every length
// the calls take or return counts GBK bytes (-1 = the whole text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"
#include "platform/gdi/gdi_objects.h"

namespace plat {

using LOGFONT = gdi::FontObj::LogFont;
using LOGFONTA = LOGFONT;

inline constexpr int LF_FACESIZE = 32;  // 31 GBK bytes and a NUL

// Weights
inline constexpr LONG FW_DONTCARE = 0, FW_THIN = 100, FW_EXTRALIGHT = 200, FW_LIGHT = 300,
                      FW_NORMAL = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600, FW_BOLD = 700,
                      FW_EXTRABOLD = 800, FW_HEAVY = 900;
// Character sets
inline constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, GB2312_CHARSET = 134;
// Qualities
inline constexpr BYTE DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2,
                      NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5;
// Pitch and family
inline constexpr BYTE DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00, FF_ROMAN = 0x10, FF_SWISS = 0x20, FF_MODERN = 0x30,
                      FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50;
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01, TMPF_VECTOR = 0x02, TMPF_TRUETYPE = 0x04;
// Precisions (stored only)
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0, OUT_TT_PRECIS = 4, CLIP_DEFAULT_PRECIS = 0;

struct TEXTMETRIC {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
  LONG tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
  char32_t tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};
using TEXTMETRICA = TEXTMETRIC;

// ExtTextOut options
inline constexpr UINT ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4;

// DrawText formats
inline constexpr UINT DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                      DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
                      DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80, DT_NOCLIP = 0x100,
                      DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
                      DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
                      DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
                      DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000;

struct DRAWTEXTPARAMS {
  UINT cbSize = 20;
  int iTabLength = 0;    // in average character widths; 0 means 8
  int iLeftMargin = 0;   // pixels
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;  // GBK bytes processed (written back)
};

// Fonts. Never fails for a sane LOGFONT: unknown faces give WenQuanYi Micro Hei.
HFONT CreateFontIndirect(const LOGFONT* lf);
inline HFONT CreateFontIndirectA(const LOGFONT* lf) { return CreateFontIndirect(lf); }
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName);
inline HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
  return CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                    outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
}

// Metrics of the font selected in dc.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
inline BOOL GetTextMetricsA(HDC dc, TEXTMETRIC* tm) { return GetTextMetrics(dc, tm); }
// Copies the resolved face (cut at a character so that it fits count GBK bytes
// with its NUL) and returns the GBK bytes copied, NUL included; with buf null
// returns the size needed. 0 on failure.
int GetTextFace(HDC dc, int count, char* buf);
inline int GetTextFaceA(HDC dc, int count, char* buf) { return GetTextFace(dc, count, buf); }
// Advance width of one line (no kerning) and tmHeight.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
inline BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size) {
  return GetTextExtentPoint32(dc, text, length, size);
}
inline BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size) {
  return GetTextExtentPoint32(dc, text, length, size);
}
inline BOOL GetTextExtentPointA(HDC dc, const char* text, int length, SIZE* size) {
  return GetTextExtentPoint32(dc, text, length, size);
}

// Text output; (x, y) is the top-left of the text cell.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
inline BOOL TextOutA(HDC dc, int x, int y, const char* text, int length) { return TextOut(dc, x, y, text, length); }
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* dx);
inline BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                        const int* dx) {
  return ExtTextOut(dc, x, y, options, rect, text, length, dx);
}
// Returns the height of the text (0 on failure).
int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format);
inline int DrawTextA(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  return DrawText(dc, text, length, rect, format);
}
int DrawTextEx(HDC dc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
inline int DrawTextExA(HDC dc, const char* text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  return DrawTextEx(dc, text, length, rect, format, params);
}

namespace gdi {

// The LOGFONT of the system fonts (icon title, caption, menu, status, message
// and DEFAULT_GUI_FONT): "宋体", height -12, weight 400, charset 134.
LOGFONT SystemLogFont();

// Face resolution shared by GDI and GDI+: the fontconfig family a face name
// stands for. known is false for names that are neither in the table nor an
// installed family (GDI then uses WenQuanYi Micro Hei, GDI+ fails).
struct FaceResolution {
  std::string family;
  bool known = false;
  int symbolMap = 0;  // 1 Marlett, 2 Wingdings (code-point maps)
};
FaceResolution ResolveFace(std::string_view name);

// Installed faces for enumeration: the table's names whose target is installed
// plus the installed families, without duplicates, sorted by code point.
std::vector<std::string> EnumerateFaces();

// GBK byte length of a UTF-8 text (unrepresentable characters count 1, as "?").
size_t GbkLength(std::string_view text);
// The longest prefix of text (whole characters) of at most bytes GBK bytes;
// bytes < 0 gives the whole text.
std::string_view GbkPrefix(std::string_view text, long long bytes);

}  // namespace gdi
}  // namespace plat
