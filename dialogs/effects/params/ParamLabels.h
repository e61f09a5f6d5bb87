// Design texts shared by the dialogs of this folder: caption labels, grey
// unit labels, white option buttons (a null text shows none).
#pragma once

#include <string>

namespace paramlabels {

inline std::string Caption(const char* text) {
  return std::string("Caption = \"") + (text ? text : "") + "\"  AutoSize = True  BackStyle = 0";
}
inline std::string Unit(const char* text) {
  return std::string("Caption = \"") + (text ? text : "") +
         R"("  AutoSize = True  BackStyle = 0  ForeColor = &H707070
               Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0))";
}
inline std::string Option(const char* text, bool value = false) {
  return std::string("Caption = \"") + text + "\"  BackColor = &HFFFFFF  Value = " + (value ? "True" : "False");
}

}  // namespace paramlabels
