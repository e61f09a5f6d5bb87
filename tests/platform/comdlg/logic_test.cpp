// The open dialog's filters, listing order, paths and result texts, and the
// colour and font dialogs' number models, without windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/comdlg/file_list.h"
#include "platform/comdlg/models.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace plat::comdlg;

namespace {

// Makes a fresh folder under /tmp (mkdtemp fills in the XXXXXX), creates each listed folder, then
// writes a one-byte file for each name; files go in after folders so a name may sit in one of
// them, and the caller must remove_all the returned path.
std::string MakeFolder(const std::vector<std::string>& files, const std::vector<std::string>& folders) {
  char tpl[] = "/tmp/comdlg_logicXXXXXX";
  std::string root = mkdtemp(tpl);
  for (const auto& f : folders) fs::create_directories(root + "/" + f);
  for (const auto& f : files) std::ofstream(root + "/" + f) << "x";
  return root;
}

}  // namespace

TEST(FileDialogLogic, FilterTextsGiveEntriesAndPatterns) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs, which a plain char pointer would cut at the first one.
  // Entries pair a description with a pattern text split on ';' with spaces trimmed; the second
  // entry's empty pattern is followed by another NUL, and that double NUL ends the list, so
  // "ignored" and "*.x" are never read.
  auto f = ParseFilter("位图文件(*.BMP;*.RLE)\0*.BMP; *.RLE\0文本文件(*.txt)\0\0ignored\0*.x\0"s);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].description, "位图文件(*.BMP;*.RLE)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.BMP", "*.RLE"}));
  EXPECT_EQ(f[1].description, "文本文件(*.txt)");
  EXPECT_TRUE(f[1].patterns.empty());  // a description without patterns lists every file
  EXPECT_TRUE(MatchesAny(f[1].patterns, "anything.png"));
  auto g = ParseFilter("A\0*.jpg\0B\0*.png"s);  // ends at the end of the text
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[1].patterns, std::vector<std::string>{"*.png"});
  EXPECT_TRUE(ParseFilter("").empty());
  // Matching ignores case but must cover the whole name, so "a.bmpx" fails.
  EXPECT_TRUE(MatchesAny({"*.BMP"}, "a.bmp"));
  EXPECT_FALSE(MatchesAny({"*.BMP"}, "a.bmpx"));
}

TEST(FileDialogLogic, ListingPutsFoldersFirstAndSortsFoldedNames) {
  // Names starting with "." are dropped for both files and folders, and c.jpg fails the pattern,
  // while folders are listed whatever the pattern. Folders come first, ordered by folded name
  // (Beta before zeta); A.PNG stays ahead of a.png when folded names tie, and 中.png sorts last.
  std::string root = MakeFolder({"b.png", "A.PNG", "c.jpg", ".hidden.png", "a.png", "中.png"}, {"zeta", "Beta", ".git"});
  std::vector<ListEntry> l;
  ASSERT_TRUE(ListFolder(root, {"*.png"}, &l));
  std::vector<std::string> names;
  for (auto& e : l) names.push_back(e.name + (e.folder ? "/" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"Beta/", "zeta/", "A.PNG", "a.png", "b.png", "中.png"}));
  std::vector<ListEntry> untouched{{"keep", false}};
  // A folder that cannot be read gives false and leaves the output vector as it was.
  EXPECT_FALSE(ListFolder(root + "/missing", {}, &untouched));
  EXPECT_EQ(untouched.size(), 1u);
  fs::remove_all(root);
}

TEST(FileDialogLogic, PathsStartFolderAndNames) {
  std::string root = MakeFolder({"doc.bmp"}, {"sub"});
  // Backslashes become slashes, doubled separators collapse and the trailing separator is dropped.
  EXPECT_EQ(NormalisePath("C:\\a\\\\b/"), "C:/a/b");
  EXPECT_EQ(FolderPart("/a/b.png"), "/a");
  // A file in the root keeps "/" as its folder; a bare name has no folder at all.
  EXPECT_EQ(FolderPart("/b.png"), "/");
  EXPECT_EQ(FolderPart("b.png"), "");
  EXPECT_EQ(NamePart("/a\\b.png"), "b.png");
  EXPECT_EQ(JoinPath("/", "x"), "/x");
  // An absolute second part replaces the first.
  EXPECT_EQ(JoinPath("/a", "/b/c"), "/b/c");
  // The initial name's folder, then the initial folder, or the folder of a file named there, then cwd.
  EXPECT_EQ(StartFolder(root + "/sub/new.png", "/", "/tmp"), root + "/sub");
  // A file given as the initial folder stands for the folder that holds it.
  EXPECT_EQ(StartFolder("new.png", root + "/doc.bmp", "/tmp"), root);
  // The initial name's folder does not exist, so the initial folder is used instead.
  EXPECT_EQ(StartFolder(root + "/nope/x.png", root + "/sub", "/tmp"), root + "/sub");
  EXPECT_EQ(StartFolder("", root + "/missing", "/tmp"), "/tmp");
  EXPECT_EQ(Ancestors("/a/b"), (std::vector<std::string>{"/", "/a", "/a/b"}));
  EXPECT_EQ(Ancestors("/"), std::vector<std::string>{"/"});
  // Quoted names are split on the quotes, so the space inside "b c.png" survives.
  EXPECT_EQ(SplitNames(R"( "a.jpg" "b c.png" )"), (std::vector<std::string>{"a.jpg", "b c.png"}));
  EXPECT_EQ(SplitNames("  plain name.png "), std::vector<std::string>{"plain name.png"});
  EXPECT_EQ(JoinNames({"a.jpg", "b.png"}), R"("a.jpg" "b.png")");
  fs::remove_all(root);
}

TEST(FileDialogLogic, ResultOffsetsAndMultiSelectText) {
  using namespace std::string_literals;
  // Offsets in GBK bytes: "/图/" is 4 bytes, the name starts at 4; "a." ends at 6.
  PathOffsets o = OffsetsOf("/图/a.png");
  EXPECT_EQ(o.fileOffset, 4);
  EXPECT_EQ(o.fileExtension, 6);
  EXPECT_EQ(OffsetsOf("/x.d/name").fileExtension, 0);  // a "." in the folder is not an extension
  // One name gives the full path with a single NUL; several names give the folder, each name
  // NUL-ended, and one more NUL.
  EXPECT_EQ(MultiResult("/f", {"a.png"}), "/f/a.png\0"s);
  EXPECT_EQ(MultiResult("/f", {"a.png", "b.png", "c.png"}), "/f\0a.png\0b.png\0c.png\0\0"s);
  EXPECT_EQ(MultiResult("/", {"a", "b"}), "/\0a\0b\0\0"s);
  // GBK bytes: "/" 1, 图 2, NUL 1, "a" 1, NUL 1, six in all.
  EXPECT_EQ(GbkSize("/图\0a\0"s), 6u);
}

TEST(ColourModel, HueSaturationLuminosityOnThe240Scale) {
  struct Case { COLORREF rgb; int h, l, s; };
  // Worked by hand: l = (max+min)*240/510 rounded; s and h as the 0..240 formulas give.
  const Case cases[] = {
      {0x0000FF, 0, 120, 240},    // red
      {0x00FF00, 80, 120, 240},   // green
      {0xFF0000, 160, 120, 240},  // blue
      {0xFFFFFF, 160, 240, 0},    // white (no hue: 160)
      {0x000000, 160, 0, 0},
      {0x808080, 160, 120, 0},    // (128+128)*240/510 = 120.47 -> 120
      {0x00FFFF, 40, 120, 240},   // yellow
  };
  for (const Case& c : cases) {
    Hls h = RgbToHls(c.rgb);
    EXPECT_EQ(h.h, c.h) << std::hex << c.rgb;
    EXPECT_EQ(h.l, c.l) << std::hex << c.rgb;
    EXPECT_EQ(h.s, c.s) << std::hex << c.rgb;
  }
  // The inverse maps the three primary hues back at full saturation and middle luminosity.
  EXPECT_EQ(HlsToRgb(0, 120, 240), 0x0000FFu);
  EXPECT_EQ(HlsToRgb(80, 120, 240), 0x00FF00u);
  EXPECT_EQ(HlsToRgb(160, 120, 240), 0xFF0000u);
  // With saturation 0 the hue is ignored and luminosity alone picks white (240) or black (0).
  EXPECT_EQ(HlsToRgb(40, 240, 0), 0xFFFFFFu);
  EXPECT_EQ(HlsToRgb(40, 0, 100), 0x000000u);
}

TEST(FontModel, SizesNamesAndHeights) {
  // Named sizes come back in tenths of a point, as numeric text does.
  EXPECT_EQ(ParseFontSize("五号"), 105);
  EXPECT_EQ(ParseFontSize("初号"), 420);
  EXPECT_EQ(ParseFontSize("10.5"), 105);
  EXPECT_EQ(ParseFontSize(" 12 "), 120);
  // 999 is the largest accepted value and gives 9990 tenths; 0, 1000, two decimals or non-numeric
  // text give no value.
  EXPECT_EQ(ParseFontSize("999"), 9990);
  EXPECT_FALSE(ParseFontSize("0"));
  EXPECT_FALSE(ParseFontSize("1000"));
  EXPECT_FALSE(ParseFontSize("10.55"));
  EXPECT_FALSE(ParseFontSize("abc"));
  EXPECT_EQ(FontSizes().size(), 32u);
  // |lfHeight| * 72 / 96, halves to even: 14 px -> 10.5 -> 10; 13 -> 9.75 -> 10; 16 -> 12.
  EXPECT_EQ(HeightToPoints(-14), 10);
  // The sign of the height is ignored: 13 and -13 both give 10 points.
  EXPECT_EQ(HeightToPoints(13), 10);
  EXPECT_EQ(HeightToPoints(-16), 12);
  EXPECT_EQ(HeightToPoints(-18), 14);  // 13.5 -> 14 (even)
  // tenths * 96 / 720: 五号 105 -> 14; 小六 65 -> 8.67 -> 9; 12 pt -> 16.
  EXPECT_EQ(TenthsToHeight(105), -14);
  // 65 * 96 / 720 = 8.67, rounded to 9 and returned negative as a character height.
  EXPECT_EQ(TenthsToHeight(65), -9);
  EXPECT_EQ(TenthsToHeight(120), -16);
}
