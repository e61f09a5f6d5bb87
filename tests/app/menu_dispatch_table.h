// The menu dispatch table: for every item of the image, colour, filter,
// selection and character-art menus what it does (a member inside the
// selection, a whole-image change, a dialog under or without the combo hook,
// a colour-mode change, or nothing), and the fixture that clicks the rows of
// a slice of the menus and checks each row's effect and undo step. The
// slices run as tests of their own files, side by side.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/app/menu_fixture.h"

namespace mwtest {
namespace dispatch {


enum class Kind {
  Nothing,    // no change, no window, no undo step
  Selection,  // pixels change inside the selection only; one undo step
  Whole,      // the whole image changes (rotations); one undo step
  Dialog,     // a modal dialog opens (cancelled here): no change
  Colour,     // the colour dialog opens (cancelled here): no change
  Mode,       // the colour mode changes; one undo step
};

struct Case {
  const char* menu;
  int16_t index;  // -1: a single item
  Kind kind;
  const char* title = "";  // the dialog's caption bar
  bool hook = false;       // the combo-creation hook is in place while it is up
};

inline constexpr Kind N = Kind::Nothing, S = Kind::Selection, W = Kind::Whole, D = Kind::Dialog, C = Kind::Colour,
               M = Kind::Mode;

// The one-value rows open frmStyle with their titles.
inline const Case kCases[] = {
    // image: adjust
    {"mnuImageAdjust", 0, D, "调整色阶", true}, {"mnuImageAdjust", 1, S}, {"mnuImageAdjust", 2, S}, {"mnuImageAdjust", 3, S},
    {"mnuImageAdjust", 4, D, "调整曲线", true}, {"mnuImageAdjust", 5, D, "色彩平衡"}, {"mnuImageAdjust", 6, D, "调整颜色"},
    {"mnuImageAdjust", 7, D, "亮度对比度"}, {"mnuImageAdjust", 8, N}, {"mnuImageAdjust", 9, D, "黑白", true},
    {"mnuImageAdjust", 10, D, "色相饱和度", true}, {"mnuImageAdjust", 11, S}, {"mnuImageAdjust", 12, N}, {"mnuImageAdjust", 13, D, "可选颜色", true},
    {"mnuImageAdjust", 14, D, "通道混合器", true}, {"mnuImageAdjust", 15, D, "渐变映射"}, {"mnuImageAdjust", 16, N}, {"mnuImageAdjust", 17, N},
    {"mnuImageAdjust", 18, N}, {"mnuImageAdjust", 19, S}, {"mnuImageAdjust", 20, D, "白平衡一指键"},
    {"mnuImageAdjust", 21, D, "Gamma"}, {"mnuImageAdjust", 22, D, "Repair Channel"},
    {"mnuImageAdjustBalance", 0, S}, {"mnuImageAdjustBalance", 1, S}, {"mnuImageAdjustBalance", 2, S},
    {"mnuImageAdjustHist", 0, S}, {"mnuImageAdjustHist", 1, S}, {"mnuImageAdjustHist", 2, S},
    {"mnuImageAdjustHist", 3, N},
    // image: size, flips, rotations, histogram, properties
    {"mnuResizePicture", -1, D, "图像大小", true}, {"mnuResizeMap", -1, D, "画布大小", true},
    {"mnuImageMirror", 0, D, "翻转"}, {"mnuImageMirror", 1, N}, {"mnuImageMirror", 2, S}, {"mnuImageMirror", 3, S},
    {"mnuImageMirror", 4, N}, {"mnuImageMirror", 5, S}, {"mnuImageMirror", 6, S}, {"mnuImageMirror", 7, N},
    {"mnuImageMirror", 8, S}, {"mnuImageMirror", 9, S},
    {"mnuImageRotate", 0, D, "旋转"}, {"mnuImageRotate", 1, N}, {"mnuImageRotate", 2, W}, {"mnuImageRotate", 3, W},
    {"mnuImageRotate", 4, W}, {"mnuImageRotate", 5, N}, {"mnuImageRotate", 6, W}, {"mnuImageRotate", 7, W},
    {"mnuImageRotate", 8, W}, {"mnuImageRotate", 9, N}, {"mnuImageRotate", 10, W},
    {"mnuImageHist", -1, D, "直方图", true},
    // image: colour modes
    {"mnuColorMode", 0, D, "转换到二值图"}, {"mnuColorMode", 1, D, "索引颜色", true}, {"mnuColorMode", 2, M},
    {"mnuColorMode", 3, N}, {"mnuColorMode", 4, M},
    {"mnuRGBtoGrey", 0, S}, {"mnuRGBtoGrey", 2, S}, {"mnuRGBtoGrey", 3, N},
    {"mnuColorTable", -1, D, "颜色表", true},
    // selection
    {"mnuSelection", 0, N}, {"mnuSelection", 2, S},
    {"mnuSelectionExpand", 0, D, "调整选区"}, {"mnuSelectionExpand", 1, D, "调整选区"},
    // character art (the picture window after the size check)
    {"mnuTextImage", 0, D, "字符画", true}, {"mnuTextImage", 1, D, "字符画", true},
    {"mnuTextImage", 2, D, "酷字", true},
    // colour
    {"mnuColorRemove", 0, S}, {"mnuColorRemove", 1, S}, {"mnuColorRemove", 2, S}, {"mnuColorRemove", 3, N},
    {"mnuColorRemove", 4, S}, {"mnuColorRemove", 5, S}, {"mnuColorRemove", 6, S},
    {"mnuColorRotate", 0, S}, {"mnuColorRotate", 1, S}, {"mnuColorRotate", 2, S}, {"mnuColorRotate", 3, N},
    {"mnuColorRotate", 4, S}, {"mnuColorRotate", 5, S},
    {"mnuColorInvert", 0, S}, {"mnuColorInvert", 1, N}, {"mnuColorInvert", 2, S}, {"mnuColorInvert", 3, S},
    {"mnuColorInvert", 4, S}, {"mnuColorInvert", 5, N}, {"mnuColorInvert", 6, S}, {"mnuColorInvert", 7, S},
    {"mnuColorInvert", 8, S},
    {"mnuColorHard", 0, S}, {"mnuColorHard", 1, S}, {"mnuColorHard", 2, S}, {"mnuColorHard", 3, S},
    {"mnuColorSoft", 0, S}, {"mnuColorSoft", 1, S}, {"mnuColorSoft", 2, S}, {"mnuColorSoft", 3, S},
    {"mnuColorSoft", 4, S},
    {"mnuColorGrey2RGB", 0, C}, {"mnuColorGrey2RGB", 1, S},
    {"mnuColorChange", 0, C}, {"mnuColorChange", 1, C}, {"mnuColorChange", 2, C},
    {"mnuColorBin", 0, N}, {"mnuColorBin", 1, N}, {"mnuColorBin", 2, N}, {"mnuColorBin", 3, N},
    {"mnuColorBin", 4, N}, {"mnuColorBin", 5, N}, {"mnuColorBin", 6, N},
    {"mnuColorComplementary", 120, S}, {"mnuColorSeparate", -1, D, "色调分离"}, {"mnuColorAverage", -1, S},
    // filter: blur, sharpen, pixelate, paint
    {"mnuFilterBlur", 0, S}, {"mnuFilterBlur", 1, N}, {"mnuFilterBlur", 2, D, "自定义模糊"}, {"mnuFilterBlur", 3, N},
    {"mnuFilterBlur", 4, N}, {"mnuFilterBlur", 5, N}, {"mnuFilterBlur", 6, N}, {"mnuFilterBlur", 7, D, "缩放模糊"},
    {"mnuFilterBlur", 8, D, "旋转模糊"},
    {"mnuFilterShape", 0, S}, {"mnuFilterShape", 1, S}, {"mnuFilterShape", 2, D, "自定义锐化"}, {"mnuFilterShape", 3, D, "USM锐化"},
    {"mnuFilterPixelPoint", 0, D, "明暗斑点"}, {"mnuFilterPixelPoint", 1, D, "彩色斑点"}, {"mnuFilterPixelPoint", 2, N},
    {"mnuFilterPixelPoint", 3, D, "点化"}, {"mnu_Filter_Pixel_Mozaic", -1, D, "马赛克"}, {"mnuFilterPixelMozaic", 0, N},
    {"mnuFilterPixelMozaic", 1, N}, {"mnuFilterPixelMozaic", 2, N}, {"mnuFilterPixelPixel", -1, D, "像素化"},
    {"mnuFilterPaint", 0, D, "素描"}, {"mnuFilterPaint", 1, D, "水彩画"}, {"mnuFilterPaint", 2, D, "炭笔画"}, {"mnuFilterPaint", 3, N},
    {"mnuFilterPaint", 4, D, "彩色轮廓线"}, {"mnuFilterPaint", 5, D, "黑白轮廓线"}, {"mnuFilterPaint", 6, N}, {"mnuFilterPaint", 7, S},
    {"mnuFilterPaint", 8, S}, {"mnuFilterPaint", 9, S}, {"mnuFilterPaint", 10, N}, {"mnuFilterPaint", 11, D, "腐蚀"},
    {"mnuFilterPaint", 12, D, "风化"}, {"mnuFilterPaint", 13, N}, {"mnuFilterPaint", 14, D, "膨胀"}, {"mnuFilterPaint", 15, D, "收缩"},
    {"mnuFilterPaint", 16, N}, {"mnuFilterPaint", 17, D, "雾"}, {"mnuFilterPaint", 18, D, "雨"},
    // filter: distort, stylise, photo looks, special looks, morphology, other, hidden tail
    {"mnuFilterTwist", 0, D, "切变"}, {"mnuFilterTwist", 1, D, "扩散高光"}, {"mnuFilterTwist", 2, D, "极坐标"}, {"mnuFilterTwist", 3, D, "置换"},
    {"mnuFilterTwist", 4, D, "碎片"}, {"mnuFilterTwist", 5, D, "瓦片偏转"}, {"mnuFilterTwist", 6, D, "水波"},
    {"mnuFilterTwist", 7, D, "波浪"}, {"mnuFilterTwist", 8, D, "旋转扭曲"},
    {"mnuFilterStyle", 0, D, "浮雕"}, {"mnuFilterStyle", 1, D, "边缘增强"}, {"mnuFilterStyle", 2, S}, {"mnuFilterStyle", 3, D, "视频"},
    {"mnuFilterPro", 0, S}, {"mnuFilterPro", 1, D, "LOMO图效"}, {"mnuFilterPro", 2, D, "旧照片"}, {"mnuFilterPro", 3, N},
    {"mnuFilterPro", 4, D, "摇滚黑红效果"}, {"mnuFilterPro", 5, S}, {"mnuFilterPro", 6, D, "柔软的淡色调"}, {"mnuFilterPro", 7, S},
    {"mnuFilterPro", 8, N}, {"mnuFilterPro", 9, S}, {"mnuFilterPro", 10, S}, {"mnuFilterPro", 11, S},
    {"mnuFilterSpecial", 0, S}, {"mnuFilterSpecial", 1, S}, {"mnuFilterSpecial", 2, S}, {"mnuFilterSpecial", 3, N},
    {"mnuFilterSpecial", 4, S}, {"mnuFilterSpecial", 5, S}, {"mnuFilterSpecial", 6, N},
    {"mnuFilterSpecial", 7, S}, {"mnuFilterSpecial", 8, S}, {"mnuFilterSpecial", 9, S},
    {"mnuFilterSpecial", 10, S}, {"mnuFilterSpecial", 11, S}, {"mnuFilterSpecial", 12, S},
    {"mnuFilterSpecial", 13, S}, {"mnuFilterSpecial", 14, S}, {"mnuFilterSpecial", 15, S},
    {"mnuFilterSpecial", 16, S}, {"mnuFilterSpecial", 17, S}, {"mnuFilterSpecial", 18, S},
    {"mnuFilterSpecial", 19, S}, {"mnuFilterSpecial", 20, S}, {"mnuFilterSpecial", 21, S},
    {"mnuFilterSpecial", 22, S},
    {"mnuFilterBin", 0, D, "腐蚀运算"}, {"mnuFilterBin", 1, D, "膨胀运算"}, {"mnuFilterBin", 2, N},
    {"mnuFilterBin", 3, D, "开运算"}, {"mnuFilterBin", 4, D, "闭运算"},
    {"mnuFilterOther", 0, D, "位移"}, {"mnuFilterOther", 1, N}, {"mnuFilterOther", 2, N}, {"mnuFilterOther", 3, D, "自定"},
    {"mnuFilterMix", 0, N}, {"mnuFilterMix", 1, N}, {"mnu_Filter_IE", -1, N}, {"mnu_Filter_UnIE", -1, N},
};

// Every item under these menus has a row (submenu headings, separators, the
// properties command and "取消选区", tested on their own, aside).
inline const std::set<std::string> kLeftOut = {"mnuImageProp", "mnuSelection(1)"};

inline std::string Key(const std::string& name, int index) {
  return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

// The menus each dispatch test runs; together they hold every row.
inline const std::vector<std::vector<const char*>> kSlices = {
    {"mnu_Image"},
    {"mnu_Color", "mnu_Selection", "mnu_TextImage"},
    {"mnu_Filter_Blur", "mnu_Filter_Shape", "mnu_Filter_Pixel", "mnu_Filter_Paint"},
    {"mnu_Filter_Twist", "mnu_Filter_Style", "mnu_Filter_Pro", "mnu_Filter_Special", "mnu_Filter_Bin",
     "mnu_Filter_Other", "mnu_Filter_Mix", "mnu_Filter_IE", "mnu_Filter_UnIE"},
};
inline const char* const kTops[] = {"mnu_Image", "mnu_Color", "mnu_Filter", "mnu_Selection", "mnu_TextImage"};

}  // namespace dispatch

class DispatchTest : public MenuTest {
 protected:
  plat::rt::Menu& Item(const char* name, int16_t index) {
    return static_cast<plat::rt::Menu&>(formtest::FormDriver::Find(*f, name, index));
  }
  static bool Under(plat::rt::Menu* m, const char* top) {
    for (; m; m = m->ParentMenu())
      if (m->Name() == top) return true;
    return false;
  }
  static bool InSlice(plat::rt::Menu* m, const std::vector<const char*>& slice) {
    for (const char* top : slice)
      if (Under(m, top)) return true;
    return false;
  }

  // Clicks every row of the slice on a document with a selection: its
  // effect, its undo step, and each change undone to the same pixels.
  void RunRows(const std::vector<const char*>& slice) {
    using namespace dispatch;
    using namespace plat;
    using namespace plat::rt;
    constexpr int kW = 40, kH = 30, kL = 10, kT = 8, kR = 29, kB = 21;
    OpenDocument(kW, kH);
    const std::vector<uint8_t> original = Bytes();
    for (const Case& c : kCases) {
      if (!InSlice(&Item(c.menu, c.index), slice)) continue;
      SCOPED_TRACE(Key(c.menu, c.index));
      Select(kL, kT, kR, kB);
      const int32_t undoBefore = f->m_UndoPos;
      const std::vector<uint8_t> before = Bytes();
      std::string title, opened;
      bool hook = false;
      if (c.kind == Kind::Dialog)
        drive.WhenModal([&](Form& d) {
          opened = d.Name();
          title = static_cast<QHead&>(formtest::FormDriver::Find(d, "QHead1")).Caption();
          hook = mdlOwnerDrawCombo::hComboHook != HHOOK();
          // The histogram window's one button closes it.
          bool cancel = false;
          for (Control* k : d.Controls()) cancel = cancel || k->Name() == "cmdCancel";
          drive.Click(d, cancel ? "cmdCancel" : "cmdOK");
        });
      if (c.kind == Kind::Colour) test::WhenDialogOpens([](HWND dlg) { PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
      Click(Item(c.menu, c.index));

      const cDIB& d = Document();
      switch (c.kind) {
        case Kind::Nothing:
        case Kind::Colour:
          EXPECT_EQ(Bytes(), before);
          EXPECT_EQ(f->m_UndoPos, undoBefore);
          break;
        case Kind::Dialog:
          EXPECT_EQ(title, c.title);
          EXPECT_EQ(hook, c.hook);
          EXPECT_EQ(Bytes(), before);
          EXPECT_EQ(f->m_UndoPos, undoBefore);
          break;
        case Kind::Selection: {
          ASSERT_EQ(d.Width(), kW);
          ASSERT_EQ(d.ColorBit(), 24);
          bool inside = false, outside = false;
          cDIB was;
          was.Create(kW, kH, 24);
          std::memcpy(was.Rows().bits, before.data(), before.size());
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
              if (Pixel(d, x, y) == Pixel(was, x, y)) continue;
              (x >= kL && x <= kR && y >= kT && y <= kB ? inside : outside) = true;
            }
          EXPECT_TRUE(inside);
          EXPECT_FALSE(outside);
          EXPECT_EQ(f->m_UndoPos, undoBefore + 1);
          break;
        }
        case Kind::Whole:
        case Kind::Mode:
          EXPECT_NE(Bytes(), before);
          EXPECT_EQ(f->m_UndoPos, undoBefore + 1);
          break;
      }
      // Each change undoes to the same pixels.
      if (f->m_UndoPos > undoBefore) {
        f->Undo();
        EXPECT_EQ(Document().Width(), kW);
        EXPECT_EQ(Document().ColorBit(), 24);
        EXPECT_EQ(Bytes(), before);
      }
    }
    EXPECT_EQ(Bytes(), original);
  }
};

}  // namespace mwtest
