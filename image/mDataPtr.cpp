/*
 * Defines the eighteen shared views and binds or releases them as a group, and implements
 * cDataPtr, which binds a single view for its own lifetime. Binding sets a shared flag and homes
 * every view; UnmapDataPointers homes them all again and clears the flag. cDataPtr saves a view's
 * address in Make and puts it back in Free or on destruction.
 */
#include "image/mDataPtr.h"

#include "image/mMisc.h"

namespace mDataPtr {

View<int32_t, 1> PeekLong;
View<int32_t, 1> LongA;
View<int32_t, 1> LongB;
View<int16_t, 1> WordA;
View<int16_t, 1> WordB;
View<uint8_t, 1> ByteA;
View<uint8_t, 1> ByteB;
View<uint8_t, 3> Bgr24A;
View<uint8_t, 3> Bgr24B;
View<uint8_t, 3> Bgr24C;
View<uint8_t, 3> Bgr24D;
View<uint8_t, 4> Bgra32A;
View<uint8_t, 4> Bgra32B;
View<uint8_t, 4> Bgra32C;
View<uint8_t, 6> Bgr24PairA;
View<uint8_t, 6> Bgr24PairB;
View<uint8_t, 8> Bgra32PairA;
View<uint8_t, 8> Bgra32PairB;

namespace {

// Shared by all callers, so a repeated MapDataPointers is only this test until some unmap clears
// it.
bool mapped = false;

ViewCell* const kViews[ViewCount] = {
    &PeekLong,   &LongA,      &LongB,      &WordA,       &WordB,       &ByteA,
    &ByteB,      &Bgr24A,     &Bgr24B,     &Bgr24C,      &Bgr24D,      &Bgra32A,
    &Bgra32B,    &Bgra32C,    &Bgr24PairA, &Bgr24PairB,  &Bgra32PairA, &Bgra32PairB,
};

}  // namespace

ViewCell* const* AllViews() { return kViews; }

bool ViewsMapped() { return mapped; }

void MapDataPointers() {
  if (mapped) return;
  mapped = true;
  for (ViewCell* v : kViews) v->Home();
}

void UnmapDataPointers() {
  if (!mapped) return;
  // The public views first, PeekLong last, as they were bound.
  for (int i = 1; i < ViewCount; ++i) kViews[i]->Home();
  mapped = false;
  kViews[0]->Home();
}

}  // namespace mDataPtr

cDataPtr::~cDataPtr() {
  if (view_) Free();
}

void cDataPtr::Make(ViewCell* lMapArr) {
  if (!lMapArr) return;
  // Rebinding first puts the earlier view's saved address back, so that view is not left pointing
  // at this caller's data.
  if (view_) Free();
  mMisc::MapArrayPair(lMapArr, saved_);
  view_ = lMapArr;
}

void cDataPtr::Free() {
  if (!view_) return;
  mMisc::UnmapArrayPair(view_, saved_);
  view_ = nullptr;
  saved_ = nullptr;
}
