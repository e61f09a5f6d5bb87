/*
 * Prepares each save test: the form driver's set-up, a scratch folder that must not be empty, and
 * the title, dialog result and save settings reset to fixed values.
 */
#include "tests/document/docsave_fixture.h"

#include "Controls/shared/MdlMain.h"

namespace docsavetest {

using namespace plat;

void SaveDocTest::SetUp() {
  FormTest::SetUp();
  root = ScratchDir();
  ASSERT_FALSE(root.empty());
  MdlMain::AppTitle = "Lumora 0.2.1039 Beta";
  MdlMain::DialogAccepted = false;
  MdlMain::JpegQuality = 80;
  MdlMain::SaveBits = 24;
  MdlMain::SaveFlipRows = false;
  MdlMain::Save16Layout = 0;
  MdlMain::SaveRLE = false;
}

}  // namespace docsavetest
