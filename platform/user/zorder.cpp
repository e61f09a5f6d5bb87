// Stacking: where a window goes among its siblings, the topmost band of
// top-level windows, and owned windows kept above their owner (D21). Every
// change of the z-order (creation, SetParent, SetWindowPos, activation, a new
// owner) goes through here.
#include <algorithm>
#include <vector>

#include "platform/user/user_internal.h"

namespace plat::user {

namespace {

bool Topmost(HWND h) {
  WindowObj* w = Win(h);
  return w && (w->exStyle & WS_EX_TOPMOST);
}

// The top-level windows owned by owner, directly or through others, top first.
std::vector<HWND> OwnedTree(HWND owner) {
  const auto& c = Win(S().desktop)->children;
  std::vector<HWND> tree{owner};
  auto in = [&](HWND h) { return std::find(tree.begin(), tree.end(), h) != tree.end(); };
  for (bool grew = true; grew;) {
    grew = false;
    for (HWND h : c)
      if (WindowObj* w = Win(h); w && w->owner && !in(h) && in(w->owner)) {
        tree.push_back(h);
        grew = true;
      }
  }
  std::vector<HWND> ordered;
  for (HWND h : c)
    if (h != owner && in(h)) ordered.push_back(h);
  return ordered;
}

}  // namespace

void RemoveFromZOrder(WindowObj* w) {
  if (WindowObj* p = Win(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->self), c.end());
  }
}

void PlaceInZOrder(WindowObj* parent, HWND h, HWND after) {
  auto& c = parent->children;
  c.erase(std::remove(c.begin(), c.end(), h), c.end());
  if (after == HWND_BOTTOM) {
    c.push_back(h);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    size_t i = 0;
    if (parent->desktop && Win(h) && !Topmost(h))
      while (i < c.size() && Topmost(c[i])) ++i;
    c.insert(c.begin() + static_cast<ptrdiff_t>(i), h);
  } else {
    auto it = std::find(c.begin(), c.end(), after);
    if (it == c.end()) c.insert(c.begin(), h);
    else c.insert(it + 1, h);
  }
  if (parent->desktop) KeepOwnedAbove(h);
}

void KeepOwnedAbove(HWND owner) {
  auto& c = Win(S().desktop)->children;
  // Top to bottom, each one below the owner goes just above it: the moved
  // windows keep their order.
  for (HWND o : OwnedTree(owner)) {
    auto pos = std::find(c.begin(), c.end(), owner);
    auto me = std::find(c.begin(), c.end(), o);
    if (pos == c.end() || me == c.end() || me < pos) continue;
    c.erase(me);
    c.insert(std::find(c.begin(), c.end(), owner), o);
  }
}

}  // namespace plat::user
