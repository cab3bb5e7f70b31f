// Chinese and Japanese text through every drawing verb: a cell, a plain
// text page, a slide's text and the web view draw each character with the
// face fontconfig falls back to for it, so two different texts of as many
// characters draw two different pictures, neither of them the row of
// missing-glyph boxes that characters no installed face has draw.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace cjk_text_render_test {

namespace {

const std::string kSlides = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/text.ppt";

// Eight characters each: the Japanese and Chinese texts, and eight
// characters that no installed face has.
const char* const kTexts[] = {
    "日本語のテキスト",
    "中文的文字测试字",
    ("\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD"
     "\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD"),
};

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The three pictures a verb draws of the three texts: each a real picture,
// the two texts' different, and neither the boxes'.
void expectThreeDifferentPictures(const std::vector<std::string>& pngs, const char* verb)
{
    ASSERT_EQ(3u, pngs.size());
    std::vector<std::string> bytes;
    for (const std::string& png : pngs)
    {
        bytes.push_back(zvtest::readFile(png));
        ASSERT_GT(bytes.back().size(), 100u) << verb << " " << png;
        ASSERT_EQ(0, bytes.back().compare(1, 3, "PNG")) << verb << " " << png;
    }
    EXPECT_TRUE(bytes[0] != bytes[1]) << verb << ": the two texts draw the same picture";
    EXPECT_TRUE(bytes[0] != bytes[2]) << verb << ": the Japanese text draws as missing glyphs";
    EXPECT_TRUE(bytes[1] != bytes[2]) << verb << ": the Chinese text draws as missing glyphs";
}

} // namespace

TEST(CjkTextRender, EveryRenderVerbDrawsRealGlyphs)
{
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    const std::string dir = zvtest::makeTempDir("zvtest-cjkrender");
    std::vector<std::string> cells, pages, slides, web;
    for (size_t i = 0; i < 3; ++i)
    {
        const std::string n = std::to_string(i);
        // A cell typed through the spreadsheet controller.
        writeText(dir + "/cell" + n + ".txt", std::string("select A1\ntype ") + kTexts[i] + "\n");
        const HostResult edited = runHost({"sheet-edit", "new", dir + "/book" + n + ".xls", dir + "/cell" + n + ".txt"});
        ASSERT_EQ(0, edited.status) << edited.err;
        const HostResult sheet = runHost(
            {"sheet-render", dir + "/book" + n + ".xls", dir + "/sheet" + n + ".png", "--size", "240x60"});
        ASSERT_EQ(0, sheet.status) << sheet.err;
        cells.push_back(dir + "/sheet" + n + ".png");

        // A UTF-8 plain text, as a word-processing page and in the web view.
        writeText(dir + "/plain" + n + ".txt", std::string(kTexts[i]) + "\n");
        const HostResult doc = runHost({"doc-render", dir + "/plain" + n + ".txt", dir + "/doc" + n});
        ASSERT_EQ(0, doc.status) << doc.err;
        pages.push_back(dir + "/doc" + n + "/page-1.png");
        const HostResult page = runHost({"web-render", dir + "/plain" + n + ".txt", dir + "/web" + n + ".png"});
        ASSERT_EQ(0, page.status) << page.err;
        web.push_back(dir + "/web" + n + ".png");

        // A slide's title.
        writeText(dir + "/slide" + n + ".txt", std::string("text 1 0 ") + kTexts[i] + "\n");
        const HostResult ppt = runHost({"ppt-edit", kSlides, dir + "/slides" + n + ".ppt", dir + "/slide" + n + ".txt"});
        ASSERT_EQ(0, ppt.status) << ppt.err;
        const HostResult drawn =
            runHost({"ppt-render", dir + "/slides" + n + ".ppt", dir + "/slides" + n, "--width", "480"});
        ASSERT_EQ(0, drawn.status) << drawn.err;
        slides.push_back(dir + "/slides" + n + "/slide-001.png");
    }
    expectThreeDifferentPictures(cells, "sheet-render");
    expectThreeDifferentPictures(pages, "doc-render");
    expectThreeDifferentPictures(slides, "ppt-render");
    expectThreeDifferentPictures(web, "web-render");
    zvtest::removeTempTree(dir);
}

} // namespace cjk_text_render_test
