// Views drawn on the platform device with the pinned fonts and compared with
// committed pictures (written again with ZV_WRITE_EXPECTED=DIR, after a look
// at them): a two-page document in print layout at scale 1 and 0.5, and a
// continuous view of a bordered paragraph.
#include "engines/richtext/tests/ViewTestSupport.h"

#include "engines/richtext/ZV_RichTextDocWorkingSet.h"
#include "engines/richtext/ZV_RichTextLayoutSegment.h"
#include "engines/richtext/ZV_iPhoneDevice.h"
#include "engines/richtext/ZV_iPhoneFontFactory.h"
#include "engines/richtext/ZV_iPhoneTwipsPixelsMapper.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace view_image_test {

using namespace zvrt_view_test;
typedef ORX::RTEngine::Rectangle<kViewSpace> ViewRect;

// A page of 12240 x 7920 twips with margins of 1000.
ZV_PageProperties imagePage()
{
    ZV_PageProperties page(12240, 7920);
    page.InitializePageSetup(1000, 1000, 1000, 1000, ZV_PageProperties::kPortrait);
    return page;
}

const char* const kSentences[] = {
    "The quick brown fox jumps over the lazy dog while the cat watches from the wall.",
    "Pack my box with five dozen liquor jugs, then carry it carefully down the stairs.",
    "Sphinx of black quartz, judge my vow: every page of this test shows a few lines.",
};

zvwp::DocumentBuilder imageDocument()
{
    zvwp::DocumentBuilder builder;
    for (int i = 0; i < 26; ++i)
        builder.Paragraph(std::to_string(i + 1) + ". " + kSentences[i % 3]);
    return builder;
}

// Draws the view on a surface of the area's size and compares the picture
// with tests/data/NAME.
void expectPicture(DocumentView& view, const ViewRect& area, const std::string& name,
                   const Smart_ptr<ZV_iPhoneFontFactory>& fonts)
{
    std::unique_ptr<pg::Context> context = pg::Context::createBitmap(area.Width(), area.Height());
    ASSERT_TRUE(context);
    ZV_iPhoneDevice device(context.get(), nullptr, fonts);
    device.DrawShade(area, ZV_Color(255, 255, 255));
    view.Draw(device);
    const std::string dir = zvtest::makeTempDir("zvtest-viewimage");
    const std::string ours = dir + "/" + name;
    ASSERT_TRUE(context->savePng(ours));
    if (const char* write = std::getenv("ZV_WRITE_EXPECTED"))
    {
        ASSERT_TRUE(context->savePng(std::string(write) + "/" + name));
    }
    ZV_REQUIRE_TOOL("python3-PIL");
    const std::string expected = ZV_SOURCE_DIR "/engines/richtext/tests/data/" + name;
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/tools/imgdiff", expected, ours, "--mad", "2",
                                     "--within", "8", "--share", "0.99"},
                                    dir + "/imgdiff.log"))
        << zvtest::readFile(dir + "/imgdiff.log") << " (ours: " << ours << ")";
}

struct ImageViews
{
    ImageViews()
        : mapper(new ZV_iPhoneTwipsPixelsMapper()), fonts(new ZV_iPhoneFontFactory(mapper))
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
    }
    Smart_ptr<ZV_iTwipsPixelsMapper> mapper;
    Smart_ptr<ZV_iPhoneFontFactory> fonts;
};

TEST(ViewImage, TwoPagesInPrintLayout)
{
    struct Case
    {
        float scale;
        ViewRect area;
        const char* name;
    };
    const Case cases[] = {{1.0f, ViewRect(0, 0, 340, 420), "view-pages-1.png"},
                          {0.5f, ViewRect(0, 0, 200, 220), "view-pages-05.png"}};
    for (const Case& c : cases)
    {
        ImageViews env;
        ViewFixture f(imageDocument(), c.area, env.mapper, env.fonts, imagePage());
        f.view->SetPrintLayoutMode(true);
        f.view->SetScaleFactor(c.scale);
        f.main().Update_ReformatAll();
        f.view->paginate();
        ASSERT_EQ(2, f.view->paginator().page_count()) << c.name;
        expectPicture(*f.view, c.area, c.name, env.fonts);
    }
}

TEST(ViewImage, ContinuousBorderedParagraph)
{
    ImageViews env;
    const ViewRect area(0, 0, 320, 200);
    ViewFixture f(imageDocument(), area, env.mapper, env.fonts, imagePage());
    f.view->SetScaleFactor(1.0f);
    // The first two paragraphs bordered alike: one box around both, its
    // lines outside the text.
    const int second = static_cast<int>(std::string("1. ").size() + std::string(kSentences[0]).size()) + 1;
    f.adapter.bordered = {0, second};
    f.main().Update_ReformatAll();
    expectPicture(*f.view, area, "view-continuous.png", env.fonts);
}

} // namespace view_image_test

namespace view_image_test {

// Every position of a 40-paragraph document goes to a view point and back:
// to itself, or to the start of its leaf where the leaf cannot tell its
// characters apart at that point; on pages of two columns too, where a
// point in the second column finds its text, not the first column's.
TEST(ViewImage, PointsAndPositionsRoundTrip)
{
    for (int columns : {0, 1, 2})
    {
        const bool print = columns > 0;
        ImageViews env;
        zvwp::DocumentBuilder builder;
        for (int i = 0; i < 40; ++i)
            builder.Paragraph(std::to_string(i + 1) + ". " + kSentences[i % 3]);
        ZV_PageProperties page = imagePage();
        page.columnCount = columns;
        page.columnGap = 720;
        ViewFixture f(builder, ViewRect(0, 0, 640, print ? 600 : 2400), env.mapper, env.fonts, page);
        f.view->SetPrintLayoutMode(print);
        f.view->SetScaleFactor(print ? 2.0f : 1.0f);
        f.main().Update_ReformatAll();
        MainTextView& m = f.main();
        const int length = f.adapter.GetDocumentLength();
        int exact = 0;
        for (int p = 0; p < length; ++p)
        {
            Point<kViewSpace> xy;
            ASSERT_TRUE(m.DocPosToXyPos_MainText(static_cast<unsigned>(p), xy));
            // A pixel into the character, below the line's top.
            const int back = m.XyPosToDocPos_MainText(Point<kViewSpace>(xy.x + 1, xy.y + 1));
            ZV_RichTextLayoutSegment* leaf = m.layout().findRectangleAtCharPos(static_cast<unsigned>(p));
            ASSERT_TRUE(leaf) << p;
            if (back == p)
                ++exact;
            else
                EXPECT_EQ(leaf->GetAbsBegCharPos(), back) << "columns " << columns << " position " << p;
        }
        // Nearly every position comes back exactly.
        EXPECT_GT(exact, length * 95 / 100) << columns;
    }
}

TEST(ViewImage, SelectionAcrossTwoLinesAndATab)
{
    ImageViews env;
    const ViewRect area(0, 0, 320, 120);
    zvwp::DocumentBuilder builder;
    builder.Paragraph(std::string("Name:\tZelvane, a suite that opens, shows, edits and saves documents of many kinds."));
    builder.Paragraph(kSentences[1]);
    ViewFixture f(builder, area, env.mapper, env.fonts, imagePage());
    f.view->SetScaleFactor(1.0f);
    f.main().Update_ReformatAll();
    // From inside the first line's tab run to the middle of its second line.
    f.main().SetSelection(3, 72);
    expectPicture(*f.view, area, "view-selection.png", env.fonts);
}

} // namespace view_image_test
