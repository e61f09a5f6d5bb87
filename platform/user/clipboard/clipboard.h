// The clipboard: the system clipboard reached through Qt. Data placed here is
// published when the clipboard is closed (images as image/png, image/bmp and
// Qt's image type; text as UTF-8 plain text); what other programs place is
// offered as CF_DIB then CF_BITMAP (images) and CF_UNICODETEXT then CF_TEXT
// (text). The clipboard owns every handle handed to SetClipboardData, and
// synthesises the formats its data implies (bitmap <-> DIB, text <-> text).
//
// Engine code links this without the window manager; the viewer chain's
// messages go through hooks the window manager installs.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/types.h"

namespace plat {

namespace tag { struct ClipData; }

// Clipboard data: an HBITMAP for CF_BITMAP, an HGLOBAL for the memory formats.
struct HCLIPDATA : Handle<tag::ClipData> {
  constexpr HCLIPDATA() = default;
  constexpr explicit HCLIPDATA(uint32_t value) : Handle(value) {}
  constexpr HCLIPDATA(HBITMAP h) : Handle(h.v) {}
  constexpr HCLIPDATA(HGLOBAL h) : Handle(h.v) {}
  constexpr explicit operator HBITMAP() const { return HBITMAP(v); }
  constexpr explicit operator HGLOBAL() const { return HGLOBAL(v); }
};

inline constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_SYLK = 4, CF_DIF = 5,
                      CF_TIFF = 6, CF_OEMTEXT = 7, CF_DIB = 8, CF_PALETTE = 9, CF_PENDATA = 10,
                      CF_RIFF = 11, CF_WAVE = 12, CF_UNICODETEXT = 13, CF_ENHMETAFILE = 14,
                      CF_HDROP = 15, CF_LOCALE = 16, CF_DIBV5 = 17, CF_OWNERDISPLAY = 0x80,
                      CF_DSPTEXT = 0x81, CF_DSPBITMAP = 0x82, CF_DSPMETAFILEPICT = 0x83,
                      CF_DSPENHMETAFILE = 0x8E;

// Fails while another window holds the clipboard open, and for a handle that
// is not a live window (hwnd 0 opens it for the program).
BOOL OpenClipboard(HWND owner);
// Publishes what changed since EmptyClipboard to the system clipboard.
BOOL CloseClipboard();
// Frees the data (a CF_BITMAP bitmap is deleted); the opener becomes the owner.
BOOL EmptyClipboard();
// CF_BITMAP takes a bitmap, the other formats an HGLOBAL; the clipboard owns
// the handle afterwards (a format set twice frees the older handle). CF_DIB
// blocks must be valid packed DIBs. Returns the handle, 0 on failure.
HCLIPDATA SetClipboardData(UINT format, HCLIPDATA data);
// The handle of a format present or synthesised; the caller must not free it.
// Another program's picture is decoded when its data is first asked for,
// once for its contents; 0 when it does not decode.
HCLIPDATA GetClipboardData(UINT format);
// Formats in the order placed, then the synthesised ones; 0 at the end.
// Another program's picture is listed by its types alone (nothing decoded).
UINT EnumClipboardFormats(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The first of the caller's formats present; 0 when the clipboard is empty,
// -1 when it holds only other formats.
int GetPriorityClipboardFormat(const UINT* formats, int count);
DWORD GetClipboardSequenceNumber();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

// Viewer chain. The head gets WM_DRAWCLIPBOARD at once when it joins and
// whenever the system clipboard changes (posted, so it arrives from the
// message loop); ChangeClipboardChain sends WM_CHANGECBCHAIN(removed, next)
// to the head. Messages travel through the hooks below.
HWND SetClipboardViewer(HWND hwnd);
BOOL ChangeClipboardChain(HWND remove, HWND next);
HWND GetClipboardViewer();

namespace clip {

// What the window manager provides. Without hooks no window exists, so any
// window handle given to the clipboard is refused.
struct WindowHooks {
  std::function<bool(HWND)> isWindow;
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> send;
  std::function<bool(HWND, UINT, WPARAM, LPARAM)> post;
};
void SetWindowHooks(WindowHooks hooks);

}  // namespace clip
}  // namespace plat
