#pragma once

namespace sumberlaras {

// Has blocks of a megabyte and more (window-sized drawing buffers, page bitmaps)
// mapped from the system on their own and given back when freed. Left to itself,
// glibc raises its threshold to the largest block freed so far; such blocks then
// come from the heap, which keeps them, split up and unused, after they are freed.
// Called first thing in a process; does nothing where the C library is another.
void allocateLargeBlocksApart();

} // namespace sumberlaras
