// The system clipboard, as the clipboard (clipboard.h) reaches it: what other
// programs offer, and where our own data is published. platform/backend
// implements it on Qt's clipboard and installs it when it starts
// (backend::UseSystemClipboard); until then the clipboard is the program's
// own and nothing leaves the process. No Qt here: the engine and the fuzz
// targets include the clipboard's headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat::clip {

struct SystemClipboard {
  virtual ~SystemClipboard() = default;
  // An identity of what the system clipboard holds now: it changes whenever
  // another program (or a publication of ours) replaces the contents.
  virtual const void* Current() = 0;
  // The types of picture other programs offer ("image/png" ...), as listed,
  // and the bytes of one of them as offered (empty when they cannot be had):
  // the clipboard decodes them itself, through the readers and bounds of
  // picture files.
  virtual std::vector<std::string> ImageTypes() = 0;
  virtual std::vector<uint8_t> ImageBytes(const std::string& type) = 0;
  virtual bool HasText() = 0;
  // Their text, UTF-8.
  virtual std::string Text() = 0;
  // Publishes our data: a packed DIB (0 for none; the block stays ours) and
  // text (nullptr for none). With neither the system clipboard is cleared.
  virtual void Publish(HGLOBAL dib, const std::string* text) = 0;
};

// Installs the system clipboard (nullptr: the program's own clipboard only).
void SetSystemClipboard(SystemClipboard* system);
// The system's contents changed: the backend calls it on the system's change
// notice. Our own publications are not counted as changes.
void SystemClipboardChanged();

}  // namespace plat::clip
