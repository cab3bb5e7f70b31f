// zelvane summary: custom properties of a LibreOffice document, a gsf-made
// file with a hyperlink list, one without a document summary stream and one
// of code page 1200 (built by a Python script from struct-packed property
// sets), and bad input.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace summary_test {

namespace {

const std::string kTests = ZV_SOURCE_DIR "/formats/common/tests";

std::string scratch()
{
    static const std::string dir = zvtest::makeTempDir("zv-summary");
    return dir;
}

TEST(SummaryVerb, CustomPropertiesOfALibreOfficeDocument)
{
    const HostResult r = runHost({"summary", kTests + "/data/custom.doc"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "title: Custom Values\nrevNum: 0\ncustom: Budget = 1250\ncustom: Department = Research\n");
}

TEST(SummaryVerb, FilesMadeByGsf)
{
    const std::string dir = scratch();
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "/make_summary_files.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;

    const HostResult full = runHost({"summary", dir + "/full.cfb"});
    EXPECT_EQ(full.status, 0) << full.err;
    EXPECT_EQ(full.out, "title: Made with gsf\nauthor: Grace Hopper\ncompany: Zelvane Test Works\n"
                        "hyperlinkBase: http://base/\n"
                        "hyperlink: 1 2 3 4 \"abc\" \"wxyz\"\nhyperlink: 5 6 7 8 \"\" \"ab\"\n"
                        "thumbnail: 3 13\ncustom: Project = Atlas\ncustom: Count = 42\n");

    // No "\x05DocumentSummaryInformation": the summary still loads.
    const HostResult partial = runHost({"summary", dir + "/no_docsummary.cfb"});
    EXPECT_EQ(partial.status, 0) << partial.err;
    EXPECT_EQ(partial.out, "title: Made with gsf\nauthor: Grace Hopper\nthumbnail: 3 13\n");

    // Sets of code page 1200: strings and names stored as UTF-16.
    const HostResult wide = runHost({"summary", dir + "/unicode.cfb"});
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.out, "title: Z\u00fcrich \u2014 \u03a9\nauthor: Grace Hopper\ncompany: Soci\u00e9t\u00e9 \u20ac\n"
                        "custom: Farbe = Gr\u00fcn\n");
}

TEST(SummaryVerb, BadInputIsOneLineAndStatusTwo)
{
    const std::string missing = scratch() + "/missing.doc";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"summary"},
                                                  std::vector<std::string>{"summary", missing},
                                                  std::vector<std::string>{"summary", kTests + "/data/custom.fodt"}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

} // namespace

}  // namespace summary_test
