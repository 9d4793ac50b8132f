#pragma once

#include <future>

namespace qvx {

// Begins reading the system's font configuration (fontconfig's settings and font caches) on a
// worker. Qt reads it on the GUI thread when the first window lays out its first text; begun at the
// top of main, the reading passes while the application object is made, and Qt finds it done.
// Needs no Qt object. Destroying the future waits for the reading. Invalid where there is nothing to
// begin (built without fontconfig, or no thread to be had).
std::future<void> BeginReadingFontConfiguration();

} // namespace qvx
