#pragma once
#include <string>

#include "apps/shell/attachments/AttachmentsListItem.h"
#include "platform/controls/PfTableView.h"
#include "platform/ui/PfGeometry.h"

namespace pf {
class ImageView;
class Label;
} // namespace pf

class AttachmentsListViewTableCell;

// Whether a row may join the list's multi-selection in its current mode.
class AttachmentsListViewTableCellDelegate
{
public:
    virtual ~AttachmentsListViewTableCellDelegate() = default;
    virtual bool attachmentsListViewTableCellCanBeSelected(AttachmentsListViewTableCell& cell) = 0;
};

// One row of the attachments list: author (or owner), subject, file name
// and size, the type's icon (faded while the attachment is on the server
// only) and, while the list picks rows, the selection mark. The cell
// watches its record, so a download or a pick redraws this row alone.
class AttachmentsListViewTableCell : public pf::TableViewCell
{
public:
    static constexpr double kFadedIconAlpha = 0.35;

    explicit AttachmentsListViewTableCell(const std::string& reuseIdentifier);
    // A cell with its parts in place.
    static pf::Ref<AttachmentsListViewTableCell> create(const std::string& reuseIdentifier);
    ~AttachmentsListViewTableCell() override;
    const char* className() const override { return "AttachmentsListViewTableCell"; }

    void setAttachmentsListItem(const pf::Ref<AttachmentsListItem>& item);
    const pf::Ref<AttachmentsListItem>& attachmentsListItem() const { return m_item; }
    bool canBeSelected() const { return m_canBeSelected; }
    void setCanBeSelected(bool can);
    void setDelegate(AttachmentsListViewTableCellDelegate* delegate) { m_delegate = delegate; }
    const std::string& fileImageName() const { return m_fileImageName; }
    // The selection mark's image name ("" outside editing).
    const std::string& selectImageName() const { return m_selectImageName; }

    pf::Label& uiLabelOwner() const { return *m_owner; }
    pf::Label& uiLabelSubject() const { return *m_subject; }
    pf::Label& uiLabelFileName() const { return *m_fileName; }
    pf::Label& uiLabelFileSize() const { return *m_fileSize; }
    pf::ImageView& uiFileImageView() const { return *m_icon; }
    pf::ImageView& uiSelectImageView() const { return *m_mark; }

    void setEditing(bool editing, bool animated = false) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void observe();
    void stopObserving();
    void redrawIcon();
    void updateSelectionMark(bool editing);
    pf::Size measured(pf::Label& label) const;

    pf::Ref<pf::Label> m_owner, m_subject, m_fileName, m_fileSize;
    pf::Ref<pf::ImageView> m_icon, m_mark;
    pf::Size m_ownerSize, m_subjectSize, m_fileNameSize, m_fileSizeSize;
    std::string m_fileImageName, m_selectImageName;
    bool m_canBeSelected = true;
    pf::Ref<AttachmentsListItem> m_item;
    int m_localObserver = 0, m_selectedObserver = 0;
    AttachmentsListViewTableCellDelegate* m_delegate = nullptr;
};
