#pragma once

namespace eng {

// Keeps up to 16 MB of freed heap in the process instead of handing it back to the system at once. A big
// answer's node tree is built and freed on every read; without this, each read faults the same pages in
// afresh, which costs more than the parsing itself. All threads share the one heap. Called once at start-up,
// before any other thread starts.
void keepFreedHeap();

} // namespace eng
