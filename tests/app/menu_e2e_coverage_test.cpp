// The end-to-end menu table covers the real menu bar: with the photograph
// open (as the Xvfb run has it), every shown and enabled item without
// submenu has a row in menu_e2e_table.tsv, and every row names a shown item
// and runs in one of the Xvfb tests.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/app/frmmain_fixture.h"
#include "tests/app/menu_xvfb_run.h"

using namespace plat::rt;

namespace mwtest {
namespace {

// A caption as the table writes it: no mnemonic ("(&A)", "(B)"), no "...".
std::string Plain(const std::string& caption) {
  static const std::regex mnemonic(R"(\(&?[A-Za-z]\))");
  std::string s = std::regex_replace(caption, mnemonic, "");
  if (s.size() >= 3 && s.compare(s.size() - 3, 3, "...") == 0) s.resize(s.size() - 3);
  s = std::regex_replace(s, std::regex("&"), "");
  return s;
}

std::string PathOf(const Menu& m) {
  std::string path = Plain(m.Caption());
  for (const Menu* p = m.ParentMenu(); p; p = p->ParentMenu()) path = Plain(p->Caption()) + " > " + path;
  return path;
}

bool Shown(const Menu& m) {
  for (const Menu* p = &m; p; p = p->ParentMenu())
    if (!p->Visible()) return false;
  return true;
}

bool Usable(const Menu& m) {
  for (const Menu* p = &m; p; p = p->ParentMenu())
    if (!p->Enabled()) return false;
  return Shown(m);
}

TEST_F(MainWindowTest, EveryShownMenuItemHasAnEndToEndRow) {
  ASSERT_TRUE(f->OpenFile(std::string(APP_FIXTURES) + "/chelsea.png"));
  plat::test::Pump();

  std::map<std::string, std::string> rows;  // path -> effect
  std::ifstream in(std::string(APP_SOURCE) + "/menu_e2e_table.tsv");
  ASSERT_TRUE(in);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string path, keys, effect;
    std::getline(fields, path, '\t');
    std::getline(fields, keys, '\t');
    std::getline(fields, effect, '\t');
    EXPECT_FALSE(keys.empty() || effect.empty()) << line;
    rows[path] = effect;
  }

  std::set<std::string> shown;
  for (Control* c : f->Controls()) {
    if (c->Kind() != ControlKind::Menu) continue;
    const auto& m = static_cast<const Menu&>(*c);
    if (!Shown(m) || m.Caption() == "-") continue;
    const std::string path = PathOf(m);
    shown.insert(path);
    if (!m.Items().empty() || !m.ParentMenu() || !Usable(m)) continue;
    EXPECT_TRUE(rows.count(path)) << path << " has no row in menu_e2e_table.tsv";
  }
  // A row names a shown item, by its path as the menus show it.
  for (const auto& [path, effect] : rows) EXPECT_TRUE(shown.count(path)) << "row " << path << " names no shown item";
  // Each row runs in exactly one of the Xvfb tests.
  for (const auto& [path, effect] : rows) {
    int parts = 0;
    for (const MenuPart& p : kMenuParts) parts += InPart(path, p.menus);
    EXPECT_EQ(parts, 1) << "row " << path << " lies in " << parts << " groups of kMenuParts";
  }
}

}  // namespace
}  // namespace mwtest
