// The run time's statements and system objects that need windows: DoEvents,
// MsgBox, Screen and the program's start.
#pragma once

#include <string>

#include "platform/runtime/form.h"

namespace plat::rt {

// Runs the message loop until the queue is empty (each due timer at most
// once) and returns the number of loaded forms.
int16_t DoEvents();

// MsgBox(prompt [, buttons [, title]]): buttons 0 OK, 1 OK/Cancel, 3
// Yes/No/Cancel, 4 Yes/No; icons 16, 32, 48, 64; 256/512 default button;
// results 1 OK, 2 Cancel, 6 Yes, 7 No. Every form is disabled meanwhile.
int16_t MsgBox(const std::string& prompt, int32_t buttons = 0, const std::string& title = "");

class ScreenObject {
 public:
  float TwipsPerPixelX() const { return 15; }
  float TwipsPerPixelY() const { return 15; }
  float Width() const;   // twips
  float Height() const;  // twips
  Form* ActiveForm() const { return Form::Active(); }
  Control* ActiveControl() const;
  // The installed faces (D15's enumeration); an index outside raises 381.
  int16_t FontCount() const;
  std::string Fonts(int16_t i) const;
  // While not 0 it replaces every pointer over the program's windows.
  int16_t MousePointer() const { return ScreenPointer(); }
  void MousePointer(int16_t v);
};
ScreenObject& Screen();

// Starts the platform, runs main and then the message loop until no form is
// loaded. Returns the process exit code.
int Run(void (*main)());

}  // namespace plat::rt
