// Resource loader: custom resources stored through the program's byte
// substitution (platform/runtime/core/scramble_table.h), and the forward and
// inverse substitution of any block.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace mdlRes {

// Reads custom resource (ResourceId, ResourceType) and undoes the substitution
// in place. A missing resource raises the run time's error 326
// (plat::RuntimeError) to the caller.
std::vector<uint8_t> LoadResBytes(int32_t ResourceId, std::string_view ResourceType);

// Substitute every byte of the block (forward / inverse). An empty block is
// left as it is. Both unbind the shared pixel views when they end.
void ScrambleBytes(std::span<uint8_t> Address);
void UnscrambleBytes(std::span<uint8_t> Address);
// The same over a whole global memory block (its GlobalSize); a stale handle
// counts as an empty block.
void ScrambleBytes(plat::HGLOBAL Address);
void UnscrambleBytes(plat::HGLOBAL Address);

// The two tables, each built on first use.
const std::array<uint8_t, 256>& ScrambleTable();
const std::array<uint8_t, 256>& UnscrambleTable();

}  // namespace mdlRes
