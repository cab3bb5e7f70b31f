/*
 * Shows one item as a table row with its name, date and size and, while the table edits, a
 * selection mark. A cell is bound to one item at a time and observes it, so that a new name or
 * selection state reaches the row without a reload. Changes of state choose the mark's picture and
 * request a layout; the layout pass then places the mark and shifts the other views to make room.
 * Whether the row can be selected is asked of the delegate at each change of editing state.
 */
#include "apps/shell/browser/FileListViewTableCell.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/utils/ISO8601DateFormatter.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"

#include <cmath>
#include <cstring>

namespace {

const pf::Color kCellGreyText{0.5, 0.5, 0.5, 1};
const pf::Color kCellBlackText{0, 0, 0, 1};

pf::ImageRef markImage(const std::string& name)
{
    // An empty name gives no image, which is how the mark is taken off outside editing.
    return name.empty() ? nullptr : UIImageExtensions::imageNamed(name, gStowboxResBundle);
}

// The smallest rectangle of whole points holding r.
pg::Rect integralRect(const pg::Rect& r)
{
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    const double x1 = std::ceil(r.x + r.w), y1 = std::ceil(r.y + r.h);
    return pg::Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

FileListViewTableCell::FileListViewTableCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Subtitle, reuseIdentifier)
{
}

// Cells must be made here: the size label and mark view exist only after addOwnParts, and the
// other methods use them without a check.
pf::Ref<FileListViewTableCell> FileListViewTableCell::create(const std::string& reuseIdentifier)
{
    auto cell = pf::make<FileListViewTableCell>(reuseIdentifier);
    cell->addParts();
    cell->addOwnParts();
    return cell;
}

void FileListViewTableCell::addOwnParts()
{
    textLabel().setFont(pf::Font::boldSystemFontOfSize(20));
    if (pf::Label* detail = detailTextLabel())
        detail->setFont(pf::Font::systemFontOfSize(10));
    m_cellEditingImageView = pf::View::create<pf::ImageView>(pg::Rect{});
    m_sizeLabel = pf::View::create<pf::Label>(pg::Rect{});
    m_sizeLabel->setFont(pf::Font::systemFontOfSize(10));
    m_sizeLabel->setTextColor(kCellGreyText);
    m_sizeLabel->setTextAlignment(pf::TextAlignment::Right);
    m_sizeLabel->setBackgroundColor(pf::Color{0, 0, 0, 0});
    contentView().addSubview(m_cellEditingImageView);
    contentView().addSubview(m_sizeLabel);
}

FileListViewTableCell::~FileListViewTableCell()
{
    // The item holds this cell as an observer and may outlive it, so the registration has to end
    // here.
    stopObservingFileListItem();
}

void FileListViewTableCell::startObservingFileListItem()
{
    // The flag keeps add and remove paired, so repeated calls register the cell once.
    if (m_fileListItem && !m_observing)
    {
        m_fileListItem->addKeyValueObserver(this);
        m_observing = true;
    }
}

void FileListViewTableCell::stopObservingFileListItem()
{
    if (m_fileListItem && m_observing)
        m_fileListItem->removeKeyValueObserver(this);
    m_observing = false;
}

void FileListViewTableCell::setFileListItem(const pf::Ref<FileListItem>& item)
{
    if (item == m_fileListItem)
        return;
    // Must come before the new item is stored, because the removal goes through m_fileListItem.
    stopObservingFileListItem();
    m_fileListItem = item;
    // The cached date belongs to the previous item and has to go before the date label is filled
    // below.
    m_hasDateText = false;
    m_modifiedDateFormatted.clear();
    startObservingFileListItem();
    if (!item)
        return;
    textLabel().setText(item->fileName());
    if (pf::Label* detail = detailTextLabel())
        detail->setText(modifiedDateFormatted());
    m_sizeLabel->setText(item->isDirectory() || item->isDocumentBundle() ? std::u16string() : item->sizeFormatted());
    if (!m_isSelectable)
        textLabel().setTextColor(kCellGreyText);
    setNeedsLayout();
}

const std::u16string& FileListViewTableCell::modifiedDateFormatted()
{
    if (!m_hasDateText && m_fileListItem)
    {
        m_modifiedDateFormatted = m_fileListItem->modifiedDateFormatted(int(ISO8601DateFormatter::Style::Long),
                                                                        int(ISO8601DateFormatter::Style::Short));
        // A flag rather than a test for empty text, so an empty date is cached too.
        m_hasDateText = true;
    }
    return m_modifiedDateFormatted;
}

void FileListViewTableCell::setIsSelectable(bool selectable)
{
    m_isSelectable = selectable;
    textLabel().setTextColor(selectable ? kCellBlackText : kCellGreyText);
    updateSelectionImage();
}

void FileListViewTableCell::setIsSelected(bool selected)
{
    if (selected == m_isSelected)
        return;
    m_isSelected = selected;
    updateSelectionImage();
}

void FileListViewTableCell::setEditing(bool editing, bool animated)
{
    updateSelectionImage();
    pf::TableViewCell::setEditing(editing, animated);
    // Asked after the base class has taken the new editing state, since setIsSelectable picks the
    // mark by isEditing().
    if (m_delegate)
        setIsSelectable(m_delegate->fileListViewTableCellCanBeSelected(*this));
}

void FileListViewTableCell::updateSelectionImage()
{
    if (isEditing())
    {
        // Selection is read from the item and wins over selectability: a selected item shows as
        // selected even if it can't be picked.
        if (m_fileListItem && m_fileListItem->isSelected())
            m_markName = "Selected.png";
        else if (m_isSelectable)
            m_markName = "Unselected.png";
        else
            m_markName = "Unselectable.png";
    }
    else
    {
        // Reset so that a later setIsSelected(true) is not dropped as unchanged.
        m_isSelected = false;
        m_markName.clear();
    }
    m_cellEditingImageView->setImage(markImage(m_markName));
    setNeedsLayout();
}

void FileListViewTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    pg::Rect mark{};
    if (isEditing())
    {
        const pf::ImageRef sizing = markImage(m_isSelected ? "Selected.png" : "Unselected.png");
        const double s = sizing ? sizing->size().w : 0;
        const pg::Rect content = contentView().bounds();
        // Centred vertically, then widened to whole points: in a 52 point high content view a 29
        // point mark starts at 11.5 and ends at 40.5, which becomes 11 to 41, so 30 high.
        mark = integralRect(pg::Rect{imageView().frame().x, content.y + content.h / 2 - s / 2, s, s});
    }
    m_cellEditingImageView->setFrame(mark);
    // The date label as wide as its text, so that the size follows it.
    pf::Label* detail = detailTextLabel();
    if (detail)
    {
        pg::Rect d = detail->frame();
        const pf::Size fit = detail->sizeThatFits(pf::Size{d.w, d.h});
        d.w = std::min(d.w, std::ceil(fit.w));
        detail->setFrame(d);
    }
    if (mark.w != 0)
    {
        // Added to the frames the base layout set at the start of this pass; the date label may be
        // null.
        for (pf::View* v : {static_cast<pf::View*>(&textLabel()), static_cast<pf::View*>(&imageView()),
                            static_cast<pf::View*>(detail)})
            if (v)
            {
                pg::Rect f = v->frame();
                f.x += mark.w;
                v->setFrame(f);
            }
    }
    if (detail)
    {
        const pg::Rect d = detail->frame();
        const double right = d.x + d.w;
        // The size takes what the date leaves, less a 5 point margin: a date ending at 124 in a
        // 300 point wide view leaves 171. The lower bound of 0 avoids a negative width.
        m_sizeLabel->setFrame(pg::Rect{right, d.y, std::max(0.0, contentView().bounds().w - right - 5), d.h});
    }
}

void FileListViewTableCell::observeValueForKeyPath(const char* keyPath, const void*, bool prior)
{
    // Notices sent before a change are skipped, as the item would still return its old value.
    if (prior || !m_fileListItem)
        return;
    if (std::strcmp(keyPath, FileListItemFileNameKeyPath) == 0)
        textLabel().setText(m_fileListItem->fileName());
    else if (std::strcmp(keyPath, FileListItemIsSelectedKeyPath) == 0)
        updateSelectionImage();
}

void FileListViewTableCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    m_sizeLabel->setText(std::u16string());
    m_hasDateText = false;
    m_modifiedDateFormatted.clear();
    // Needs the item, so it precedes the reset.
    stopObservingFileListItem();
    m_fileListItem.reset();
    m_delegate = nullptr;
}
