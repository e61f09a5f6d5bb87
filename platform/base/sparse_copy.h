// Copies into memory that reads zero (a fresh picture or block), writing only
// what is not zero: the pages a sparse source leaves at zero (a huge picture
// whose decoder wrote a few pixels) stay unbacked in the copy too.
#pragma once

#include <cstddef>

namespace plat {

// Copies n bytes of heap memory at src to dst, whose n bytes read zero, and
// which the copy does not overlap. A page of src the system has not backed
// is skipped unread; a page that reads all zero is read and skipped; every
// other page is copied. dst holds src's bytes afterwards either way.
void CopyIntoZeroed(void* dst, const void* src, size_t n);

}  // namespace plat
