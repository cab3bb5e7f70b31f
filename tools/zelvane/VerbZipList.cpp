// zelvane zip-list FILE: lists the members of a zip archive in central-directory
// order, one line each: uncompressed size, TAB, compressed size, TAB, name.
// Every member is read through before anything is printed, so a damaged
// archive gives one error line and no partial listing.
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipListing.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>

namespace {

int runZipList(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane zip-list FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::vector<ORX::minizip::ZipListEntry> entries;
    std::string damaged;
    int code = 0;
    try
    {
        entries = ORX::minizip::ListZipArchive(f, &damaged);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    std::fclose(f);
    if (code == 27648 && !damaged.empty())
        return zelvane::fail(path + ": damaged member: " + damaged);
    if (code == 27648)
        return zelvane::fail(path + ": not a zip archive");
    if (code != 0)
        return zelvane::fail(path + ": failed with error " + std::to_string(code));
    for (const ORX::minizip::ZipListEntry& e : entries)
    {
        std::printf("%llu\t%llu\t", static_cast<unsigned long long>(e.uncompressedSize),
                    static_cast<unsigned long long>(e.compressedSize));
        std::fwrite(e.name.data(), 1, e.name.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerZipList({"zip-list", "FILE", "list the members of a zip archive", runZipList});

} // namespace
