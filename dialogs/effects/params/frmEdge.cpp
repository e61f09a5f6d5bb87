/*
 * Sets up the edge detection dialog: a template list with five divider rows, three mode options
 * and a slider. Divider rows are never left selected, because a click on one moves the selection
 * on to a neighbouring row. OtherValue passes the row's type number and the chosen mode.
 */
#include "dialogs/effects/params/frmEdge.h"

#include "dialogs/effects/params/ParamLabels.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

namespace {

const char* const kTemplates[] = {
    "──────双向模板───────",
    "Vert", "Horz", "VertHorz",
    "──────八向模板───────",
    "North", "NorthEast", "East", "South", "SouthEast", "SouthWest", "West", "NorthWest",
    "─────拉普拉斯模板──────",
    "Laplace1", "Laplace2", "Laplace3", "Laplace4",
    "─────────────────",
    "SOBEL模板", "HOUGH", "SOBEL4模板",
    "─────边缘检测算子──────",
    "Roberts算子", "Sobel算子", "各向同性Sobel算子(Isotropic Sobel)", "拉普拉斯算子(Laplace)", "Prewitt算子",
    "Krisch算子",
};
// There are 29 rows, of which rows 0, 4, 13, 18 and 22 are dividers.
constexpr int32_t kRows = static_cast<int32_t>(sizeof kTemplates / sizeof kTemplates[0]);
constexpr int32_t kDefaultRow = 25;  // 各向同性Sobel算子, type 22

}  // namespace

frmEdge::frmEdge() : ParamSliders("frmEdge") {
  Layout(px(370, 417),
         Join({
             FrameRows(370, 117),
             {Row("lblAmount", lblAmount, px(8, 266), pl::Caption("边缘检测模板")),
              Row("cmbEdge", cmbEdge, px(90, 262, 198, 200), "Style = 2"),
              Row("Label2", Label2, px(8, 298), pl::Caption("方式")),
              Row("optEdge", optEdge, 0, px(50, 296, 104, 17), pl::Option("边缘检测")),
              Row("optEdge", optEdge, 1, px(160, 296, 128, 17), pl::Option("边缘增强(模式1)")),
              Row("optEdge", optEdge, 2, px(160, 316, 128, 17), pl::Option("边缘增强(模式2)"))},
             SliderRows(0, 344, "Label5", Label5, "Label4", Label4),
         }));
  cmbEdge.Events.Click = [this] { cmbEdge_Click(); };
  optEdge.Events.Click = [this](int16_t) {
    if (!Loading) Preview();
  };
}

bool frmEdge::IsHeaderRow(int32_t row) { return row == 0 || row == 4 || row == 13 || row == 18 || row == 22; }

// Dividers and out-of-range rows give 0. Otherwise rows 1-3 give 1-3, rows 5-12 give 4-11, rows
// 14-17 give 12-15, rows 19-20 give 16-17, row 21 gives 19, and rows 23-28 give 20-25.
int32_t frmEdge::EdgeTypeOfRow(int32_t row) {
  if (row < 0 || row >= kRows || IsHeaderRow(row)) return 0;
  if (row <= 3) return row;
  if (row <= 12) return row - 1;
  if (row <= 17) return row - 2;
  if (row <= 20) return row - 3;
  if (row == 21) return 19;
  return row - 3;
}

int32_t frmEdge::GetEdgeType() { return EdgeTypeOfRow(cmbEdge.ListIndex()); }

int16_t frmEdge::EdgeMode() {
  // The index of the first selected option, or 0 when none is selected.
  for (int16_t i = 0; i < 3; ++i)
    if (optEdge(i).Value()) return i;
  return 0;
}

// The list (its dropped height 200, its field 15 high) and the parent hook;
// the opener installs no creation hook, so the rows draw as plain text.
void frmEdge::DialogLoad() {
  // Clearing first keeps repeated loads from appending the list again.
  cmbEdge.Clear();
  for (const char* t : kTemplates) cmbEdge.AddItem(t);
  const RECT rc = cmbEdge.PixelRect();
  MoveWindow(cmbEdge.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(cmbEdge.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
  m_OwnerDrawCombo.HookCombo(cmbEdge.hWnd());
}

// A header row passes the selection on in the direction it travelled; the
// row reached raises the click again.
void frmEdge::cmbEdge_Click() {
  const int32_t r = cmbEdge.ListIndex();
  if (IsHeaderRow(r)) {
    // For example, moving down from 3 onto 4 lands on 5, and moving up from 5 onto 4 lands on 3.
    // Row 0 always moves to 1.
    if (r < LastRow)
      cmbEdge.ListIndex(r == 0 ? 1 : r - 1);
    else
      cmbEdge.ListIndex(r + 1);
  } else if (!Loading) {
    Preview();
  }
  // Recorded after any move, so the next click on a divider can tell which way the selection
  // travelled.
  LastRow = cmbEdge.ListIndex();
}

void frmEdge::Defaults() {
  // The list row and the mode are set before the base defaults run.
  cmbEdge.ListIndex(kDefaultRow);
  optEdge(2).Value(true);
  ParamDialog::Defaults();
}

// The type and the mode; the strength is the slider's.
Variant frmEdge::OtherValue(size_t k) { return k == 0 ? Variant(GetEdgeType()) : Variant(EdgeMode()); }
