// zelvane xlsx-parts FILE [--part workbook|styles|sst|sheets] [--rewrite OUT]:
// prints the SpreadsheetML parts of an .xlsx package as the recording builders
// receive them: for each part asked for (default: every kind there is; of
// worksheets every one, in part-name order), a heading line "part NAME"
// ("part none" when the package has no part of that content type), then one
// journal line per builder call. With --rewrite, the parts
// read are written back through the tree generators into a copy of the
// package (every other member as stored), made beside OUT and renamed into
// place once complete. Everything is read before anything is printed, so bad
// input gives one error line naming the part and exit status 2; meanwhile
// each part's listing goes to a file of its own in the process's private
// temporary folder, so that the listing of a large part is never held in
// memory whole. Parts are read and written on a few threads at once.
#include "openxml/spreadsheetml/echo/SmlParts.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/SaveBeside.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/EchoTree.h"
#include "foundation/zip/MemberCopy.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/zip/ZipRewrite.h"
#include "tools/zelvane/Verb.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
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

// The zip reader's code for a member the archive does not have.
const int32_t kMissingMember = 27649;

// A listing file could not be made.
struct ListingFailure
{
};

// One part read (and written back): its own reader on the package file, its
// own listing in a private temporary file, and what went wrong as the one
// line to report.
struct PartJob
{
    SmlPartKind kind = SmlPartKind::Workbook;
    std::string heading;                 // "part NAME" or "part none", with its line end
    std::string readWhere, writeWhere;   // the error line's start while reading, while writing
    zvstring fullPath;                   // where the part is written back; empty without --rewrite
    FILE* input = nullptr;
    std::unique_ptr<ORX::minizip::ZipReader> reader;
    ORX::minizip::ZipInputStream* stream = nullptr;  // taken by the read
    FILE* listing = nullptr;
    std::string listingPath;
    std::string error;
    // The member written back, compressed while it was written.
    ORX::minizip::PreparedMember prepared;

    PartJob() = default;
    PartJob(const PartJob&) = delete;
    PartJob& operator=(const PartJob&) = delete;
    ~PartJob()
    {
        delete stream;
        reader.reset();
        if (input)
            std::fclose(input);
        if (listing)
        {
            std::fclose(listing);
            ::unlink(listingPath.c_str());
        }
    }

    // Opens the member on a reader of its own: the package file opened once
    // more (the same file as `source`), so that parts are read side by side;
    // makes the listing file.
    void Open(const std::string& path, FILE* source, const zvstring& member)
    {
        const std::string again = "/proc/self/fd/" + std::to_string(fileno(source));
        input = std::fopen(again.c_str(), "rbe");
        if (!input)
            input = std::fopen(path.c_str(), "rbe");
        if (!input)
            throw CsException(1);
        reader.reset(new ORX::minizip::ZipReader(input));
        try
        {
            stream = reader->OpenMember(member, false);
        }
        catch (const CsException& e)
        {
            if (e.m_code == kMissingMember)
                throw CsException(1);
            throw;
        }
        try
        {
            listingPath = ORX::ToUtf8(ORX::UniqueTemporaryName(ORX::FromUtf8(std::string("xlsx-parts-listing"))));
            listing = ORX::CreateNewFile(listingPath);
        }
        catch (const CsException&)
        {
            throw ListingFailure();
        }
    }

    void Run()
    {
        std::string where = readWhere;
        try
        {
            EchoContext context;
            context.sink = listing;
            EchoTree root;
            ORX::minizip::ZipInputStream* taken = stream;
            stream = nullptr;
            XlsX::SML::ReadSpreadsheetMLPart(taken, kind, context, root);
            context.Flush();
            if (!fullPath.empty())
            {
                where = writeWhere;
                ORX::minizip::MemberCompressor compressor;
                ORX::minizip::CompressorCopy copy(compressor);
                // Each part on one thread: cutting the long runs of a part
                // into batches on more threads (ParallelRunSettings) gave
                // no shorter run on the shared test machine, whose threads
                // each wrote slower, and took more processor time.
                XlsX::SML::WriteSpreadsheetMLPart(kind, root, fullPath, &copy, nullptr);
                prepared = compressor.Finish();
            }
        }
        catch (const CsException& e)
        {
            error = where + ": cannot be read (" + std::to_string(e.m_code) + ")";
        }
        catch (const std::bad_alloc&)
        {
            error = where + ": out of memory";
        }
    }
};

// Runs the jobs that have a part on up to four threads, taking them in
// order; on the calling thread alone when no thread can be started.
void RunPartJobs(std::vector<std::unique_ptr<PartJob>>& jobs)
{
    std::vector<PartJob*> todo;
    for (const std::unique_ptr<PartJob>& job : jobs)
        if (job->stream)
            todo.push_back(job.get());
    std::atomic<std::size_t> next{0};
    auto work = [&todo, &next] {
        for (std::size_t i; (i = next.fetch_add(1)) < todo.size();)
            todo[i]->Run();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>({todo.size(), cores, 4}) - (todo.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    try
    {
        for (std::size_t i = 0; i < helpers; ++i)
            threads.emplace_back(work);
    }
    catch (const std::system_error&)
    {
        // Fewer threads: the calling thread takes what is left.
    }
    work();
    for (std::thread& t : threads)
        t.join();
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

    MsXmlArchive package;
    std::vector<std::unique_ptr<PartJob>> jobs;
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
            {
                jobs.emplace_back(new PartJob);
                jobs.back()->heading = "part none\n";
            }
            for (const zvstring& partName : partNames)
            {
                where = path + ": part " + ORX::ToUtf8(partName);
                std::unique_ptr<PartJob> job(new PartJob);
                job->kind = kind;
                job->heading = "part " + ORX::ToUtf8(partName) + "\n";
                job->readWhere = where;
                job->writeWhere = rewrite + ": part " + ORX::ToUtf8(partName);
                // A part that cannot be opened is reported only when no part
                // before it fails.
                try
                {
                    const zvstring member = MemberName(package, partName);
                    job->Open(path, source, member);
                    if (!rewrite.empty())
                    {
                        job->fullPath = package.WorkingFolderPath() + member;
                        package.ensurePathExists(job->fullPath);
                    }
                }
                catch (const CsException& e)
                {
                    job->error = (job->fullPath.empty() ? job->readWhere : job->writeWhere) + ": cannot be read (" +
                                 std::to_string(e.m_code) + ")";
                    job->fullPath.clear();
                }
                jobs.push_back(std::move(job));
            }
        }
    }
    catch (const CsException& e)
    {
        // The listings and the copy of the package are temporary files.
        if (zelvane::failedTemporaryFolder())
            return zelvane::kExitFailure;
        return zelvane::fail(where + ": cannot be read (" + std::to_string(e.m_code) + ")");
    }
    catch (const std::bad_alloc&)
    {
        return zelvane::fail(where + ": out of memory");
    }
    catch (const ListingFailure&)
    {
        if (zelvane::failedTemporaryFolder())
            return zelvane::kExitFailure;
        return zelvane::fail(path + ": cannot make a temporary file for the listing");
    }

    // The parts are read and written back on a few threads at once, each with
    // its own reader, listing and tree; the first part in order that fails
    // is the one reported, as when they are read one after the other.
    RunPartJobs(jobs);
    for (const std::unique_ptr<PartJob>& job : jobs)
        if (!job->error.empty())
            return zelvane::failedTemporaryFolder() ? zelvane::kExitFailure : zelvane::fail(job->error);
    for (const std::unique_ptr<PartJob>& job : jobs)
        if (!job->fullPath.empty())
            package.UpdateTempFile(job->fullPath, std::move(job->prepared));

    if (!rewrite.empty())
    {
        ORX::SaveFailure failure;
        const bool saved = ORX::saveBeside(rewrite, [&](FILE* dest) {
            try
            {
                package.UpdateTempZip();
                package.MoveTempZipToDest(dest);
                return true;
            }
            catch (const CsException&)
            {
                return false;
            }
        }, &failure);
        if (failure)
            return zelvane::failWrite(rewrite, failure);
        if (!saved)
            return zelvane::failedTemporaryFolder() ? zelvane::kExitFailure
                                                    : zelvane::fail(rewrite + ": cannot write the package");
    }
    bool copied = true;
    char buffer[1 << 16];
    for (const std::unique_ptr<PartJob>& job : jobs)
    {
        copied = copied && std::fwrite(job->heading.data(), 1, job->heading.size(), stdout) == job->heading.size();
        if (!job->listing)
            continue;
        copied = copied && std::fflush(job->listing) == 0 && !std::ferror(job->listing) &&
                 std::fseek(job->listing, 0, SEEK_SET) == 0;
        while (copied)
        {
            const std::size_t n = std::fread(buffer, 1, sizeof buffer, job->listing);
            if (n == 0)
                break;
            copied = std::fwrite(buffer, 1, n, stdout) == n;
        }
        copied = copied && !std::ferror(job->listing);
    }
    if (!copied || std::fflush(stdout) != 0 || std::ferror(stdout))
        return zelvane::fail(path + ": cannot write the listing");
    return 0;
}

zelvane::VerbRegistrar registerXlsxParts({"xlsx-parts", "FILE [--part workbook|styles|sst|sheets] [--rewrite OUT]",
                                          "print the SpreadsheetML parts of an .xlsx as read, or write them back into a copy", runXlsxParts});

} // namespace
