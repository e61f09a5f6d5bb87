// Save and Save As of the document: the writer of each picture type with the
// save options in force (MdlMain), the Save As file dialog and the BMP, TGA
// and JPEG option dialogs. Every writer replaces its file only when the new
// one is complete, so a failed save leaves the old file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/types.h"

class cDIB;
namespace plat::rt {
class Form;
}

namespace mDocSave {

// The Save As filter list: description, NUL, patterns, NUL for types 1..7.
std::string SaveAsFilter();
// Whether the picture type has a writer (1 BMP .. 7 PCX).
bool HasWriter(int32_t picType);
// Whether BMP writing at saveBits goes through a converted copy: the depths
// differ, except 32-bit storage written at 16 bits, 8-bit storage written at
// 8 or 4 bits and bits below 1 (the storage depth), which the BMP writer
// handles itself.
bool NeedsBmpCopy(int32_t colorBit, int32_t saveBits);

// BMP writing with SaveBits, SaveFlipRows, Save16Layout and SaveRLE (through a
// white copy at SaveBits, or 32 bits for 16, when NeedsBmpCopy says so).
bool WriteBMP(cDIB& S, const std::string& F);
// PCX writing (32-bit storage through a 24-bit copy on white).
bool WritePCX(cDIB& S, const std::string& F);
// The writer of picture type t with the options in force: 1 BMP, 2 JPEG
// (JpegQuality), 3 GIF, 4 PNG, 5 TGA (storage depth, SaveFlipRows, SaveRLE),
// 6 TIFF (24 bits, no compression), 7 PCX; false for any other type.
bool WriteType(cDIB& S, const std::string& F, int32_t t);

// What Save and Save As work on: the main window's document.
struct Document {
  plat::rt::Form* owner = nullptr;  // the main window (owner of the dialogs)
  cDIB* image = nullptr;            // the canvas image
  std::string* LastFilename = nullptr;
  // Sets the main window's caption.
  std::function<void(const std::string&)> SetCaption;
};

// Save: nothing without a picture; Save As when the document has no file of
// its own yet (an empty or bare name, as a new image has) or its type has no
// writer; otherwise the file is written anew in the document's type. A
// failed write shows a message titled AppTitle. True only when written.
bool Save(Document& doc);
// Save As: the file dialog (the filter position is the type), the option
// dialog of BMP, TGA or JPEG, the writer; on success the document takes the
// new name, the caption and the type written. False when cancelled or failed
// (a failed write shows the same message as Save).
bool SaveAs(Document& doc);

// The message a failed write shows.
std::string SaveFailedText(const std::string& F);

}  // namespace mDocSave
