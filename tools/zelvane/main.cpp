// zelvane: the command-line host through which each working step of the
// suite can be run on real files.
#include "tools/zelvane/Verb.h"

// A build with a sanitizer checks for leaks at exit: it frees everything.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef ZV_QUICK_END
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(leak_sanitizer)
#undef ZV_QUICK_END
#endif
#endif

int main(int argc, char** argv)
{
#ifdef ZV_QUICK_END
    // The release program ends a verb's process as soon as its outputs are
    // complete, without freeing what the system takes back anyway.
    zelvane::allowQuickEnd();
#endif
    return zelvane::hostMain(argc, argv);
}
