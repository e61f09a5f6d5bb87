// A main window on the offscreen platform, loaded and shown as the start
// routine does, with the program-wide state reset for each test; the form
// driver (`drive`) scripts it and the dialogs it opens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "app/mPrivateTemp.h"
#include "filters/frame/cDIBFilter.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/system.h"
#include "tests/support/runtime/form_driver.h"

namespace mwtest {

class MainWindowTest : public formtest::FormTest {
 protected:
  MainWindowTest() : FormTest(false) {}
  void SetUp() override {
    FormTest::SetUp();
    MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
    MdlMain::DialogAccepted = false;
    mDataPtr::MapDataPointers();
    f = std::make_unique<frmMain>();
    f->AskSave = [this](const std::string& prompt) {
      questions.push_back(prompt);
      return answer;
    };
    f->InstallComboHook();
    f->Show();
    f->RemoveComboHook();
    plat::test::Pump();
  }
  void TearDown() override {
    if (f && f->IsLoaded()) {
      answer = 7;
      f->Unload(5);
    }
    f.reset();
    FormTest::TearDown();
  }

  // A file of the test's own in the scratch folder.
  std::string TempFile(const std::string& name) { return ScratchDir() + "/" + name; }
  // The document: the canvas image (nullptr when none is open).
  cDIB* Document() { return formtest::DocumentOf(*f); }
  // Places for the Xvfb scripts, from the main window's outer corner: the
  // centre of tool button I, "x y"; the canvas's insets from the window's
  // outer edges, "left top right bottom" (it keeps them when the window is
  // maximised).
  std::string ToolPlaceArgs(int16_t i) { return PlaceArgs(f->btnTool(i)); }
  // The centre of a control, "x y" from the main window's outer corner.
  std::string PlaceArgs(plat::rt::Control& c) {
    plat::RECT r = c.PixelRect();
    return PointArgs(c.Container()->hWnd(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // The point X, Y of a window's client area, "x y" from the main window's
  // outer corner.
  std::string PointArgs(plat::HWND h, int x, int y) {
    plat::RECT wr;
    plat::GetWindowRect(f->hWnd(), &wr);
    plat::POINT p{x, y};
    plat::ClientToScreen(h, &p);
    return std::to_string(p.x - wr.left) + " " + std::to_string(p.y - wr.top);
  }
  std::string CanvasInsetArgs() { return InsetArgs(f->qCanvas1); }
  // The same insets of any control of the window.
  template <class C>
  std::string InsetArgs(C& c) {
    plat::RECT wr, cr = c.PixelRect();
    plat::GetWindowRect(f->hWnd(), &wr);
    plat::POINT c0{cr.left, cr.top}, c1{cr.right, cr.bottom};
    plat::ClientToScreen(c.ContainerHwnd(), &c0);
    plat::ClientToScreen(c.ContainerHwnd(), &c1);
    return std::to_string(c0.x - wr.left) + " " + std::to_string(c0.y - wr.top) + " " +
           std::to_string(wr.right - c1.x) + " " + std::to_string(wr.bottom - c1.y);
  }

  std::unique_ptr<frmMain> f;
  std::vector<std::string> questions;
  int16_t answer = 7;  // No
};

}  // namespace mwtest
