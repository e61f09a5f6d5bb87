// Program-wide state and the small path and value helpers every window uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"

namespace MdlMain {

// Set by a dialog's OK, cleared at its load or by its opener; the opener
// tests it after the modal show returns.
inline bool DialogAccepted = false;
// "Lumora <major>.<minor>.<revision> Beta", built once at start-up.
inline std::string AppTitle;
// The registered "Lumora Quit:" + program folder message; 0 when none.
inline plat::UINT QuitMessage = 0;
// Pixels of the last confirmed grow/shrink amount.
inline int32_t SelectionAmount = 0;

// Save options kept between saves.
inline uint8_t JpegQuality = 0;
inline uint8_t SaveBits = 0;
inline bool SaveFlipRows = false;
inline uint8_t Save16Layout = 0;  // 0 R5G5B5, 1 R5G6B5, 2 R4G4B4
inline bool SaveRLE = false;

// The caption text for a version.
std::string MakeAppTitle(int major, int minor, int revision);

// Lets the system take back memory the process no longer uses.
void TrimWorkingSet();
// Size of the bitmap in hBitmap, or of the one selected into dc when hBitmap is 0.
void GetBitmapSize(plat::HDC dc, int32_t& width, int32_t& height, plat::HBITMAP hBitmap = {});
// One wrap step: below min adds (max - min), above max subtracts it.
float WrapValue(float value, float min, float max);
// Folder part up to and including the last separator ("\" or "/"); "" when none.
std::string GetPathPart(std::string_view path);
// Name after the last separator; a path without separator is all name.
std::string GetFileNamePart(std::string_view path);
// True when the file's length can be read.
bool FileExists(std::string_view path);
// "" stays ""; a path ending in a separator is unchanged; otherwise "/" is added.
std::string AddBackslash(std::string_view path);

}  // namespace MdlMain

namespace MdlMain {

// The common controls' classes are always there on this platform; true.
bool InitControlLibrary();
// The start routine: program-wide state, then the main window shown
// modeless (its load runs inside); the program then runs on the message loop.
void Main();

}  // namespace MdlMain
