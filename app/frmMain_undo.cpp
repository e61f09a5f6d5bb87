// The undo history: one snapshot file per recorded state in the run's
// private temporary folder, "tmp" + window handle + three digits + ".qsx".

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "app/mPrivateTemp.h"
#include "canvas/PixelFingerprint.h"
#include "filters/frame/cDIBFilterBase.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr int32_t kMaxStates = 20;

// Bytes of a row that hold pixels (the padding is no part of the picture).
size_t RowBytes(const cDIB& d) { return static_cast<size_t>((int64_t{d.Width()} * d.ColorBit() + 7) / 8); }

// Palette entries a snapshot keeps: those the BMP writer stores.
int32_t PaletteEntries(const cDIB& d) {
  return d.ColorBit() <= 8 ? std::min(d.PAL.Count(), 1 << d.ColorBit()) : 0;
}

// What a snapshot of the image holds, with a fingerprint of its pixels and
// palette.
template <class State>
State StateOf(const cDIB& d) {
  State s;
  const PixelRows rows = d.Rows();
  if (!rows) return s;
  s.w = d.Width(), s.h = d.Height(), s.bits = d.ColorBit(), s.pixelBit = d.PixelBit(), s.mode = d.DIBColorMode;
  uint64_t print = pixelprint::Rows(rows.bits, rows.stride, RowBytes(d), 0, rows.height - 1, 0);
  if (const int32_t n = PaletteEntries(d))
    print = pixelprint::Bytes(reinterpret_cast<const uint8_t*>(d.PAL.PalettePtr()), static_cast<size_t>(n) * 4, print);
  s.print = print;
  s.known = true;
  return s;
}

// The same picture, byte for byte: size, depth, palette and pixel rows.
bool SamePicture(const cDIB& a, const cDIB& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height() || a.ColorBit() != b.ColorBit() ||
      a.PixelBit() != b.PixelBit() || a.DIBColorMode != b.DIBColorMode)
    return false;
  const PixelRows ra = a.Rows(), rb = b.Rows();
  if (!ra || !rb) return false;
  const int32_t n = PaletteEntries(a);
  if (n != PaletteEntries(b) ||
      (n && std::memcmp(a.PAL.PalettePtr(), b.PAL.PalettePtr(), static_cast<size_t>(n) * 4) != 0))
    return false;
  const size_t bytes = RowBytes(a);
  for (int32_t y = 0; y < ra.height; ++y)
    if (std::memcmp(ra.Row(y), rb.Row(y), bytes) != 0) return false;
  return true;
}

}  // namespace

std::string frmMain::UndoFileName(int32_t n) const {
  char num[8];
  std::snprintf(num, sizeof num, "%03d", n);
  return m_TempPath + "tmp" + std::to_string(static_cast<int32_t>(m_hWnd)) + num + ".qsx";
}

void frmMain::SaveUndoDIB() {
  if (!qCanvas1.uc_DIB || m_TempPath.empty()) return;
  cDIB& image = *qCanvas1.uc_DIB;
  const UndoState now = StateOf<UndoState>(image);
  // A change that left the image as the current state is no new state, and
  // the states Redo can bring back stay.
  if (m_UndoPos >= 1 && now.known && m_UndoStates[static_cast<size_t>(m_UndoPos - 1)] == now) {
    cDIB current;
    if (ReadUndoState(m_UndoPos - 1, current) && SamePicture(current, image)) return;
  }
  const std::string name = UndoFileName(m_UndoPos);
  bool written;
  if (m_UndoPos == 0 && m_OpenedFromFile) {
    written = mPrivateTemp::CopyInto(LastFilename_, name);
  } else {
    written = image.SaveBMP(name, image.ColorBit(), false, 0, false, false);
  }
  // A snapshot that could not be written is no state of the history.
  if (!written) return;
  m_UndoStates[static_cast<size_t>(m_UndoPos)] = now;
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
  for (int32_t n = 1; n <= kMaxStates; ++n) {
    std::filesystem::rename(UndoFileName(n), UndoFileName(n - 1), ec);
    m_UndoStates[static_cast<size_t>(n - 1)] = m_UndoStates[static_cast<size_t>(n)];
  }
  m_UndoStates[kMaxStates] = UndoState{};
  // The first state is now a written snapshot, not the opened file.
  m_OpenedFromFile = false;
}

// Reads state n: file 000 of an opened document at the frame or entry that
// was opened. The opened picture is not kept beside the canvas's (the
// picture is held once): Undo back to it decodes the file's copy again.
bool frmMain::ReadUndoState(int32_t n, cDIB& into) {
  if (n == 0 && m_OpenedFromFile) into.PicIndex = m_OpenedPicIndex;
  return into.CreateFromFile(UndoFileName(n), true);
}

void frmMain::Undo() {
  if (m_UndoPos < 2) return;
  BusyStep(0);
  cDIB read;
  FollowLoad(read);
  // The position moves only when the state could be read.
  if (ReadUndoState(m_UndoPos - 2, read)) {
    --m_UndoPos;
    BusyStep(kReadStep);
    RestoreState(read);
  }
  BusyEnd();
}

void frmMain::Redo() {
  if (m_UndoPos >= m_UndoTop) return;
  BusyStep(0);
  cDIB read;
  FollowLoad(read);
  if (ReadUndoState(m_UndoPos, read)) {
    ++m_UndoPos;
    BusyStep(kReadStep);
    RestoreState(read);
  }
  BusyEnd();
}

void frmMain::RestoreState(cDIB& read) {
  read.picType(qCanvas1.uc_DIB->picType());
  // The canvas takes the read picture's memory; nothing is copied.
  qCanvas1.TakeDIB(read);
  cDIBFilterBase::Of(*qCanvas1.uc_DIBFilter).SetProcessArea(-1, -1, -1, -1);
  SetColorModeUI(qCanvas1.uc_DIB->DIBColorMode);
  RefreshHistogramPage();
  NavigatorImage();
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
  m_UndoStates.fill(UndoState{});
}

// ---- the progress bar of Open, Undo and Redo -------------------------------------
// They read and decode whole pictures without an engine to report steps: the
// bar shows from the start and moves at each stage.

void frmMain::BusyStep(int32_t step) {
  if (!qProgressBar1.Visible()) {
    qCanvas1_ProgressBegin(0, 100);
  }
  qProgressBar1.Value(step);
  // The window stays whole on the screen while the picture is read.
  PaintWaiting();
  if (BusyStepShown) BusyStepShown(step);
}

void frmMain::PaintWaiting() {
  MSG m;
  while (PeekMessage(&m, HWND(), WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&m);
}

void frmMain::FollowLoad(cDIB& pic) {
  pic.events.LoadProgress = [this](int32_t done, int32_t total) {
    if (total <= 0) return;
    // A new value only: each one redraws the bar.
    const int32_t step = static_cast<int32_t>(static_cast<int64_t>(done) * kReadStep / total);
    if (step > qProgressBar1.Value()) BusyStep(step);
  };
}

void frmMain::BusyEnd() {
  if (qProgressBar1.Visible()) qProgressBar1.Visible(false);
  m_ProgressShownMs = 0;
}
