#pragma once
// How the process allocates memory.

namespace tavorin {

// Every thread allocates from the one heap. The program's threads (the font baking at start, the GL
// driver's) allocate little and seldom; a heap of their own each would keep what they freed out of reach of
// the others, resident for nothing.
void share_one_heap();

}  // namespace tavorin
