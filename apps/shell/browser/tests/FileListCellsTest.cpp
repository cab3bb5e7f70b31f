// The file list's rows: the editable row's layout and its disabled field,
// and the item row's labels, size text, selection mark, grey text, its
// following the item's name (the date kept) and its letting go on reuse.
#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/browser/DummyFileListItem.h"
#include "apps/shell/browser/EditableTableCell.h"
#include "apps/shell/browser/FileListViewTableCell.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/store/PfBundle.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

bool sameCellRect(const pg::Rect& a, const pg::Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string cellRectText(const pg::Rect& r)
{
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g %gx%g", r.x, r.y, r.w, r.h);
    return text;
}

class FileListCellsTest : public ::testing::Test, public FileListViewTableCellDelegate
{
public:
    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        folder = home.root + "/docs";
        ShellHome::write(folder + "/Letter.doc", std::string(2048, 'x'));
        ShellHome::write(folder + "/Sub/x.txt", "x");
        repository = std::make_unique<RVLocalRepository>("local", folder);
    }
    void TearDown() override { gStowboxResBundle.reset(); }
    pf::Ref<FileListItem> item(const std::string& uri)
    {
        ZVError error;
        return FileListItem::fileListItemForRepositoryItem(repository->itemAtRelativePath(uri, &error));
    }
    pf::Ref<FileListViewTableCell> cellFor(const pf::Ref<FileListItem>& i)
    {
        auto cell = FileListViewTableCell::create("FileManagerCell");
        cell->setFrame(pg::Rect{0, 0, 320, 52});
        cell->setDelegate(this);
        cell->setFileListItem(i);
        cell->setIsSelected(i->isSelected());
        cell->setIsSelectable(true);
        cell->layoutIfNeeded();
        return cell;
    }
    bool fileListViewTableCellCanBeSelected(FileListViewTableCell&) override { return canBeSelected; }

    ShellHome home;
    std::string folder;
    std::unique_ptr<RVLocalRepository> repository;
    bool canBeSelected = true;
};

TEST_F(FileListCellsTest, EditableRowPlacesIconAndField)
{
    auto cell = EditableTableCell::create("EditableTableCell");
    cell->setFrame(pg::Rect{0, 0, 320, 52});
    // Its user enables the field; until then it takes no input.
    EXPECT_FALSE(cell->textField().isEnabled());
    EXPECT_FALSE(cell->textField().canBecomeFirstResponder());
    cell->layoutIfNeeded();
    const pg::Rect content = cell->contentView().bounds();
    EXPECT_TRUE(sameCellRect(cell->textField().frame(), pg::Rect{6, 6, content.w - 12, content.h - 12}))
        << cellRectText(cell->textField().frame());
    cell->setCellImage(UIImageExtensions::imageNamed("FolderIcon.png", gStowboxResBundle));
    cell->layoutIfNeeded();
    EXPECT_TRUE(sameCellRect(cell->cellImageView().frame(), pg::Rect{4, 4, 32, 32}))
        << cellRectText(cell->cellImageView().frame());
    EXPECT_EQ(cell->textField().frame().x, 46);
    EXPECT_EQ(cell->textField().frame().w, content.w - 12 - 40);
    cell->setText(u"Plans");
    EXPECT_EQ(cell->text(), u"Plans");

    DummyFileListItem placeholder(u"New", "public.folder");
    EXPECT_TRUE(placeholder.isDirectory());
    EXPECT_EQ(placeholder.fileName(), u"New");
    EXPECT_TRUE(DummyFileListItem().fileName().empty());
}

TEST_F(FileListCellsTest, ItemRowLabelsSizeAndMarks)
{
    pf::Ref<FileListItem> letter = item("/Letter.doc");
    pf::Ref<FileListItem> sub = item("/Sub");
    ASSERT_TRUE(letter && sub);
    auto cell = cellFor(letter);
    EXPECT_EQ(cell->textLabel().text(), u"Letter.doc");
    EXPECT_EQ(cell->sizeLabel().text(), letter->sizeFormatted());
    EXPECT_FALSE(cell->sizeLabel().text().empty());
    EXPECT_EQ(cell->detailTextLabel()->text(), cell->modifiedDateFormatted());
    // A folder shows no size.
    EXPECT_TRUE(cellFor(sub)->sizeLabel().text().empty());

    // Outside editing the mark is empty and takes no room.
    EXPECT_TRUE(cell->selectionImageName().empty());
    EXPECT_TRUE(sameCellRect(cell->cellEditingImageView().frame(), pg::Rect{}));
    const pg::Rect text = cell->textLabel().frame();
    const pg::Rect detail = cell->detailTextLabel()->frame();
    // The size follows the date on its line.
    EXPECT_NEAR(cell->sizeLabel().frame().x, detail.x + detail.w, 1e-9);
    EXPECT_NEAR(cell->sizeLabel().frame().y, detail.y, 1e-9);

    // Editing: a pickable item shows the empty mark, one that cannot be
    // picked the grey one and grey text; the mark moves the parts right.
    cell->setEditing(true);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->selectionImageName(), "Unselected.png");
    const pg::Rect mark = cell->cellEditingImageView().frame();
    EXPECT_EQ(mark.w, 29);
    EXPECT_EQ(cell->textLabel().frame().x, text.x + mark.w);
    letter->setIsSelected(true);
    EXPECT_EQ(cell->selectionImageName(), "Selected.png");
    letter->setIsSelected(false);
    canBeSelected = false;
    cell->setEditing(false);
    cell->setEditing(true);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->selectionImageName(), "Unselectable.png");
    EXPECT_GT(cell->textLabel().textColor().r, 0.1);
    // Leaving editing clears the mark and gives the room back.
    cell->setEditing(false);
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->selectionImageName().empty());
    EXPECT_TRUE(sameCellRect(cell->cellEditingImageView().frame(), pg::Rect{}));
    EXPECT_EQ(cell->textLabel().frame().x, text.x);
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(FileListCellsTest, ItemRowFollowsItsItemUntilReused)
{
    pf::Ref<FileListItem> letter = item("/Letter.doc");
    ASSERT_TRUE(letter);
    auto cell = cellFor(letter);
    const std::u16string date = cell->detailTextLabel()->text();
    // The same item again: nothing is set anew.
    cell->textLabel().setText(u"kept");
    cell->setFileListItem(letter);
    EXPECT_EQ(cell->textLabel().text(), u"kept");

    // Renamed on disk and re-read: the name shows at once, the date text
    // stays as it was first made.
    ASSERT_EQ(std::rename((folder + "/Letter.doc").c_str(), (folder + "/Memo.doc").c_str()), 0);
    ZVError error;
    letter->setRepositoryItem(repository->itemAtRelativePath("/Memo.doc", &error));
    EXPECT_EQ(cell->textLabel().text(), u"Memo.doc");
    EXPECT_EQ(cell->detailTextLabel()->text(), date);

    // After reuse the former item no longer reaches the cell.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->fileListItem());
    EXPECT_EQ(cell->delegate(), nullptr);
    EXPECT_TRUE(cell->sizeLabel().text().empty());
    cell->textLabel().setText(u"reused");
    ASSERT_EQ(std::rename((folder + "/Memo.doc").c_str(), (folder + "/Letter.doc").c_str()), 0);
    letter->setRepositoryItem(repository->itemAtRelativePath("/Letter.doc", &error));
    EXPECT_EQ(cell->textLabel().text(), u"reused");
}

} // namespace
