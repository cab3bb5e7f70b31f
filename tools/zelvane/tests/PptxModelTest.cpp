// zelvane pptx-model --view: the view settings of decks that LibreOffice
// wrote (it writes no view-properties part: the defaults) and of copies with
// a view part added, against a python3-lxml reading of the part; a view part
// that cannot be read gives the defaults and one warning line; bad packages
// one error line; encrypted packages with and without their password.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

TEST(PptxModel, PresentationAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxmodelpres");
    const HostResult made =
        runProgram(ZV_PYTHON, {kTests + "make_presentation_decks.py", kPml + "deck-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const auto lxml = [](const std::string& deck) {
        const HostResult r = runProgram(ZV_PYTHON, {kTests + "presentation_props.py", deck});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    for (const std::string& deck :
         {kPml + "deck-4x3.pptx", kPml + "deck-16x9.pptx", kPml + "deck-shapes.pptx", kPml + "deck-props.pptx",
          kPml + "deck-variant.pptx", dir + "/pres-attrs.pptx", dir + "/pres-no-size.pptx",
          dir + "/pres-modify-verifier.pptx"})
    {
        SCOPED_TRACE(deck);
        const HostResult r = runHost({"pptx-model", deck});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(lxml(deck), r.out);
    }
    // A modify verifier reserves writing; nothing else does.
    EXPECT_EQ(0u, runHost({"pptx-model", dir + "/pres-modify-verifier.pptx"})
                      .out.find("restrictions write-reserved=1 read-only-recommended=0\npresentation /"));
    EXPECT_EQ(0u, runHost({"pptx-model", kPml + "deck-4x3.pptx"})
                      .out.find("restrictions write-reserved=0 read-only-recommended=0\npresentation /"));
    // The largest slide height, the model's 16:9 number, loop alone.
    const HostResult attrs = runHost({"pptx-model", dir + "/pres-attrs.pptx"});
    EXPECT_NE(std::string::npos, attrs.out.find("\nsldSz 914400,51206400 type=13\n")) << attrs.out;
    EXPECT_NE(std::string::npos, attrs.out.find("\nshowPr loop=1 showAnimation=1 useTimings=1 showNarration=0\n"));
    EXPECT_NE(std::string::npos, runHost({"pptx-model", dir + "/pres-no-size.pptx"})
                                     .out.find("\nsldSz 914400,914400 type=6\nnotesSz 0,0\nshowPr none\n"));

    // A slide named by 100,000 entries is read once, with one warning.
    const HostResult many = runHost({"pptx-model", dir + "/pres-many.pptx"});
    EXPECT_EQ(0, many.status);
    EXPECT_EQ(lxml(dir + "/pres-many.pptx") + "warning slide /ppt/slides/slide1.xml listed 100000 more times: read once\n",
              many.out);

    // Entries that name no slide are skipped with a warning; a presProps
    // part that cannot be read leaves the show settings at their defaults.
    const HostResult badRid = runHost({"pptx-model", dir + "/pres-bad-rid.pptx"});
    EXPECT_EQ(0, badRid.status);
    EXPECT_EQ(lxml(dir + "/pres-bad-rid.pptx") + "warning slide rId99 names no part\nwarning slide rId2 names no part\n",
              badRid.out);
    const HostResult badProps = runHost({"pptx-model", dir + "/pres-bad-props.pptx"});
    EXPECT_EQ(0, badProps.status);
    EXPECT_NE(std::string::npos, badProps.out.find("\nshowPr none\n")) << badProps.out;
    EXPECT_NE(std::string::npos, badProps.out.find("\nwarning presentation properties ignored: 1\n")) << badProps.out;

    const struct
    {
        const char* deck;
        const char* reason;
    } failures[] = {{"pres-cy-over", "a value out of range (1004)"},
                    {"pres-no-cx", "a required attribute or child is missing (1003)"},
                    {"pres-seed-zero", "a value out of range (1004)"},
                    {"pres-no-rid", "a required attribute or child is missing (1003)"},
                    {"pres-no-main", "no presentation part (23553)"}};
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.deck);
        const std::string path = dir + "/" + f.deck + ".pptx";
        const HostResult r = runHost({"pptx-model", path});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + f.reason + "\n", r.err);
    }
}

TEST(PptxModel, SlidesMastersAndNotesAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string data = kTests + "data/";
    const std::string dir = zvtest::makeTempDir("pptxmodelslides");
    const HostResult made = runProgram(ZV_PYTHON, {kTests + "make_slide_decks.py", data + "masters-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const auto lxml = [](const std::string& deck) {
        const HostResult r = runProgram(ZV_PYTHON, {kTests + "presentation_props.py", deck});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    // LibreOffice's decks of two masters and five slides, notes on two.
    for (const std::string& deck : {data + "masters-4x3.pptx", data + "masters-16x9.pptx", dir + "/slide-edits.pptx"})
    {
        SCOPED_TRACE(deck);
        const HostResult r = runHost({"pptx-model", deck});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(lxml(deck), r.out);
    }
    const HostResult wide = runHost({"pptx-model", data + "masters-16x9.pptx"});
    EXPECT_NE(std::string::npos, wide.out.find("\nmaster /ppt/slideMasters/slideMaster2.xml ")) << wide.out;
    EXPECT_NE(std::string::npos, wide.out.find("\nnotes /ppt/notesSlides/notesSlide4.xml notesMaster="));
    // Edited attributes: an overridden colour map, the master's explicitly,
    // a layout's kept attributes, hf flags (sldNum 0 is 1, not given 0).
    const HostResult edits = runHost({"pptx-model", dir + "/slide-edits.pptx"});
    EXPECT_NE(std::string::npos, edits.out.find("clrMap=dk1,lt1,dk2,lt2,accent6,")) << edits.out;
    EXPECT_NE(std::string::npos, edits.out.find("hf=1000 ")) << edits.out;
    EXPECT_NE(std::string::npos, edits.out.find(" showMasterSp=0 userDrawn=1 matchingName=\"Mine\" clrMap=none "
                                                "hf=0012\n"))
        << edits.out;

    // Entries naming nothing, or a part the package lacks: skipped, warned.
    const HostResult missing = runHost({"pptx-model", dir + "/slide-missing.pptx"});
    EXPECT_EQ(0, missing.status);
    EXPECT_EQ(lxml(dir + "/slide-missing.pptx") + "warning slideLayout rId99 names no part\n"
                                                   "warning slide rId9 names /ppt/slides/slide9.xml, which the "
                                                   "package lacks\n",
              missing.out);
    // Notes the package lacks: the slide is read without them, warned.
    const HostResult notes = runHost({"pptx-model", dir + "/notes-missing.pptx"});
    EXPECT_EQ(0, notes.status) << notes.err;
    EXPECT_EQ(lxml(dir + "/notes-missing.pptx") + "warning notes of /ppt/slides/slide2.xml name "
                                                   "/ppt/notesSlides/notesSlide9.xml, which the package lacks\n",
              notes.out);
    // A slide whose document element is another one: read as empty, warned.
    const HostResult foreign = runHost({"pptx-model", dir + "/slide-foreign.pptx"});
    EXPECT_EQ(0, foreign.status);
    EXPECT_EQ(lxml(dir + "/slide-foreign.pptx") +
                  "warning slide /ppt/slides/slide3.xml: document element is not sld: read as empty\n",
              foreign.out);

    const struct
    {
        const char* deck;
        const char* reason;
    } failures[] = {{"slide-no-layout", "a slide without a layout relationship (23554)"},
                    {"slide-layout-away", "a slide whose layout no listed master has (23555)"},
                    {"notes-no-master", "notes without a notes master relationship (23556)"},
                    {"notes-master-away", "notes whose notes master cannot be read (23557)"},
                    {"master-no-clrmap",
                     "a required attribute or child is missing (1003) in /ppt/slideMasters/slideMaster1.xml"},
                    {"slide-no-csld", "a required attribute or child is missing (1003) in /ppt/slides/slide1.xml"},
                    {"slide-empty-ovr", "a required attribute or child is missing (1003) in /ppt/slides/slide1.xml"}};
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.deck);
        const std::string path = dir + "/" + f.deck + ".pptx";
        const HostResult r = runHost({"pptx-model", path});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + f.reason + "\n", r.err);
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
    const HostResult usage = runHost({"pptx-model", kPml + "deck-4x3.pptx", "--bogus"});
    EXPECT_EQ(2, usage.status);

    // A presentation part that declares 4 GiB over a few bytes: read as it
    // comes, refused at its end, one line.
    const HostResult made =
        runProgram(ZV_PYTHON, {kTests + "make_picture_decks.py", kTests + "data/masters-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const HostResult huge = runHost({"pptx-model", dir + "/huge-presentation.pptx"});
    EXPECT_EQ(2, huge.status);
    EXPECT_EQ("", huge.out);
    EXPECT_EQ("zelvane: pptx-model: " + dir +
                  "/huge-presentation.pptx: a damaged member or one too large to read (27648)\n",
              huge.err);
}

// The blank presentation a .pptx load starts from holds what the conversion
// builds on: the document atom, the environment, a master list of one
// master and a slide list without slides.
TEST(PptxModel, BlankPresentationRecords)
{
    const HostResult r =
        runHost({"ppt-records", std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt"});
    ASSERT_EQ(0, r.status) << r.err;
    // Type and instance of the document's children and grandchildren.
    std::vector<std::string> document;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t depth = line.find_first_not_of(' ') / 2;
        std::istringstream fields(line);
        std::string offset, type, instance;
        fields >> offset >> type >> instance;
        if (depth == 1 || depth == 2)
            document.push_back(std::string(depth, '+') + type + "/" + instance);
    }
    const auto has = [&](const std::string& entry) {
        return std::find(document.begin(), document.end(), entry) != document.end();
    };
    EXPECT_TRUE(has("+0x03E9/0")) << r.out; // document atom
    EXPECT_TRUE(has("+0x03F2/0")) << r.out; // environment
    // The master list: one slide persist atom; the slide list: none.
    const auto masters = std::find(document.begin(), document.end(), "+0x0FF0/1");
    ASSERT_NE(document.end(), masters) << r.out;
    ASSERT_NE(document.end(), masters + 1);
    EXPECT_EQ("++0x03F3/0", *(masters + 1));
    EXPECT_TRUE(masters + 2 == document.end() || (masters + 2)->compare(0, 2, "++") != 0) << r.out;
    const auto slides = std::find(document.begin(), document.end(), "+0x0FF0/0");
    EXPECT_TRUE(slides == document.end() || slides + 1 == document.end() || (slides + 1)->compare(0, 2, "++") != 0)
        << r.out;
    const HostResult open = runHost({"ppt-open", std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt"});
    EXPECT_EQ(0u, open.out.find("size 5760 4320\nmaster ")) << open.out;
    EXPECT_EQ(std::string::npos, open.out.find("\nslide ")) << open.out;
}

} // namespace pptx_model_test

namespace pptx_model_test {

// Standard-encrypted packages made by the project's tooling (their
// msoffcrypto-tool decryptions are the plain decks byte for byte): the
// right password, or the format's fixed one, reads as the plain deck; a
// missing or wrong password is one line and exit 2.
TEST(PptxModel, EncryptedPackages)
{
    const std::string data = kTests + "data/";
    const HostResult plain = runHost({"pptx-model", data + "masters-4x3.pptx"});
    ASSERT_EQ(0, plain.status) << plain.err;
    const HostResult right =
        runHost({"pptx-model", data + "masters-4x3-encrypted.pptx", "--password", "Deck-Password_1"});
    EXPECT_EQ(0, right.status) << right.err;
    EXPECT_EQ(plain.out, right.out);
    const HostResult fixed = runHost({"pptx-model", data + "masters-16x9-fixed.pptx"});
    EXPECT_EQ(0, fixed.status) << fixed.err;
    EXPECT_EQ(runHost({"pptx-model", data + "masters-16x9.pptx"}).out, fixed.out);

    const std::string locked = data + "masters-4x3-encrypted.pptx";
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } refusals[] = {
        {{"pptx-model", locked}, "zelvane: pptx-model: " + locked + ": password needed\n"},
        {{"pptx-model", locked, "--password", "deck-password_1"}, "zelvane: pptx-model: " + locked + ": wrong password\n"},
        {{"pptx-model", locked, "--password"},
         "zelvane: usage: zelvane pptx-model FILE [--password P] [--view | --themes | --table-styles [--predefined] | "
         "--shapes [--part master|layout|slide|notes N]]\n"},
    };
    for (const auto& c : refusals)
    {
        SCOPED_TRACE(c.err);
        const HostResult r = runHost(c.args);
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(c.err, r.err);
    }
}

} // namespace pptx_model_test

namespace pptx_model_test {

// The themes of LibreOffice's decks and of edited copies (two masters
// sharing a rich theme, a missing theme part, a part that is no theme, 100,000
// supplemental fonts) against a python3-lxml reading of each theme part; the
// landed dml-theme agrees on names, colours and typefaces; themes that fail
// their checks give one line and exit 2.
TEST(PptxModel, ThemesAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxmodelthemes");
    const HostResult made =
        runProgram(ZV_PYTHON, {kTests + "make_theme_decks.py", kTests + "data/masters-4x3.pptx", dir});
    ASSERT_EQ(0, made.status) << made.err;
    const auto lxml = [](const std::string& deck) {
        const HostResult r = runProgram(ZV_PYTHON, {kTests + "theme_props.py", deck});
        EXPECT_EQ(0, r.status) << r.err;
        return r.out;
    };
    for (const std::string& deck :
         {kTests + "data/masters-4x3.pptx", kTests + "data/masters-16x9.pptx", dir + "/theme-shared.pptx",
          dir + "/theme-missing.pptx", dir + "/theme-foreign.pptx", dir + "/theme-many-fonts.pptx"})
    {
        SCOPED_TRACE(deck);
        const HostResult r = runHost({"pptx-model", deck, "--themes"});
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ("", r.err);
        EXPECT_EQ(lxml(deck), r.out);
    }
    // One theme part for both masters and the presentation, parsed once;
    // the notes master's own.
    const HostResult shared = runHost({"pptx-model", dir + "/theme-shared.pptx", "--themes"});
    EXPECT_EQ(0u, shared.out.find("theme /ppt/theme/theme1.xml name=\"Office Theme\" owners=presentation,"
                                  "/ppt/slideMasters/slideMaster1.xml,/ppt/slideMasters/slideMaster2.xml\n"))
        << shared.out;
    EXPECT_NE(std::string::npos, shared.out.find("\ntheme /ppt/theme/theme3.xml name=\"Office Theme\" "
                                                 "owners=/ppt/notesMasters/notesMaster1.xml\n"));
    EXPECT_EQ(std::string::npos, shared.out.find("theme2.xml"));
    // Four fill styles in order, a solid fill without colour black, the
    // pattern's preset and colours left, an extra scheme without clrMap.
    for (const char* line : {"\nfill 2 solid srgb 000000\nfill 3 none\nfill 4 pattern\n",
                             "\nextraClrScheme clrMap=none name=\"Plain\" ", "\nobjectDefaults spDef=1 lnDef=1 txDef=0\n"})
        EXPECT_NE(std::string::npos, shared.out.find(line)) << line;
    const HostResult missing = runHost({"pptx-model", dir + "/theme-missing.pptx", "--themes"});
    EXPECT_NE(std::string::npos, missing.out.find("\nwarning theme /ppt/theme/theme9.xml is missing: default theme\n"));

    // dml-theme reads the presentation's theme on its own.
    const HostResult dml = runHost({"dml-theme", dir + "/theme-shared.pptx"});
    ASSERT_EQ(0, dml.status) << dml.err;
    std::istringstream lines(dml.out);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string key, kind, value;
        fields >> key >> kind;
        std::getline(fields, value);
        if (kind == "srgbClr")
            EXPECT_NE(std::string::npos, shared.out.find(" " + key + "=#FF" + value.substr(1))) << line;
        else if (key == "major" || key == "minor")
        {
            if (kind == "latin" || kind == "ea" || kind == "cs")
            {
                EXPECT_NE(std::string::npos, shared.out.find(kind + "=\"" + value.substr(1) + "\"")) << line;
            }
        }
        else if (key == "name")
            EXPECT_EQ(0u, shared.out.find("theme /ppt/theme/theme1.xml name=\"" + kind + value + "\" "));
        else if (key == "clrScheme")
            EXPECT_NE(std::string::npos, shared.out.find("\ncolors name=\"" + kind + "\" "));
        else if (key == "fontScheme")
        {
            EXPECT_NE(std::string::npos, shared.out.find("\nfonts name=\"" + kind + "\"\n"));
        }
    }

    const struct
    {
        const char* deck;
        const char* reason;
    } failures[] = {
        {"theme-no-accent6", "a required attribute or child is missing (1003)"},
        {"theme-two-colours", "a colour element with more than one colour (23559)"},
        {"theme-no-colour", "a colour element without a colour (23558)"},
        {"theme-bg1-xx", "malformed XML or a bad value (1)"},
        {"theme-two-fills", "a required attribute or child is missing (1003)"},
        {"theme-truncated", "malformed XML or a bad value (1)"},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.deck);
        const std::string path = dir + "/" + f.deck + ".pptx";
        const HostResult r = runHost({"pptx-model", path, "--themes"});
        EXPECT_EQ(2, r.status);
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pptx-model: " + path + ": " + f.reason + "\n", r.err);
    }
}

} // namespace pptx_model_test
