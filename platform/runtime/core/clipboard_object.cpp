/*
 * Puts the run time's Clipboard object on top of the Win32 clipboard. Each operation opens the
 * clipboard through the scoped Open helper and closes it at the end of that call. Text travels
 * only as CF_UNICODETEXT, through the clip helpers. Bitmaps travel either as a copied CF_BITMAP or
 * as a packed CF_DIB. All callers share the one instance that Clipboard() returns.
 */
#include "platform/runtime/core/clipboard_object.h"

#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clip_image.h"
#include "platform/user/clipboard/clipboard.h"

namespace plat::rt {
namespace {

// A scoped guard: the constructor opens the clipboard with no owner window or raises 521, and the
// destructor closes it.
struct Open {
  Open() {
    if (!OpenClipboard(HWND())) RaiseError(521);
  }
  ~Open() { CloseClipboard(); }
};

// Both SetData and GetData need a bitmap they can hand off. The system owns a handle once it is
// given to SetClipboardData, and a handle from GetClipboardData must not be kept, so each
// direction works on a copy. A null handle comes back if GetObject or CreateBitmap fails.
HBITMAP CopyBitmap(HBITMAP src) {
  BITMAP bm;
  if (!GetObject(src, sizeof bm, &bm)) return HBITMAP();
  // A 32-bit device-dependent bitmap, as the screen's compatible bitmaps are.
  HBITMAP dst = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr);
  if (!dst) return dst;
  // Passing a null DC makes both memory DCs compatible with the screen.
  HDC a = CreateCompatibleDC(HDC()), b = CreateCompatibleDC(HDC());
  HGDIOBJ oa = SelectObject(a, src), ob = SelectObject(b, dst);
  BitBlt(b, 0, 0, bm.bmWidth, bm.bmHeight, a, 0, 0, SRCCOPY);
  // The original objects are selected back before DeleteDC, so that src and dst are not left
  // selected into any DC.
  SelectObject(a, oa);
  SelectObject(b, ob);
  DeleteDC(a);
  DeleteDC(b);
  return dst;
}

}  // namespace

// A function-local static, constructed on the first call and shared by every later call.
ClipboardObject& Clipboard() {
  static ClipboardObject c;
  return c;
}

void ClipboardObject::Clear() {
  Open o;
  EmptyClipboard();
}

void ClipboardObject::SetText(const std::string& text, int32_t format) {
  if (format != 1) RaiseError(5);
  Open o;
  // Emptying first removes the data in every format, so afterwards the clipboard holds only the
  // new text.
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, clip::GlobalFromText(text, CF_UNICODETEXT));
}

std::string ClipboardObject::GetText(int32_t format) {
  if (format != 1) RaiseError(5);
  Open o;
  std::string r;
  HCLIPDATA d = GetClipboardData(CF_UNICODETEXT);
  // With no text on the clipboard, the result is an empty string.
  if (d) clip::TextFromGlobal(HGLOBAL(d), CF_UNICODETEXT, r);
  return r;
}

void ClipboardObject::SetData(const Picture& p, int32_t format) {
  // Only a non-null picture of type 1, with format 2 or 8, gets past this check.
  if (!p || p->Type() != 1 || (format != 2 && format != 8)) RaiseError(380);
  Open o;
  EmptyClipboard();
  HBITMAP src(p->Handle());
  if (format == 8) SetClipboardData(CF_DIB, clip::DIBFromBitmap(src));
  else SetClipboardData(CF_BITMAP, CopyBitmap(src));
}

Picture ClipboardObject::GetData(int32_t format) {
  if (format != 2 && format != 8) RaiseError(5);
  Open o;
  HCLIPDATA d = GetClipboardData(format == 8 ? CF_DIB : CF_BITMAP);
  // Missing data, or a copy that fails, yields an empty picture instead of an error.
  if (!d) return std::make_shared<StdPicture>();
  HBITMAP copy = format == 8 ? clip::BitmapFromDIB(HGLOBAL(d)) : CopyBitmap(HBITMAP(d));
  if (!copy) return std::make_shared<StdPicture>();
  return StdPicture::FromBitmap(copy, true);
}

bool ClipboardObject::GetFormat(int32_t format) {
  if (format != 1 && format != 2 && format != 8) return false;
  // CF_BITMAP and CF_DIB have the numeric values 2 and 8, so only format 1 needs mapping. Any
  // other format returns false without opening the clipboard.
  return IsClipboardFormatAvailable(format == 1 ? CF_UNICODETEXT : static_cast<UINT>(format)) != 0;
}

}  // namespace plat::rt
