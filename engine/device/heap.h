#pragma once

namespace eng {

// Keeps up to 16 MB of freed heap in the process instead of handing it back to the system at once. A big
// answer's node tree is built and freed on every read; without this, each read faults the same pages in
// afresh, which costs more than the parsing itself. Called once at start-up.
void keepFreedHeap();

} // namespace eng
