// What the three character-art windows share: the byte count of a result in
// GBK, the ".txt" naming rule, the save (GBK text plus CR LF, written into a
// temporary file and renamed over the target) and the copy to the clipboard,
// with the messages that tell the user how each went.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/form.h"

namespace StringArtOutput {

// Bytes of the text in the ANSI code page (GBK): two per Chinese, box-drawing
// or other full-width character, one per ASCII character.
int32_t ByteCount(const std::string& text);
// The name with ".txt" appended unless its last four characters are ".txt"
// in any letter case.
std::string TxtName(const std::string& name);
// Writes text + CR LF in GBK; the old file stays when anything fails.
bool SaveText(const std::string& path, const std::string& text);
// Puts the text on the clipboard as plain text; false when the clipboard
// could not be opened or set.
bool CopyText(const std::string& text);

// Copy: the copy message only when the clipboard took the text, else a
// failure message.
void Copy(plat::rt::Form& owner, const std::string& text, const std::string& message);
// Save: the save dialog, the name rule and the write; a failed write says so
// and the window stays open.
void Save(plat::rt::Form& owner, const std::string& title, const std::string& text);

}  // namespace StringArtOutput
