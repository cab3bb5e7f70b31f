/*
 * Draws one attachment record as a table row and keeps it current by observing two properties of
 * that record. Setting a record fills and measures the labels once; layoutSubviews later only
 * places them from the stored sizes. Entering or leaving editing changes the mark, the text colour
 * and the horizontal offsets, with the delegate deciding whether the row can be picked. The
 * observers capture the cell by raw pointer, so they have to be removed before the record is
 * replaced or released and before the cell is destroyed.
 */
#include "apps/shell/attachments/AttachmentsListViewTableCell.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/utils/FileSizeFormatters.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"

#include <algorithm>
#include <limits>

namespace {

const pf::Color kCellBlack{0, 0, 0, 1};
const pf::Color kCellGrey{0.5, 0.5, 0.5, 1};

// The frame starts empty because layoutSubviews sets it from the measured text. The clear
// background lets the row's own background show through.
pf::Ref<pf::Label> cellLabel(const pf::Font& font, const pf::Color& colour)
{
    pf::Ref<pf::Label> label = pf::View::create<pf::Label>(pg::Rect{0, 0, 0, 0});
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

} // namespace

AttachmentsListViewTableCell::AttachmentsListViewTableCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
    m_owner = cellLabel(pf::Font::fontWithName("Helvetica-Bold", 20), kCellBlack);
    m_subject = cellLabel(pf::Font::systemFontOfSize(14), kCellBlack);
    m_fileName = cellLabel(pf::Font::systemFontOfSize(10), kCellGrey);
    m_fileSize = cellLabel(pf::Font::systemFontOfSize(10), kCellGrey);
    m_icon = pf::View::create<pf::ImageView>(pg::Rect{0, 0, 32, 32});
    m_mark = pf::View::create<pf::ImageView>(pg::Rect{0, 0, 0, 0});
    for (pf::View* v : {static_cast<pf::View*>(m_owner.get()), static_cast<pf::View*>(m_subject.get()),
                        static_cast<pf::View*>(m_fileName.get()), static_cast<pf::View*>(m_fileSize.get()),
                        static_cast<pf::View*>(m_icon.get()), static_cast<pf::View*>(m_mark.get())})
        contentView().addSubview(std::static_pointer_cast<pf::View>(v->shared_from_this()));
    setAccessoryType(AccessoryType::DetailDisclosureButton);
}

pf::Ref<AttachmentsListViewTableCell> AttachmentsListViewTableCell::create(const std::string& reuseIdentifier)
{
    // An object cannot use shared_from_this inside its own constructor, so setup that may need it
    // follows once make has returned.
    pf::Ref<AttachmentsListViewTableCell> cell = pf::make<AttachmentsListViewTableCell>(reuseIdentifier);
    cell->addParts();
    return cell;
}

AttachmentsListViewTableCell::~AttachmentsListViewTableCell()
{
    // The record may be held elsewhere and outlive the cell; without this its next change would
    // call into a destroyed object.
    stopObserving();
}

// Leaves m_item set, so the caller has to replace or reset it straight afterwards. Without a
// record there is nothing registered and the call does nothing.
void AttachmentsListViewTableCell::stopObserving()
{
    if (!m_item)
        return;
    m_item->isLocalProperty.removeObserver(m_localObserver);
    m_item->isSelectedProperty.removeObserver(m_selectedObserver);
    m_localObserver = m_selectedObserver = 0;
}

void AttachmentsListViewTableCell::observe()
{
    if (!m_item)
        return;
    // The record outlives no cell it is observed by: the observers go with
    // the record's next change of hands.
    m_localObserver = m_item->isLocalProperty.observe([this](const bool&, const bool&) { redrawIcon(); });
    m_selectedObserver =
        m_item->isSelectedProperty.observe([this](const bool&, const bool&) { updateSelectionMark(isEditing()); });
}

// Measures a single line without a width limit; layoutSubviews does the narrowing. The height is
// at least one line of the font, so an empty subject still takes its line and the file name does
// not move up.
pf::Size AttachmentsListViewTableCell::measured(pf::Label& label) const
{
    const pf::Size s = pf::TextDrawing::measure(label.text(), label.font(), std::numeric_limits<double>::infinity(),
                                                pf::LineBreakMode::Clip, 1);
    return pf::Size{s.w, std::max(s.h, label.font().lineHeight())};
}

void AttachmentsListViewTableCell::setAttachmentsListItem(const pf::Ref<AttachmentsListItem>& item)
{
    // Has to run before m_item changes, since it unregisters from the record that m_item still
    // names.
    stopObserving();
    m_item = item;
    observe();
    m_owner->setText(m_item ? m_item->authorOrOwner() : std::u16string());
    m_ownerSize = measured(*m_owner);
    m_subject->setText(m_item ? m_item->subject.value_or(std::u16string()) : std::u16string());
    m_subjectSize = measured(*m_subject);
    m_fileName->setText(m_item ? m_item->fileName.value_or(std::u16string()) : std::u16string());
    m_fileNameSize = measured(*m_fileName);
    // A missing or negative size is shown as zero; the check also keeps a negative number from
    // turning into a huge unsigned one.
    const int64_t size = m_item ? m_item->size.value_or(0) : 0;
    m_fileSize->setText(FileSizeFormatters::stringWithFileSize(uint64_t(size < 0 ? 0 : size)));
    m_fileSizeSize = measured(*m_fileSize);
    m_fileImageName = m_item ? FileListItem::iconFileNameForUTI(m_item->attachmentUTI()) : std::string();
    redrawIcon();
    updateSelectionMark(isEditing());
    setNeedsLayout();
}

void AttachmentsListViewTableCell::redrawIcon()
{
    m_icon->setImage(m_fileImageName.empty() ? nullptr
                                             : UIImageExtensions::imageNamed(m_fileImageName, gStowboxResBundle));
    // A cell without a record is faded as well, like an attachment that is not local.
    m_icon->setAlpha(m_item && m_item->isLocal() ? 1.0 : kFadedIconAlpha);
    m_icon->setNeedsDisplay();
}

// Takes the state as an argument because setEditing calls it before the base class has switched
// isEditing(). A picked record shows as selected even if the row cannot be picked now.
void AttachmentsListViewTableCell::updateSelectionMark(bool editing)
{
    if (!editing)
        m_selectImageName.clear();
    else if (m_item && m_item->isSelected())
        m_selectImageName = "Selected.png";
    else
        m_selectImageName = m_canBeSelected ? "Unselected.png" : "Unselectable.png";
    m_mark->setImage(m_selectImageName.empty() ? nullptr
                                               : UIImageExtensions::imageNamed(m_selectImageName, gStowboxResBundle));
    m_mark->setNeedsDisplay();
}

void AttachmentsListViewTableCell::setCanBeSelected(bool can)
{
    // Nothing is redrawn when the answer is the same, which is why setEditing sets the colours
    // itself in that case.
    if (can == m_canBeSelected)
        return;
    m_canBeSelected = can;
    const pf::Color colour = isEditing() && !can ? kCellGrey : kCellBlack;
    m_owner->setTextColor(colour);
    m_subject->setTextColor(colour);
    updateSelectionMark(isEditing());
}

void AttachmentsListViewTableCell::setEditing(bool editing, bool animated)
{
    updateSelectionMark(editing);
    pf::TableViewCell::setEditing(editing, animated);
    if (m_delegate)
    {
        // Asked after the base class call, so that isEditing() inside setCanBeSelected already
        // gives the new state and the colour comes out right.
        const bool can = m_delegate->attachmentsListViewTableCellCanBeSelected(*this);
        if (can != m_canBeSelected)
            setCanBeSelected(can);
        else
        {
            const pf::Color colour = editing && !can ? kCellGrey : kCellBlack;
            m_owner->setTextColor(colour);
            m_subject->setTextColor(colour);
        }
    }
    setNeedsLayout();
}

void AttachmentsListViewTableCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    m_canBeSelected = true;
    m_fileImageName.clear();
    // The observers go first, while m_item still leads to the record they are registered with.
    stopObserving();
    m_item.reset();
}

void AttachmentsListViewTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    const pg::Rect bounds = contentView().bounds();
    const double W = bounds.x + bounds.w, H = bounds.y + bounds.h;
    const bool editing = isEditing();
    // While editing the row gives the mark room: the content starts 32
    // points further left than it is indented (never left of the row).
    double x = editing ? -std::min(32.0, std::max(0.0, contentView().frame().x)) : 0;
    pg::Rect selection{0, 0, 0, 0};
    if (editing)
    {
        const double markHeight = m_mark->image() ? m_mark->image()->size().h : 32;
        selection = pg::Rect{x + 4, (H - markHeight) / 2, 32, 32};
        x += 40;
    }
    const double iconHeight = m_icon->image() ? m_icon->image()->size().h : 32;
    const pg::Rect icon{x + 4, (H - iconHeight) / 2, 32, 32};
    m_icon->setFrame(icon);
    // With the content indented by 38 while editing, x starts at -32, the mark sits at -28, the
    // icon at 12 and the text at 48. Outside editing the icon is at 4 and the text at 40.
    const double L = x + 8 + icon.w;
    const pg::Rect owner{L, 0, std::min(W - L - 5, m_ownerSize.w), m_ownerSize.h};
    m_owner->setFrame(owner);
    const pg::Rect subject{L, owner.y + owner.h, std::min(W - L - 5, m_subjectSize.w), m_subjectSize.h};
    m_subject->setFrame(subject);
    const double third = subject.y + subject.h;
    // The size keeps its full width at the right edge and the name gets the rest. With W 300, L 40
    // and a size 50 wide, the name gets at most 205 and ends at 245, where the size begins. The
    // lower bound of zero keeps a narrow row from giving a negative width.
    m_fileName->setFrame(
        pg::Rect{L, third, std::max(0.0, std::min(W - m_fileSizeSize.w - L - 5, m_fileNameSize.w)), m_fileNameSize.h});
    m_fileSize->setFrame(pg::Rect{W - m_fileSizeSize.w - 5, third, m_fileSizeSize.w, m_fileNameSize.h});
    // Outside editing this is the empty rectangle, so the mark takes no room.
    m_mark->setFrame(selection);
}
