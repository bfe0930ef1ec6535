#include "platform/heap.h"

namespace tavorin {

// msvcrt's malloc already serves every thread from its one heap.
void share_one_heap() {}

}  // namespace tavorin
