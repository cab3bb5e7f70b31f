#pragma once
#include <cstdint>

namespace pf {

// Gives the heap's free memory back to the system. The C library keeps what
// a program frees for its later allocations, in an arena for each thread
// that allocated, and returns little of it on its own: after a large
// document or a picker of many thumbnails closes, most of what it held
// stays resident. The screens that close one ask for it (giveBackSoon); it
// runs once, a second after the last ask, when the closed screen's workers
// have ended and posted their last releases.
//
// giveBackAsFreed sets, for the whole process, what the library keeps as it
// goes: blocks of kOwnPagesFrom bytes or more get pages of their own, given
// back when freed, and an arena gives back the free top of its heap beyond
// kKeptAtTop. Its own thresholds follow the largest block freed so far (up
// to 32 and 64 MB), so that a thread that once decoded a photo or laid out a
// long document kept that much resident in its arena for good. Small blocks
// are not kept apart in fast bins, so that what is freed joins an arena's
// free top, which is given back.
class FreeMemory
{
public:
    static constexpr double kDelay = 1.0;
    static constexpr int kOwnPagesFrom = 1 << 20;
    static constexpr int kKeptAtTop = 2 << 20;

    // Once at the start (the application's launch); later calls change
    // nothing more.
    static void giveBackAsFreed();

    // Main thread.
    static void giveBackSoon();
    // At once, from any thread.
    static void giveBackNow();
    // How many times it ran (for the tests).
    static int timesGivenBack();

    // The process's resident set (VmRSS) and the bytes its heap holds in
    // use (the address checker's count in a build with it); 0 where
    // unknown.
    static uint64_t residentBytes();
    static uint64_t heapBytesInUse();
    // Whether the address checker's heap is the process's (it keeps what is
    // freed in its own quarantine: the resident set says little then).
    static bool heapIsTheAddressCheckers();
};

} // namespace pf
