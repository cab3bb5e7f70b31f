/*
 * Builds a table row for an item being named by placing a text field and an icon over an ordinary
 * cell. The accessors pass the text and the picture straight to those two views, so the cell keeps
 * no copy of either. A new picture asks for a layout pass, because the field's left edge depends
 * on whether there is an icon.
 */
#include "apps/shell/browser/EditableTableCell.h"

#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/ui/PfFont.h"

EditableTableCell::EditableTableCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
}

pf::Ref<EditableTableCell> EditableTableCell::create(const std::string& reuseIdentifier)
{
    // The parts are added in this order after construction. A cell made by the constructor alone
    // has a null m_cellTextView and m_cellImageView, which the accessors and layoutSubviews use
    // without a check.
    auto cell = pf::make<EditableTableCell>(reuseIdentifier);
    cell->addParts();
    cell->addFieldAndImage();
    return cell;
}

void EditableTableCell::addFieldAndImage()
{
    m_cellTextView = pf::View::create<pf::TextField>(pg::Rect{});
    m_cellTextView->setFont(pf::Font::fontWithName("Helvetica-Bold", 20));
    // The cell's user enables it when the naming starts.
    m_cellTextView->setEnabled(false);
    m_cellImageView = pf::View::create<pf::ImageView>(pg::Rect{});
    contentView().addSubview(m_cellTextView);
    contentView().addSubview(m_cellImageView);
}

std::u16string EditableTableCell::text() const
{
    return m_cellTextView->text();
}

void EditableTableCell::setText(const std::u16string& text)
{
    m_cellTextView->setText(text);
}

pf::ImageRef EditableTableCell::cellImage() const
{
    return m_cellImageView->image();
}

void EditableTableCell::setCellImage(const pf::ImageRef& image)
{
    m_cellImageView->setImage(image);
    setNeedsLayout();
}

void EditableTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    // The cell's own label and image stay empty: the field and the icon
    // take their places.
    textLabel().setFrame(pg::Rect{});
    imageView().setFrame(pg::Rect{});
    const pg::Rect content = contentView().bounds();
    const double inset = 4;
    double t = 0;
    const pf::ImageRef image = m_cellImageView->image();
    if (image && image->size().w != 0 && image->size().h != 0)
    {
        const pf::Size s = image->size();
        m_cellImageView->setFrame(pg::Rect{inset, inset, kIconSide, kIconSide * s.w / s.h});
        t = kIconSide + 8;
    }
    else
        m_cellImageView->setFrame(pg::Rect{});
    // In a content area 300 wide, the field runs from 46 to 294 beside an icon (t is 40) and from
    // 6 to 294 without one.
    m_cellTextView->setFrame(pg::Rect{t + 6, 6, content.w - 12 - t, content.h - 12});
}
