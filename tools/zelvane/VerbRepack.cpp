// zelvane repack IN OUT: rewrites the package relationships and the content
// types of an open-XML package from what was read, keeping every other member
// as stored. The result is written to a new file beside OUT and renamed over
// OUT only once it is complete, so OUT is never left half-written and IN may
// be OUT.
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/package/PackageCommands.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int runRepack(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return zelvane::fail("usage: zelvane repack IN OUT");
    const std::string& in = args[0];
    const std::string& out = args[1];
    FILE* source = zelvane::openInput(in);
    if (!source)
        return zelvane::kExitFailure;

    std::string newPath;
    FILE* dest = nullptr;
    try
    {
        dest = ORX::CreateFileBeside(out, newPath);
    }
    catch (const CsException&)
    {
        std::fclose(source);
        return zelvane::fail(out + ": cannot create a file beside it");
    }

    // The new file gets the permissions OUT has, or those of a new file.
    struct stat outStat;
    mode_t mode;
    if (::stat(out.c_str(), &outStat) == 0)
        mode = outStat.st_mode & 07777;
    else
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fileno(dest), mode);

    std::string error;
    bool readFailed = false;
    try
    {
        ORX::OfficeOpenXML::RepackPackage(source, dest, &readFailed);
    }
    catch (const CsException& e)
    {
        const std::string code = " (" + std::to_string(e.m_code) + ")";
        error = readFailed ? in + ": not an open-XML package" + code : out + ": cannot write the package" + code;
    }
    catch (const std::bad_alloc&)
    {
        error = in + ": out of memory";
    }
    std::fclose(source);

    bool ok = error.empty();
    if (ok && (std::fflush(dest) != 0 || std::ferror(dest) || ::fsync(fileno(dest)) != 0))
        ok = false;
    if (std::fclose(dest) != 0)
        ok = false;
    if (ok && std::rename(newPath.c_str(), out.c_str()) != 0)
        ok = false;
    if (!ok)
    {
        ::unlink(newPath.c_str());
        return zelvane::fail(error.empty() ? out + ": cannot write" : error);
    }
    return 0;
}

zelvane::VerbRegistrar registerRepack({"repack", "IN OUT",
                                       "rewrite the relationships and content types of an open-XML package", runRepack});

} // namespace
