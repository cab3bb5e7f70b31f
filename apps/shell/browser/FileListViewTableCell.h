#pragma once
#include <string>

#include "apps/shell/models/FileListItem.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class ImageView;
class Label;
} // namespace pf

class FileListViewTableCell;

// Whether the cell's item can be picked now (the file list answers).
class FileListViewTableCellDelegate
{
public:
    virtual ~FileListViewTableCellDelegate() = default;
    virtual bool fileListViewTableCellCanBeSelected(FileListViewTableCell& cell) = 0;
};

// The row of one file or folder: type icon, name, modification date and
// size, and while editing (multi-select) a mark at the left that shows
// whether the item is picked, can be picked or cannot. It follows its
// item's name and selection as they change. Make it with create.
class FileListViewTableCell : public pf::TableViewCell, public ZVKeyValueObserver
{
public:
    static pf::Ref<FileListViewTableCell> create(const std::string& reuseIdentifier);
    explicit FileListViewTableCell(const std::string& reuseIdentifier);
    ~FileListViewTableCell() override;
    const char* className() const override { return "FileListViewTableCell"; }

    const pf::Ref<FileListItem>& fileListItem() const { return m_fileListItem; }
    // The same item again changes nothing.
    void setFileListItem(const pf::Ref<FileListItem>& item);
    bool isSelectable() const { return m_isSelectable; }
    void setIsSelectable(bool selectable);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected);
    FileListViewTableCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(FileListViewTableCellDelegate* delegate) { m_delegate = delegate; }

    // The item's date text, computed once per item shown.
    const std::u16string& modifiedDateFormatted();
    pf::Label& sizeLabel() const { return *m_sizeLabel; }
    pf::ImageView& cellEditingImageView() const { return *m_cellEditingImageView; }
    // The mark's image name, or "" when none shows.
    const std::string& selectionImageName() const { return m_markName; }

    void setEditing(bool editing, bool animated = false) override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;

    void updateSelectionImage();

private:
    void addOwnParts();
    void startObservingFileListItem();
    void stopObservingFileListItem();

    bool m_isSelected = false;
    bool m_isSelectable = false;
    pf::Ref<FileListItem> m_fileListItem;
    pf::Ref<pf::Label> m_sizeLabel;
    pf::Ref<pf::ImageView> m_cellEditingImageView;
    std::u16string m_modifiedDateFormatted;
    bool m_hasDateText = false;
    std::string m_markName;
    FileListViewTableCellDelegate* m_delegate = nullptr;
    bool m_observing = false;
};
