// The fuzz entry of property-bag text and of pictures read as the run time
// reads them (LoadPicture, thumbnails), shared by the libFuzzer target
// fuzz_bag and the corpus replay of the tests. False when a check failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codecfuzz {

// Arbitrary bytes as property-bag text and as a picture file. Text that
// parses must write back to text that parses to the same number of items;
// pictures either decode or raise run-time error 481. Every input goes
// through the load of a thumbnail (sides up to 1024), which refuses from the
// headers what it would not decode quickly; the load of any size leaves out
// pictures declaring more than 2^22 pixels (valid ones of a few bytes, as
// run-length data, a GIF screen or a deflate stream of zeros make them, cost
// their size).
bool Bag(const uint8_t* data, size_t size);

}  // namespace codecfuzz
