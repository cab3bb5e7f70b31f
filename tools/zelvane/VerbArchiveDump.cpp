// zelvane archive-dump FILE: prints a keyed archive (its objects with their
// classes and keys, then the root) or an XML property list, value by value.
// Anything else, or a damaged one, gives one error line and exit status 2.
#include "platform/store/PfKeyedArchive.h"

#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

int runArchiveDump(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane archive-dump FILE");
    const std::string& path = args[0];
    std::string bytes, why;
    if (!zelvane::readSmallFile(path, bytes, 256, &why))
    {
        if (why.compare(0, 12, "larger than ") != 0)
            return zelvane::fail(path + ": " + why);
        // Too large to be read whole: an archive's own limit.
        char head[4] = {};
        FILE* f = std::fopen(path.c_str(), "rb");
        const bool archive = f && std::fread(head, 1, 4, f) == 4 && std::memcmp(head, "ZVKA", 4) == 0;
        if (f)
            std::fclose(f);
        return zelvane::fail(path + (archive ? ": damaged archive: larger than 256 MiB"
                                             : ": not an archive or property list"));
    }
    std::string out, reason;
    pf::DumpResult result;
    try
    {
        result = pf::dumpArchiveOrPropertyList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out,
                                               reason);
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(path + ": out of memory");
    }
    if (result == pf::DumpResult::NotArchive)
        return zelvane::fail(path + ": not an archive or property list");
    if (result == pf::DumpResult::Damaged)
        return zelvane::fail(path + ": damaged archive: " + reason);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || !zelvane::outputWritten())
        return zelvane::fail("archive-dump: cannot write the output");
    return 0;
}

zelvane::VerbRegistrar registerArchiveDump({"archive-dump", "FILE",
                                            "print a keyed archive or an XML property list value by value",
                                            runArchiveDump});

} // namespace
