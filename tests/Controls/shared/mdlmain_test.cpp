/*
 * Tests MdlMain's static helpers: the title built from version numbers, wrapping a value into a
 * range, splitting paths on either separator, file checks on a temporary directory, and reading a
 * bitmap's size from a device context.
 */
#include "Controls/shared/MdlMain.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/gdi_core.h"
#include <cstdlib>
#include <filesystem>

namespace {

TEST(MdlMain, TitleFromVersion) { EXPECT_EQ(MdlMain::MakeAppTitle(0, 2, 1039), "Lumora 0.2.1039 Beta"); }

TEST(MdlMain, WrapValueTakesOneStep) {
  // Out-of-range values move by one range width (6) only once, so 12 becomes 6 and stays outside;
  // both ends, -1 and 5, are kept.
  struct Case { float v, want; } cases[] = {{-1.5f, 4.5f}, {5.5f, -0.5f}, {12.f, 6.f}, {5.f, 5.f}, {-1.f, -1.f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(MdlMain::WrapValue(c.v, -1, 5), c.want) << c.v;
}

TEST(MdlMain, PathParts) {
  // Both '/' and '\\' split folder from name; the folder keeps its separator, and a trailing
  // separator leaves an empty name.
  struct Case { const char* path; const char* folder; const char* name; } cases[] = {
      {"photo.jpg", "", "photo.jpg"},
      {"", "", ""},
      {"/home/u/photo.jpg", "/home/u/", "photo.jpg"},
      {"C:\\T\\a.bmp", "C:\\T\\", "a.bmp"},
      {"/home/u/", "/home/u/", ""},
  };
  for (auto c : cases) {
    EXPECT_EQ(MdlMain::GetPathPart(c.path), c.folder) << c.path;
    EXPECT_EQ(MdlMain::GetFileNamePart(c.path), c.name) << c.path;
  }
  EXPECT_EQ(MdlMain::AddBackslash(""), "");
  EXPECT_EQ(MdlMain::AddBackslash("/tmp"), "/tmp/");
  EXPECT_EQ(MdlMain::AddBackslash("/tmp/"), "/tmp/");
  EXPECT_EQ(MdlMain::AddBackslash("C:\\T\\"), "C:\\T\\");
}

TEST(MdlMain, FileExistsOnlyForReadableFiles) {
  char tpl[] = "/tmp/mdlmainXXXXXX";
  std::string root = mkdtemp(tpl);
  std::string file = root + "/a.bin";
  std::ofstream(file) << "x";
  EXPECT_TRUE(MdlMain::FileExists(file));
  // A directory exists but is not a file, so it must be rejected.
  EXPECT_FALSE(MdlMain::FileExists(root));
  EXPECT_FALSE(MdlMain::FileExists(root + "/missing"));
  EXPECT_FALSE(MdlMain::FileExists(""));
  std::filesystem::remove_all(root);
}

TEST(MdlMain, BitmapSizeFromHandleOrSelection) {
  plat::HDC dc = plat::CreateCompatibleDC({});
  plat::HBITMAP bmp = plat::CreateCompatibleBitmap(dc, 37, 11);
  plat::HGDIOBJ old = plat::SelectObject(dc, bmp);
  int32_t w = 0, h = 0;
  // Without a bitmap handle the size comes from the bitmap selected into dc.
  MdlMain::GetBitmapSize(dc, w, h);
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 11);
  w = h = 0;
  plat::SelectObject(dc, old);
  // With the bitmap deselected, the explicit handle must supply the size.
  MdlMain::GetBitmapSize(dc, w, h, bmp);
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 11);
  plat::DeleteObject(bmp);
  plat::DeleteDC(dc);
}

}  // namespace
