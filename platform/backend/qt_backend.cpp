// The Qt backend: QWindow + QBackingStore per top-level window of ours.
#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCursor>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cstring>
#include <memory>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/backend/backend.h"
#include "platform/backend/backend_internal.h"
#include "platform/backend/keymap.h"
#include "platform/backend/system_clipboard.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/gdi/qt_app.h"
#include "platform/user/backend_iface.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

namespace plat::backend {

namespace {

// Top-level windows the desktop decorates (D21).
bool Decorated(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

// The size of a top-level window of ours, as we last placed it.
QRect OurGeometry(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A row of our pixels with the fourth byte set, as the backing store wants
// them; four at a time where the processor allows. The caller has clipped the
// row to both images, so the sanitizer's check of every access is left out.
__attribute__((no_sanitize("address"))) void CopyOpaque(uint32_t* d, const uint32_t* s, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; x + 4 <= n; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)), full));
#endif
  for (; x < n; ++x) d[x] = s[x] | 0xFF000000u;
}

}  // namespace

HWND g_expectedActive;

// ---- the Qt window of a top-level window ------------------------------------------
LWindow::LWindow(HWND h) : hwnd(h) {
  setSurfaceType(QSurface::RasterSurface);
  store = std::make_unique<QBackingStore>(this);
}

LWindow::~LWindow() = default;

void LWindow::PresentRect(const QRect& r0) {
  user::ShownPixels shown = user::GetShownPixels(hwnd);
  if (!shown.surface || !isExposed()) return;
  bool layered = shown.layered;
  const gdi::Surface& src = *shown.surface;
  QRect r = r0.intersected(QRect(0, 0, src.width, src.height));
  if (r.isEmpty()) return;
  QSize want(src.width, src.height);
  if (store->size() != want) store->resize(want);
  QRegion region(r);
  store->beginPaint(region);
  QPaintDevice* dev = store->paintDevice();
  auto* img = dynamic_cast<QImage*>(dev);
  uint32_t ca = shown.constantAlpha;
  if (img && img->devicePixelRatio() == 1.0 &&
      (img->format() == QImage::Format_RGB32 || img->format() == QImage::Format_ARGB32_Premultiplied ||
       img->format() == QImage::Format_ARGB32) &&
      img->width() >= r.right() + 1 && img->height() >= r.bottom() + 1) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const uint32_t* s = reinterpret_cast<const uint32_t*>(src.Row(y)) + r.left();
      uint32_t* d = reinterpret_cast<uint32_t*>(img->scanLine(y)) + r.left();
      int n = r.width();
      if (!layered) {
        CopyOpaque(d, s, n);
      } else if (ca == 255) {
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
      } else {
        for (int x = 0; x < n; ++x) {
          uint32_t p = s[x], o = 0;
          for (int k = 0; k < 32; k += 8) o |= ((((p >> k) & 0xFF) * ca + 127) / 255) << k;
          d[x] = o;
        }
      }
    }
  } else {
    // Other formats and device pixel ratios: let QPainter convert and scale.
    QImage wrap(src.bits, src.width, src.height, src.stride,
                layered ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage part = wrap.copy(r);
    if (!layered) part = part.convertToFormat(QImage::Format_RGB32);
    QPainter p(dev);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (layered && ca != 255) p.setOpacity(ca / 255.0);
    p.drawImage(r.topLeft(), part);
  }
  store->endPaint();
  store->flush(region);
}

bool LWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Close:
      e->ignore();
      user::DisplayClose(hwnd);
      return true;
    case QEvent::WindowActivate: {
      // Keys released while another program had the keyboard are up now.
      user::DisplayModifiers(ModifierBits(ModifiersNow()));
      if (g_expectedActive == hwnd) g_expectedActive = HWND();
      else if (!g_expectedActive) user::DisplayActivated(hwnd, true);
      return true;
    }
    case QEvent::WindowDeactivate:
      user::DisplayDeactivated();
      break;
    case QEvent::WindowStateChange:
      if (IsWindow(hwnd) && !syncing) ScheduleSync();
      return true;
    case QEvent::Leave:
      user::InjectMouseLeave();
      return true;
    case QEvent::InputMethodQuery: {
      auto* q = static_cast<QInputMethodQueryEvent*>(e);
      RECT c{};
      bool on = user::FocusImeState(&c);
      if (q->queries() & Qt::ImEnabled) q->setValue(Qt::ImEnabled, on);
      if ((q->queries() & Qt::ImCursorRectangle) && IsWindow(hwnd)) {
        QPoint o = OurGeometry(hwnd).topLeft();
        q->setValue(Qt::ImCursorRectangle,
                    QRect(c.left - o.x(), c.top - o.y(), std::max<LONG>(1, c.right - c.left),
                          std::max<LONG>(1, c.bottom - c.top)));
      }
      q->accept();
      return true;
    }
    case QEvent::InputMethod: {
      auto* im = static_cast<QInputMethodEvent*>(e);
      QString c = im->commitString();
      if (!c.isEmpty()) user::InjectImeCommit(c.toStdU16String());
      im->accept();
      return true;
    }
    default: break;
  }
  return QWindow::event(e);
}

void LWindow::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  user::ShownPixels shown = user::GetShownPixels(hwnd);
  if (!shown.surface) return;
  PresentRect(QRect(0, 0, shown.surface->width, shown.surface->height));
}

void LWindow::resizeEvent(QResizeEvent*) {
  if (IsWindow(hwnd) && !syncing) ScheduleSync();
}

void LWindow::moveEvent(QMoveEvent*) {
  if (IsWindow(hwnd) && !syncing) ScheduleSync();
}

// The desktop's geometry and state changes arrive as separate events (the
// new size, the new place, _NET_WM_STATE): they are reported together once
// the display's pending events have run, so that a maximise is seen as one
// change and its size is not taken for the size to restore.
void LWindow::ScheduleSync() {
  if (syncPending) return;
  syncPending = true;
  QTimer::singleShot(0, this, [this] {
    syncPending = false;
    SyncPlacement();
  });
}

void LWindow::SyncPlacement() {
  user::TopLevelInfo w;
  if (!user::GetTopLevelInfo(hwnd, &w)) return;
  Qt::WindowStates st = windowStates();
  int state = (st & Qt::WindowMinimized) ? 1 : (st & (Qt::WindowMaximized | Qt::WindowFullScreen)) ? 2 : 0;
  int ours = (w.style & WS_MINIMIZE) ? 1 : (w.style & WS_MAXIMIZE) ? 2 : 0;
  // Only a window manager changes the state; without one it is ours.
  if (state != ours && !WindowManagerRunning()) state = ours;
  // The desktop minimises owned windows with their owner (openbox iconifies
  // the whole family) and restores them with it: the state is the owner's.
  if (state == 1 && w.owner) return;
  // A window we hid to show it minimised says nothing.
  if (!isVisible()) return;
  QRect g = geometry();
  QRect o = OurGeometry(hwnd);
  if (state == ours && (state == 1 || g == o)) return;
  user::DisplayPlaced(hwnd, RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, state);
}

static POINT Global(QMouseEvent* e) {
  QPointF g = e->globalPosition();
  return POINT{static_cast<LONG>(std::floor(g.x())), static_cast<LONG>(std::floor(g.y()))};
}

static int ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return 1;
  if (b == Qt::MiddleButton) return 2;
  return 0;
}

void LWindow::mousePressEvent(QMouseEvent* e) {
  user::InjectMouseButton(Global(e), ButtonOf(e->button()), true);
  e->accept();
}
void LWindow::mouseReleaseEvent(QMouseEvent* e) {
  user::InjectMouseButton(Global(e), ButtonOf(e->button()), false);
  e->accept();
}
void LWindow::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }  // ours come from presses
void LWindow::mouseMoveEvent(QMouseEvent* e) {
  user::InjectMouseMove(Global(e));
  e->accept();
}
void LWindow::wheelEvent(QWheelEvent* e) {
  QPointF g = e->globalPosition();
  int dy = e->angleDelta().y();
  if (dy) user::InjectWheel(POINT{static_cast<LONG>(g.x()), static_cast<LONG>(g.y())}, dy);
  e->accept();
}

static void Key(QKeyEvent* e, bool down) {
  int vk = QtKeyToVk(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
  // The display's key event says which modifiers are down: a release we
  // never saw (Alt+Tab's Alt, when the switch back came too fast for the
  // toolkit to report the window inactive) no longer counts as held. The
  // tests' offscreen input holds its own modifiers.
  if (down && vk != VK_SHIFT && vk != VK_CONTROL && vk != VK_MENU && !IsOffscreen())
    user::DisplayModifiers(ModifierBits(e->modifiers()));
  if (!vk) {
    // Keys without a virtual key still type their text.
    if (down && !e->text().isEmpty()) user::InjectImeCommit(e->text().toStdU16String());
    return;
  }
  if (!down && e->isAutoRepeat()) return;
  std::u16string text = down ? e->text().toStdU16String() : std::u16string();
  user::InjectKey(vk, user::ScanCodeOf(vk), user::IsExtendedKey(vk), down, text);
}

void LWindow::keyPressEvent(QKeyEvent* e) {
  Key(e, true);
  e->accept();
}
void LWindow::keyReleaseEvent(QKeyEvent* e) {
  Key(e, false);
  e->accept();
}

// ---- the backend --------------------------------------------------------------------
namespace {

class QtBackend : public user::Backend {
 public:
  std::unordered_map<uint32_t, std::unique_ptr<LWindow>> windows;
  bool offscreen = false;

  LWindow* Of(HWND h) {
    auto it = windows.find(h.v);
    return it == windows.end() ? nullptr : it->second.get();
  }

  void Create(HWND h) override {
    if (Of(h)) return;
    auto w = std::make_unique<LWindow>(h);
    windows[h.v] = std::move(w);
    Update(h);
  }

  void Destroy(HWND h) override {
    auto it = windows.find(h.v);
    if (it == windows.end()) return;
    std::unique_ptr<LWindow> w = std::move(it->second);
    windows.erase(it);
    w->hide();
  }

  void Update(HWND h) override {
    LWindow* q = Of(h);
    user::TopLevelInfo w;
    if (!q || !user::GetTopLevelInfo(h, &w)) return;
    q->syncing = true;
    LWindow* owner = w.owner ? Of(w.owner) : nullptr;
    // An owned window is a dialog for the desktop: only dialogs and tool
    // windows carry the transient-for hint that keeps them above their owner.
    Qt::WindowFlags f = Qt::Window;
    if (w.exStyle & WS_EX_TOOLWINDOW) f = Qt::Tool;
    else if (owner) f = Qt::Dialog;
    if (!Decorated(w.style)) {
      f |= Qt::FramelessWindowHint;
    } else {
      // The desktop's buttons and actions as the style asks for them.
      f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (w.style & WS_SYSMENU) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (w.style & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
      if (w.style & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    }
    if (w.exStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
    if (w.exStyle & WS_EX_NOACTIVATE) f |= Qt::WindowDoesNotAcceptFocus;
    if (q->flags() != f) q->setFlags(f);
    if ((w.exStyle & WS_EX_LAYERED) && !q->layeredFormat) {
      QSurfaceFormat fmt = q->format();
      fmt.setAlphaBufferSize(8);
      q->setFormat(fmt);
      q->layeredFormat = true;
    }
    // The hints go to the desktop when the window is mapped: they are set
    // while it is hidden. Modal marks the dialog for the desktop (which keeps
    // it above and gives it the focus its owner is asked for).
    if (q->transientParent() != owner) q->setTransientParent(owner);
    if (!q->isVisible()) {
      const Qt::WindowModality m = w.modal ? Qt::WindowModal : Qt::NonModal;
      if (q->modality() != m) q->setModality(m);
    }
    QString title = QString::fromStdString(w.title);
    if (q->title() != title) q->setTitle(title);
    QRect g(w.rect.left, w.rect.top, std::max<LONG>(1, w.rect.right - w.rect.left),
            std::max<LONG>(1, w.rect.bottom - w.rect.top));
    // WM_GETMINMAXINFO's answer becomes the window's size hints; a frame
    // without WS_THICKFRAME or a maximise box keeps the size we give it (the
    // desktop then offers neither sizing nor maximising).
    if (Decorated(w.style)) {
      QSize lo(std::max<LONG>(1, w.minTrack.x), std::max<LONG>(1, w.minTrack.y));
      QSize hi = w.maxTrack.x > 0 && w.maxTrack.y > 0 ? QSize(std::max<LONG>(lo.width(), w.maxTrack.x),
                                                             std::max<LONG>(lo.height(), w.maxTrack.y))
                                                       : QSize(16777215, 16777215);  // Qt's "no limit"
      if (!(w.style & (WS_THICKFRAME | WS_MAXIMIZEBOX))) lo = hi = g.size();
      if (q->minimumSize() != lo) q->setMinimumSize(lo);
      if (q->maximumSize() != hi) q->setMaximumSize(hi);
    }
    // Minimised and maximised: a window manager shows the state and owns the
    // geometry meanwhile; without one a minimised window is hidden and a
    // maximised one placed by us. The display is asked for a state only when
    // ours changed: a window the desktop restored, minimised or maximised may
    // be updated before that report reaches us (its activation restacks every
    // window), and our old state and rectangle would then undo the desktop's.
    int state = (w.style & WS_MINIMIZE) ? 1 : (w.style & WS_MAXIMIZE) ? 2 : 0;
    Qt::WindowStates want = state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState;
    // Minimised from maximised, it stays maximised for the desktop, which
    // then restores it so.
    if (state == 1 && w.restoreToMax) want |= Qt::WindowMaximized;
    bool wm = !offscreen && Decorated(w.style) && (state != 0 || q->windowStates() != Qt::WindowNoState) &&
              WindowManagerRunning();
    const bool desktopAhead = wm && state == q->ourState && q->windowStates() != want;
    if (wm && !desktopAhead && q->windowStates() != want) q->setWindowStates(want);
    q->ourState = state;
    if (!w.fromDisplay && !desktopAhead && state != 1 && (state == 0 || !wm) && q->geometry() != g) q->setGeometry(g);
    QRegion mask;
    if (w.hasRegion) {
      for (const RECT& r : w.region) mask += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      if (mask.isEmpty()) mask = QRegion(0, 0, 1, 1);  // all clipped away
    }
    if (q->mask() != mask) q->setMask(mask);
    // A window manager minimises owned windows with their owner and brings
    // them back with it, their hints (modal, above) kept; without one they
    // are hidden meanwhile.
    const bool ownerHides = w.ownerMinimised && (offscreen || !WindowManagerRunning());
    bool vis = (w.style & WS_VISIBLE) && !ownerHides && (state != 1 || wm);
    if (q->isVisible() != vis) q->setVisible(vis);
    q->syncing = false;
  }

  void Present(HWND h, const RECT& r) override {
    if (LWindow* q = Of(h)) q->PresentRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }

  void Activate(HWND h) override {
    if (LWindow* q = Of(h)) {
      if (q->isVisible()) {
        if (!offscreen) q->raise();
        // The toolkit counts a whole family of transient windows active while
        // any of them has the focus: only the focus window itself is.
        if (QGuiApplication::focusWindow() != q) {
          g_expectedActive = h;
          q->requestActivate();
        }
      }
    }
  }

  void ProcessEvents(bool wait, int timeoutMs) override {
    if (DisplayLost()) EndForLostDisplay();
    if (!wait) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      return;
    }
    QTimer timer;
    if (timeoutMs >= 0) {
      timer.setSingleShot(true);
      timer.start(timeoutMs);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

  SIZE ScreenSize() override {
    if (offscreen) return SIZE{1024, 768};
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return SIZE{1024, 768};
    QSize z = s->geometry().size();
    return SIZE{z.width(), z.height()};
  }

  void SetCursorShape(HCURSOR c, uintptr_t id) override {
    QCursor cur = CursorFor(c, id);
    for (auto& [k, w] : windows) w->setCursor(cur);
  }

  void ImeChanged() override {
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->update(Qt::ImEnabled | Qt::ImCursorRectangle);
  }

  void MoveCursor(POINT p) override {
    if (!offscreen) QCursor::setPos(p.x, p.y);
  }

  static QCursor CursorFor(HCURSOR c, uintptr_t id) {
    switch (id) {
      case IDC_ARROW: return QCursor(Qt::ArrowCursor);
      case IDC_IBEAM: return QCursor(Qt::IBeamCursor);
      case IDC_WAIT: return QCursor(Qt::WaitCursor);
      case IDC_CROSS: return QCursor(Qt::CrossCursor);
      case IDC_UPARROW: return QCursor(Qt::UpArrowCursor);
      case IDC_SIZENWSE: return QCursor(Qt::SizeFDiagCursor);
      case IDC_SIZENESW: return QCursor(Qt::SizeBDiagCursor);
      case IDC_SIZEWE: return QCursor(Qt::SizeHorCursor);
      case IDC_SIZENS: return QCursor(Qt::SizeVerCursor);
      case IDC_SIZEALL: return QCursor(Qt::SizeAllCursor);
      case IDC_NO: return QCursor(Qt::ForbiddenCursor);
      case IDC_HAND: return QCursor(Qt::PointingHandCursor);
      case IDC_APPSTARTING: return QCursor(Qt::BusyCursor);
    }
    if (!c) return QCursor(Qt::BlankCursor);
    // Our own cursors: icons with a hot spot.
    auto* ic = registry::Get<gdi::IconObj>(c.v, ObjKind::Icon);
    if (!ic || ic->width <= 0 || ic->height <= 0) return QCursor(Qt::ArrowCursor);
    QImage img(ic->width, ic->height, QImage::Format_ARGB32);
    img.fill(0);
    const gdi::Surface* col = ic->color ? &ic->color->surface : nullptr;
    const gdi::Surface* mask = ic->mask ? &ic->mask->surface : nullptr;
    bool alpha = false;
    if (col && col->bpp == 32)
      for (int y = 0; y < col->height && !alpha; ++y)
        for (int x = 0; x < col->width; ++x)
          if (gdi::ReadPixel(*col, x, y) >> 24) {
            alpha = true;
            break;
          }
    for (int y = 0; y < ic->height; ++y)
      for (int x = 0; x < ic->width; ++x) {
        uint32_t out = 0;
        if (col && alpha) {
          uint32_t p = gdi::ReadPixel(*col, x, y);
          out = p;
        } else {
          bool and1 = mask ? (gdi::ReadPixel(*mask, x, y) != 0) : false;
          COLORREF cc = col ? gdi::PixelToColor(*col, gdi::ReadPixel(*col, x, y))
                            : (mask && mask->height >= 2 * ic->height &&
                                       gdi::ReadPixel(*mask, x, y + ic->height)
                                   ? 0xFFFFFF
                                   : 0);
          if (!and1) out = 0xFF000000u | (GetRValue(cc) << 16) | (GetGValue(cc) << 8) | GetBValue(cc);
        }
        img.setPixel(x, y, out);
      }
    return QCursor(QPixmap::fromImage(img), static_cast<int>(ic->xHotspot), static_cast<int>(ic->yHotspot));
  }
};

QtBackend* g_backend = nullptr;

}  // namespace

LWindow* WindowOf(HWND h) { return g_backend ? g_backend->Of(h) : nullptr; }

Qt::KeyboardModifiers g_testModifiers;

bool IsOffscreen() { return !g_backend || g_backend->offscreen; }

Qt::KeyboardModifiers ModifiersNow() {
  if (IsOffscreen()) return g_testModifiers;
  return QGuiApplication::queryKeyboardModifiers();
}

int ModifierBits(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

bool Start() {
  if (g_backend) return true;
  if (!gdi::EnsureGuiApplication()) return false;
  g_backend = new QtBackend();  // lives as long as the process
  g_backend->offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  SIZE s = g_backend->ScreenSize();
  gdi::SetScreenSize(s.cx, s.cy);
  user::SetBackend(g_backend);
  UseSystemClipboard();
  WatchDisplay();
  return true;
}

bool Started() { return g_backend != nullptr; }

std::string PlatformName() {
  if (!QGuiApplication::instance()) return std::string();
  return QGuiApplication::platformName().toStdString();
}

COLORREF Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool GrabScreen(Screenshot* out) {
  if (!out || !g_backend) return false;
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return false;
  QImage img = s->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
  if (img.isNull()) return false;
  out->width = img.width();
  out->height = img.height();
  out->pixels.resize(static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    std::copy(row, row + img.width(), out->pixels.begin() + static_cast<ptrdiff_t>(y) * img.width());
  }
  return true;
}

bool SaveScreenshot(const Screenshot& shot, const std::string& path) {
  if (shot.width <= 0 || shot.height <= 0) return false;
  QImage img(reinterpret_cast<const uchar*>(shot.pixels.data()), shot.width, shot.height,
             shot.width * 4, QImage::Format_ARGB32);
  return img.save(QString::fromStdString(path), "PNG");
}

}  // namespace plat::backend
