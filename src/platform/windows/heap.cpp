#include "platform/heap.h"

namespace tavorin {

// The C runtime's heap is already the one process heap for every thread.
void share_one_heap() {}

}  // namespace tavorin
