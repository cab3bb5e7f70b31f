/*
 * Checks phone parts that work without an open document: the toolbox's alignment folding and
 * default answers, the show panel's sizes and fonts, and the screen's dirty flag. The tests build
 * their objects directly, with no screen, show or document behind them. The dirty notices are
 * handed straight to the handler, so no notification centre takes part.
 */
#include "apps/presentation/gui/phone/PrezmoToolboxRequests.h"
#include "apps/presentation/gui/phone/rOza_SlideShowControlsView.h"
#include "apps/presentation/gui/screen/rOza_PrezmoViewController.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfValue.h"

#include <gtest/gtest.h>

TEST(PhoneToolbox, AlignmentFolds)
{
    // The shape model's ten anchors fold onto top, middle and bottom; any
    // horizontal value but left and right is the centre.
    const int anchors[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0},
                              {7, 2}, {8, 0}, {9, 2}, {10, 1}, {-1, 1}};
    // Values outside the table's range, such as -1, fold to the middle (1) instead of being
    // refused.
    for (const auto& [anchor, folded] : anchors)
        EXPECT_EQ(PrezmoToolboxRequests::foldVertical(anchor), folded) << anchor;
    const int horizontals[][2] = {{0, 0}, {1, 1}, {2, 2}, {5, 1}, {-3, 1}};
    for (const auto& [value, folded] : horizontals)
        EXPECT_EQ(PrezmoToolboxRequests::foldHorizontal(value), folded) << value;
}

TEST(PhoneToolbox, RequestsWithoutAScreenAnswerTheDefaults)
{
    PrezmoToolboxRequests r(nullptr);
    EXPECT_EQ(r.zOrder(), -1);
    EXPECT_EQ(r.horizontalAlignment(), 1);
    EXPECT_EQ(r.verticalAlignment(), 1);
    EXPECT_EQ(r.isBold(), 0);
    EXPECT_EQ(r.fontSize(), 0u);
    EXPECT_EQ(r.fontName(), u"");
    EXPECT_FALSE(r.fontColor());
    EXPECT_FALSE(r.shapeColor());
    // Both start at 7, a value the call doesn't answer with, so the checks prove that it writes
    // both: start 0 and length -1 for no selection.
    int at = 7, n = 7;
    r.currentTextSelection(true, at, n);
    EXPECT_EQ(at, 0);
    EXPECT_EQ(n, -1);
    r.toggleBold(); // nothing to change, no crash
}

TEST(PhoneSlideShow, PanelFrames)
{
    pf::Ref<rOza_SlideShowControlsView> panel = rOza_SlideShowControlsView::create();
    const pg::Rect landscape = panel->getFrameForOrientation(true), portrait = panel->getFrameForOrientation(false);
    EXPECT_EQ(landscape.w, 80);
    EXPECT_EQ(landscape.h, 300);
    EXPECT_EQ(portrait.w, 320);
    EXPECT_EQ(portrait.h, 140);
    // Without a show it lays out as in portrait, with title and hint.
    EXPECT_TRUE(panel->drawsTitleAndHint());
    // The counter: plain on the phone, bold on the tablet's panel.
    EXPECT_EQ(panel->counterFont().fontName(), pf::Font::systemFontOfSize(15).fontName());
    EXPECT_EQ(panel->counterFont().pointSize(), 15);
    EXPECT_NE(panel->counterFont().fontName(), pf::Font::boldSystemFontOfSize(15).fontName());
    // The base class's panel serves as the contrast, showing that the plain font comes from the
    // phone's override.
    EXPECT_EQ(SlideShowControlsView::initWithFrame(pg::Rect{})->counterFont().fontName(),
              pf::Font::boldSystemFontOfSize(15).fontName());
}

// The flag only goes up: a true sets it, and neither a later false nor a 0 clears it. The notices
// that must change nothing come first, because once the flag is set they could no longer be told
// from one that sets it.
TEST(PhoneScreen, DirtyFlagStaysSet)
{
    pf::Ref<rOza_PrezmoViewController> screen = pf::make<rOza_PrezmoViewController>();
    auto post = [&](const pf::Value& value) {
        pf::Value::Dictionary info;
        info[u"DocumentIsDirtyKey"] = value;
        screen->setDocumentStateInDirty(pf::Notification{"DocumentIsDirtyNotification", nullptr, pf::Value(info)});
    };
    post(pf::Value(u"yes")); // not a number: no change
    EXPECT_FALSE(screen->isDocumentDirty());
    // Here the notice carries an empty value instead of a dictionary, so there is no key to look
    // up.
    screen->setDocumentStateInDirty(pf::Notification{"DocumentIsDirtyNotification", nullptr, pf::Value()});
    EXPECT_FALSE(screen->isDocumentDirty());
    post(pf::Value(true));
    EXPECT_TRUE(screen->isDocumentDirty());
    post(pf::Value(false));
    EXPECT_TRUE(screen->isDocumentDirty());
    post(pf::Value(0));
    EXPECT_TRUE(screen->isDocumentDirty());
}
