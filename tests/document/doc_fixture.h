// Shared by the document tests: the form driver's fixture with a host form
// standing in for the main window (canvas, document name, background colour,
// clipboard object), and packed DIBs for the clipboard.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "canvas/qCanvas.h"
#include "document/DocumentHost.h"
#include "image/cClipBoard.h"
#include "image/cDIB.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/global.h"
#include "platform/runtime/form.h"
#include "platform/runtime/system.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/user.h"
#include "tests/support/runtime/form_driver.h"

namespace doctest {

using namespace plat;
using namespace plat::rt;
namespace fs = std::filesystem;

class HostForm : public Form, public DocumentHost {
 public:
  qCanvas qCanvas1;
  cClipBoard clip;
  bool preview = true;
  int32_t fitMode = 0;
  std::string lastFilename;
  uint32_t background = 0x00FFFFFF;

  HostForm() : Form("frmHost", R"(ScaleMode = 3  BorderStyle = 1  Caption = "Lumora")") {
    Layout(px(480, 360), {Row("qCanvas1", qCanvas1, px(0, 0, 480, 360), "")});
    Events.Load = [this] { clip.Initialize(Form::hWnd()); };
  }
  HWND hWnd() const override { return Form::hWnd(); }
  bool DialogPreview() const override { return preview; }
  void DialogPreview(bool v) override { preview = v; }
  int32_t DialogFitMode() const override { return fitMode; }
  void DialogFitMode(int32_t v) override { fitMode = v; }
  std::string LastFilename() const override { return lastFilename; }
  void LastFilename(const std::string& v) override { lastFilename = v; }
  qCanvas& Canvas() override { return qCanvas1; }
  uint32_t BackgroundColor() const override { return background; }
  cClipBoard& ClipBoard() override { return clip; }
};

class DocTest : public formtest::FormTest {
 protected:
  DocTest() : FormTest(false) {}
  void SetUp() override {
    FormTest::SetUp();
    root = ScratchDir();
  }
  void TearDown() override {
    FormTest::TearDown();
    MainHost(nullptr);
  }
  // A host shown as the main window.
  HostForm& Host() {
    if (!host) {
      host = std::make_unique<HostForm>();
      host->Show();
      test::Pump();
      MainHost(host.get());
    }
    return *host;
  }
  std::string Fixture(const std::string& name) { return std::string(CODEC_FIXTURES) + "/" + name; }
  std::string Copy(const std::string& fixture, const std::string& as) {
    fs::copy_file(Fixture(fixture), root + "/" + as, fs::copy_options::overwrite_existing);
    return root + "/" + as;
  }
  std::string root;
  std::unique_ptr<HostForm> host;
};

// A packed DIB (header and rows, no colour table) of a 24 or 32-bit image.
inline HGLOBAL PackedDIB(const cDIB& d) {
  BITMAPINFOHEADER h = d.Header();
  h.biSizeImage = static_cast<DWORD>(d.widthBytes() * d.Height());
  std::vector<uint8_t> bytes(sizeof h + h.biSizeImage);
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, d.lpBits(), h.biSizeImage);
  return GlobalFromBytes(bytes);
}

// Puts exactly these formats on the clipboard.
inline void PutOnClipboard(UINT format, HCLIPDATA data) {
  ASSERT_TRUE(OpenClipboard(HWND()));
  ASSERT_TRUE(EmptyClipboard());
  if (data) {
    ASSERT_TRUE(SetClipboardData(format, data));
  }
  ASSERT_TRUE(CloseClipboard());
}

}  // namespace doctest
