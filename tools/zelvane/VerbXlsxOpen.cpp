// zelvane xlsx-open FILE [--password P]: opens a SpreadsheetML package (.xlsx, .xltx,
// .xlsm, .xltm, .xlam; plain or encrypted) as the
// spreadsheet application does (protection check, load into the engine)
// and lists it (WorkbookListing.h); with --formats the style tables follow.
// The password is never printed and is wiped after use.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "openxml/xlsx/TblXFilter.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/WorkbookListing.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using namespace ORX::TB_Engine;

// Failures come back by two routes that are checked separately after the load: exceptions end up
// in code or outOfMemory, while password and encryption refusals arrive in result.status without
// an exception. The listing runs only when both are clear, so bad input prints an error and no
// partial listing.
int runXlsxOpen(const std::vector<std::string>& args)
{
    static const char usage[] = "usage: zelvane xlsx-open FILE [--password P] [--formats]";
    std::vector<std::string> positional;
    zelvane::VerbPassword password;
    bool formats = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--formats")
        {
            formats = true;
            continue;
        }
        const zelvane::VerbPassword::Take took = password.take(args, i);
        if (took == zelvane::VerbPassword::kUsageError)
            return zelvane::fail(usage);
        // Whatever is neither --formats nor part of the password option counts as a file name, a
        // mistyped option included: "--format book.xlsx" gives two entries and so the usage error
        // below.
        if (took == zelvane::VerbPassword::kNotPassword)
            positional.push_back(args[i]);
    }
    if (positional.size() != 1)
        return zelvane::fail(usage);
    const std::string& path = positional[0];
    if (!password.convert())
        return zelvane::fail(zelvane::VerbPassword::kNotUtf8);
    // Set before the workbook is created and loaded, so that the listing does not vary with the
    // environment's locale and time zone.
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    // Filled in because the call requires it; the listing makes no use of it.
    bool macroEnabled = false;
    if (!ORX::XlsXFilter::TblXFilter::isFileSupported(path.c_str(), macroEnabled))
    {
        std::fclose(f);
        return zelvane::fail(path + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file");
    }
    // Declared ahead of the workbook so that they are destroyed after it; --formats creates a
    // second workbook from the same two objects.
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    ORX::XlsXFilter::XlsxOpenResult result;
    int code = 0;
    bool outOfMemory = false;
    std::unique_ptr<CWorkbook> workbook;
    // The application's recalculation: the graph of the loaded workbook,
    // then every formula.
    TB_DependencyRecalcEngine recalculation;
    // What the listing finds and makes while the recalculation runs.
    zelvane::ListingAhead ahead;
    try
    {
        workbook.reset(WorkbookFactory::CreateL(strings, functions));
        ORX::XlsXFilter::XlsxOpenWorkbook(f, password.units(), *workbook, result);
        // With a nonzero status there is no loaded workbook to recalculate, and the status is
        // reported further down.
        if (result.status == 0)
            ahead.recalculate(*workbook, recalculation);
    }
    catch (const CsException& e)
    {
        // A code of 0 means that nothing was thrown, so an exception carrying 0 is turned into -3
        // and ends as "damaged workbook (error -3)" instead of passing for success.
        code = e.m_code ? e.m_code : -3;
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    // The decrypted copy, when one replaced the file, is what is open now.
    std::fclose(f);
    // Tested first because running out of memory leaves code at 0, and possibly status too, which
    // would let a half-loaded workbook through to the listing.
    if (outOfMemory)
        return zelvane::fail(path + ": too large");
    // These three codes must be picked out before the general test below, which would call the
    // file damaged.
    if (code == -20 || code == 27648 || code == -6)
        return zelvane::fail(path + ": not an .xlsx, .xltx, .xlsm, .xltm or .xlam file");
    if (code != 0)
        return zelvane::fail(path + ": damaged workbook (error " + std::to_string(code) + ")");
    if (result.status == -1)
        return zelvane::fail(path + ": a password is needed (--password P)");
    if (result.status == -2)
        return zelvane::fail(path + ": wrong password");
    if (result.status == -46)
        return zelvane::fail(path + ": unsupported encryption");
    if (result.status != 0)
        return zelvane::fail(path + ": cannot open (error " + std::to_string(result.status) + ")");
    for (const ORX::zvstring& w : result.warnings)
        std::fprintf(stderr, "zelvane: %s: %s\n", path.c_str(), ORX::ToUtf8(w.data(), w.size()).c_str());
    zelvane::listWorkbook(*workbook, &ahead);
    if (formats)
    {
        std::fflush(stdout);
        // Nothing is loaded into this second workbook; listFormats gets it beside the loaded one.
        std::unique_ptr<CWorkbook> fresh(WorkbookFactory::CreateL(strings, functions));
        zelvane::listFormats(*workbook, *fresh);
    }
    // Checked after both listings, so a failed write in either ends in an error and not in exit
    // status 0.
    if (!zelvane::outputWritten())
        return zelvane::fail("cannot write the listing");
    return zelvane::endVerb(0);
}

const zelvane::VerbRegistrar registerXlsxOpen({"xlsx-open", "FILE [--password P] [--formats]",
                                               "open an .xlsx workbook into the engine and list its sheets and cells", runXlsxOpen});

} // namespace
