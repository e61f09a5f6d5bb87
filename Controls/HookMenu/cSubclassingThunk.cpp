/*
 * Subclasses one window through its subclass chain, with a shared ProcState as reference data. The
 * instance keeps the before and after lists and the All flags; Refresh copies them, with the
 * window and sink, into the ProcState, so a list or flag change reaches Proc only through Refresh.
 * Proc holds a shared reference to the state for the whole message, runs the sink's Before on a
 * matching message, then the previous procedure, then After. At WM_NCDESTROY it marks the state
 * released, so Unsubclass leaves the destroyed window's chain alone.
 */
#include "Controls/HookMenu/cSubclassingThunk.h"

#include <algorithm>

using namespace plat;

// The before part is the first nBefore entries of block; a negative count matches every message.
bool cSubclassingThunk::ProcState::Before(uint32_t m) const {
  if (beforeCount < 0) return true;
  auto end = block.begin() + static_cast<long>(nBefore);
  return std::find(block.begin(), end, m) != end;
}

// The after part is the rest of block, from nBefore to the end.
bool cSubclassingThunk::ProcState::After(uint32_t m) const {
  if (afterCount < 0) return true;
  return std::find(block.begin() + static_cast<long>(nBefore), block.end(), m) != block.end();
}

// Created on first use, so lists and flags set before Subclass are kept; after Unsubclass drops
// the state, the next call makes a new one at a new address.
cSubclassingThunk::ProcState& cSubclassingThunk::State() {
  if (!state_) state_ = std::make_shared<ProcState>();
  return *state_;
}

uintptr_t cSubclassingThunk::ThunkAddress() { return reinterpret_cast<uintptr_t>(&State()); }

// Rebuilds block from scratch. Example: before {A, B} and after {C} give block {A, B, C} with
// nBefore 2; with AllBeforeMsgs set, beforeCount is -1 and the copied before list goes unread.
void cSubclassingThunk::Refresh() {
  ProcState& s = State();
  s.hWnd = hWnd_;
  s.sink = sink_;
  s.block.clear();
  s.block.insert(s.block.end(), before_.begin(), before_.end());
  s.block.insert(s.block.end(), after_.begin(), after_.end());
  s.beforeCount = allBefore_ ? -1 : static_cast<int32_t>(before_.size());
  s.afterCount = allAfter_ ? -1 : static_cast<int32_t>(after_.size());
  s.nBefore = before_.size();
}

bool cSubclassingThunk::Subclass(HWND hWnd, ISubclassingSink* Sink, bool, bool DontFree) {
  if (hWnd_) return false;
  dontFree_ = DontFree;
  hWnd_ = hWnd;
  sink_ = Sink;
  // Refresh runs before the window is subclassed, so lists set earlier are in force for the first
  // message.
  Refresh();
  // Clearing released lets Unsubclass remove this subclass again.
  state_->released = false;
  SetWindowSubclass(hWnd, &cSubclassingThunk::Proc, reinterpret_cast<uintptr_t>(state_.get()),
                    reinterpret_cast<uintptr_t>(state_.get()));
  return true;
}

bool cSubclassingThunk::Subclass(HWND hWnd, const std::shared_ptr<ISubclassingSink>& Sink, bool WeakReference,
                                 bool DontFree) {
  // Checked here as well, so a refused call leaves counted_ as it was.
  if (hWnd_) return false;
  if (!WeakReference) counted_ = Sink;
  return Subclass(hWnd, Sink.get(), WeakReference, DontFree);
}

bool cSubclassingThunk::Unsubclass() {
  if (!hWnd_) return false;
  counted_.reset();
  sink_ = nullptr;
  if (state_) {
    // The state is emptied before it is released, so a message still under way, which holds its
    // own reference, finds no sink and no lists for the rest of its run.
    state_->sink = nullptr;
    state_->beforeCount = 0;
    state_->afterCount = 0;
    state_->block.clear();
    state_->nBefore = 0;
    // After the window's destruction its chain is gone: nothing to touch.
    if (!state_->released)
      RemoveWindowSubclass(hWnd_, &cSubclassingThunk::Proc, reinterpret_cast<uintptr_t>(state_.get()));
    // A message under way keeps its own hold on the state.
    state_.reset();
  }
  hWnd_ = HWND();
  return true;
}

// Values are narrowed to 32 bits. Returns false if any was already listed, yet still adds the new
// ones, and calls Refresh only when something was added. Example: list {A}, adding {A, B} gives
// {A, B} and false.
bool cSubclassingThunk::AddMsgs(std::vector<uint32_t>& list, const std::vector<int64_t>& uMsgs) {
  bool allNew = true, changed = false;
  for (int64_t v : uMsgs) {
    uint32_t m = static_cast<uint32_t>(v);
    if (std::find(list.begin(), list.end(), m) != list.end()) {
      allNew = false;
      continue;
    }
    list.push_back(m);
    changed = true;
  }
  if (changed) Refresh();
  return allNew;
}

bool cSubclassingThunk::RemoveMsg(std::vector<uint32_t>& list, int64_t uMsg) {
  // AddMsgs never lists a message twice, so erasing the first match removes it completely.
  auto it = std::find(list.begin(), list.end(), static_cast<uint32_t>(uMsg));
  if (it == list.end()) return false;
  list.erase(it);
  Refresh();
  return true;
}

// Reads the instance's list only; the All flags are not considered.
bool cSubclassingThunk::HasBeforeMsgs(int64_t uMsg) const {
  return std::find(before_.begin(), before_.end(), static_cast<uint32_t>(uMsg)) != before_.end();
}

bool cSubclassingThunk::HasAfterMsgs(int64_t uMsg) const {
  return std::find(after_.begin(), after_.end(), static_cast<uint32_t>(uMsg)) != after_.end();
}

void cSubclassingThunk::AllBeforeMsgs(bool bValue) {
  allBefore_ = bValue;
  Refresh();
}

void cSubclassingThunk::AllAfterMsgs(bool bValue) {
  allAfter_ = bValue;
  Refresh();
}

std::any cSubclassingThunk::CallOrigWndProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd_) return {};
  // Inside one of the window's messages this is the next older subclass
  // (or the window's procedure); outside, the window's own procedure.
  return static_cast<int32_t>(DefSubclassProc(hWnd_, uMsg, wParam, lParam));
}

LRESULT cSubclassingThunk::Proc(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  // The sink may unsubclass inside Before: the state lives until we return.
  std::shared_ptr<ProcState> keep = reinterpret_cast<ProcState*>(ref)->shared_from_this();
  ProcState* s = keep.get();
  bool bHandled = false;
  LRESULT lReturn = 0;
  HWND hWnd = h;
  UINT uMsg = m;
  WPARAM wParam = w;
  LPARAM lParam = l;
  // beforeCount 0, which Unsubclass also sets, matches nothing and -1 everything; a handled
  // WM_NCDESTROY marks the state released as well.
  if (s->beforeCount != 0 && s->sink && s->Before(uMsg)) {
    s->sink->Before(bHandled, lReturn, hWnd, uMsg, wParam, lParam);
    if (bHandled) {
      if (uMsg == WM_NCDESTROY) s->released = true;
      return lReturn;
    }
  }
  lReturn = DefSubclassProc(hWnd, uMsg, wParam, lParam);
  if (s->afterCount != 0 && s->sink && s->After(uMsg)) s->sink->After(lReturn, hWnd, uMsg, wParam, lParam);
  // The window is gone after this message; released keeps Unsubclass from touching its chain, and
  // hWnd is cleared in the state.
  if (uMsg == WM_NCDESTROY) {
    s->released = true;
    s->hWnd = HWND();
  }
  return lReturn;
}
