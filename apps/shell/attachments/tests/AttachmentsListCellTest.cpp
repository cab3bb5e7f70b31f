// The attachments list's cell: it follows its record (a download gives a
// full icon, a pick the selected mark) without being reloaded, greys rows
// that cannot be picked, narrows long texts and starts afresh when reused.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/attachments/AttachmentsListViewTableCell.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfBundle.h"

#include <gtest/gtest.h>

namespace attachments_list_cell_test {

class Picking : public AttachmentsListViewTableCellDelegate
{
public:
    bool attachmentsListViewTableCellCanBeSelected(AttachmentsListViewTableCell& cell) override
    {
        return !cell.attachmentsListItem() || cell.attachmentsListItem()->isLocal() == localOnly;
    }
    bool localOnly = false;
};

class AttachmentsListCellTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ZVUniversalTypes::sharedTypes().setupUniversalTypes();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        item = pf::make<AttachmentsListItem>();
        item->setRvMailboxAttachment(pf::make<RVMailboxAttachment>(pf::Value::Dictionary{
            {attachmentFileName, pf::Value(std::u16string(u"A rather long attachment name for a narrow row.pdf"))},
            {attachmentMimeType, pf::Value(std::u16string(u"application/pdf"))},
            {attachmentOwner, pf::Value(std::u16string(u"owner@example.org"))},
            {attachmentSubject, pf::Value(std::u16string(u"Quarterly figures"))},
            {attachmentSize, pf::Value(123456)}}));
        cell = AttachmentsListViewTableCell::create("AttachmentsListViewTableCellReuseIdentifier");
        cell->setFrame(pg::Rect{0, 0, 320, 60});
        cell->setDelegate(&picking);
    }
    void TearDown() override { gStowboxResBundle.reset(); }
    ShellHome home;
    pf::Ref<AttachmentsListItem> item;
    pf::Ref<AttachmentsListViewTableCell> cell;
    Picking picking;
};

TEST_F(AttachmentsListCellTest, FollowsItsRecord)
{
    cell->setAttachmentsListItem(item);
    EXPECT_EQ(cell->uiLabelOwner().text(), u"owner@example.org"); // no author: the owner
    EXPECT_FALSE(cell->fileImageName().empty());
    EXPECT_DOUBLE_EQ(cell->uiFileImageView().alpha(), AttachmentsListViewTableCell::kFadedIconAlpha);
    // Downloaded while shown: a full icon at once.
    item->setIsLocal(true);
    EXPECT_DOUBLE_EQ(cell->uiFileImageView().alpha(), 1.0);
    // Picking: the mark follows the record's selection.
    cell->setEditing(true);
    EXPECT_EQ(cell->selectImageName(), "Unselectable.png"); // only server rows in this mode
    EXPECT_FALSE(cell->uiLabelOwner().textColor() == (pf::Color{0, 0, 0, 1}));
    picking.localOnly = true;
    cell->setEditing(true);
    EXPECT_EQ(cell->selectImageName(), "Unselected.png");
    EXPECT_EQ(cell->uiLabelOwner().textColor(), (pf::Color{0, 0, 0, 1}));
    item->setIsSelected(true);
    EXPECT_EQ(cell->selectImageName(), "Selected.png");
    picking.localOnly = false;
    cell->setEditing(true);
    cell->setEditing(false);
    EXPECT_EQ(cell->selectImageName(), "");
    EXPECT_EQ(cell->uiLabelOwner().textColor(), (pf::Color{0, 0, 0, 1}));

    // The size keeps its width at the right edge; the long name gives way.
    cell->layoutSubviews();
    const pg::Rect name = cell->uiLabelFileName().frame(), size = cell->uiLabelFileSize().frame();
    EXPECT_LE(name.x + name.w, size.x);
    EXPECT_NEAR(size.x + size.w, cell->contentView().bounds().w - 5, 0.01);
    EXPECT_EQ(cell->uiFileImageView().frame().x, 4);

    // Reused: selectable, no icon name, no record; the old record no longer
    // reaches it.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->canBeSelected());
    EXPECT_TRUE(cell->fileImageName().empty());
    EXPECT_FALSE(cell->attachmentsListItem());
    item->setIsLocal(false);
    cell.reset();
    item->setIsSelected(false); // the cell is gone: nothing observes
}

} // namespace attachments_list_cell_test
