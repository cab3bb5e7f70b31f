// zelvane identify FILE: names the kind of container a file is, from its first bytes.
#include "foundation/engine/ContainerKind.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>

namespace {

// Reads at most the first 512 bytes of the file and prints the container name found for them.
int runIdentify(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane identify FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    unsigned char head[512];
    // A file shorter than the buffer is no error: n carries the real length, and ferror, asked
    // while the stream is still open, tells a failed read from an early end.
    size_t n = std::fread(head, 1, sizeof head, f);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad)
        return zelvane::fail(path + ": cannot read");
    std::printf("%s: %s\n", path.c_str(), ORX::ContainerKindName(ORX::IdentifyContainer(head, n)));
    return 0;
}

zelvane::VerbRegistrar registerIdentify({"identify", "FILE", "name the kind of container a file is", runIdentify});

} // namespace
