// Menu controls: the bar and popups their rows make, visibility keeping the
// place, run-time array elements, Click on commands and popups, shortcuts,
// PopupMenu, and property changes that keep an owner-drawn item's type.
#include "platform/runtime/menu.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace rttest {
namespace {

using testsupport::ErrorOf;

// Reads an item's string by position into a zeroed 128-byte buffer. An item with no text, such as
// the separator, therefore comes back as "".
std::string ItemText(HMENU m, UINT pos) {
  char buf[128] = {};
  MENUITEMINFO mii;
  mii.fMask = MIIM_STRING;
  mii.dwTypeData = buf;
  mii.cch = sizeof buf;
  GetMenuItemInfo(m, pos, TRUE, &mii);
  return buf;
}

// Collects the text of each item in position order. Tests can then compare a whole bar or popup at
// once, so a hidden item shows up by being absent.
std::vector<std::string> Texts(HMENU m) {
  std::vector<std::string> t;
  for (int i = 0; i < GetMenuItemCount(m); ++i) t.push_back(ItemText(m, static_cast<UINT>(i)));
  return t;
}

// Rows placed with .In become items of that menu's popup; rows without it go on the bar. mnuRecent
// starts with element 0 only. pic fills the client area, so it holds the focus during the keyboard
// tests.
class MenuForm : public Form {
 public:
  rt::Menu mnuFile, mnuOpen, mnuSep, mnuHidden, mnuEdit, mnuUndo, mnuPaste;
  ControlArray<rt::Menu> mnuRecent;
  PictureBox pic;
  Log log;
  MenuForm() : Form("frmMenus", "ScaleMode = 3") {
    // mnuHidden starts with Visible = False, so its slot is empty until it is shown. mnuUndo
    // starts disabled and mnuPaste checked; the grayed and checked state checks below rely on
    // both.
    Layout(px(300, 200), {
        Row("mnuFile", mnuFile, R"x(Caption = "文件(&F)")x"),
        Row("mnuOpen", mnuOpen, R"x(Caption = "打开(&O)..."  Shortcut = "Ctrl+O")x").In(mnuFile),
        Row("mnuSep", mnuSep, R"(Caption = "-")").In(mnuFile),
        Row("mnuRecent", mnuRecent, 0, R"(Caption = "1 a.jpg")").In(mnuFile),
        Row("mnuHidden", mnuHidden, R"x(Caption = "退出(&X)"  Visible = False)x").In(mnuFile),
        Row("mnuEdit", mnuEdit, R"x(Caption = "编辑(&E)")x"),
        Row("mnuUndo", mnuUndo, R"(Caption = "撤消"  Shortcut = "Ctrl+Z"  Enabled = False)").In(mnuEdit),
        Row("mnuPaste", mnuPaste, R"(Caption = "粘贴"  Shortcut = "Shift+Ins"  Checked = True)").In(mnuEdit),
        Row("pic", pic, px(0, 0, 300, 200), ""),
    });
    // This Click also runs when the File popup opens, not only for a command.
    mnuFile.Events.Click = [this] { log.push_back("file"); };
    mnuOpen.Events.Click = [this] { log.push_back("open"); };
    mnuUndo.Events.Click = [this] { log.push_back("undo"); };
    mnuPaste.Events.Click = [this] { log.push_back("paste"); };
    // The array handler receives the element's index, so a click on element 3 logs "recent 3".
    mnuRecent.Events.Click = [this](int16_t i) { log.push_back("recent " + std::to_string(i)); };
  }
};

TEST_F(RuntimeTest, MenuRowsMakeTheBarAndItsPopups) {
  MenuForm f;
  f.Show();
  test::Pump();
  HMENU bar = GetMenu(f.hWnd());
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(bar, f.MenuBar());
  // Only the two top-level rows are on the bar.
  EXPECT_EQ(Texts(bar), (std::vector<std::string>{"文件(&F)", "编辑(&E)"}));
  // A top-level menu's hMenu is the popup that the bar holds at its position.
  EXPECT_EQ(GetSubMenu(bar, 0), f.mnuFile.hMenu());
  // The hidden item is out; the shortcut follows a tab; "-" is a separator.
  HMENU file = f.mnuFile.hMenu();
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"打开(&O)...\tCtrl+O", "", "1 a.jpg"}));
  EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_TRUE(GetMenuState(f.mnuEdit.hMenu(), 0, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(f.mnuEdit.hMenu(), 1, MF_BYPOSITION) & MF_CHECKED);
  // mnuOpen has no rows under it, so it owns no popup and reports the empty handle.
  EXPECT_EQ(f.mnuOpen.hMenu(), HMENU());
  // The client keeps the size the description gives under the bar.
  RECT cr;
  GetClientRect(f.hWnd(), &cr);
  // The layout asks for 300 x 200. The client area still measures that with the bar added, so the
  // window itself grows.
  EXPECT_EQ(cr.bottom - cr.top, 200);
  EXPECT_EQ(cr.right - cr.left, 300);
  // Nine controls: the eight menu rows (counting mnuRecent element 0) plus pic.
  EXPECT_EQ(f.Controls().size(), 9u);  // the menus are controls too
  // Unloading takes the bar with it.
  f.Unload();
  EXPECT_FALSE(IsMenu(bar));
}

TEST_F(RuntimeTest, MenuVisibilityKeepsThePlaceAndArrayElementsFollowTheirArray) {
  MenuForm f;
  f.Show();
  HMENU file = f.mnuFile.hMenu();
  // The shown item goes back to its layout slot, which is last in the File popup.
  f.mnuHidden.Visible(true);
  EXPECT_EQ(Texts(file).back(), "退出(&X)");
  // The new element 1 is inserted after element 0 and before mnuHidden, not appended at the end of
  // the popup.
  f.mnuRecent.Load(1);
  f.mnuRecent(1).Caption("2 b.png");
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"打开(&O)...\tCtrl+O", "", "1 a.jpg", "2 b.png", "退出(&X)"}));
  f.mnuOpen.Visible(false);
  // Hidden items leave the popup, while the separator and the other items stay in order.
  f.mnuRecent(0).Visible(false);
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"", "2 b.png", "退出(&X)"}));
  // Element 0 is shown again before mnuOpen, yet each returns to its own slot.
  f.mnuRecent(0).Visible(true);
  f.mnuOpen.Visible(true);
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"打开(&O)...\tCtrl+O", "", "1 a.jpg", "2 b.png", "退出(&X)"}));
  f.mnuRecent.Unload(1);
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"打开(&O)...\tCtrl+O", "", "1 a.jpg", "退出(&X)"}));
  // A hidden top-level menu leaves the bar and comes back in its place.
  f.mnuFile.Visible(false);
  EXPECT_EQ(Texts(GetMenu(f.hWnd())), (std::vector<std::string>{"编辑(&E)"}));
  f.mnuFile.Visible(true);
  EXPECT_EQ(Texts(GetMenu(f.hWnd())), (std::vector<std::string>{"文件(&F)", "编辑(&E)"}));
  // The same popup handle comes back, so hiding a top-level menu keeps its popup.
  EXPECT_EQ(GetSubMenu(GetMenu(f.hWnd()), 0), file);
}

TEST_F(RuntimeTest, MenuClicksFromCommandsPopupsAndShortcuts) {
  MenuForm f;
  f.Show();
  test::Pump();
  // A WM_COMMAND carrying the item's CommandId counts as choosing it and logs "open".
  SendMessage(f.hWnd(), WM_COMMAND, f.mnuOpen.CommandId(), 0);
  f.mnuRecent.Load(3);
  // An element loaded at run time gets its own command id, which reaches the array handler with
  // index 3.
  SendMessage(f.hWnd(), WM_COMMAND, f.mnuRecent(3).CommandId(), 0);
  // Opening the File popup logs "file" through mnuFile's Click.
  SendMessage(f.hWnd(), WM_INITMENUPOPUP, static_cast<WPARAM>(f.mnuFile.hMenu().v), 0);
  // Ctrl+O runs Open; the disabled Undo's Ctrl+Z does nothing; Shift+Ins.
  ASSERT_EQ(GetFocus(), f.pic.hWnd());
  test::KeyDown(VK_CONTROL);
  test::KeyPress('O');
  // Ctrl+Z belongs to the disabled Undo item, so no "undo" appears in the log.
  test::KeyPress('Z');
  test::KeyUp(VK_CONTROL);
  test::KeyDown(VK_SHIFT);
  test::KeyPress(VK_INSERT);
  test::KeyUp(VK_SHIFT);
  EXPECT_EQ(f.log, (Log{"open", "recent 3", "file", "open", "paste"}));
  // Hidden items take no shortcut either.
  f.log.clear();
  // mnuOpen stays visible itself, but its parent is hidden, so Ctrl+O no longer reaches it.
  f.mnuFile.Visible(false);
  test::KeyDown(VK_CONTROL);
  test::KeyPress('O');
  test::KeyUp(VK_CONTROL);
  EXPECT_TRUE(f.log.empty());
  // An unknown modifier name in a shortcut string raises 380.
  EXPECT_EQ(ErrorOf([&] { f.mnuOpen.Shortcut("Hyper+Q"); }), 380);
}

TEST_F(RuntimeTest, MenuPropertyChangesKeepAnOwnerDrawnType) {
  MenuForm f;
  f.Show();
  HMENU file = f.mnuFile.hMenu();
  MENUITEMINFO set;
  // The item is made owner-drawn, with item data 77, straight through the menu API and not through
  // the runtime.
  set.fMask = MIIM_FTYPE | MIIM_DATA;
  set.fType = MFT_OWNERDRAW;
  set.dwItemData = 77;
  ASSERT_TRUE(SetMenuItemInfo(file, 0, TRUE, &set));
  // Each of these three setters rewrites the item, and the checks below show that the type and
  // data set above survive.
  f.mnuOpen.Caption("打开");
  f.mnuOpen.Checked(true);
  f.mnuOpen.Enabled(false);
  MENUITEMINFO got;
  got.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfo(file, 0, TRUE, &got));
  EXPECT_TRUE(got.fType & MFT_OWNERDRAW);
  EXPECT_EQ(got.dwItemData, 77u);
  EXPECT_EQ(got.fState & (MFS_CHECKED | MFS_GRAYED), MFS_CHECKED | MFS_GRAYED);
  // The new caption still carries the Ctrl+O shortcut after the tab.
  EXPECT_EQ(ItemText(file, 0), "打开\tCtrl+O");
}

// The timer callback runs inside PopupMenu's menu loop. It kills its timer first so it fires only
// once, then Down selects the first item and Return chooses it.
void ChooseFirst(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  test::KeyPress(VK_DOWN);
  test::KeyPress(VK_RETURN);
}

TEST_F(RuntimeTest, PopupMenuReturnsAfterTheChosenItemsClick) {
  MenuForm f;
  f.Show();
  test::Pump();
  // The timer must be set before PopupMenu, because that call does not return until an item is
  // chosen.
  SetTimer(HWND(), 0, 10, ChooseFirst);
  f.PopupMenu(f.mnuFile, 0, 10.0f, 20.0f);
  // The popup's opening is the menu's Click; the chosen item's has run too.
  EXPECT_EQ(f.log, (Log{"file", "open"}));
}

}  // namespace
}  // namespace rttest
