// The colours pptx-color shows against LibreOffice's for the same fills: the
// deck data/colours.pptx (written by make_colours.py) has one rectangle per
// case, converted to a flat presentation whose fill colour and opacity are
// compared within 2 per channel. Scheme colours are resolved on the deck's
// slide, through its colour map and theme.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "foundation/base/tests/TestTools.h"
#include "openxml/pptx/filter/PptxColorReader.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace {

// Runs make_colours.py with the arguments and maps the number leading each output line to the text
// after its first space. A line without a space is dropped, and a repeated number keeps its last
// text. A command that prints nothing gives an empty map, so callers check the size.
std::map<int, std::string> Lines(const std::string& args)
{
    std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR + "/openxml/pptx/filter/tests/make_colours.py " + args;
    std::map<int, std::string> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::size_t space = text.find(' ');
        // atoi stops at the space, so "7 FF0000 100" is kept as key 7 with "FF0000 100".
        if (space != std::string::npos)
            out[std::atoi(text.c_str())] = text.substr(space + 1);
    }
    pclose(pipe);
    return out;
}

} // namespace

TEST(PptxColorLibreOffice, FillsMatchLibreOfficeWithinTwoPerChannel)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("/usr/bin/python3");
    std::map<int, std::string> cases = Lines("--cases");
    // An empty map would let the loop below pass without comparing a single colour.
    ASSERT_EQ(24u, cases.size());
    const std::string deck = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/colours.pptx";
    // Declared outside the block because the loop resolves scheme colours on its slide after the
    // file is closed.
    ORX::PZX_Engine::PZX_Presentation presentation;
    {
        FILE* file = std::fopen(deck.c_str(), "rb");
        ASSERT_NE(nullptr, file);
        std::vector<std::string> warnings;
        ORX::PZX_Filter::ReadPptxPackage(file, presentation, warnings);
        std::fclose(file);
        ASSERT_EQ(1u, presentation.slides.GetCount());
    }
    std::string outDir = zvtest::makeTempDir("pptx-colour");
    std::string fodp = zvtest::convertWithLibreOffice(
        std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/colours.pptx", "fodp", outDir);
    ASSERT_FALSE(fodp.empty()) << "LibreOffice did not convert the deck (" << outDir << "/soffice.log)";
    std::map<int, std::string> shown = Lines("--read " + fodp);
    ASSERT_EQ(cases.size(), shown.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        std::string ours =
            ORX::PZX_Filter::PptxColorTextOnPage(c.second.data(), c.second.size(), presentation.slides.Get(0));
        // The resolved colour follows the last '#', as eight hex digits with alpha first.
        std::size_t hash = ours.rfind('#');
        ASSERT_NE(std::string::npos, hash);
        unsigned a, r, g, b, lr, lg, lb;
        double opacity;
        ASSERT_EQ(4, std::sscanf(ours.c_str() + hash + 1, "%2x%2x%2x%2x", &a, &r, &g, &b));
        // LibreOffice's side is six hex digits and an opacity in percent. A case number it lacks
        // yields an empty string here, which fails the count of 4.
        ASSERT_EQ(4, std::sscanf(shown[c.first].c_str(), "%2x%2x%2x %lf", &lr, &lg, &lb, &opacity));
        EXPECT_NEAR(double(lr), double(r), 2.0);
        EXPECT_NEAR(double(lg), double(g), 2.0);
        EXPECT_NEAR(double(lb), double(b), 2.0);
        // Percent is brought to the 0..255 scale: 50 gives 127.5, which an alpha of 0x80 (128)
        // matches.
        EXPECT_NEAR(opacity * 255 / 100, double(a), 2.0);
    }
}
