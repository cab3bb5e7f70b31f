// The toolbar stack and its operation sets: the count in the operation
// button's title and its state, the delete container's width following
// the face, pushing and popping with and without a bar, and the half
// second after a push in which taps are to be ignored.
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/browser/ToolbarController.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfButton.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfView.h"

#include <gtest/gtest.h>

namespace {

class ToolbarControllerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        clock.install();
        target = pf::make<pf::Object>();
    }
    void TearDown() override { gStowboxResBundle.reset(); }
    static void none(pf::Object&, pf::BarButtonItem&) {}

    pf::VirtualClock clock;
    pf::Ref<pf::Object> target;
};

TEST_F(ToolbarControllerTest, CountsTitlesAndStates)
{
    auto download = pf::make<DownloadToolbarController>(target, none, none);
    auto send = pf::make<EmailToolbarController>(target, none, none);
    auto copy = pf::make<CopyToolbarController>(target, none, none);
    auto remove = pf::make<DeleteToolbarController>(target, none, none);
    struct Case
    {
        OperationToolbarController* set;
        const char16_t* title;
    } cases[] = {{download.get(), u"Download"}, {send.get(), u"Send"}, {copy.get(), u"Move"}, {remove.get(), u"Delete"}};
    for (const Case& c : cases)
    {
        // Until the first count: the bare title, enabled.
        EXPECT_EQ(c.set->shownTitle(), c.title);
        EXPECT_TRUE(c.set->isOperationEnabled());
        ASSERT_EQ(c.set->items().size(), 5u);
        EXPECT_TRUE(c.set->items()[0]->isSpace() && c.set->items()[2]->isSpace() && c.set->items()[4]->isSpace());
        EXPECT_EQ(c.set->items()[3]->title(), u"Cancel");
        c.set->setCountItemsForMultiSelectMode(0);
        EXPECT_EQ(c.set->shownTitle(), c.title);
        EXPECT_FALSE(c.set->isOperationEnabled());
        c.set->setCountItemsForMultiSelectMode(1);
        EXPECT_EQ(c.set->shownTitle(), std::u16string(c.title) + u" (1)");
        EXPECT_TRUE(c.set->isOperationEnabled());
        c.set->setCountItemsForMultiSelectMode(12);
        EXPECT_EQ(c.set->shownTitle(), std::u16string(c.title) + u" (12)");
    }
}

TEST_F(ToolbarControllerTest, DeleteContainerFollowsTheFace)
{
    auto remove = pf::make<DeleteToolbarController>(target, none, none);
    pf::View& container = *remove->deleteButtonItem()->customView();
    pf::ImageRef face = ToolbarController::compositeWithImage(
        UIImageExtensions::imageNamed("Trash.png", gStowboxResBundle), u"Delete");
    ASSERT_TRUE(face);
    EXPECT_DOUBLE_EQ(container.bounds().w, face->size().w + 20);
    EXPECT_DOUBLE_EQ(container.bounds().h, 36);
    const double bare = container.bounds().w;
    remove->setCountItemsForMultiSelectMode(120);
    EXPECT_GT(container.bounds().w, bare);
    EXPECT_FALSE(remove->deleteButton().imageForState(pf::ControlStateNormal) == nullptr);
}

TEST_F(ToolbarControllerTest, StackPushesAndPops)
{
    pf::Ref<pf::Toolbar> bar = pf::View::create<pf::Toolbar>(pg::Rect{0, 0, 320, 44});
    auto normal = pf::make<ToolbarController>(std::vector<pf::Ref<pf::BarButtonItem>>{
        pf::make<pf::BarButtonItem>(u"A", pf::BarButtonItem::Style::Bordered, target, none)});
    RootToolbarController root(bar.get());
    EXPECT_EQ(root.topController(), nullptr);
    EXPECT_TRUE(bar->items().empty());
    clock.advance(10);
    EXPECT_FALSE(root.isAnimationInProgress());
    root.pushToolbarController(normal);
    EXPECT_EQ(bar->items(), normal->items());
    EXPECT_TRUE(root.isAnimationInProgress());
    clock.advance(0.4);
    EXPECT_TRUE(root.isAnimationInProgress());
    clock.advance(0.2);
    EXPECT_FALSE(root.isAnimationInProgress());
    auto remove = pf::make<DeleteToolbarController>(target, none, none);
    root.pushToolbarController(remove);
    EXPECT_EQ(root.topController(), remove.get());
    EXPECT_EQ(bar->items(), remove->items());
    clock.advance(1);
    // A pop starts no animation window.
    root.popTopController();
    EXPECT_FALSE(root.isAnimationInProgress());
    EXPECT_EQ(root.topController(), normal.get());
    EXPECT_EQ(bar->items(), normal->items());
    root.popTopController();
    EXPECT_EQ(root.topController(), nullptr);
    EXPECT_EQ(root.depth(), 0u);
    EXPECT_TRUE(bar->items().empty());
    root.popTopController();
    EXPECT_EQ(root.depth(), 0u);

    // Without a bar the stack still moves.
    RootToolbarController bare(nullptr);
    bare.pushToolbarController(normal);
    bare.pushToolbarController(remove);
    EXPECT_EQ(bare.topController(), remove.get());
    bare.popTopController();
    EXPECT_EQ(bare.topController(), normal.get());
    bare.setToolbar(bar.get());
    EXPECT_EQ(bar->items(), normal->items());
}

} // namespace
