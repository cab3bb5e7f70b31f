// The wifi-serve verb alone: zv_bench_wifi_serve ARGS is `zelvane wifi-serve ARGS`.
#include "tools/zelvane/Verb.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const zelvane::Verb* verb = zelvane::findVerb("wifi-serve");
    if (!verb)
        return 2;
    return verb->run(std::vector<std::string>(argv + 1, argv + argc));
}
