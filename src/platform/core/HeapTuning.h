#pragma once

namespace qvx {

// Lets every thread allocate from the one heap. The launcher's threads are short-lived readers
// (folders, the first snapshot, the font database) that allocate little; a heap of their own each
// would keep some 60-100 kB of memory apiece for as long as the launcher runs. Call before any
// thread starts.
void ShareOneHeapAcrossThreads();

} // namespace qvx
