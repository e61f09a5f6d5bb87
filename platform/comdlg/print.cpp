// Printers through Qt Print Support and the one-page picture output.
#include "platform/comdlg/print.h"

#include <QFile>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/text.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/qt_app.h"
#include "platform/kernel/global.h"

namespace plat {
namespace comdlg {
namespace {

// Only five Qt page sizes have codes; any other page size is reported as A4.
int16_t PaperCode(QPageSize::PageSizeId id) {
  switch (id) {
    case QPageSize::Letter: return DMPAPER_LETTER;
    case QPageSize::Legal: return DMPAPER_LEGAL;
    case QPageSize::A3: return DMPAPER_A3;
    case QPageSize::A4: return DMPAPER_A4;
    case QPageSize::B5: return DMPAPER_B5;
    default: return DMPAPER_A4;
  }
}

// Reverse of PaperCode. Codes without a case, including A4's own, give A4.
QPageSize::PageSizeId PaperId(int16_t code) {
  switch (code) {
    case DMPAPER_LETTER: return QPageSize::Letter;
    case DMPAPER_LEGAL: return QPageSize::Legal;
    case DMPAPER_A3: return QPageSize::A3;
    case DMPAPER_B5: return QPageSize::B5;
    default: return QPageSize::A4;
  }
}

// Cut at a character boundary to at most 31 GBK bytes and 31 UTF-8 bytes.
std::string Cut31(const std::string& s) {
  size_t end = 0;
  while (end < s.size()) {
    auto c = static_cast<unsigned char>(s[end]);
    // The byte count comes from the UTF-8 lead byte; a stray continuation byte counts as one.
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Stops before the first character that would take either the UTF-8 length or the LenB length
    // of the kept prefix over 31. Eleven three-byte characters (33 bytes) keep ten.
    if (end + n > 31 || LenB(std::string_view(s).substr(0, end + n)) > 31) break;
    end += n;
  }
  return s.substr(0, end);
}

void CopyName(char (&dst)[32], const std::string& s) {
  std::string c = Cut31(s);
  // The field is zero-filled and then gets at most 31 bytes, so the 32-byte field stays
  // NUL-terminated.
  std::memset(dst, 0, sizeof dst);
  std::memcpy(dst, c.data(), c.size());
}

}  // namespace

// Gives callers the same cut that MakeDevMode applies, so a name can be matched against a stored
// dmDeviceName.
std::string DeviceNameCut(const std::string& name) { return Cut31(name); }

std::vector<PrinterInfo> Printers() {
  gdi::EnsureGuiApplication();
  std::vector<PrinterInfo> out;
  QString def = QPrinterInfo::defaultPrinterName();
  for (const QPrinterInfo& q : QPrinterInfo::availablePrinters()) {
    PrinterInfo p;
    p.name = q.printerName().toStdString();
    p.isDefault = q.printerName() == def;
    // A printer that reports no colour modes is treated as colour.
    p.colour = q.supportedColorModes().contains(QPrinter::Color) || q.supportedColorModes().isEmpty();
    p.paper = PaperCode(q.defaultPageSize().id());
    p.paperName = q.defaultPageSize().name().toStdString();
    p.type = q.makeAndModel().toStdString();
    p.location = q.location().toStdString();
    p.state = q.state() == QPrinter::Idle ? "就绪" : q.state() == QPrinter::Active ? "正在打印" : "错误";
    out.push_back(std::move(p));
  }
  // stable_sort moves the default printer to the front and keeps the system's order among the
  // rest.
  std::stable_sort(out.begin(), out.end(), [](const PrinterInfo& a, const PrinterInfo& b) { return a.isDefault && !b.isDefault; });
  bool none = out.empty();
  // The PDF pseudo-printer is always last, and it is the default only when no real printer was
  // found.
  out.push_back(PrinterInfo{kPdfPrinter, none, true, true, DMPAPER_A4, "A4", "就绪", "PDF", "文件"});
  return out;
}

HGLOBAL MakeDevMode(const PrinterInfo& p, int16_t copies, bool collate) {
  // GHND gives a zero-filled block. The record is still reset to its initialisers so that dmSize
  // and dmSpecVersion carry the struct's values.
  HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODE));
  auto* dm = static_cast<DEVMODE*>(GlobalLock(h));
  if (!dm) return HGLOBAL();
  *dm = DEVMODE{};
  CopyName(dm->dmDeviceName, p.name);
  // Only these fields are declared as set. The orientation is always portrait and the scale 100
  // percent.
  dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_COLLATE | DM_FORMNAME;
  dm->dmOrientation = DMORIENT_PORTRAIT;
  dm->dmPaperSize = p.paper;
  dm->dmCopies = copies;
  dm->dmColor = p.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  dm->dmCollate = collate ? 1 : 0;
  dm->dmScale = 100;
  CopyName(dm->dmFormName, p.paperName);
  GlobalUnlock(h);
  return h;
}

HGLOBAL MakeDevNames(const PrinterInfo& p, bool keptDefault, bool toFile) {
  const std::string driver = "Qt", output = toFile ? "FILE:" : "";
  // The block holds the header, then the driver, device and output texts, each with one byte for
  // its NUL. For a name "P" not printing to file: 8 + 3 + 2 + 1 = 14 bytes, with offsets 8, 11 and
  // 13.
  size_t size = sizeof(DEVNAMES) + driver.size() + 1 + p.name.size() + 1 + output.size() + 1;
  HGLOBAL h = GlobalAlloc(GHND, size);
  auto* b = static_cast<uint8_t*>(GlobalLock(h));
  if (!b) return HGLOBAL();
  DEVNAMES dn;
  dn.wDriverOffset = static_cast<WORD>(sizeof(DEVNAMES));
  dn.wDeviceOffset = static_cast<WORD>(dn.wDriverOffset + driver.size() + 1);
  dn.wOutputOffset = static_cast<WORD>(dn.wDeviceOffset + p.name.size() + 1);
  dn.wDefault = keptDefault ? DN_DEFAULTPRN : 0;
  std::memcpy(b, &dn, sizeof dn);
  // Only the text bytes are copied; the terminators come from GHND's zero fill.
  std::memcpy(b + dn.wDriverOffset, driver.data(), driver.size());
  std::memcpy(b + dn.wDeviceOffset, p.name.data(), p.name.size());
  std::memcpy(b + dn.wOutputOffset, output.data(), output.size());
  GlobalUnlock(h);
  return h;
}

namespace {

// Composites each BGRA pixel over white with rounding. A channel of 0 at alpha 128 becomes 127,
// alpha 255 keeps the colour, and alpha 0 gives white.
QImage OverWhite(const PrintImage& img) {
  QImage q(img.width, img.height, QImage::Format_RGB32);
  for (int y = 0; y < img.height; ++y) {
    // Rows are tightly packed at width*4 bytes each, top row first.
    const uint8_t* s = img.bgra.data() + static_cast<size_t>(y) * img.width * 4;
    auto* d = reinterpret_cast<QRgb*>(q.scanLine(y));
    for (int x = 0; x < img.width; ++x, s += 4) {
      int a = s[3];
      auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
      d[x] = qRgb(over(s[2]), over(s[1]), over(s[0]));
    }
  }
  return q;
}

// Sets up printer from the device mode and paints the picture fitted and
// centred on its one page.
bool PaintPage(QPrinter& printer, const PrintImage& img, const DEVMODE& dm, const std::string& docName) {
  printer.setDocName(QString::fromStdString(docName));
  printer.setPageSize(QPageSize(PaperId(dm.dmPaperSize)));
  printer.setPageOrientation(dm.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A zero or negative copy count prints one copy.
  printer.setCopyCount(std::max<int>(1, dm.dmCopies));
  printer.setCollateCopies(dm.dmCollate != 0);
  printer.setColorMode(dm.dmColor == DMCOLOR_MONOCHROME ? QPrinter::GrayScale : QPrinter::Color);
  // A file has no unprintable border; a printer keeps its own.
  if (printer.outputFormat() == QPrinter::PdfFormat) printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  QPainter p;
  if (!p.begin(&printer)) return false;
  QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  area.moveTo(0, 0);  // the painter's origin is the printable area's corner
  // Scales uniformly to the largest size that fits. A 500 x 500 picture in a 1000 x 1400 area
  // scales by 2 to 1000 x 1000 and is placed 200 down.
  double scale = std::min(area.width() / img.width, area.height() / img.height);
  double w = img.width * scale, h = img.height * scale;
  QRectF target(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
  QImage src = OverWhite(img);
  if (scale < 1.0) {
    // Reduced: smoothed here, at the device's own pixels.
    int tw = std::max(1, static_cast<int>(std::lround(w))), th = std::max(1, static_cast<int>(std::lround(h)));
    src = src.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // Enlarged pictures keep their pixels (no interpolation of the embedded image).
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(target, src);
  // Success depends on the painter finishing the job.
  return p.end();
}

}  // namespace

bool PrintToPdf(const std::string& file, const PrintImage& img, const DEVMODE& dm, const std::string& docName) {
  // Rejects an empty picture, or a buffer shorter than width*height*4 bytes, before touching Qt.
  if (img.width <= 0 || img.height <= 0 || img.bgra.size() < static_cast<size_t>(img.width) * img.height * 4) return false;
  gdi::EnsureGuiApplication();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // At 150 dpi the page's pixel rectangle, and so the scale in PaintPage, is measured in 150-dpi
  // pixels.
  printer.setResolution(150);
  printer.setOutputFileName(QString::fromStdString(file));
  if (!PaintPage(printer, img, dm, docName)) return false;
  // Success also requires the output file to exist afterwards.
  return QFile::exists(QString::fromStdString(file));
}

bool PrintToPrinter(const std::string& name, const PrintImage& img, const DEVMODE& dm, const std::string& docName) {
  gdi::EnsureGuiApplication();
  QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
  // An unknown printer name gives a null info and returns false.
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::NativeFormat);
  if (!printer.isValid()) return false;
  return PaintPage(printer, img, dm, docName);
}

}  // namespace comdlg
}  // namespace plat
