// The menu items the table of operations names (a one-value dialog's, an
// item run at once) by menu and caption: each is an item of the main
// window's menu tree, and no item is named by two rows (the second would
// never run).
#include <map>
#include <set>
#include <string>
#include <utility>

#include "canvas/mOperations.h"
#include "tests/app/frmmain_fixture.h"

namespace mwtest {
namespace {

using MenuRowsTest = MainWindowTest;

TEST_F(MenuRowsTest, EveryItemARowNamesIsInTheMenuTreeOnce) {
  std::set<std::pair<std::string, std::string>> tree;
  for (plat::rt::Control* c : f->Controls())
    if (auto* m = dynamic_cast<plat::rt::Menu*>(c)) tree.insert({m->Name(), m->Caption()});
  std::map<std::pair<std::string, std::string>, int> named;
  for (const mOperations::Operation& op : mOperations::All()) {
    if (op.HasDialog()) ++named[{op.dialog.menu, op.dialog.item ? op.dialog.item : ""}];
    for (const mOperations::AtOnce& a : op.atOnce)
      if (a.menu) ++named[{a.menu, a.item ? a.item : ""}];
  }
  EXPECT_GT(named.size(), 100u);
  for (const auto& [item, n] : named) {
    EXPECT_EQ(tree.count(item), 1u) << item.first << " \"" << item.second << "\" is no item of the menu tree";
    EXPECT_EQ(n, 1) << item.first << " \"" << item.second << "\" is named by " << n << " rows";
  }
}

}  // namespace
}  // namespace mwtest
