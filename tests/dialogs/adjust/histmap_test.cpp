// The histogram display control driven by real mouse input on the offscreen
// platform: hover readouts, drag ranges, inversion and restoring.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dialogs/adjust/QHistMap.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "image/cDIB.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/image/dib_fixtures.h"

namespace rttest {
namespace {

class MapForm : public Form {
 public:
  QHistMap map;
  Log log;
  MapForm() : Form("frmMap", "ScaleMode = 3  BorderStyle = 0  BackColor = &HFFFFFF") {
    Layout(px(300, 140), {Row("map", map, px(10, 10, 258, 102), "")});
    map.Events.MapEnter = [this] { log.push_back("Enter"); };
    map.Events.MapLeave = [this] { log.push_back("Leave"); };
    map.Events.MapHover = [this](int32_t x) { log.push_back("Hover " + std::to_string(x)); };
    map.Events.MapRange = [this](int32_t a, int32_t b) {
      log.push_back("Range " + std::to_string(a) + " " + std::to_string(b));
    };
  }
};

class HistMapTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<MapForm>();
    f->Show();
    test::Pump();
    // A histogram of a gradient as the host draws it: 256 x 100, colour composite.
    cDIB img;
    std::vector<uint32_t> px;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 64; ++x) px.push_back(static_cast<uint32_t>(x * 4) << 16 | (y * 6) << 8 | (255 - x * 3));
    ASSERT_TRUE(imgtest::MakeImage(img, 64, 40, 24, px));
    SetBkColor(f->map.hdc(), 0xFAFAFA);
    h.OutputHdc(f->map.hdc());
    h.OutWidth(256);
    h.OutHeight(100);
    h.ColorFulLine(true);
    h.Pro_Mode(true);
    h.OutChanel(5);
    h.SetProcessArea(-1, -1, -1, -1);
    ASSERT_TRUE(h.Process(img));
    f->map.Refresh();
    before = Picture();
    f->log.clear();
  }
  HWND pic() const { return f->map.picMap.hWnd(); }
  // The log without the enter and leave notices (the message service raises
  // them again as a captured drag crosses the picture's edge).
  Log Readouts() const {
    Log v;
    for (const std::string& s : f->log)
      if (s != "Enter" && s != "Leave") v.push_back(s);
    return v;
  }
  std::vector<COLORREF> Picture() const {
    std::vector<COLORREF> v;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 256; ++x) v.push_back(GetPixel(f->map.hdc(), x, y));
    return v;
  }
  // Columns whose every pixel is the inverse of the picture before the drag.
  std::vector<int> InvertedColumns() const {
    const std::vector<COLORREF> now = Picture();
    std::vector<int> cols;
    for (int x = 0; x < 256; ++x) {
      bool inv = true, same = true;
      for (int y = 0; y < 100; ++y) {
        const COLORREF a = before[y * 256 + x], b = now[y * 256 + x];
        inv = inv && b == (~a & 0xFFFFFF);
        same = same && a == b;
      }
      EXPECT_TRUE(inv || same) << "column " << x << " neither kept nor inverted";
      if (inv) cols.push_back(x);
    }
    return cols;
  }
  static std::vector<int> Span(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  }
  std::unique_ptr<MapForm> f;
  cDibSectionHistgram h;
  std::vector<COLORREF> before;
};

TEST_F(HistMapTest, PictureSitsInsideAOnePixelFrame) {
  RECT r{};
  GetWindowRect(pic(), &r);
  EXPECT_EQ(r.right - r.left, 256);
  EXPECT_EQ(r.bottom - r.top, 100);
  POINT org{0, 0};
  ClientToScreen(f->map.hWnd(), &org);
  EXPECT_EQ(r.left - org.x, 1);
  EXPECT_EQ(r.top - org.y, 1);
  EXPECT_EQ(ClientPixel(f->map.hWnd(), 0, 0), 0x707070u);
  EXPECT_EQ(ClientPixel(f->map.hWnd(), 257, 101), 0x707070u);
  EXPECT_EQ(f->map.BackColor(), 0xFAFAFAu);
}

TEST_F(HistMapTest, HoverReportsColumnsAndTheFrameReportsNone) {
  test::MouseMove(pic(), 0, 50);
  test::MouseMove(pic(), 100, 3);
  test::MouseMove(pic(), 255, 99);
  test::MouseMove(f->map.hWnd(), 0, 50);  // the frame
  EXPECT_EQ(f->log, (Log{"Enter", "Hover 0", "Hover 100", "Hover 255", "Leave"}));
  EXPECT_EQ(Picture(), before);
}

TEST_F(HistMapTest, DragShowsTheRangeInvertedAndReleaseRestores) {
  test::MouseMove(pic(), 10, 50);
  f->log.clear();
  test::MouseDown(pic(), 10, 50);
  for (int x = 11; x <= 40; ++x) test::MouseMove(pic(), x, 50);
  EXPECT_EQ(f->log.size(), 30u);
  EXPECT_EQ(f->log.front(), "Range 10 11");
  EXPECT_EQ(f->log.back(), "Range 10 40");
  EXPECT_EQ(InvertedColumns(), Span(10, 40));
  // Back past the start: drawn from the picture as it was before the drag.
  f->log.clear();
  test::MouseMove(pic(), 20, 60);
  test::MouseMove(pic(), 5, 60);
  EXPECT_EQ(f->log, (Log{"Range 10 20", "Range 5 10"}));
  EXPECT_EQ(InvertedColumns(), Span(5, 10));
  {
    // For the eye: the composite with columns 5 to 10 inverted.
    cDIB shot;
    ASSERT_TRUE(shot.CreateFromHdc(f->map.hdc(), 24));
    const std::string ppm = "/tmp/lumora_histmap_range.ppm";
    std::ofstream o(ppm, std::ios::binary);
    o << "P6\n256 100\n255\n";
    for (uint32_t p : imgtest::ReadPixels(shot)) o.put(static_cast<char>(p >> 16)).put(static_cast<char>(p >> 8)).put(static_cast<char>(p));
    o.close();
    (void)std::system(("convert " + ppm + " /tmp/lumora_histmap_range.png 2>/dev/null").c_str());
  }
  // Back on the start column: equal columns, nothing inverted.
  f->log.clear();
  test::MouseMove(pic(), 10, 60);
  EXPECT_EQ(f->log, (Log{"Range 10 10"}));
  EXPECT_TRUE(InvertedColumns().empty());
  test::MouseMove(pic(), 30, 60);
  f->log.clear();
  test::MouseUp(pic(), 30, 60);
  EXPECT_TRUE(f->log.empty());  // no event at the release
  EXPECT_EQ(Picture(), before);
  EXPECT_FALSE(f->map.Dragging());
  EXPECT_FALSE(f->map.HasSnapshot());
  // Hovering works again afterwards.
  test::MouseMove(pic(), 31, 60);
  EXPECT_EQ(f->log, (Log{"Hover 31"}));
}

TEST_F(HistMapTest, DragOutOfThePictureClampsToTheEdges) {
  test::MouseDown(pic(), 100, 50);
  f->log.clear();
  test::MouseMove(pic(), 90, 50);
  test::MouseMove(pic(), -30, 50);
  test::MouseMove(pic(), -60, 200);  // still column 0: nothing new
  test::MouseMove(pic(), 400, 50);
  test::MouseMove(pic(), 120, -20);  // above the picture: keeps its column
  EXPECT_EQ(Readouts(), (Log{"Range 90 100", "Range 0 100", "Range 100 255", "Range 100 120"}));
  EXPECT_EQ(InvertedColumns(), Span(100, 120));
  test::MouseUp(pic(), 120, -20);
  EXPECT_EQ(Picture(), before);
}

TEST_F(HistMapTest, FirstMoveOntoColumnZeroRaisesNothing) {
  test::MouseDown(pic(), 3, 50);
  test::MouseMove(pic(), 0, 50);  // the drag current starts at 0
  test::MouseMove(pic(), -20, 50);  // so does a first move out to the left
  EXPECT_TRUE(Readouts().empty());
  EXPECT_EQ(Picture(), before);
  test::MouseMove(pic(), 1, 50);
  EXPECT_EQ(Readouts(), (Log{"Range 1 3"}));
  test::MouseUp(pic(), 1, 50);
}

TEST_F(HistMapTest, RightButtonSelectsNothingAndLeftDragRaisesNoHover) {
  test::MouseDown(pic(), 50, 50, 1);
  test::MouseMove(pic(), 70, 50);
  EXPECT_EQ(Readouts(), (Log{"Hover 70"}));
  test::MouseUp(pic(), 70, 50, 1);
  EXPECT_EQ(Picture(), before);
  test::MouseDown(pic(), 70, 50);
  f->log.clear();
  test::MouseMove(pic(), 75, 50);
  EXPECT_EQ(Readouts(), (Log{"Range 70 75"}));
  test::MouseUp(pic(), 75, 50, 1);  // any button's release ends the drag
  EXPECT_FALSE(f->map.Dragging());
  EXPECT_EQ(Picture(), before);
}

TEST_F(RuntimeTest, HistMapBackColorIsPersistedWithItsDefault) {
  DesignHost host;
  QHistMap m;
  host.Place(m, "m", RECT{0, 0, 258, 102});
  EXPECT_EQ(m.BackColor(), 0xFAFAFAu);
  EXPECT_EQ(host.Save(m), "");
  m.BackColor(0x123456);
  EXPECT_EQ(m.ChangedProperties().back(), "BackColor");
  const std::string saved = host.Save(m);
  EXPECT_EQ(saved, "BackColor = 1193046");
  m.BackColor(0xFAFAFA);
  host.Reload(m, saved);
  EXPECT_EQ(m.BackColor(), 0x123456u);
  EXPECT_EQ(m.picMap.ScaleWidth(), 256.0f);  // laid out from the control's size
  EXPECT_EQ(m.picMap.ScaleHeight(), 100.0f);
}

}  // namespace
}  // namespace rttest
