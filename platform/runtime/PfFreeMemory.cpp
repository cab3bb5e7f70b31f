#include "platform/runtime/PfFreeMemory.h"

#include "platform/runtime/PfTimer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_FREE_MEMORY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZV_FREE_MEMORY_ASAN 1
#endif
// The thread checker serves the heap too, with the same allocator queries.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZV_FREE_MEMORY_TSAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define ZV_FREE_MEMORY_TSAN 1
#endif
#if defined(ZV_FREE_MEMORY_ASAN) || defined(ZV_FREE_MEMORY_TSAN)
#define ZV_FREE_MEMORY_SANITIZER_HEAP 1
#endif
#if defined(ZV_FREE_MEMORY_SANITIZER_HEAP)
#if defined(__has_include)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#define ZV_FREE_MEMORY_ALLOCATOR_HEADER 1
#endif
#endif
#if !defined(ZV_FREE_MEMORY_ALLOCATOR_HEADER)
// GCC ships no header for the sanitizers' allocator queries; their
// runtimes have them all the same.
#include <cstddef>
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif
#endif

namespace pf {

namespace {

std::atomic<int> givenBack{0};

Weak<Timer>& pendingGiveBack()
{
    static Weak<Timer> pending;
    return pending;
}

} // namespace

void FreeMemory::giveBackAsFreed()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
    // No fast bins: a small block freed joins its free neighbours at once.
    // The give-back below cannot shrink a worker thread's arena at its top
    // (the library trims only the main heap's top then); a free that joins
    // the top does. Blocks kept in fast bins joined the top only when the
    // give-back gathered them, so a worker's arena kept a freed document's
    // last 7 to 18 MB until its next large free. The per-thread cache in front
    // keeps small allocations as quick.
    mallopt(M_MXFAST, 0);
#endif
}

void FreeMemory::giveBackSoon()
{
    // A later ask moves the time: the last screen's releases come first.
    if (Ref<Timer> pending = pendingGiveBack().lock())
        pending->invalidate();
    pendingGiveBack() = Timer::scheduled(kDelay, false, [](Timer&) { giveBackNow(); });
}

void FreeMemory::giveBackNow()
{
#if defined(__GLIBC__)
    // Every arena's free pages, not only those at the top of the heap.
    malloc_trim(0);
#endif
    ++givenBack;
}

int FreeMemory::timesGivenBack()
{
    return givenBack.load();
}

uint64_t FreeMemory::residentBytes()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
        {
            unsigned long long v = 0;
            if (std::sscanf(line + 6, "%llu", &v) == 1)
                kb = v;
            break;
        }
    std::fclose(f);
    return kb * 1024;
}

bool FreeMemory::heapIsTheAddressCheckers()
{
#if defined(ZV_FREE_MEMORY_ASAN)
    return true;
#else
    return false;
#endif
}

uint64_t FreeMemory::heapBytesInUse()
{
#if defined(ZV_FREE_MEMORY_SANITIZER_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    return uint64_t(info.uordblks) + uint64_t(info.hblkhd);
#else
    return 0;
#endif
}

} // namespace pf
