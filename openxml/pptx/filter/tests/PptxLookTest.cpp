// Slides of decks made by the tests' scripts drawn by zelvane ppt-render
// against LibreOffice's PNG export of the same slides, at the project's
// bounds (mean difference at most 12 per channel, at least 90 % of pixels
// within 48): embedded objects shown by their pictures, automatic
// numbering, lines coloured from a gradient and from a style reference, a
// pie (a preset OfficeArt has no shape type for), text in its geometry's
// text rectangle (a wide rounded rectangle's, a wide and a tall rounded
// callout's with their round corners, a custom geometry's own; each also
// compared within the shape's area), text hyperlinks in the
// hyperlink colour, underlined, outer shadows of shapes (their own and
// their theme's, also compared within the area of the shapes alone, where
// a missing shadow shows), linear gradients at angles between the eighths
// of a turn, a metafile picture shown smaller than its own size (its thin
// lines on the target's pixels, also compared within the picture), a
// diagram shown by the shapes of its drawing part (also compared within its
// frame, which was drawn empty: 55.3 / 59.3 / 64.3 mean, 52.2 % within 48);
// the links' targets in the presentation; the diagram saved into a .ppt.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "openxml/pptx/filter/PzmXFilter.h"

#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace pptx_look_test {

const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

struct Deck
{
    const char* script;
    const char* name;
    std::vector<int> slides;
    // Pixel rectangles "X0,Y0,X1,Y1" also compared on their own, each slide.
    std::vector<std::string> crops;
};

class PptxLook : public ::testing::TestWithParam<Deck>
{
};

TEST_P(PptxLook, SlidesAsLibreOfficeDrawsThem)
{
    ZV_REQUIRE_TOOL("python3-PIL");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const Deck& d = GetParam();
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-look");
    const std::string deck = dir + "/" + d.name + ".pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + d.script, kTests + "data/masters-4x3.pptx", deck}));
    std::string list;
    for (int n : d.slides)
        list += (list.empty() ? "" : ",") + std::to_string(n);
    const std::string lo = dir + "/lo", ours = dir + "/ours";
    ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", lo}));
    const PythonOutput exported =
        runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + deck + " " + lo + " 480 --slides " + list);
    ASSERT_EQ(0, exported.status) << exported.out;
    ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "ppt-render", deck, ours, "--width",
                                     "480"}));
    for (int n : d.slides)
    {
        char ourName[32];
        std::snprintf(ourName, sizeof ourName, "/slide-%03d.png", n);
        const PythonOutput diff = zvtest::imageDiffOutput(lo + "/" + std::to_string(n) + ".png " + ours + ourName +
                                                          " --mad 12 --within 48 --share 0.90");
        EXPECT_EQ(0, diff.status) << d.name << " slide " << n << ": " << diff.out;
        for (const std::string& crop : d.crops)
        {
            const PythonOutput part = zvtest::imageDiffOutput(lo + "/" + std::to_string(n) + ".png " + ours + ourName +
                                                              " --mad 12 --within 48 "
                                                              "--share 0.90 --crop " +
                                                              crop);
            EXPECT_EQ(0, part.status) << d.name << " slide " << n << " within " << crop << ": " << part.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, PptxLook,
                         ::testing::Values(Deck{"make_object_decks.py", "objects", {1}, {}},
                                           Deck{"make_list_line_decks.py",
                                                "lists-lines",
                                                {1, 2, 3},
                                                {"28,66,350,104", "28,122,350,180", "376,66,446,330",
                                                 "28,216,350,294"}},
                                           Deck{"make_link_decks.py", "links", {1, 2}, {}},
                                           Deck{"make_shadow_decks.py",
                                                "shadows",
                                                {1, 2},
                                                {"30,80,420,200", "30,220,420,330"}},
                                           Deck{"make_gradient_decks.py", "gradients", {1}, {}},
                                           Deck{"make_metafile_decks.py", "metafiles", {1}, {"30,35,450,350"}},
                                           Deck{"make_diagram_decks.py", "diagrams", {1}, {"40,120,440,270"}}),
                         [](const ::testing::TestParamInfo<Deck>& info) {
                             const std::string name = info.param.name;
                             return name == "objects"   ? std::string("Objects")
                                    : name == "links"   ? std::string("Links")
                                    : name == "shadows" ? std::string("Shadows")
                                    : name == "gradients" ? std::string("Gradients")
                                    : name == "metafiles" ? std::string("Metafiles")
                                    : name == "diagrams" ? std::string("Diagrams")
                                                        : std::string("ListsAndLines");
                         });

// The links of the same deck reach the presentation: each target once in
// its hyperlink table (pptx-open), each linked range in the text with its
// entry (ppt-text), a title placeholder's (kept in the slide's outline) and
// a group member's as a text box's; a run naming no relationship is no link.
TEST(PptxLinks, TargetsInTheTextAndTheHyperlinkTable)
{
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-links");
    const std::string deck = dir + "/links.pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_link_decks.py", kTests + "data/masters-4x3.pptx", deck}));
    const std::string zelvane = ZV_BINARY_DIR "/tools/zelvane/zelvane";
    ASSERT_EQ(0, zvtest::runCommand({zelvane, "pptx-open", deck}, dir + "/open.txt"));
    const std::string open = zvtest::readFile(dir + "/open.txt");
    EXPECT_NE(std::string::npos, open.find("hyperlink 1 \"https://example.org/project\" \"https://example.org/project\"\n"
                                           "hyperlink 2 \"mailto:team@example.org\" \"mailto:team@example.org\"\n"
                                           "hyperlink 3 \"https://example.org/\" \"https://example.org/\"\n"
                                           "hyperlink 4 \"mailto:group@example.org\" \"mailto:group@example.org\"\n"))
        << open;
    EXPECT_EQ(std::string::npos, open.find("hyperlink 5")) << open;
    ASSERT_EQ(0, zvtest::runCommand({zelvane, "ppt-text", deck}, dir + "/text.txt"));
    const std::string text = zvtest::readFile(dir + "/text.txt");
    for (const char* line :
         {"1\t1\t4\tVisit the project site for more.\\rWrite to the team today\\rNo such link "
          "{link 1 6-22 https://example.org/project} {link 2 42-56 mailto:team@example.org}\n",
          "2\t1\t0\tTitle with a link {link 3 11-17 https://example.org/}\n",
          "2\t2\t4\tLinked {link 3 0-6 https://example.org/}\n",
          "2\t3/1\t4\tIn a group: mail {link 4 12-16 mailto:group@example.org}\n"})
        EXPECT_NE(std::string::npos, text.find(line)) << line << "\n" << text;
}

// The loaded deck's links have their hyperlink entries in the document's
// external-object list, which a .ppt save writes: each target once, under
// the id its text's links name, with the target as its shown text and
// address.
TEST(PptxLinks, LinksHaveEntriesThatAPptSaveWrites)
{
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-links-list");
    const std::string deck = dir + "/links.pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_link_decks.py", kTests + "data/masters-4x3.pptx", deck}));
    ORX::PZEngine::PZ_Presentation presentation;
    std::unique_ptr<ORX::PZX_Filter::PzmXFilter> loader(ORX::PZX_Filter::PzmXFilter::NewPptxL());
    std::vector<std::string> warnings;
    ORX::PptFilter::WarningList progress(warnings);
    bool passwordNeeded = false;
    FILE* in = std::fopen(deck.c_str(), "rb");
    ASSERT_NE(nullptr, in);
    loader->LoadFile(in, presentation, progress, passwordNeeded);
    std::fclose(in);
    ASSERT_NE(nullptr, presentation.GetDocument());
    const ORX::PZEngine::PZ_Object* list = presentation.GetDocument()->GetChildByType(0x0409);
    ASSERT_NE(nullptr, list);
    const char* const targets[] = {"https://example.org/project", "mailto:team@example.org", "https://example.org/",
                                   "mailto:group@example.org"};
    std::vector<std::string> found;
    for (uint32_t i = 0; i < list->NumChildren(); ++i)
    {
        const ORX::PZEngine::PZ_Object& link = *list->GetChild(i);
        if (link.GetShapeType() != 0x0FD7 || link.NumChildren() != 3)
            continue;
        const auto* atom = dynamic_cast<const PptExHyperlinkAtom*>(link.GetChild(0)->getEshObject());
        const auto* shown = dynamic_cast<const PptCString*>(link.GetChild(1)->getEshObject());
        const auto* address = dynamic_cast<const PptCString*>(link.GetChild(2)->getEshObject());
        ASSERT_TRUE(atom && shown && address) << i;
        EXPECT_TRUE(shown->m_text == address->m_text) << i;
        std::string text;
        for (uint32_t k = 0; k < address->m_text.m_ulCount; ++k)
            text += char(address->m_text.m_pBuffer[k]);
        found.push_back(std::to_string(atom->m_hyperlinkId) + " " + text);
    }
    std::vector<std::string> expected;
    for (int k = 0; k < 4; ++k)
        expected.push_back(std::to_string(k + 1) + " " + targets[k]);
    EXPECT_EQ(expected, found);
}

// The diagram's deck saved as a .ppt as the screen saves a .pptx: the
// diagram is a group of its shapes there (ppt-open), which LibreOffice draws
// as it draws the .pptx, also within the frame. A group whose extent was the
// frame's, not its members' box, LibreOffice stretched over the frame:
// 12.6 / 13.1 / 15.1 mean, 88.6 % within 48 there.
TEST(PptxDiagrams, SavedIntoPptAsAGroup)
{
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-diagram-ppt");
    const std::string deck = dir + "/diagrams.pptx", saved = dir + "/diagrams.ppt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_diagram_decks.py", kTests + "data/masters-4x3.pptx",
                                     deck}));
    const std::string zelvane = ZV_BINARY_DIR "/tools/zelvane/zelvane";
    ASSERT_EQ(0, zvtest::runCommand({zelvane, "prez-doc", deck, "--save", saved, "--type",
                                     "com.microsoft.powerpoint.ppt"}));
    ASSERT_EQ(0, zvtest::runCommand({zelvane, "ppt-open", saved, "--shapes"}, dir + "/open.txt"));
    const std::string open = zvtest::readFile(dir + "/open.txt");
    const std::size_t group = open.find("\n  Group ");
    ASSERT_NE(std::string::npos, group) << open;
    for (const char* member : {"\n    ClosedAutoShape ", "\"One\"\n", "\"Two\"\n", "\"Three\"\n", "\n    Group "})
        EXPECT_NE(std::string::npos, open.find(member, group)) << member << "\n" << open;

    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py",
                                                  "png " + deck + " " + dir + "/pptx 480 --slides 1 + png " + saved +
                                                      " " + dir + "/ppt 480 --slides 1");
    ASSERT_EQ(0, exported.status) << exported.out;
    for (const char* crop : {"", " --crop 40,120,440,270"})
    {
        const PythonOutput diff = zvtest::imageDiffOutput(dir + "/pptx/1.png " + dir + "/ppt/1.png" +
                                                          " --mad 12 --within 48 --share 0.90" + crop);
        EXPECT_EQ(0, diff.status) << crop << ": " << diff.out;
    }
}

} // namespace pptx_look_test

namespace pptx_look_test {

// Centred text in shapes drawn about a limo point (wide and tall rounded
// rectangles, an octagon, a group's rounded rectangle and cube) saved as
// a .ppt as the screen saves a .pptx: LibreOffice sets every word of the
// save where it sets it in the deck. The save gave these shapes a text
// rectangle in the unwidened space, which LibreOffice took in the widened
// one: a wide shape's words stood in a square at its start (25 to 50
// points off), a tall one's above its middle.
TEST(PptxCentredText, SavedIntoPptWhereLibreOfficeSetsIt)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("pdftotext");
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-centred-ppt");
    const std::string deck = dir + "/centred.pptx", saved = dir + "/centred.ppt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_centred_text_decks.py",
                                     kTests + "data/masters-4x3.pptx", deck}));
    ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "prez-doc", deck, "--save", saved,
                                     "--type", "com.microsoft.powerpoint.ppt"}));
    const PythonOutput places =
        runPythonScript("openxml/pptx/filter/tests/saved_text_places.py", deck + " " + saved + " 1");
    EXPECT_EQ(0, places.status) << places.out;
    for (const char* word : {"Centred ", "Tall ", "Octagon ", "member ", "Cube "})
        EXPECT_NE(std::string::npos, places.out.find(word)) << word << "\n" << places.out;
}

} // namespace pptx_look_test

namespace pptx_look_test {

// Pattern fills saved as a .ppt as the screen saves a .pptx: LibreOffice
// draws each shape of the save in its pattern's two colours (a fifth of
// the shape's pixels at least in each). The save held no fill: the slide's
// white showed through.
TEST(PptxPatterns, SavedIntoPptInTheirTwoColours)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string dir = zvtest::makeTempDir("zvtest-pptx-pattern-ppt");
    const std::string deck = dir + "/patterns.pptx", saved = dir + "/patterns.ppt";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_pattern_decks.py", kTests + "data/masters-4x3.pptx",
                                     deck}));
    ASSERT_EQ(0, zvtest::runCommand({ZV_BINARY_DIR "/tools/zelvane/zelvane", "prez-doc", deck, "--save", saved,
                                     "--type", "com.microsoft.powerpoint.ppt"}));
    const PythonOutput exported = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py",
                                                  "png " + saved + " " + dir + "/ppt 480 --slides 1");
    ASSERT_EQ(0, exported.status) << exported.out;
    // The squares at 480 pixels a slide's width, a pixel or two inside.
    for (const char* area : {"136,136,264,264 C00000 FFFFCC", "292,136,420,264 002060 FFFFFF"})
    {
        const PythonOutput colours = runPythonScript("openxml/pptx/filter/tests/pattern_colours.py",
                                                     dir + "/ppt/1.png " + area);
        EXPECT_EQ(0, colours.status) << area << ": " << colours.out;
    }
}

} // namespace pptx_look_test
