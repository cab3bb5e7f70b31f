// Table styles of .pptx presentations through the host: the generated
// predefined part against the schema, zelvane pptx-model --table-styles
// against a python3-lxml reading of hand-made table-styles parts (registry
// rules, defaults, empty lists), refused parts as one line, zelvane
// pptx-table-style resolving tables against those styles, and its fills of
// the predefined styles against LibreOffice's.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pptx_table_style_test {

namespace {

const std::string kRoot = std::string(ZV_SOURCE_DIR) + "/";
const std::string kTests = kRoot + "openxml/pptx/filter/tests/";
const std::string kBase = kRoot + "openxml/presentationml/tests/data/deck-4x3.pptx";
const std::string kMedium2 = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";

// The predefined part as the build makes it, written to the folder.
std::string PredefinedPart(const std::string& dir)
{
    const std::string out = dir + "/predefined.xml";
    const HostResult r = runProgram(ZV_PYTHON, {kRoot + "openxml/pptx/filter/data/make_predefined_table_styles.py",
                                                "--xml", kRoot + "openxml/pptx/filter/data/predefined-table-styles.txt",
                                                out});
    EXPECT_EQ(0, r.status) << r.err;
    return out;
}

std::string Decks(const std::string& dir)
{
    const HostResult made =
        runProgram(ZV_PYTHON, {kTests + "make_table_style_decks.py", kBase, PredefinedPart(dir), dir});
    EXPECT_EQ(0, made.status) << made.err;
    return dir;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

} // namespace

TEST(PptxTableStyle, PredefinedPartValidates)
{
    ZV_REQUIRE_TOOL("xmllint");
    const std::string part = PredefinedPart(zvtest::makeTempDir("pptxtspart"));
    const HostResult r =
        runProgram("/usr/bin/xmllint", {"--noout", "--schema", kRoot + "openxml/codegen/xsd/dml-main.xsd", part});
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("validates")) << r.err;
}

TEST(PptxTableStyle, ListingsAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = Decks(zvtest::makeTempDir("pptxts"));
    const std::string predefined = dir + "/predefined.xml";
    // The 74 built-in styles as the builders read them, each registered.
    const HostResult builtIn = runHost({"pptx-model", kBase, "--table-styles", "--predefined"});
    ASSERT_EQ(0, builtIn.status) << builtIn.err;
    const HostResult lxmlBuiltIn = runProgram(ZV_PYTHON, {kTests + "table_style_props.py", "--part", predefined});
    EXPECT_EQ(lxmlBuiltIn.out, builtIn.out);
    EXPECT_EQ(74u, Count(builtIn.out, "registered=1\n"));
    EXPECT_EQ(0u, builtIn.out.find("default {3C2FFA5D-87B4-456A-9821-1D502468CF0F} \"Themed Style 1 - Accent 1\"\n"));
    // A deck without a table-styles part has no list.
    EXPECT_EQ("default none\n", runHost({"pptx-model", kBase, "--table-styles"}).out);

    for (const char* deck : {"ts-redefine", "ts-duplicate", "ts-def-later", "ts-lower", "ts-unknown-def",
                             "ts-predefined", "ts-missing", "ts-misspelt", "ts-many"})
    {
        SCOPED_TRACE(deck);
        const std::string path = dir + "/" + deck + ".pptx";
        const HostResult r = runHost({"pptx-model", path, "--table-styles"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        const HostResult lxml =
            runProgram(ZV_PYTHON, {kTests + "table_style_props.py", "--predefined", predefined, path});
        ASSERT_EQ(0, lxml.status) << lxml.err;
        EXPECT_EQ(lxml.out, r.out);
    }
    // The facts those listings show: a redefined predefined GUID stays in
    // the list unregistered and the default finds the predefined style;
    // the first of two equal GUIDs wins; def may name a later style; a
    // GUID in other case is a key of its own; the predefined part read again
    // registers nothing; a missing member or another root gives no list.
    const auto listing = [&](const char* deck) { return runHost({"pptx-model", dir + "/" + deck, "--table-styles"}).out; };
    const std::string redefined =
        "default " + kMedium2 + " \"Medium Style 2 - Accent 1\"\nstyle " + kMedium2 + " \"Mine\" registered=0\n";
    EXPECT_EQ(redefined, listing("ts-redefine.pptx").substr(0, redefined.size()));
    EXPECT_NE(std::string::npos, listing("ts-duplicate.pptx").find("\"Second\" registered=0\n"));
    EXPECT_EQ(0u, listing("ts-def-later.pptx").find("default {00000002-0000-4000-8000-000000000002} \"Two\"\n"));
    EXPECT_EQ(0u, listing("ts-lower.pptx").find("default {5c22544a-7ee6-4342-b048-85bdc9fd1c3a} \"Lower\"\n"));
    EXPECT_EQ(0u, Count(listing("ts-predefined.pptx"), "registered=1"));
    EXPECT_EQ("default none\n", listing("ts-missing.pptx"));
    EXPECT_EQ("default none\n", listing("ts-misspelt.pptx"));
    EXPECT_EQ(10000u, Count(listing("ts-many.pptx"), "registered=1\n"));
}

TEST(PptxTableStyle, RefusedPartsGiveOneLine)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = Decks(zvtest::makeTempDir("pptxtsbad"));
    const struct
    {
        const char* deck;
        const char* reason;
    } cases[] = {{"ts-two-colours", "a colour element with more than one colour (23559)"},
                 {"ts-no-styleid", "a required attribute or child is missing (1003)"},
                 {"ts-no-def", "a required attribute or child is missing (1003)"},
                 {"ts-bold-yes", "malformed XML or a bad value (1)"}};
    for (const auto& c : cases)
    {
        const std::string path = dir + "/" + c.deck + ".pptx";
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"pptx-model", path, "--table-styles"},
              std::vector<std::string>{"pptx-table-style", path, kMedium2, "2", "2"}})
        {
            SCOPED_TRACE(args[0] + " " + c.deck);
            const HostResult r = runHost(args);
            EXPECT_EQ(2, r.status);
            EXPECT_EQ("", r.out);
            EXPECT_EQ("zelvane: " + args[0] + ": " + path + ": " + c.reason + "\n", r.err);
        }
    }
}

TEST(PptxTableStyle, Resolution)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = Decks(zvtest::makeTempDir("pptxtsres"));
    // The deck's theme: accent1 #4F81BD, lt1 the system window colour
    // with the lastClr the file gives it (#FFFFFFFF).
    const HostResult medium = runHost({"pptx-table-style", kBase, kMedium2, "3", "2", "--first-row", "--band-row"});
    ASSERT_EQ(0, medium.status) << medium.err;
    // First row: accent1, bold, lt1 text; row 1 the first band (accent1
    // tint 40 %), row 2 the whole table (tint 20 %); every edge 1-point
    // lt1 but the 3-point line below the first row.
    EXPECT_EQ("0,0 fill=#FF4F81BD b=on i=- color=#FFFFFFFF font=\"Arial\"\n"
              "0,1 fill=#FF4F81BD b=on i=- color=#FFFFFFFF font=\"Arial\"\n"
              "1,0 fill=#FFD0D8E8 b=- i=- color=#FF000000 font=\"Arial\"\n"
              "1,1 fill=#FFD0D8E8 b=- i=- color=#FF000000 font=\"Arial\"\n"
              "2,0 fill=#FFE9EDF4 b=- i=- color=#FF000000 font=\"Arial\"\n"
              "2,1 fill=#FFE9EDF4 b=- i=- color=#FF000000 font=\"Arial\"\n",
              medium.out.substr(0, medium.out.find("v 0,0")));
    EXPECT_EQ(6u + 3 * 3 + 4 * 2, Count(medium.out, "\n"));
    EXPECT_EQ(2u, Count(medium.out, " w=38100 cmpd=sng color=#FFFFFFFF dash=-\n"));
    EXPECT_NE(std::string::npos, medium.out.find("\nh 1,0 w=38100 "));
    EXPECT_EQ(15u, Count(medium.out, " w=12700 cmpd=sng color=#FFFFFFFF dash=-\n"));

    // The redefined GUID resolves to the predefined style, never the red one.
    const HostResult redefined = runHost({"pptx-table-style", dir + "/ts-redefine.pptx", kMedium2, "3", "2",
                                          "--first-row", "--band-row"});
    EXPECT_EQ(medium.out, redefined.out);
    EXPECT_EQ(0u, runHost({"pptx-table-style", dir + "/ts-duplicate.pptx", "{00000001-0000-4000-8000-000000000001}",
                           "1", "1"})
                      .out.find("0,0 fill=#FF0000FF b=- i=- color=- font=-\n"));
    EXPECT_EQ(0u, runHost({"pptx-table-style", dir + "/ts-lower.pptx", "{5c22544a-7ee6-4342-b048-85bdc9fd1c3a}", "1",
                           "1"})
                      .out.find("0,0 fill=#FFFF00FF "));
    // A GUID the registry lacks: a table without style, whose edges have
    // no line.
    const HostResult none = runHost({"pptx-table-style", kBase, "{nothing}", "1", "2", "--first-row"});
    ASSERT_EQ(0, none.status) << none.err;
    EXPECT_EQ("0,0 fill=- b=- i=- color=- font=-\n0,1 fill=- b=- i=- color=- font=-\n"
              "v 0,0 w=- cmpd=- color=none dash=-\nv 0,1 w=- cmpd=- color=none dash=-\n"
              "v 0,2 w=- cmpd=- color=none dash=-\nh 0,0 w=- cmpd=- color=none dash=-\n"
              "h 0,1 w=- cmpd=- color=none dash=-\nh 1,0 w=- cmpd=- color=none dash=-\n"
              "h 1,1 w=- cmpd=- color=none dash=-\n",
              none.out);
    // No rows: the edges of the columns alone.
    EXPECT_EQ("h 0,0 w=- cmpd=- color=none dash=-\n",
              runHost({"pptx-table-style", kBase, "{nothing}", "0", "1"}).out);
    // Several GUIDs over one reading: each listing as alone, after its "# GUID" line.
    const HostResult both = runHost({"pptx-table-style", kBase, std::string("{nothing},") + kMedium2, "3", "2",
                                     "--first-row", "--band-row"});
    ASSERT_EQ(0, both.status) << both.err;
    EXPECT_EQ("# {nothing}\n" +
                  runHost({"pptx-table-style", kBase, "{nothing}", "3", "2", "--first-row", "--band-row"}).out +
                  "# " + kMedium2 + "\n" + medium.out,
              both.out);

    // Bad arguments: one line, exit 2.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "2"},
          std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "x", "2"},
          std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "1001", "2"},
          std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "2", "-1"},
          std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "2", "2", "--master", "0"},
          std::vector<std::string>{"pptx-table-style", kBase, kMedium2, "2", "2", "--bands"},
          std::vector<std::string>{"pptx-table-style", kBase, std::string(kMedium2) + ",", "2", "2"},
          std::vector<std::string>{"pptx-table-style", kBase, std::string(",") + kMedium2, "2", "2"},
          std::vector<std::string>{"pptx-table-style", kBase, std::string("{a},,") + kMedium2, "2", "2"},
          std::vector<std::string>{"pptx-model", kBase, "--predefined"},
          std::vector<std::string>{"pptx-model", kBase, "--table-styles", "--themes"}})
    {
        const HostResult r = runHost(args);
        EXPECT_EQ(2, r.status) << args[3];
        EXPECT_EQ("", r.out);
        EXPECT_EQ(0u, r.err.find("zelvane: usage: zelvane " + args[0] + " ")) << r.err;
    }
    const HostResult master = runHost({"pptx-table-style", kBase, kMedium2, "2", "2", "--master", "2"});
    EXPECT_EQ(2, master.status);
    EXPECT_EQ("zelvane: pptx-table-style: " + kBase + ": no master 2\n", master.err);
    const HostResult missing = runHost({"pptx-table-style", kBase + ".none", kMedium2, "2", "2"});
    EXPECT_EQ(2, missing.status);
    EXPECT_EQ(1u, Count(missing.err, "\n"));
}

// Each predefined style on a table of data/tables-predefined.pptx: the
// first-row, band, whole-table and last-column fills against LibreOffice's
// (LibreOffice 7.4 applies no predefined style without a part, so the deck
// with the predefined part added is compared); every difference has its
// reason (table_style_lo_check.py lists them).
TEST(PptxTableStyle, FillsAgainstLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxtslo");
    const HostResult r = runProgram(ZV_PYTHON, {kTests + "table_style_lo_check.py", hostProgram(), PredefinedPart(dir),
                                                kTests + "data/tables-predefined.pptx", dir});
    EXPECT_EQ(0, r.status) << r.err << r.out;
    EXPECT_NE(std::string::npos, r.out.find(" unexplained=0\n")) << r.out;
    EXPECT_EQ(74u * 4, Count(r.out, " libreoffice="));
}

} // namespace pptx_table_style_test
