/*
 * Shows one attachment record as a fixed table of captions and values. loadView makes the
 * container and its table; viewDidLoad then builds a cell and a value label for each row before it
 * connects the controller to the table and reloads. When the table asks for a row, the kept cell
 * is handed back with its text freshly taken from valueForRow. The row number ties everything
 * together: captionForRow, valueForRow and the two vectors must agree on which field a row means.
 */
#include "apps/shell/attachments/AttachmentDetailsViewController.h"

#include "apps/shell/app/ShellText.h"
#include "apps/shell/browser/DocumentSourcesBaseController.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

namespace {

constexpr double kDetailsWidth = 320;
constexpr double kDetailsHeight = 416;
constexpr double kCaptionWidth = 84;

} // namespace

AttachmentDetailsViewController::AttachmentDetailsViewController(const pf::Ref<AttachmentsListItem>& attachment)
    : m_attachmentInfo(attachment)
{
}

// The order must match the switch in valueForRow. Rows out of range give an empty string, never
// null. The captions are passed through documentSourcesText before they are shown.
const char16_t* AttachmentDetailsViewController::captionForRow(int row)
{
    static const char16_t* const captions[kRowCount] = {u"Owner", u"Subject", u"Name", u"Size", u"Kind", u"Date"};
    return row >= 0 && row < kRowCount ? captions[row] : u"";
}

// A missing record, an unset field and an unknown row all give an empty string, except that an
// unset size is shown as a size of zero.
std::u16string AttachmentDetailsViewController::valueForRow(int row) const
{
    if (!m_attachmentInfo)
        return std::u16string();
    const AttachmentsListItem& a = *m_attachmentInfo;
    switch (row)
    {
    case 0: return a.authorOrOwner();
    case 1: return a.subject.value_or(std::u16string());
    case 2: return a.fileName.value_or(std::u16string());
    // A negative size is turned into 0 before the cast; otherwise -1 would become
    // 18446744073709551615 as an unsigned number.
    case 3: return FileSizeFormatters::stringWithFileSize(uint64_t(a.size.value_or(0) < 0 ? 0 : a.size.value_or(0)));
    case 4:
    {
        const std::string uti = a.attachmentUTI();
        return uti.empty() ? std::u16string() : shell_text::utf16(ZVUniversalTypes::sharedTypes().descriptionOfType(uti));
    }
    case 5:
        return a.date ? ISO8601DateFormatter::stringFromDate(*a.date, ISO8601DateFormatter::Style::Full,
                                                             ISO8601DateFormatter::Style::Short)
                      : std::u16string();
    default: return std::u16string();
    }
}

pf::TableView& AttachmentDetailsViewController::tableView()
{
    // Asking for the view first makes sure loadView has run, since that is where m_tableView is
    // made.
    view();
    return *m_tableView;
}

void AttachmentDetailsViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, kDetailsWidth, kDetailsHeight});
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_tableView = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    m_tableView->setFrame(view->bounds());
    m_tableView->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    view->addSubview(m_tableView);
    setView(view);
}

void AttachmentDetailsViewController::viewDidLoad()
{
    setTitle(documentSourcesText(u"Details"));
    // Emptied first, so that running this again gives one set of rows instead of appending a
    // second one whose labels would never be reached by row number.
    m_cellsArray.clear();
    m_valueLabels.clear();
    for (int row = 0; row < kRowCount; ++row)
    {
        auto cell = pf::TableViewCell::create(pf::TableViewCell::Style::Default, "AttachmentDetailsCell");
        cell->setFrame(pg::Rect{0, 0, kDetailsWidth, kRowHeight});
        cell->setSelectionStyle(pf::TableViewCell::SelectionStyle::None);
        pf::Ref<pf::Label> caption = pf::View::create<pf::Label>(pg::Rect{10, 0, kCaptionWidth, kRowHeight});
        caption->setFont(pf::Font::boldSystemFontOfSize(14));
        caption->setTextAlignment(pf::TextAlignment::Right);
        caption->setBackgroundColor(pf::Color::clear());
        caption->setText(documentSourcesText(captionForRow(row)));
        // With the numbers put in: the caption spans 10 to 94, the value starts at 84 + 20 = 104
        // and is 320 - 84 - 60 = 176 wide, so it ends at 280 and leaves 40 free on the right. The
        // flexible width lets it grow with the cell.
        pf::Ref<pf::Label> value =
            pf::View::create<pf::Label>(pg::Rect{kCaptionWidth + 20, 0, kDetailsWidth - kCaptionWidth - 60, kRowHeight});
        value->setFont(pf::Font::systemFontOfSize(14));
        value->setNumberOfLines(2);
        value->setLineBreakMode(pf::LineBreakMode::WordWrap);
        value->setBackgroundColor(pf::Color::clear());
        value->setAutoresizingMask(pf::FlexibleWidth);
        cell->contentView().addSubview(caption);
        cell->contentView().addSubview(value);
        m_cellsArray.push_back(cell);
        m_valueLabels.push_back(value);
    }
    // shared_from_this needs a controller already owned by a shared pointer, so this can't move
    // into the constructor. The table gets weak references only: the controller owns the table,
    // and strong ones would keep both alive for good.
    auto me = std::static_pointer_cast<AttachmentDetailsViewController>(shared_from_this());
    m_tableView->setDataSource(pf::Weak<pf::TableViewDataSource>(std::shared_ptr<pf::TableViewDataSource>(me)));
    m_tableView->setTableDelegate(pf::Weak<pf::TableViewDelegate>(std::shared_ptr<pf::TableViewDelegate>(me)));
    // Comes last because the reload asks for cells, which need the filled vectors and the data
    // source.
    m_tableView->reloadData();
}

int AttachmentDetailsViewController::numberOfSectionsInTableView(pf::TableView&)
{
    return 1;
}

int AttachmentDetailsViewController::tableViewNumberOfRowsInSection(pf::TableView&, int section)
{
    return section == 0 ? kRowCount : 0;
}

pf::Ref<pf::TableViewCell> AttachmentDetailsViewController::tableViewCellForRowAtIndexPath(pf::TableView&,
                                                                                         const pf::IndexPath& p)
{
    // The two vectors grow together in viewDidLoad, so checking one size covers both. It also
    // covers a call made before the rows exist.
    if (p.section != 0 || p.row < 0 || size_t(p.row) >= m_cellsArray.size())
        return nullptr;
    pf::Label& value = *m_valueLabels[size_t(p.row)];
    value.setTextColor(pf::Color::white(1.0 / 3.0));
    // Written at every request and not once at building, so a reload picks up the record's present
    // values.
    value.setText(valueForRow(p.row));
    return m_cellsArray[size_t(p.row)];
}

double AttachmentDetailsViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&)
{
    return kRowHeight;
}

// Answers with no index path for every row, which together with the selection style None keeps the
// rows read-only.
std::optional<pf::IndexPath> AttachmentDetailsViewController::tableViewWillSelectRowAtIndexPath(pf::TableView&,
                                                                                              const pf::IndexPath&)
{
    return std::nullopt;
}
