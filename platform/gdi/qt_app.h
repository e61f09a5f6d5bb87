// The Qt application object that font and glyph code needs. Any part of the
// platform layer may call EnsureGuiApplication first; later calls do nothing.
#pragma once

namespace plat::gdi {

// Creates a QGuiApplication when none exists. The platform comes from
// QT_QPA_PLATFORM, else "offscreen" when there is no DISPLAY and no
// WAYLAND_DISPLAY. Returns false when Qt could not be started.
bool EnsureGuiApplication();

}  // namespace plat::gdi
