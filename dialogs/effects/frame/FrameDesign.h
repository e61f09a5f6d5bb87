// Design texts the dialog frames share: the borderless, white, centred modal
// form, the picture buttons (OK, Cancel, Reset), the labels, unit labels and
// option buttons of the dialogs.
#pragma once

#include <string>

namespace framedesign {

inline constexpr const char* kDialogLook =
    R"(BorderStyle = 0  ScaleMode = 3  BackColor = &HFFFFFF  StartUpPosition = 2
                                   ShowInTaskbar = False  ControlBox = False  MinButton = False  MaxButton = False  )";
inline constexpr const char* kPictureButton = R"(Text = ""  ButtonStyle = 2  )";

// A label sized to its text on the dialog's ground, in the text colour or blue.
inline constexpr const char* kLabel = "AutoSize = True  BackStyle = 0  ";
inline constexpr const char* kBlueLabel = "AutoSize = True  BackStyle = 0  ForeColor = &HF01010  ";
// The grey unit beside a number box, and the same showing "%".
inline constexpr const char* kGreyUnit = R"(AutoSize = True  BackStyle = 0  ForeColor = &H707070
                                            Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0)  )";
inline constexpr const char* kPercentUnit = R"(Caption = "%"  AutoSize = True  BackStyle = 0  ForeColor = &H707070
                                               Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0))";
// Option buttons on white, in the text colour or blue.
inline constexpr const char* kWhiteOption = "BackColor = &HFFFFFF  ";
inline constexpr const char* kBlueOption = "BackColor = &HFFFFFF  ForeColor = &HF01010  ";

inline std::string BlueCaption(const char* text) { return std::string(kBlueLabel) + "Caption = \"" + text + "\""; }

}  // namespace framedesign
