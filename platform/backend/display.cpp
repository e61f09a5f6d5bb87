// The connection to the display and its loss. When the X server goes away
// the toolkit ends the process through exit(), from inside whatever message
// loop is running (a modal dialog's, say); the static destructors would then
// unload forms whose windows and device contexts are half gone. The backend
// ends the program first: the handler the program gave runs (it touches no
// window), then the process ends at once, with no destructor run.
#include <QGuiApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <unistd.h>

#include <cstdio>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include "platform/backend/backend.h"
#include "platform/backend/backend_internal.h"

namespace plat::backend {

namespace {

void (*g_onLost)() = nullptr;
QtMessageHandler g_previous = nullptr;
bool g_ending = false;

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The toolkit says why it is about to end the process; the check is ours.
  if (DisplayLost()) EndForLostDisplay();
  if (g_previous) g_previous(type, context, text);
  else std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

void OnDisplayLost(void (*handler)()) { g_onLost = handler; }

bool DisplayLost() {
#if QT_CONFIG(xcb)
  if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return false;
  // The connection of an X11 display, looked up once (Qt keeps it).
  static xcb_connection_t* const c = [] {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
  }();
  return c && xcb_connection_has_error(c) != 0;
#else
  return false;
#endif
}

void EndForLostDisplay() {
  if (g_ending) _exit(1);  // the handler lost it again
  g_ending = true;
  std::fprintf(stderr, "the connection to the display was lost\n");
  if (g_onLost) g_onLost();
  std::fflush(nullptr);
  _exit(1);
}

void WatchDisplay() { g_previous = qInstallMessageHandler(Handler); }

}  // namespace plat::backend
