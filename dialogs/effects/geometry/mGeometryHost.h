// What the geometry dialogs read from the main window, which sets these when
// it opens one of them: the background colour pad, the document's name and
// the open dialog with its preview panel. Unset, the colour is white, the
// name empty and the open dialog returns "" (cancelled).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mGeometryHost {

// The colour of the background colour pad (0x00BBGGRR).
inline std::function<uint32_t()> BackgroundColor;
// The document's file name (or the name of a new image).
inline std::function<std::string()> LastFilename;
// The open dialog with its embedded preview panel: initial file, filter list
// ("|"-separated), filter index, title; the chosen path, "" when cancelled.
inline std::function<std::string(const std::string& initFile, std::string& filter, int32_t& filterIndex,
                                 const std::string& title)>
    ShowOpenDialog;

inline uint32_t Background() { return BackgroundColor ? BackgroundColor() : 0xFFFFFFu; }

}  // namespace mGeometryHost
