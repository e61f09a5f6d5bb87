// Clipboard queries for one window: it joins the clipboard viewer chain (so
// it hears of changes), tells which image format the clipboard offers and
// hands out the clipboard's device-independent bitmap.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

class cClipBoard {
 public:
  cClipBoard() = default;
  cClipBoard(const cClipBoard&) = delete;
  cClipBoard& operator=(const cClipBoard&) = delete;
  // Leaves the viewer chain when a window is attached.
  ~cClipBoard();

  // Attaches hwnd and puts it into the viewer chain; 0 does nothing.
  void Initialize(plat::HWND hwnd);
  // 2 (bitmap) or 8 (DIB), whichever the clipboard lists first; else 0.
  int32_t ClipboardFormat() const;
  // The clipboard's CF_DIB data (the clipboard keeps it; read it at once).
  plat::HGLOBAL DIBInClipboard() const;
  // Width, height (as stored) and bits per pixel of the clipboard image;
  // the outputs stay as they were when there is none. Always false.
  bool GetFromClipboard(int32_t& pWidth, int32_t& pHeight, int32_t& pColorbit) const;
  void ClearClipboard();
  int32_t ClipboardSequenceNumber() const;
  // The first present format of the standard and display formats; 0 for an
  // empty clipboard, -1 when it holds only other formats.
  int32_t ClipboardDataType() const;

  plat::HWND mHwnd() const { return mHwnd_; }
  plat::HWND mNextViewer() const { return mNextViewer_; }

 private:
  plat::HWND mHwnd_;
  plat::HWND mNextViewer_;
};
