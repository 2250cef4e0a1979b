#include "base/LargeBlocks.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace sumberlaras {

void allocateLargeBlocksApart() {
#ifdef __GLIBC__
    // Setting it also stops the threshold from moving.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

} // namespace sumberlaras
