// The workbook listing of a load that takes every thread it can (the
// worksheets and shared strings read side by side, the recalculation's
// shared level, the listing's look-ahead and its workers) against the same
// load and listing confined to one core. Built into the host's tests, and on
// its own into the ThreadSanitizer build, which checks these threads without
// building every verb.
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/functions/FunctionRegistry.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/TB_DependencyRecalcEngine.h"
#include "engines/spreadsheet/workbook/WorkbookFactory.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/xlsx/XlsxOpen.h"
#include "tools/zelvane/WorkbookListing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace listing_threads_test {

using namespace ORX::TB_Engine;

// Opens the package as xlsx-open does and lists it: what stdout received.
std::string OpenAndList(const std::string& path, const std::string& into)
{
    SetDefaultLocale("en_US");
    SetDefaultTimeZone("Etc/UTC");
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return "cannot open " + path;
    DefaultWorkbookStrings strings;
    FunctionRegistry functions;
    std::unique_ptr<CWorkbook> workbook(WorkbookFactory::CreateL(strings, functions));
    TB_DependencyRecalcEngine recalculation;
    zelvane::ListingAhead ahead;
    ORX::XlsXFilter::XlsxOpenResult result;
    try
    {
        ORX::XlsXFilter::XlsxOpenWorkbook(in, ORX::zvstring(), *workbook, result);
        if (result.status == 0)
            ahead.recalculate(*workbook, recalculation);
    }
    catch (const CsException& e)
    {
        std::fclose(in);
        return "error " + std::to_string(e.m_code);
    }
    std::fclose(in);
    if (result.status != 0)
        return "status " + std::to_string(result.status);
    std::fflush(stdout);
    const int saved = ::dup(1);
    FILE* out = std::fopen(into.c_str(), "wb");
    if (saved < 0 || !out)
        return "cannot list into " + into;
    ::dup2(::fileno(out), 1);
    zelvane::listWorkbook(*workbook, &ahead);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(out);
    return zvtest::readFile(into);
}

TEST(ListingThreads, AThreadedLoadListsAsOnOneCore)
{
    const std::string dir = zvtest::makeTempDir("zv-listing-threads");
    const std::string book = dir + "/threaded.xlsx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/zelvane/tests/make_threaded_workbook.py", book}));

    cpu_set_t all;
    ASSERT_EQ(0, ::sched_getaffinity(0, sizeof all, &all));
    const std::string threaded = OpenAndList(book, dir + "/threaded.txt");

    // Threads made from here on inherit the one core.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all))
        {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(0, ::sched_setaffinity(0, sizeof one, &one));
    const std::string alone = OpenAndList(book, dir + "/alone.txt");
    ASSERT_EQ(0, ::sched_setaffinity(0, sizeof all, &all));

    EXPECT_EQ(0u, threaded.rfind("Big\tA1:C20000\nBig!A1\tnumber\t1\t\nBig!B1\tnumber\t3\t=A1*2+1\n", 0))
        << threaded.substr(0, 200);
    EXPECT_NE(std::string::npos, threaded.find("Reads!A5000\tnumber\t45001\t=Big!B20000+Big!A5000\n"));
    EXPECT_TRUE(threaded == alone) << threaded.size() << " bytes listed on all cores, " << alone.size()
                                   << " on one";
}

} // namespace listing_threads_test
