// The undo history: one snapshot file per recorded state in the run's
// private temporary folder, "tmp" + window handle + three digits + ".qsx".
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "app/mPrivateTemp.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr int32_t kMaxStates = 20;
}  // namespace

std::string frmMain::UndoFileName(int32_t n) const {
  char num[8];
  std::snprintf(num, sizeof num, "%03d", n);
  return m_TempPath + "tmp" + std::to_string(static_cast<int32_t>(m_hWnd)) + num + ".qsx";
}

void frmMain::SaveUndoDIB() {
  if (!qCanvas1.uc_DIB || m_TempPath.empty()) return;
  const std::string name = UndoFileName(m_UndoPos);
  bool written;
  if (m_UndoPos == 0 && m_OpenedFromFile) {
    written = mPrivateTemp::CopyInto(LastFilename_, name);
  } else {
    cDIB& image = *qCanvas1.uc_DIB;
    written = image.SaveBMP(name, image.ColorBit(), false, 0, false, false);
  }
  // A snapshot that could not be written is no state of the history.
  if (!written) return;
  std::error_code ec;
  for (int32_t n = m_UndoPos + 1; n <= m_UndoTop; ++n) std::filesystem::remove(UndoFileName(n), ec);
  if (m_UndoPos >= kMaxStates) {
    ShiftUndoFiles();
  } else {
    ++m_UndoPos;
    m_UndoTop = m_UndoPos;
  }
}

void frmMain::ShiftUndoFiles() {
  std::error_code ec;
  std::filesystem::remove(UndoFileName(0), ec);
  for (int32_t n = 1; n <= kMaxStates; ++n) std::filesystem::rename(UndoFileName(n), UndoFileName(n - 1), ec);
  // The first state is now a written snapshot, not the opened file.
  m_OpenedFromFile = false;
}

namespace {

// Reads snapshot n into image: file 000 of an opened document at the frame
// or entry that was opened.
bool ReadSnapshot(cDIB& image, const std::string& name, int32_t picIndex) {
  image.PicIndex = picIndex;
  return image.CreateFromFile(name, true);
}

}  // namespace

void frmMain::Undo() {
  if (m_UndoPos < 2) return;
  const int32_t n = m_UndoPos - 2;
  cDIB read;
  // The position moves only when the state could be read.
  if (!ReadSnapshot(read, UndoFileName(n), n == 0 && m_OpenedFromFile ? m_OpenedPicIndex : 0)) return;
  --m_UndoPos;
  RestoreState(read);
}

void frmMain::Redo() {
  if (m_UndoPos >= m_UndoTop) return;
  cDIB read;
  if (!ReadSnapshot(read, UndoFileName(m_UndoPos), 0)) return;
  ++m_UndoPos;
  RestoreState(read);
}

void frmMain::RestoreState(cDIB& read) {
  read.picType(qCanvas1.uc_DIB->picType());
  qCanvas1.SetDIB(read);
  qCanvas1.uc_DIBFilter->SetProcessArea(-1, -1, -1, -1);
  SetColorModeUI(qCanvas1.uc_DIB->DIBColorMode);
  RefreshHistogramPage();
  picNavigate.SetDIB(*qCanvas1.uc_DIB);
  qmsZoom.Enabled(true);
  cmbZoom.Enabled(true);
  BuildZoomList();
  MdlMain::TrimWorkingSet();
}

void frmMain::ClearUndoFiles() {
  if (!m_TempPath.empty()) {
    const std::string prefix = "tmp" + std::to_string(static_cast<int32_t>(m_hWnd));
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_TempPath, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.size() == prefix.size() + 7 && name.compare(0, prefix.size(), prefix) == 0 &&
          name.compare(name.size() - 4, 4, ".qsx") == 0) {
        bool digits = true;
        for (size_t k = prefix.size(); k < prefix.size() + 3; ++k) digits = digits && name[k] >= '0' && name[k] <= '9';
        std::error_code rc;
        if (digits) std::filesystem::remove(it->path(), rc);
      }
    }
  }
  m_UndoPos = 0;
  m_UndoTop = 0;
}
