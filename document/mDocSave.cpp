// Save and Save As: writers by picture type and the two commands.
#include "document/mDocSave.h"

#include <filesystem>

#include "Controls/shared/CommDlgs.h"
#include "Controls/shared/MdlMain.h"
#include "codecs/mGDIpEx.h"
#include "document/frmBMP.h"
#include "document/frmJpeg.h"
#include "document/frmTGA.h"
#include "image/cDIB.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"

namespace mDocSave {

namespace {

// The fill of conversion copies, so any area the source does not cover is white.
constexpr uint32_t kWhite = 0xFFFFFF;

// A white copy C of S at bits with S's palette (8 bits or fewer), S drawn
// over it at 100 %.
bool WhiteCopy(cDIB& S, cDIB& C, int32_t bits) {
  if (!C.Create(S.Width(), S.Height(), bits, kWhite)) return false;
  // A source of 8 bits or fewer hands its palette to the copy and selects it into the copy's DC
  // before painting, so indices map to the same colours.
  if (S.ColorBit() <= 8) {
    S.PAL.ClonePal(C.PAL);
    plat::HDC dc = C.hdc();
    C.PAL.SetToHDC(dc);
  }
  S.Paint(C.hdc(), 0, 0, 0, 0, 0, 0, 100, 1);
  return true;
}

// Only spaces are trimmed; a name of nothing but spaces gives "".
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A name the document may be written to without asking: a full path (Open
// and Save As give one; a new image's typed name is a bare name).
bool IsOwnFile(const std::string& name) { return !name.empty() && std::filesystem::path(name).is_absolute(); }

void ShowFailed(const std::string& F) { plat::rt::MsgBox(SaveFailedText(F), 48, MdlMain::AppTitle); }

// Shows an option dialog modally over the document's window.
template <class F>
bool Ask(Document& doc, F& dlg) {
  // The dialog is shown modally, and its answer is read afterwards from the shared DialogAccepted
  // flag.
  dlg.Show(1, doc.owner);
  return MdlMain::DialogAccepted;
}

}  // namespace

// Entry order is the filter position, and Save As uses that position directly as the picture type:
// 1 BMP through 7 PCX.
std::string SaveAsFilter() {
  static const char* const kEntries[7][2] = {
      {"位图文件(*.BMP;*.RLE;*.DIB)", "*.BMP;*.RLE;*.DIB"},
      {"JPEG文件(*.JPG;*.JPEG;*.JPE)", "*.JPG;*.JPEG;*.JPE"},
      {"GIF文件(*.GIF)", "*.GIF"},
      {"PNG文件(*.PNG)", "*.PNG"},
      {"TGA文件(*.TGA)", "*.TGA"},
      {"TIFF文件(*.TIFF)", "*.TIFF"},
      {"PCX文件(*.PCX)", "*.PCX"},
  };
  std::string f;
  for (const auto& e : kEntries) {
    f += e[0];
    f += '\0';
    f += e[1];
    f += '\0';
  }
  return f;
}

bool HasWriter(int32_t picType) { return picType >= 1 && picType <= 7; }

bool NeedsBmpCopy(int32_t colorBit, int32_t saveBits) {
  // Bits below 1 ask the writer for the storage depth.
  if (colorBit == saveBits || saveBits < 1) return false;
  if (colorBit == 32 && saveBits == 16) return false;
  if (colorBit == 8 && (saveBits == 8 || saveBits == 4)) return false;
  return true;
}

bool WriteBMP(cDIB& S, const std::string& F) {
  using namespace MdlMain;
  const int32_t bits = SaveBits;
  if (!NeedsBmpCopy(S.ColorBit(), bits)) return S.SaveBMP(F, bits, SaveFlipRows, Save16Layout, SaveRLE);
  cDIB C;
  // 16-bit output goes through a 32-bit copy, since the writer itself turns 32-bit storage into 16
  // bits. A 24-bit image at 16 bits is therefore copied to 32 bits on white.
  if (!WhiteCopy(S, C, bits == 16 ? 32 : bits)) return false;
  return C.SaveBMP(F, bits, SaveFlipRows, Save16Layout, SaveRLE);
}

bool WritePCX(cDIB& S, const std::string& F) {
  // Only 32-bit storage is converted; the 24-bit copy drawn on white replaces the alpha channel.
  if (S.ColorBit() != 32) return S.SavePCX(F);
  cDIB C;
  if (!WhiteCopy(S, C, 24)) return false;
  return C.SavePCX(F);
}

bool WriteType(cDIB& S, const std::string& F, int32_t t) {
  switch (t) {
    case 1: return WriteBMP(S, F);
    case 5: return S.SaveTGA(F, -1, MdlMain::SaveFlipRows, MdlMain::SaveRLE);
    case 7: return WritePCX(S, F);
    case 2:
    case 3:
    case 4:
    // JPEG, GIF, PNG and TIFF share one writer that takes the type number itself.
    case 6: return mGDIpEx::SaveImageGDIP(S, F, t, MdlMain::JpegQuality, 24, 6);
    default: return false;
  }
}

std::string SaveFailedText(const std::string& F) { return "图片没有保存：无法写入文件“" + F + "”。"; }

bool Save(Document& doc) {
  cDIB& S = *doc.image;
  // A colour depth of 0 means the document holds no picture.
  if (S.ColorBit() == 0) return false;
  const std::string name = *doc.LastFilename;
  // A bare or empty name, or a type without a writer, goes through Save As instead.
  if (!IsOwnFile(name) || !HasWriter(S.picType())) return SaveAs(doc);
  if (WriteType(S, name, S.picType())) return true;
  ShowFailed(name);
  return false;
}

bool SaveAs(Document& doc) {
  cDIB& S = *doc.image;
  if (S.ColorBit() == 0) return false;
  // k preselects the current type's filter position and comes back as the position chosen.
  int32_t k = S.picType();
  const plat::HWND owner = doc.owner ? doc.owner->hWnd() : plat::HWND();
  // An empty result after trimming means the dialog was cancelled.
  const std::string F = Trim(CommDlgs::ShowFileDialog(owner, 2, "请选择要保存的文件：", "", SaveAsFilter(),
                                                      *doc.LastFilename, "", k, false));
  if (F.empty()) return false;
  bool written = false;
  switch (k) {
    case 1: {
      frmBMP& dlg = plat::rt::Default<frmBMP>();
      // The BMP dialog sees the image only while it is shown; a SaveBits of 0 after it counts as
      // cancelled.
      dlg.Image = &S;
      const bool accepted = Ask(doc, dlg);
      dlg.Image = nullptr;
      if (!accepted || MdlMain::SaveBits == 0) return false;
      written = WriteBMP(S, F);
      break;
    }
    case 5:
      if (!Ask(doc, plat::rt::Default<frmTGA>())) return false;
      written = WriteType(S, F, 5);
      break;
    case 7: written = WritePCX(S, F); break;
    case 2:
    case 3:
    case 4:
    case 6:
      // Types without an option dialog leave the flag as accepted; only JPEG asks and may
      // overwrite it.
      MdlMain::DialogAccepted = true;
      if (k == 2 && !Ask(doc, plat::rt::Default<frmJpeg>())) return false;
      written = WriteType(S, F, k);
      break;
    default: return false;
  }
  // A failed write keeps the old name, caption and type.
  if (!written) {
    ShowFailed(F);
    return false;
  }
  *doc.LastFilename = F;
  if (doc.SetCaption) doc.SetCaption(MdlMain::AppTitle + " - " + F);
  // Recording the written type lets the next Save write the same format without asking.
  S.picType(k);
  return true;
}

}  // namespace mDocSave
