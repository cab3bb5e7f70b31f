// zelvane repack IN OUT: rewrites the package relationships and the content
// types of an open-XML package from what was read, keeping every other member
// as stored. The result is written to a new file beside OUT and renamed over
// OUT only once it is complete, so OUT is never left half-written and IN may
// be OUT.
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/package/PackageCommands.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <new>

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

    std::string error;
    bool readFailed = false;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(out, [&](FILE* dest) {
        try
        {
            ORX::OfficeOpenXML::RepackPackage(source, dest, &readFailed);
            return true;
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
        return false;
    }, &failure);
    std::fclose(source);
    if (failure)
        return zelvane::failWrite(out, failure);
    // The package is read and rewritten through the temporary folder.
    if (!saved && zelvane::failedTemporaryFolder())
        return zelvane::kExitFailure;
    if (!saved)
        return zelvane::fail(error.empty() ? out + ": cannot write" : error);
    return 0;
}

zelvane::VerbRegistrar registerRepack({"repack", "IN OUT",
                                       "rewrite the relationships and content types of an open-XML package", runRepack});

} // namespace
