// Printers, the device mode and device names blocks of the print dialog,
// and the one output the program makes: a picture fitted to a page,
// through Qt Print Support (a printer, or a PDF file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace plat {

inline constexpr int CCHDEVICENAME = 32, CCHFORMNAME = 32;
inline constexpr DWORD DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_COPIES = 0x100, DM_COLOR = 0x800,
                       DM_COLLATE = 0x8000, DM_FORMNAME = 0x10000;
inline constexpr int16_t DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
inline constexpr int16_t DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_B5 = 13;
inline constexpr int16_t DMCOLOR_MONOCHROME = 1, DMCOLOR_COLOR = 2;

// The device mode record in its ANSI layout (156 bytes): names are UTF-8
// cut to 31 GBK bytes and NUL-terminated.
#pragma pack(push, 2)
struct DEVMODE {
  char dmDeviceName[CCHDEVICENAME] = {};
  WORD dmSpecVersion = 0x401, dmDriverVersion = 0, dmSize = 156, dmDriverExtra = 0;
  DWORD dmFields = 0;
  int16_t dmOrientation = 0, dmPaperSize = 0, dmPaperLength = 0, dmPaperWidth = 0, dmScale = 0,
          dmCopies = 0, dmDefaultSource = 0, dmPrintQuality = 0, dmColor = 0, dmDuplex = 0,
          dmYResolution = 0, dmTTOption = 0, dmCollate = 0;
  char dmFormName[CCHFORMNAME] = {};
  WORD dmLogPixels = 0;
  DWORD dmBitsPerPel = 0, dmPelsWidth = 0, dmPelsHeight = 0, dmDisplayFlags = 0, dmDisplayFrequency = 0,
        dmICMMethod = 0, dmICMIntent = 0, dmMediaType = 0, dmDitherType = 0, dmReserved1 = 0, dmReserved2 = 0,
        dmPanningWidth = 0, dmPanningHeight = 0;
};
#pragma pack(pop)
static_assert(sizeof(DEVMODE) == 156);
using DEVMODEA = DEVMODE;

// Followed in its block by the NUL-terminated texts its offsets point to.
struct DEVNAMES {
  WORD wDriverOffset = 0, wDeviceOffset = 0, wOutputOffset = 0, wDefault = 0;
};
inline constexpr WORD DN_DEFAULTPRN = 1;

namespace comdlg {

inline constexpr const char* kPdfPrinter = "PDF 文件";

struct PrinterInfo {
  std::string name;      // full name
  bool isDefault = false;
  bool pdf = false;      // the "PDF 文件" pseudo-printer
  bool colour = true;
  int16_t paper = DMPAPER_A4;
  std::string paperName;
  std::string state, type, location;
};
// The system's printers, the default first, then "PDF 文件" (the default
// when there is no printer).
std::vector<PrinterInfo> Printers();
// name cut as dmDeviceName keeps it: at most 31 GBK bytes and 31 bytes.
std::string DeviceNameCut(const std::string& name);

// New global blocks for a confirmed dialog (the caller frees them).
HGLOBAL MakeDevMode(const PrinterInfo& p, int16_t copies, bool collate);
HGLOBAL MakeDevNames(const PrinterInfo& p, bool keptDefault, bool toFile);

// The picture pixels: 32-bit BGRA rows top-down (the fourth byte is the
// alpha over white).
struct PrintImage {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
};
// One page to a PDF file: the picture scaled uniformly to the largest size
// that fits the printable area, centred; smoothed when reduced, pixels kept
// when enlarged. False when the file cannot be written.
bool PrintToPdf(const std::string& file, const PrintImage& img, const DEVMODE& dm, const std::string& docName);

}  // namespace comdlg

enum class PrintOutcome { printed, cancelled, failed };

// The picture in sourceRect of sourceDC on one page of the printer that the
// device mode names (or into a PDF file asked for with the save dialog, for
// "PDF 文件" and for print to file).
PrintOutcome PrintPicture(HWND owner, const DEVMODE* devmode, bool printToFile, HDC sourceDC, RECT sourceRect,
                          const std::string& docName);

}  // namespace plat
