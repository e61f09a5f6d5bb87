// What the document dialogs use of the main window: its window, the open
// dialog's remembered preview settings, the document's name, the editing
// canvas, the background colour swatch and the clipboard object. The main
// window registers itself while it is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

class qCanvas;
class cClipBoard;

class DocumentHost {
 public:
  virtual ~DocumentHost();

  virtual plat::HWND hWnd() const = 0;
  // The preview panel's switch and zoom choice (True and 0 when the main
  // window loads), kept for as long as the main window lives.
  virtual bool DialogPreview() const = 0;
  virtual void DialogPreview(bool v) = 0;
  virtual int32_t DialogFitMode() const = 0;
  virtual void DialogFitMode(int32_t v) = 0;
  // The document's file name.
  virtual std::string LastFilename() const = 0;
  virtual void LastFilename(const std::string& v) = 0;
  // qCanvas1.
  virtual qCanvas& Canvas() = 0;
  // The background colour of the swatches (picColor item 1).
  virtual uint32_t BackgroundColor() const = 0;
  virtual cClipBoard& ClipBoard() = 0;
};

// The main window, or nullptr while there is none.
DocumentHost* MainHost();
void MainHost(DocumentHost* host);
