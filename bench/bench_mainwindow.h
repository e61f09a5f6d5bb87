// The editor's main window for the benchmarks that go through it: made and
// shown once (the backend started, the title and data pointers set as the
// program's start does), answering No to every question to save.
#pragma once

#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"

namespace benchhost {

inline frmMain& MainWindow() {
  static frmMain* f = nullptr;  // kept to the end: the backend goes first
  if (!f) {
    plat::backend::Start();
    MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
    mDataPtr::MapDataPointers();
    f = new frmMain;
    f->AskSave = [](const std::string&) { return int16_t{7}; };
    f->Show();
    plat::test::Pump();
  }
  return *f;
}

}  // namespace benchhost
