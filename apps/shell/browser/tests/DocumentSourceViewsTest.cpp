// The highlight view (per-corner rounding drawn and probed, a new view
// hidden and blank, the fades and a show during the hide) and the
// document source cell (icon place, following the source's name and icon,
// reuse, grey rows, the border highlight), with a picture of a
// highlighted cell against its reference.
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/browser/DocumentSourceTableCell.h"
#include "apps/shell/browser/HighlightView.h"
#include "apps/shell/models/DocumentSource.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/graphics/PgImage.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"
#include "platform/ui/tests/PfTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace document_source_views_test {

class DocumentSourceViewsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 1);
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        clock.install();
        pf::Application::shared().reset();
        pf::Screen::main().configure(pf::Size{320, 480}, 1);
        window = pf::Window::create(pg::Rect{0, 0, 320, 480});
        window->setBackgroundColor(pf::Color::white(1));
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        pf::Application::shared().reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        window.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
        gStowboxResBundle.reset();
    }
    // The pixel as 0xAARRGGBB (premultiplied) after the screen is drawn.
    uint32_t pixelAt(int x, int y)
    {
        pf::Driver::runUntilIdle();
        pg::ImageRef shot = pf::Driver::snapshot(1);
        return shot ? shot->pixel(x, y) : 0;
    }
    pf::VirtualClock clock;
    ShellHome home;
    pf::Ref<pf::Window> window;
};

pf::Ref<CustomDocumentSource> namedSource(const char16_t* name, const char* icon = nullptr)
{
    auto s = pf::make<CustomDocumentSource>(kDocumentSourceCategory_Repositories);
    s->setName(name);
    if (icon)
        s->setIcon(UIImageExtensions::imageNamed(icon, gStowboxResBundle));
    return s;
}

bool isGrey(const pf::Color& c)
{
    return c.r > 0.3 && c.r < 0.7 && c.r == c.g && c.g == c.b;
}


// A new view takes no touches, is hidden at alpha 0 and draws nothing;
// with corners 1 | 2 at radius 8 the top corners are rounded by 8 and the
// bottom ones by 1: the glow reaches a bottom corner's pixel and the clip
// leaves the top corner's pixel blank.
TEST_F(DocumentSourceViewsTest, HighlightCornersAndBlankWhenHidden)
{
    pf::Ref<HighlightView> v = HighlightView::create(pg::Rect{20, 100, 200, 44});
    window->addSubview(v);
    EXPECT_TRUE(v->hidden());
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_FALSE(v->isUserInteractionEnabled());
    EXPECT_EQ(v->roundedFlag(), 0u);
    EXPECT_EQ(v->cornerRadius(), 1.0f);
    EXPECT_EQ(v->shadowBlur(), 10.0f);
    EXPECT_EQ(pixelAt(21, 122), 0xFFFFFFFFu) << "a hidden view draws nothing";

    v->setRoundedFlag(HighlightView::kTopLeft | HighlightView::kTopRight);
    v->setCornerRadius(8);
    EXPECT_EQ(v->realCornerRadius(HighlightView::kTopLeft), 8.0f);
    EXPECT_EQ(v->realCornerRadius(HighlightView::kTopRight), 8.0f);
    EXPECT_EQ(v->realCornerRadius(HighlightView::kBottomLeft), 1.0f);
    EXPECT_EQ(v->realCornerRadius(HighlightView::kBottomRight), 1.0f);
    v->setHidden(false);
    clock.advance(0.5);
    EXPECT_FALSE(v->hidden());
    EXPECT_EQ(v->alpha(), 1.0);
    // The glow's blue dominates just inside a square corner and at an
    // edge; outside a rounded corner's arc the clip keeps the white.
    auto blueish = [](uint32_t p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 40; };
    EXPECT_TRUE(blueish(pixelAt(21, 142))) << std::hex << pixelAt(21, 142);
    EXPECT_TRUE(blueish(pixelAt(218, 142))) << std::hex << pixelAt(218, 142);
    EXPECT_TRUE(blueish(pixelAt(120, 100))) << std::hex << pixelAt(120, 100);
    EXPECT_EQ(pixelAt(20, 100), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(219, 100), 0xFFFFFFFFu);
    // The middle is far from the outline: hardly tinted.
    EXPECT_FALSE(blueish(pixelAt(120, 122))) << std::hex << pixelAt(120, 122);
}

// The fades: hiding runs 0.2 s and then hides; hiding a hidden view or
// showing a shown one starts nothing; a show during the hide keeps the
// view visible at alpha 1 when the hide's time is over.
TEST_F(DocumentSourceViewsTest, HighlightFades)
{
    pf::Ref<HighlightView> v = HighlightView::create(pg::Rect{0, 0, 100, 44});
    window->addSubview(v);
    v->setHidden(true);
    EXPECT_FALSE(v->hideAnimationIsRunning());
    EXPECT_TRUE(v->hidden());

    v->setHidden(false);
    EXPECT_FALSE(v->hidden()) << "visible at once";
    clock.advance(0.3);
    EXPECT_EQ(v->alpha(), 1.0);
    v->setHidden(false);
    EXPECT_EQ(v->alpha(), 1.0);

    v->setHidden(true);
    EXPECT_TRUE(v->hideAnimationIsRunning());
    EXPECT_FALSE(v->hidden());
    clock.advance(0.1);
    EXPECT_FALSE(v->hidden());
    clock.advance(0.2);
    EXPECT_TRUE(v->hidden());
    EXPECT_FALSE(v->hideAnimationIsRunning());
    EXPECT_EQ(v->alpha(), 0);

    v->setHidden(false);
    clock.advance(0.3);
    v->setHidden(true);
    clock.advance(0.1);
    v->setHidden(false);
    clock.advance(0.5);
    EXPECT_FALSE(v->hidden());
    EXPECT_FALSE(v->hideAnimationIsRunning());
    EXPECT_EQ(v->alpha(), 1.0);
}

// The cell: a 44-point row puts the 32-point icon at (6, 6) and the name
// after it with the standard gap, its right edge kept; it follows the
// source's name and icon, lets go of it on reuse and for another source,
// greys its name when not selectable, and shows the border highlight only
// when asked.
TEST_F(DocumentSourceViewsTest, SourceCell)
{
    auto work = namedSource(u"Work", "iPhone.png");
    auto cell = DocumentSourceTableCell::initWithDocumentSource(work);
    EXPECT_EQ(cell->reuseIdentifier(), "DocumentSourceTableCell");
    EXPECT_EQ(cell->textLabel().text(), u"Work");
    EXPECT_EQ(cell->imageView().image(), nullptr) << "the screen sets the image";
    EXPECT_EQ(cell->iconSize(), 32);
    EXPECT_TRUE(cell->isSelectable());
    cell->setFrame(pg::Rect{0, 0, 300, 44});
    cell->imageView().setImage(work->icon());
    cell->layoutIfNeeded();
    const pg::Rect standardText = cell->textLabel().frame();
    EXPECT_EQ(cell->imageView().frame().x, 6);
    EXPECT_EQ(cell->imageView().frame().y, 6);
    EXPECT_EQ(cell->imageView().frame().w, 32);
    EXPECT_EQ(cell->imageView().frame().h, 32);
    EXPECT_GT(cell->textLabel().frame().x, 38);
    EXPECT_EQ(standardText.x + standardText.w, cell->textLabel().frame().x + cell->textLabel().frame().w);

    work->setName(u"Office");
    EXPECT_EQ(cell->textLabel().text(), u"Office");
    const auto newIcon = UIImageExtensions::imageNamed("Attachments.png", gStowboxResBundle);
    work->setIcon(newIcon);
    EXPECT_EQ(cell->imageView().image(), newIcon);
    EXPECT_TRUE(cell->needsLayout());
    cell->setFrame(pg::Rect{0, 0, 300, 60});
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView().frame().y, 14) << "centred again";

    cell->setIsSelectable(false);
    EXPECT_TRUE(isGrey(cell->textLabel().textColor()));
    auto home = namedSource(u"Home");
    cell->setDocumentSource(home);
    EXPECT_EQ(cell->textLabel().text(), u"Home");
    EXPECT_TRUE(isGrey(cell->textLabel().textColor())) << "another source keeps the grey";
    work->setName(u"Studio");
    EXPECT_EQ(cell->textLabel().text(), u"Home") << "the old source is no longer followed";

    cell->prepareForReuse();
    EXPECT_EQ(cell->documentSource(), nullptr);
    EXPECT_EQ(cell->textLabel().textColor(), (pf::Color{0, 0, 0, 1}));
    home->setName(u"Cottage");
    EXPECT_NE(cell->textLabel().text(), u"Cottage");
    // A reused cell is selectable again: the row it shows next (a source
    // that can be chosen) is neither grey nor refused.
    EXPECT_TRUE(cell->isSelectable());
    cell->setDocumentSource(namedSource(u"Local"));
    EXPECT_EQ(cell->textLabel().textColor(), (pf::Color{0, 0, 0, 1}));

    // A name of 1,000 characters and an icon that is not there: the label
    // still ends where the row's standard layout ends it.
    cell->setDocumentSource(namedSource(std::u16string(1000, u'w').c_str()));
    cell->imageView().setImage(UIImageExtensions::imageNamed("NoSuchIcon.png", gStowboxResBundle));
    cell->setFrame(pg::Rect{0, 0, 300, 44});
    cell->layoutIfNeeded();
    EXPECT_LE(cell->textLabel().frame().x + cell->textLabel().frame().w, 300);
    EXPECT_EQ(cell->imageView().frame().w, 32);

    EXPECT_FALSE(cell->borderHighlighted());
    EXPECT_TRUE(cell->highlightView().hidden());
    EXPECT_EQ(cell->cornerRadius(), 8.0f);
    cell->setBorderHighlighted(true);
    EXPECT_TRUE(cell->borderHighlighted());
    cell->setRoundedFlag(HighlightView::kBottomLeft | HighlightView::kBottomRight);
    EXPECT_EQ(cell->highlightView().roundedFlag(), 12u);
    cell->setHighlightFrame(pg::Rect{2, 2, 100, 40});
    EXPECT_EQ(cell->highlightView().frame().w, 100);
    cell->setBorderHighlighted(false);
    clock.advance(0.5);
    EXPECT_FALSE(cell->borderHighlighted());
}

// A highlighted cell, rounded at the top, against its reference picture.
TEST_F(DocumentSourceViewsTest, HighlightedCellPicture)
{
    auto source = namedSource(u"Documents on the phone", "iPhone.png");
    auto cell = DocumentSourceTableCell::initWithDocumentSource(source);
    cell->imageView().setImage(source->icon());
    cell->setFrame(pg::Rect{10, 20, 300, 44});
    cell->setAccessoryType(pf::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setRoundedFlag(HighlightView::kTopLeft | HighlightView::kTopRight);
    cell->setBorderHighlighted(true);
    window->addSubview(cell);
    clock.advance(0.5);
    pf::Driver::runUntilIdle();
    const std::string reference = ZV_SOURCE_DIR "/apps/shell/browser/tests/data/snapshots/highlighted-source-cell.png";
    const char* update = std::getenv("ZV_UPDATE_SNAPSHOTS");
    if (update && std::string(update) == "1")
    {
        ASSERT_TRUE(pf::Driver::savePng(reference, 1));
    }
    pg::ImageRef got = pf::Driver::snapshot(1);
    pg::ImageRef want = pf::test::readPng(reference);
    ASSERT_TRUE(got);
    ASSERT_TRUE(want) << reference;
    const pg::Rect region{0, 10, 320, 64};
    const pf::test::ImageDifference d = pf::test::compareImages(*got->subImage(region), *want->subImage(region), 24);
    EXPECT_TRUE(pf::test::withinLimits(d, pf::test::CompareLimits{1, 24, 0.995}))
        << "mad " << d.mad[0] << "/" << d.mad[1] << "/" << d.mad[2] << ", within " << d.within;
}

} // namespace document_source_views_test
