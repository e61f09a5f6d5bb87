// The system clipboard on QClipboard: the clipboard's SystemClipboard over
// Qt's clipboard mode (not the selection).
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include "platform/backend/system_clipboard.h"
#include "platform/gdi/qt_app.h"
#include "platform/user/clipboard/clip_image.h"
#include "platform/user/clipboard/system_clipboard.h"

namespace plat::backend {
namespace {

// MIME names that Publication offers: the Qt image type is served as the QImage itself, PNG and
// BMP as encoded bytes, and both text names as the same text.
const QString kQtImage = QStringLiteral("application/x-qt-image");
const QString kPng = QStringLiteral("image/png");
const QString kBmp = QStringLiteral("image/bmp");
const QString kTextUtf8 = QStringLiteral("text/plain;charset=utf-8");
const QString kText = QStringLiteral("text/plain");

// Decodes through clip::PictureFromDIB and returns a null QImage for a null handle or a block it
// rejects. Pixels are row-major with a stride of p.width, so for a width of 3, row 2 starts at
// pixels[6]; each row is copied into its scanline.
QImage QImageFromDIB(HGLOBAL dib) {
  clip::Picture p;
  if (!dib || !clip::PictureFromDIB(dib, p)) return QImage();
  // ARGB32 only when the picture has alpha, so opaque pictures are not offered with an alpha
  // channel.
  QImage out(p.width, p.height, p.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // A failed allocation gives a null image, which is returned as it is, so callers treat it like
  // an unreadable DIB.
  if (out.isNull()) return out;
  for (int y = 0; y < p.height; ++y)
    std::copy_n(p.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width), p.width,
                reinterpret_cast<uint32_t*>(out.scanLine(y)));
  return out;
}

HGLOBAL DIBFromQImage(const QImage& image) {
  if (image.isNull()) return HGLOBAL();
  const bool alpha = image.hasAlphaChannel();
  const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (src.isNull()) return HGLOBAL();
  return clip::DIBFromRows(src.width(), src.height(), src.constBits(), static_cast<size_t>(src.bytesPerLine()),
                           alpha);
}

// Writes into the byte array through a QBuffer. Any mime other than kPng is encoded as BMP, so
// callers must limit mime to the two image names.
QByteArray Encode(const QImage& image, const QString& mime) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  image.save(&buf, mime == kPng ? "PNG" : "BMP");
  return bytes;
}

// What we publish: a snapshot of our image and text, encoded on request.
class Publication : public QMimeData {
 public:
  // A snapshot taken at publish time. hasText is kept apart from text so that an empty string can
  // still be published as text.
  Publication(QImage image, QString text, bool hasText)
      : image_(std::move(image)), text_(std::move(text)), hasText_(hasText) {}

  // Image names come first, then text names; the list is empty when there is neither, and
  // hasFormat follows it so the two always agree.
  QStringList formats() const override {
    QStringList f;
    if (!image_.isNull()) f << kQtImage << kPng << kBmp;
    if (hasText_) f << kTextUtf8 << kText;
    return f;
  }
  bool hasFormat(const QString& mime) const override { return formats().contains(mime); }

 protected:
  // Image names answer only while an image is held. Text is returned as QString when the caller
  // asks for a QString and as UTF-8 bytes otherwise; anything else falls back to QMimeData.
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    if (!image_.isNull()) {
      if (mime == kQtImage) return image_;
      if (mime == kPng || mime == kBmp) return Encode(image_, mime);
    }
    if (hasText_ && (mime == kTextUtf8 || mime == kText)) {
      if (type.id() == QMetaType::QString) return text_;
      return text_.toUtf8();
    }
    return QMimeData::retrieveData(mime, type);
  }

 private:
  QImage image_;
  QString text_;
  bool hasText_;
};

class QtSystemClipboard : public clip::SystemClipboard {
 public:
  // Every Qt dataChanged for this clipboard is forwarded to clip::SystemClipboardChanged.
  explicit QtSystemClipboard(QClipboard* cb) : cb_(cb) {
    QObject::connect(cb_, &QClipboard::dataChanged, [] { clip::SystemClipboardChanged(); });
  }

  // An opaque token: the current QMimeData pointer, or null when Qt holds none.
  const void* Current() override { return cb_->mimeData(QClipboard::Clipboard); }
  // Only bytes go up: Qt's own readers (and its image type, which they fill)
  // never see what another program offers.
  std::vector<std::string> ImageTypes() override {
    // Formats starting with "image/" in any case, in Qt's order; the Qt image type is not listed
    // because it begins with "application/".
    std::vector<std::string> out;
    if (const QMimeData* md = cb_->mimeData(QClipboard::Clipboard))
      for (const QString& f : md->formats())
        if (f.startsWith(QStringLiteral("image/"), Qt::CaseInsensitive)) out.push_back(f.toStdString());
    return out;
  }
  std::vector<uint8_t> ImageBytes(const std::string& type) override {
    const QMimeData* md = cb_->mimeData(QClipboard::Clipboard);
    if (!md) return {};
    // A type that is not offered comes back as an empty QByteArray, so it becomes an empty vector.
    const QByteArray bytes = md->data(QString::fromStdString(type));
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  bool HasText() override {
    const QMimeData* md = cb_->mimeData(QClipboard::Clipboard);
    return md && md->hasText();
  }
  std::string Text() override {
    const QMimeData* md = cb_->mimeData(QClipboard::Clipboard);
    return md ? md->text().toStdString() : std::string();
  }
  // An unreadable DIB with no text clears the clipboard. An unreadable DIB with text "" publishes
  // text only, an empty string. QClipboard takes ownership of the new Publication.
  void Publish(HGLOBAL dib, const std::string* text) override {
    QImage image = QImageFromDIB(dib);
    if (image.isNull() && !text) {
      cb_->clear(QClipboard::Clipboard);
      return;
    }
    cb_->setMimeData(new Publication(image, text ? QString::fromStdString(*text) : QString(), text != nullptr),
                     QClipboard::Clipboard);
  }

 private:
  QClipboard* cb_;
};

}  // namespace

// Installs once. A failed start leaves installed null, so a later call tries again.
bool UseSystemClipboard() {
  static QtSystemClipboard* installed = nullptr;  // lives as long as the process
  if (installed) return true;
  if (!gdi::EnsureGuiApplication()) return false;
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  installed = new QtSystemClipboard(cb);
  clip::SetSystemClipboard(installed);
  return true;
}

std::string EncodeDIB(HGLOBAL dib, const std::string& mimeType) {
  const QString mime = QString::fromStdString(mimeType);
  // Other types are rejected before Qt is started.
  if ((mime != kPng && mime != kBmp) || !gdi::EnsureGuiApplication()) return std::string();
  const QImage image = QImageFromDIB(dib);
  if (image.isNull()) return std::string();
  const QByteArray bytes = Encode(image, mime);
  // Built with an explicit size because PNG and BMP bytes contain NULs.
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace plat::backend
