#include "platform/gdi/qt_app.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>

namespace plat::gdi {
namespace {

// argv must outlive the application object.
int g_argc = 1;
char g_arg0[] = "lumora";
char* g_argv[] = {g_arg0, nullptr};

}  // namespace

bool EnsureGuiApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (!qpa || !*qpa) {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!w || !*w)) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Lives until the process ends: tearing Qt down during static destruction
  // races the font database's own clean-up.
  static QGuiApplication* app = new QGuiApplication(g_argc, g_argv);
  (void)app;
  return true;
}

}  // namespace plat::gdi
