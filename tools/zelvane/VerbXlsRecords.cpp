// zelvane xls-records FILE [--stream NAME] [--rewrite]: one line per record
// of the workbook stream ("Workbook", else "Book", in any case; an older
// Excel file is refused unless a stream is named; "Revision Log" is read
// with its own record table): header offset, id, the class the record
// factory makes and the body length, tab-separated. --rewrite reads each
// record into its class and writes it back in memory, adding `same`,
// `changed` or `dropped`; a record whose reading joins CONTINUE records gets
// one line covering them. Encrypted workbooks are not rewritten.
#include "formats/excel/XlFileVersion.h"
#include "formats/excel/XlRecordWalk.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookFailure.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* outcomeText(XlWalkedRecord::Outcome o)
{
    switch (o)
    {
    case XlWalkedRecord::kSame:
        return "same";
    case XlWalkedRecord::kChanged:
        return "changed";
    case XlWalkedRecord::kDropped:
        return "dropped";
    default:
        return "";
    }
}

int runXlsRecords(const std::vector<std::string>& args)
{
    std::string path;
    std::string streamName;
    bool rewrite = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--rewrite")
            rewrite = true;
        else if (args[i] == "--stream" && i + 1 < args.size())
            streamName = args[++i];
        else if (path.empty() && args[i].compare(0, 2, "--") != 0)
            path = args[i];
        else
            return zelvane::fail("usage: zelvane xls-records FILE [--stream NAME] [--rewrite]");
    }
    if (path.empty())
        return zelvane::fail("usage: zelvane xls-records FILE [--stream NAME] [--rewrite]");
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    // Without a stream named, the workbook stream, which must hold BIFF8.
    if (streamName.empty() && XlFileVersionName(XlIdentifyFileVersion(f)))
    {
        std::fclose(f);
        return zelvane::fail(zelvane::olderWorkbookRefusal(path));
    }
    std::string out;
    XlWalkResult result;
    {
        SsrwOORootStorage root;
        try
        {
            root.openInStream(f, STG_READ);
        }
        catch (const CsException&)
        {
            std::fclose(f);
            return zelvane::fail(path + ": not a compound file");
        }
        if (streamName.empty())
            streamName = root.findChild("Workbook") == 1 || root.findChild("Book") != 1 ? "Workbook" : "Book";
        if (root.findChild(streamName.c_str()) != 1)
        {
            root.close(true);
            std::fclose(f);
            return zelvane::fail(path + ": no such stream");
        }
        try
        {
            std::unique_ptr<SsrwOOStgStream> stream(root.openStream(streamName.c_str()));
            std::unique_ptr<SsrwOOStgInfo> info(stream->getInfo());
            const unsigned short kind = info->isNamed("Revision Log") ? 2 : 0;
            result = XlWalkRecords(*stream, kind, rewrite, [&](const XlWalkedRecord& r) {
                char line[160];
                std::snprintf(line, sizeof line, "%u\t0x%04X\t%s\t%u", r.offset, r.id, r.className, r.length);
                out += line;
                if (rewrite)
                {
                    out += '\t';
                    out += outcomeText(r.outcome);
                }
                out += '\n';
            });
            stream->close(true);
        }
        catch (const CsException& e)
        {
            result.status = XlWalkResult::kDamaged;
            result.code = e.m_code;
        }
        root.close(true);
    }
    std::fclose(f);
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0)
        return zelvane::fail("cannot write the listing");
    switch (result.status)
    {
    case XlWalkResult::kEncrypted:
        return zelvane::fail(path + ": encrypted workbook");
    case XlWalkResult::kDamaged:
        if (result.code == 3002 || result.code == 15)
            return zelvane::fail(path + ": truncated record at offset " + std::to_string(result.offset));
        return zelvane::fail(path + ": damaged record at offset " + std::to_string(result.offset) + " (code " +
                             std::to_string(result.code) + ")");
    default:
        return 0;
    }
}

zelvane::VerbRegistrar registerXlsRecords({"xls-records", "FILE [--stream NAME] [--rewrite]",
                                           "list (or read and write back) the BIFF records of a workbook stream", runXlsRecords});

} // namespace
