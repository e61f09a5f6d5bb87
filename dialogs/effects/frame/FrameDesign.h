// Design texts the dialog frames share: the borderless, white, centred modal
// form, and the picture buttons (OK, Cancel, Reset).
#pragma once

namespace framedesign {

inline constexpr const char* kDialogLook =
    R"(BorderStyle = 0  ScaleMode = 3  BackColor = &HFFFFFF  StartUpPosition = 2
                                   ShowInTaskbar = False  ControlBox = False  MinButton = False  MaxButton = False  )";
inline constexpr const char* kPictureButton = R"(Text = ""  ButtonStyle = 2  )";

}  // namespace framedesign
