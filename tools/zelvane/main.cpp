// zelvane: the command-line host through which each working step of the
// suite can be run on real files.
#include "tools/zelvane/Verb.h"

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
