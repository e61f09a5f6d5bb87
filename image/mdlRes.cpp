/*
 * Keeps two 256-entry byte substitution tables. The forward table is copied from the platform's
 * scramble table and the inverse is built from it, each filled on first request and marked by its
 * built flag. ScrambleBytes and UnscrambleBytes pass every byte of a span or a global memory block
 * through the matching table. LoadResBytes loads a custom resource's bytes and applies the inverse
 * map in place before returning them.
 */
#include "image/mdlRes.h"

#include "image/mDataPtr.h"
#include "platform/kernel/global.h"
#include "platform/runtime/core/resources.h"
#include "platform/runtime/core/scramble_table.h"

namespace mdlRes {
namespace {

std::array<uint8_t, 256> g_scramble;
std::array<uint8_t, 256> g_unscramble;
bool g_scrambleBuilt = false;
bool g_unscrambleBuilt = false;

void BuildScrambleTable() {
  for (int b = 0; b < 256; ++b) g_scramble[b] = plat::res::kScrambleTable[b];
  g_scrambleBuilt = true;
}

void BuildUnscrambleTable() {
  // Inverts by position: if entry 5 of kScrambleTable held 200, g_unscramble[200] becomes 5. This
  // is an inverse only when each of the 256 values appears exactly once in kScrambleTable.
  for (int b = 0; b < 256; ++b) g_unscramble[plat::res::kScrambleTable[b]] = static_cast<uint8_t>(b);
  g_unscrambleBuilt = true;
}

void Substitute(std::span<uint8_t> block, const std::array<uint8_t, 256>& table) {
  // The mapping call runs even for an empty block, where the loop does nothing.
  mDataPtr::MapDataPointers();
  uint8_t* p = block.data();
  // Each byte is replaced through the table in place; there is no second buffer.
  for (size_t i = 0, n = block.size(); i < n; ++i) p[i] = table[p[i]];
  mDataPtr::UnmapDataPointers();
}

std::span<uint8_t> Block(plat::HGLOBAL h) { return plat::GlobalBytes(h); }

}  // namespace

const std::array<uint8_t, 256>& ScrambleTable() {
  if (!g_scrambleBuilt) BuildScrambleTable();
  return g_scramble;
}

const std::array<uint8_t, 256>& UnscrambleTable() {
  if (!g_unscrambleBuilt) BuildUnscrambleTable();
  return g_unscramble;
}

void ScrambleBytes(std::span<uint8_t> Address) { Substitute(Address, ScrambleTable()); }
void UnscrambleBytes(std::span<uint8_t> Address) { Substitute(Address, UnscrambleTable()); }
void ScrambleBytes(plat::HGLOBAL Address) { ScrambleBytes(Block(Address)); }
void UnscrambleBytes(plat::HGLOBAL Address) { UnscrambleBytes(Block(Address)); }

std::vector<uint8_t> LoadResBytes(int32_t ResourceId, std::string_view ResourceType) {
  std::vector<uint8_t> bytes = plat::LoadResData(ResourceId, ResourceType);
  // The vector comes back already unscrambled, so callers never see the stored form.
  UnscrambleBytes(std::span<uint8_t>(bytes));
  return bytes;
}

}  // namespace mdlRes
