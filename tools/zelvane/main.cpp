// zelvane: the command-line host through which each working step of the
// suite can be run on real files.
#include "tools/zelvane/Verb.h"

int main(int argc, char** argv)
{
    return zelvane::hostMain(argc, argv);
}
