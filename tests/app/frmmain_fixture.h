// A main window on the offscreen platform, loaded and shown as the start
// routine does, with the program-wide state reset for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "app/mPrivateTemp.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/system.h"

namespace mwtest {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::backend::Start());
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
    plat::test::Pump();
  }

  // A file of the test's own in the system's temporary folder.
  std::string TempFile(const std::string& name) {
    if (dir.empty()) {
      std::string tpl = (std::filesystem::temp_directory_path() / "mwtest-XXXXXX").string();
      if (mkdtemp(tpl.data())) dir = tpl;
    }
    return dir + "/" + name;
  }
  ~MainWindowTest() override {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  std::unique_ptr<frmMain> f;
  std::vector<std::string> questions;
  int16_t answer = 7;  // No
  std::string dir;
};

}  // namespace mwtest
