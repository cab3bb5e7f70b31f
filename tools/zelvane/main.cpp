// zelvane: the command-line host through which each working step of the
// suite can be run on real files.
#include "tools/zelvane/Verb.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// In the sanitizer build the leak check at exit scans the dynamic
// thread-local blocks the address checker recorded from __tls_get_addr. The
// verbs that reach a server open libcurl at their first exchange, and a
// thread-local block of it or of the libraries it brings (placed by the C
// library in the spare static block) is recorded with a garbage start
// (0x793 in `remote put`): the check's tracer crashes on it and the verb
// ends with status 1. Not recording them loses no root: each block is a
// heap block the thread's vector points at, and the thread's static block
// holding that vector is still scanned. The windowed program has the same
// default.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif
#endif

int main(int argc, char** argv)
{
    // The program ends a verb's process as soon as its outputs are complete,
    // without freeing what the system takes back anyway. Every build does,
    // so that the tests that run the program check the way it ends; the
    // tests that run verbs inside the test program free everything and
    // check for leaks there.
    zelvane::allowQuickEnd();
    return zelvane::hostMain(argc, argv);
}
