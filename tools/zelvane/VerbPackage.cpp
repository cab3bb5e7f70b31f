// zelvane package FILE: prints the content types and the package
// relationships of an open-XML package, one entry per line (see
// ListPackage). The whole listing is made before anything is printed, so bad
// input gives one error line and no partial listing.
#include "foundation/base/CsException.h"
#include "foundation/package/PackageCommands.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>

namespace {

int runPackage(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return zelvane::fail("usage: zelvane package FILE");
    const std::string& path = args[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::string listing;
    std::string error;
    try
    {
        listing = ORX::OfficeOpenXML::ListPackage(f);
    }
    catch (const CsException& e)
    {
        error = path + ": not an open-XML package (" + std::to_string(e.m_code) + ")";
    }
    catch (const std::bad_alloc&)
    {
        error = path + ": out of memory";
    }
    std::fclose(f);
    if (!error.empty())
        return zelvane::fail(error);
    if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
        std::fflush(stdout) != 0 || std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerPackage({"package", "FILE",
                                        "print the content types and package relationships of an open-XML package", runPackage});

} // namespace
