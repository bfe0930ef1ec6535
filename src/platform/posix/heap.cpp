#include "platform/heap.h"

#include <malloc.h>

namespace tavorin {

// glibc gives each new thread an arena of its own, up to eight per core.
void share_one_heap() {
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace tavorin
