// zelvane xlsx-parts FILE [--part workbook|styles|sst|sheets] [--rewrite OUT]:
// prints the SpreadsheetML parts of an .xlsx package as the recording builders
// receive them: for each part asked for (default: every kind there is; of
// worksheets every one, in part-name order), a heading line "part NAME"
// ("part none" when the package has no part of that content type), then one
// journal line per builder call. With --rewrite, the parts
// read are written back through the tree generators into a copy of the
// package (every other member as stored), made beside OUT and renamed into
// place once complete. Everything is read before anything is printed, so bad
// input gives one error line naming the part and exit status 2; meanwhile the
// listing goes to a file in the process's private temporary folder, so that
// the listing of a large part is never held in memory whole.
#include "openxml/spreadsheetml/echo/SmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/zip/ZipReader.h"
#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;
using XlsX::SML::SmlPartKind;

const SmlPartKind kKinds[] = {SmlPartKind::Workbook, SmlPartKind::Styles, SmlPartKind::SharedStrings,
                              SmlPartKind::Worksheet};

// The names of the kind's parts that the package has: of worksheets every one,
// in part-name order; of the other kinds the first part of the first content
// type the package has.
std::vector<zvstring> FindParts(const MsXmlArchive& package, SmlPartKind kind)
{
    std::vector<zvstring> found;
    for (const char* const* t = XlsX::SML::SmlPartContentTypes(kind); *t && found.empty(); ++t)
    {
        const zvstring type = ORX::FromUtf8(std::string(*t));
        for (const auto& entry : package.m_contentTypes.overrides)
            if (entry.second == type)
                found.push_back(entry.first);
    }
    if (kind != SmlPartKind::Worksheet)
        found.resize(std::min<std::size_t>(found.size(), 1));
    std::sort(found.begin(), found.end());
    return found;
}

// The part's name without its leading "/", checked as a path inside the
// package: no empty, "." or ".." segment, no backslash or NUL.
zvstring MemberName(const MsXmlArchive& package, const zvstring& partName)
{
    const zvstring member = !partName.empty() && partName[0] == '/' ? zvstring(partName.substr(1)) : partName;
    package.CheckWorkingPath(package.WorkingFolderPath() + member);
    return member;
}

int runXlsxParts(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane xlsx-parts FILE [--part workbook|styles|sst|sheets] [--rewrite OUT]";
    std::string path, rewrite;
    std::vector<SmlPartKind> kinds;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--part" && i + 1 < args.size())
        {
            bool known = false;
            for (SmlPartKind kind : kKinds)
                if (args[i + 1] == XlsX::SML::SmlPartOption(kind))
                {
                    kinds.push_back(kind);
                    known = true;
                }
            if (!known)
                return zelvane::fail(usage);
            ++i;
        }
        else if (args[i] == "--rewrite" && i + 1 < args.size())
            rewrite = args[++i];
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else
            return zelvane::fail(usage);
    }
    if (path.empty())
        return zelvane::fail(usage);
    if (kinds.empty())
        kinds.assign(std::begin(kKinds), std::end(kKinds));

    FILE* source = zelvane::openInput(path);
    if (!source)
        return zelvane::kExitFailure;
    std::unique_ptr<FILE, int (*)(FILE*)> sourceHolder(source, std::fclose);

    // The listing, kept in a private temporary file until everything is read.
    std::string listingPath;
    FILE* listing = nullptr;
    try
    {
        listingPath = ORX::ToUtf8(ORX::UniqueTemporaryName(ORX::FromUtf8(std::string("xlsx-parts-listing"))));
        listing = ORX::CreateNewFile(listingPath);
    }
    catch (const CsException&)
    {
        return zelvane::fail(path + ": cannot make a temporary file for the listing");
    }
    struct Listing
    {
        FILE* file;
        std::string path;
        ~Listing()
        {
            std::fclose(file);
            ::unlink(path.c_str());
        }
    } listingHolder{listing, listingPath};
    auto add = [listing](const std::string& text) { std::fwrite(text.data(), 1, text.size(), listing); };

    MsXmlArchive package;
    std::string where = path;
    try
    {
        if (!rewrite.empty())
            package.CopyZipToTemp(source);
        package.InitReading(source);
        for (SmlPartKind kind : kinds)
        {
            const std::vector<zvstring> partNames = FindParts(package, kind);
            if (partNames.empty())
                add("part none\n");
            for (const zvstring& partName : partNames)
            {
                where = path + ": part " + ORX::ToUtf8(partName);
                const zvstring member = MemberName(package, partName);
                ORX::minizip::ZipInputStream* stream = package.getReaderStream(member, false);
                if (!stream)
                    throw CsException(1);
                add("part " + ORX::ToUtf8(partName) + "\n");
                EchoContext context;
                context.sink = listing;
                EchoTree root;
                XlsX::SML::ReadSpreadsheetMLPart(stream, kind, context, root);
                context.Flush();
                if (!rewrite.empty())
                {
                    where = rewrite + ": part " + ORX::ToUtf8(partName);
                    XlsX::SML::WriteSpreadsheetMLPart(kind, root, package, package.WorkingFolderPath() + member);
                }
            }
        }
    }
    catch (const CsException& e)
    {
        return zelvane::fail(where + ": cannot be read (" + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(where + ": out of memory");
    }

    if (!rewrite.empty())
    {
        std::string newPath;
        FILE* dest = nullptr;
        try
        {
            dest = ORX::CreateFileBeside(rewrite, newPath);
        }
        catch (const CsException&)
        {
            return zelvane::fail(rewrite + ": cannot create a file beside it");
        }
        bool ok = true;
        try
        {
            package.UpdateTempZip();
            package.MoveTempZipToDest(dest);
        }
        catch (const CsException&)
        {
            ok = false;
        }
        if (ok && (std::fflush(dest) != 0 || std::ferror(dest) || ::fsync(fileno(dest)) != 0))
            ok = false;
        if (std::fclose(dest) != 0)
            ok = false;
        if (ok && std::rename(newPath.c_str(), rewrite.c_str()) != 0)
            ok = false;
        if (!ok)
        {
            ::unlink(newPath.c_str());
            return zelvane::fail(rewrite + ": cannot write the package");
        }
    }
    bool copied = std::fflush(listing) == 0 && !std::ferror(listing) && std::fseek(listing, 0, SEEK_SET) == 0;
    char buffer[1 << 16];
    while (copied)
    {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, listing);
        if (n == 0)
            break;
        copied = std::fwrite(buffer, 1, n, stdout) == n;
    }
    if (!copied || std::ferror(listing) || std::fflush(stdout) != 0 || std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerXlsxParts({"xlsx-parts", "FILE [--part workbook|styles|sst|sheets] [--rewrite OUT]",
                                          "print the SpreadsheetML parts of an .xlsx as read, or write them back into a copy", runXlsxParts});

} // namespace
