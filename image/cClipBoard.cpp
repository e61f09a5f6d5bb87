/*
 * Clipboard calls on behalf of one window: Initialize must attach it first, since every query
 * returns 0 or an empty handle while none is attached. Each query opens and closes the clipboard
 * itself, and a failed open gives the same empty result.
 */
#include "image/cClipBoard.h"

#include <cstring>

#include "platform/gdi/gdi_core.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"

// Leaves the chain by naming the viewer that followed this window.
cClipBoard::~cClipBoard() {
  if (mHwnd_) plat::ChangeClipboardChain(mHwnd_, mNextViewer_);
}

void cClipBoard::Initialize(plat::HWND hwnd) {
  if (!hwnd) return;
  mHwnd_ = hwnd;
  // The viewer returned here is kept so the destructor can relink the chain.
  mNextViewer_ = plat::SetClipboardViewer(hwnd);
}

int32_t cClipBoard::ClipboardFormat() const {
  if (!mHwnd_ || !plat::OpenClipboard(mHwnd_)) return 0;
  // Formats are walked in clipboard order until the first bitmap or DIB; reaching 0 means neither
  // is there.
  plat::UINT f = plat::EnumClipboardFormats(0);
  while (f != 0 && f != plat::CF_BITMAP && f != plat::CF_DIB) f = plat::EnumClipboardFormats(f);
  plat::CloseClipboard();
  return static_cast<int32_t>(f);
}

plat::HGLOBAL cClipBoard::DIBInClipboard() const {
  // The handle is returned after the clipboard is closed.
  if (!mHwnd_ || !plat::OpenClipboard(mHwnd_)) return plat::HGLOBAL();
  plat::HGLOBAL h(plat::GetClipboardData(plat::CF_DIB));
  plat::CloseClipboard();
  return h;
}

bool cClipBoard::GetFromClipboard(int32_t& pWidth, int32_t& pHeight, int32_t& pColorbit) const {
  switch (ClipboardFormat()) {
    case plat::CF_DIB: {
      plat::HGLOBAL h = DIBInClipboard();
      // Only a block that holds a whole header is read.
      if (h && plat::GlobalSize(h) >= sizeof(plat::BITMAPINFOHEADER)) {
        if (const void* p = plat::GlobalLock(h)) {
          plat::BITMAPINFOHEADER bih;
          // Copied out so the header is read whole and the block can be unlocked at once.
          std::memcpy(&bih, p, sizeof bih);
          plat::GlobalUnlock(h);
          pWidth = bih.biWidth;
          pHeight = bih.biHeight;
          pColorbit = bih.biBitCount;
        }
      }
      break;
    }
    // ClipboardFormat has closed the clipboard, so it is opened again to read the bitmap.
    case plat::CF_BITMAP: {
      // The clipboard's bitmap, as the run time's clipboard picture gives it.
      if (!plat::OpenClipboard(mHwnd_)) break;
      plat::HBITMAP bmp(plat::GetClipboardData(plat::CF_BITMAP));
      plat::BITMAP bm{};
      if (bmp && plat::GetObject(bmp, sizeof bm, &bm)) {
        pWidth = bm.bmWidth;
        pHeight = bm.bmHeight;
        pColorbit = bm.bmBitsPixel;
      }
      plat::CloseClipboard();
      break;
    }
    default:
      break;
  }
  // False whatever was read.
  return false;
}

void cClipBoard::ClearClipboard() {
  if (!mHwnd_ || !plat::OpenClipboard(mHwnd_)) return;
  plat::EmptyClipboard();
  plat::CloseClipboard();
}

int32_t cClipBoard::ClipboardSequenceNumber() const {
  return static_cast<int32_t>(plat::GetClipboardSequenceNumber());
}

int32_t cClipBoard::ClipboardDataType() const {
  // GetPriorityClipboardFormat returns the first of these 22 formats that the clipboard holds.
  static const plat::UINT kFormats[22] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                          128, 129, 130, 131, 142};
  return plat::GetPriorityClipboardFormat(kFormats, 22);
}
