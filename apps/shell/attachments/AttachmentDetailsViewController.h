#pragma once
#include <string>
#include <vector>

#include "apps/shell/attachments/AttachmentsListItem.h"
#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfTableView.h"

namespace pf {
class Label;
}

// The read-only details of one attachment: six rows (author or owner,
// subject, file name, size, kind, date), each a caption and its value, as
// the record was when the rows were built.
class AttachmentDetailsViewController : public pf::ViewController,
                                        public pf::TableViewDataSource,
                                        public pf::TableViewDelegate
{
public:
    static constexpr int kRowCount = 6;
    static constexpr double kRowHeight = 60;

    explicit AttachmentDetailsViewController(const pf::Ref<AttachmentsListItem>& attachment);
    const char* className() const override { return "AttachmentDetailsViewController"; }
    bool shouldPopToRoot() const { return true; }
    const pf::Ref<AttachmentsListItem>& attachmentInfo() const { return m_attachmentInfo; }
    pf::TableView& tableView();
    // The value shown in a row (0 to 5), as the row's cell sets it.
    std::u16string valueForRow(int row) const;
    static const char16_t* captionForRow(int row);

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(pf::TableView& t) override;
    int tableViewNumberOfRowsInSection(pf::TableView& t, int section) override;
    pf::Ref<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    double tableViewHeightForRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;
    std::optional<pf::IndexPath> tableViewWillSelectRowAtIndexPath(pf::TableView& t, const pf::IndexPath& p) override;

private:
    pf::Ref<AttachmentsListItem> m_attachmentInfo;
    pf::Ref<pf::TableView> m_tableView;
    std::vector<pf::Ref<pf::TableViewCell>> m_cellsArray;
    std::vector<pf::Ref<pf::Label>> m_valueLabels;
};
