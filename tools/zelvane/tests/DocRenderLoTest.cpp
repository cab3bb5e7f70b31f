// zelvane doc-render against LibreOffice's pictures of the same pages: the
// layout fixtures, text.doc and sections.doc converted to PDF in one
// LibreOffice command and drawn at 72 dpi by pdftoppm; ours at scale 1.
// A page whose lines all start where LibreOffice's do must pass imgdiff
// (render_compare.py; justified lines masked).
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

namespace doc_render_lo_test {

namespace {

const std::string kLayoutTests = ZV_SOURCE_DIR "/engines/richtext/tests/";

int total(const std::string& out, const std::string& key)
{
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("\"" + key + "\": ([0-9]+)")))
        return -1;
    return std::stoi(m[1]);
}

} // namespace

// Few pages qualify yet: line heights in whole pixels and the 11 pt
// paragraphs' breaks move lines against LibreOffice's (see DocPages); the
// floor is the count of the first run, so a regression in drawing or layout
// shows.
TEST(DocRenderLo, PagesLaidOutAlikeLookAlike)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftoppm");
    ZV_REQUIRE_TOOL("pdftotext");
    ZV_REQUIRE_TOOL("python3-PIL");
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-render-lo");
    const HostResult made = runProgram(ZV_PYTHON, {kLayoutTests + "make_layout_fixtures.py", dir});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string data = ZV_SOURCE_DIR "/formats/word/tests/data/";
    const HostResult r = runProgram(
        ZV_PYTHON, {kLayoutTests + "render_compare.py", ZV_ZELVANE, dir + "/work", dir + "/layout-serif.doc",
                    dir + "/layout-sans.doc", dir + "/layout-carlito.doc", dir + "/layout-caladea.doc",
                    data + "text.doc", data + "sections.doc"});
    EXPECT_EQ(0, r.status) << r.out << r.err;
    EXPECT_EQ(0, total(r.out, "failed")) << r.out;
    EXPECT_GE(total(r.out, "qualified"), 1) << r.out;
    EXPECT_GE(total(r.out, "pages"), 70) << r.out;
    std::printf("%s", r.out.c_str());
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace doc_render_lo_test
