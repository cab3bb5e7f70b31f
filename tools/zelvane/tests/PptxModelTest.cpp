// zelvane pptx-model --view: the view settings of decks that LibreOffice
// wrote (it writes no view-properties part: the defaults) and of copies with
// a view part added, against a python3-lxml reading of the part; a view part
// that cannot be read gives the defaults and one warning line; bad packages
// one error line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pptx_model_test {

namespace {

const std::string kPml = std::string(ZV_SOURCE_DIR) + "/openxml/presentationml/tests/data/";
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

std::string LxmlView(const std::string& deck)
{
    const HostResult r = runProgram(ZV_PYTHON, {kTests + "view_props.py", deck});
    EXPECT_EQ(0, r.status) << r.err;
    return r.out;
}

} // namespace

TEST(PptxModel, ViewSettingsAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxmodel");
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_view_decks.py", kPml + "deck-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    for (const std::string& deck :
         {kPml + "deck-4x3.pptx", kPml + "deck-16x9.pptx", kPml + "deck-shapes.pptx", kPml + "deck-props.pptx",
          dir + "/view-handout.pptx", dir + "/view-master.pptx"})
    {
        SCOPED_TRACE(deck);
        const HostResult r = runHost({"pptx-model", deck, "--view"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(LxmlView(deck), r.out);
    }
    // handoutView in the model's numbering, a full pane, a scale kept as
    // written, guides and the outline's slide list passed over.
    const HostResult handout = runHost({"pptx-model", dir + "/view-handout.pptx", "--view"});
    EXPECT_EQ(0u, handout.out.find("view lastView=1 showComments=1 gridSpacing=72008,36004\n")) << handout.out;
    EXPECT_NE(std::string::npos, handout.out.find(" restoredLeft=100000,1 ")) << handout.out;
    EXPECT_NE(std::string::npos, handout.out.find(" scale=3/4,-3/8 ")) << handout.out;
    EXPECT_EQ(0u, runHost({"pptx-model", dir + "/view-master.pptx", "--view"}).out.find("view lastView=7 "));

    // A view part that cannot be read: the defaults and one warning.
    const std::string defaults = LxmlView(kPml + "deck-4x3.pptx");
    const struct
    {
        const char* deck;
        const char* code;
    } failures[] = {{"view-sz-over", "1004"},   {"view-sz-minus", "1004"}, {"view-no-top", "1003"},
                    {"view-no-d", "1003"},      {"view-malformed", "1"},   {"view-missing", "27649"}};
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.deck);
        const HostResult r = runHost({"pptx-model", dir + "/" + f.deck + ".pptx", "--view"});
        EXPECT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(defaults + "warning view properties ignored: " + f.code + "\n", r.out);
    }
}

TEST(PptxModel, BadPackagesGiveOneLine)
{
    const std::string dir = zvtest::makeTempDir("pptxmodelbad");
    std::ofstream(dir + "/text.pptx") << "this is no zip";
    {
        std::ifstream in(kPml + "deck-4x3.pptx", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(dir + "/truncated.pptx", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    for (const std::string name : {"text.pptx", "truncated.pptx"})
    {
        SCOPED_TRACE(name);
        const HostResult r = runHost({"pptx-model", dir + "/" + name, "--view"});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pptx-model: " + dir + "/" + name + ": not a zip package\n", r.err);
    }
    const HostResult usage = runHost({"pptx-model", kPml + "deck-4x3.pptx"});
    EXPECT_EQ(2, usage.status);
}

} // namespace pptx_model_test
