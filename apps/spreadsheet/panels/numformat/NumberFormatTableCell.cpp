/*
 * Adds a checkmark and a grey label to a standard cell and places both by hand. The setters only
 * record a value and ask for layout; layoutSubviews then decides positions and visibility, so a
 * change shows at the next layout pass.
 */
#include "apps/spreadsheet/panels/numformat/NumberFormatTableCell.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"

NumberFormatTableCell::NumberFormatTableCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(Style::Default, reuseIdentifier)
{
}

// Cells have to come from here: the constructor alone leaves m_checkmark and m_rightLabel null,
// and layoutSubviews and SetRightText use both.
pf::Ref<NumberFormatTableCell> NumberFormatTableCell::create(const std::string& reuseIdentifier)
{
    pf::Ref<NumberFormatTableCell> cell = pf::make<NumberFormatTableCell>(reuseIdentifier);
    cell->addParts();
    cell->m_checkmark = pf::make<pf::ImageView>(UIImageExtensions::imageNamed("checkmark.png", gTabulorViewerBundle));
    cell->m_checkmark->sizeToFit();
    cell->m_checkmark->setHidden(true);
    cell->contentView().addSubview(cell->m_checkmark);
    cell->m_rightLabel = pf::make<pf::Label>();
    cell->m_rightLabel->setTextColor(pf::Color{0.7, 0.7, 0.7, 1});
    cell->m_rightLabel->setBackgroundColor(pf::Color::clear());
    cell->m_rightLabel->setTextAlignment(pf::TextAlignment::Right);
    cell->m_rightLabel->setHidden(true);
    cell->contentView().addSubview(cell->m_rightLabel);
    return cell;
}

std::string NumberFormatTableCell::describeState() const
{
    return pf::TableViewCell::describeState() + " index=" + std::to_string(m_index) +
           (m_checked ? " checked" : "");
}

void NumberFormatTableCell::setChecked(bool c)
{
    m_checked = c;
    setNeedsLayout();
}

void NumberFormatTableCell::SetRightText(const std::u16string& text)
{
    m_rightLabel->setText(text);
    setNeedsLayout();
}

std::u16string NumberFormatTableCell::RightText() const
{
    return m_rightLabel->text();
}

void NumberFormatTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    const pg::Rect content = contentView().bounds();
    // The checkmark's left edge 18 points before the content's right end,
    // centred; the grey text 7 points before it.
    const pg::Rect mark = m_checkmark->frame();
    const double markX = content.x + content.w - 18;
    m_checkmark->setFrame(pg::Rect{markX, content.y + (content.h - mark.h) / 2, mark.w, mark.h});
    m_checkmark->setHidden(!m_checked);
    // Sized before placing, because the left edge depends on the text's width: with content from 0
    // to 300, the mark starts at 282 and a label 40 wide at 235.
    m_rightLabel->sizeToFit();
    const pg::Rect label = m_rightLabel->frame();
    m_rightLabel->setFrame(pg::Rect{markX - 7 - label.w, content.y + (content.h - label.h) / 2, label.w, label.h});
    // The text needs both a checked row and a detail button; a checked row without that button
    // shows the checkmark alone.
    m_rightLabel->setHidden(!(m_checked && accessoryType() == AccessoryType::DetailDisclosureButton));
}
