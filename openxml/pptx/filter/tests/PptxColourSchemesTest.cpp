// The .ppt colour schemes of a loaded .pptx against python3-lxml's reading
// of the theme part through each page's colour map (theme_props.py
// --slot): the masters made from layouts (one overriding its map), a
// slide and a notes page that override theirs.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/pptx/filter/PzmXFilter.h"

namespace pptx_colour_schemes_test {

using namespace ORX;
using ORX::PZX_Filter::PzmXFilter;

const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

class Progress : public PZEngine::iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void updateProgress(double) override {}
    void Warn(const CsString&) override {}
};

std::string Hex(const CsColour& c)
{
    char text[24]; // four digits a channel: the fields are 16 bits wide
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
    return text;
}

// The eight colours of the scheme as "#AARRGGBB ...".
std::string Colours(const PptColorSchemeAtom& scheme)
{
    std::string out;
    for (const CsColour& c : scheme.m_colours)
        out += (out.empty() ? "" : " ") + Hex(c);
    return out;
}

// What lxml finds for the page: the colour of the slot that bg1, tx1, bg2,
// tx2, accent1, accent2, hlink and folHlink name through its map.
std::string Expected(const std::string& deck, const std::string& kind, const std::string& which,
                     const std::string& dir)
{
    // One run of the script for the eight, a line each in turn.
    std::vector<std::string> command = {ZV_PYTHON, kTests + "theme_props.py", deck, "--slot"};
    for (const char* val : {"bg1", "tx1", "bg2", "tx2", "accent1", "accent2", "hlink", "folHlink"})
        command.insert(command.end(), {kind, which, val});
    const std::string log = dir + "/slot-" + kind + which + ".txt";
    EXPECT_EQ(0, zvtest::runCommand(command, log));
    std::ifstream in(log);
    std::string out;
    size_t lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
    {
        const size_t hash = line.rfind('#');
        out += (out.empty() ? "" : " ") + (hash == std::string::npos ? line : line.substr(hash, 9));
    }
    EXPECT_EQ(8u, lines) << log;
    return out;
}

TEST(PptxColourSchemes, PagesThroughTheirMapsAgainstLxml)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxschemes");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_theme_decks.py", kTests + "data/masters-4x3.pptx", dir}));
    const std::string deck = dir + "/clrmap-overrides.pptx";
    FILE* file = std::fopen(deck.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZEngine::PZ_Presentation presentation;
    std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
    Progress progress;
    bool passwordNeeded = false;
    filter->LoadFile(file, presentation, progress, passwordNeeded);
    std::fclose(file);
    ASSERT_EQ(5u, presentation.SlideCount());

    // The scheme each slide is drawn with (its own or its master's, as the
    // links say), and the master each slide is shown on.
    for (uint32_t n : {1u, 2u, 3u, 5u})
    {
        SCOPED_TRACE("slide " + std::to_string(n));
        const PZEngine::PZ_Slide& slide = *presentation.Slide(n - 1);
        const PptColorSchemeAtom* drawn = presentation.GetColorScheme(slide);
        ASSERT_NE(nullptr, drawn);
        EXPECT_EQ(Expected(deck, "slide", std::to_string(n), dir), Colours(*drawn));
        // Only slide 2 maps its colours otherwise than its layout.
        EXPECT_EQ(n != 2, slide.GetPptSlideAtom()->m_followMasterScheme);
        const Smart_ptr<PZEngine::PZ_MasterSlide> master =
            presentation.FindMasterSlide(static_cast<uint32_t>(slide.GetPptSlideAtom()->m_masterId));
        ASSERT_TRUE(master);
        ASSERT_EQ(1u, master->GetColorSchemeCount());
        // The others are drawn with their master's: for slide 3 the master
        // made from its layout, which overrides its map (tx1 to dk2).
        EXPECT_EQ(n != 2, drawn == master->GetColorScheme(0));
    }
    // Notes pages carry their own.
    for (uint32_t n : {2u, 4u})
    {
        SCOPED_TRACE("notes " + std::to_string(n));
        const Smart_ptr<PZEngine::PZ_Notes>& notes = presentation.Slide(n - 1)->GetNoteSlide();
        ASSERT_TRUE(notes);
        ASSERT_EQ(1u, notes->GetColorSchemeCount());
        EXPECT_EQ(Expected(deck, "notes", std::to_string(n), dir), Colours(*notes->GetColorScheme(0)));
    }
}

} // namespace pptx_colour_schemes_test
