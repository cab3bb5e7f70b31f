/*
 * Builds a table row for a composer from a title, one input and, for address rows, a contact
 * button. The input is either a one-line field or a text view, chosen at construction, and text,
 * tag and focus calls go to whichever exists. setEnabled() only stores its flag and asks for
 * layout; layoutSubviews() then applies the colours, shows or hides the button and places the
 * parts.
 */
#include "apps/mail/compose/MailTableCell.h"

#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/controls/PfTextField.h"
#include "platform/controls/PfTextView.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>

pf::Ref<MailTableCell> MailTableCell::create(pf::TableViewCell::Style style, const std::string& reuseIdentifier,
                                             bool useTextView, bool addressField)
{
    auto cell = pf::make<MailTableCell>(style, reuseIdentifier, useTextView, addressField);
    cell->addParts();
    return cell;
}

MailTableCell::MailTableCell(pf::TableViewCell::Style style, const std::string& reuseIdentifier, bool useTextView,
                             bool addressField)
    : pf::TableViewCell(style, reuseIdentifier), m_isTextView(useTextView), m_isAddressField(addressField)
{
    const pf::Font font = pf::Font::systemFontOfSize(14);
    m_lblTitle = pf::make<pf::Label>();
    m_lblTitle->setFont(font);
    m_lblTitle->setTextColor(pf::Color{0.5, 0.5, 0.5, 1});
    contentView().addSubview(m_lblTitle);
    // Exactly one of m_txtView and m_txtInput is made and the other stays null; the methods below
    // rely on that when they test only one.
    if (useTextView)
    {
        m_txtView = pf::make<pf::TextView>();
        m_txtView->setFont(font);
        m_txtView->setScrollEnabled(false);
        m_lblTitle->setHidden(true);
        contentView().addSubview(m_txtView);
    }
    else
    {
        m_txtInput = pf::make<pf::TextField>();
        m_txtInput->setFont(font);
        m_txtInput->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
        contentView().addSubview(m_txtInput);
    }
    if (addressField)
    {
        m_imgButton = pf::Button::buttonWithType(pf::Button::Type::ContactAdd);
        contentView().addSubview(m_imgButton);
    }
    m_enabled = true;
}

void MailTableCell::setDelegate(const pf::Ref<pf::Object>& delegate,
                                std::function<void(pf::Object&, MailTableCell&)> contactButtonPressed)
{
    // A delegate that lacks the matching interface casts to null, and the input is then given a
    // null delegate.
    if (m_txtInput)
        m_txtInput->setDelegate(std::dynamic_pointer_cast<pf::TextFieldDelegate>(delegate));
    if (m_txtView)
        m_txtView->setTextViewDelegate(std::dynamic_pointer_cast<pf::TextViewDelegate>(delegate));
    if (m_imgButton && contactButtonPressed)
    {
        // The cell holds the button, so an action with a strong reference back to the cell would
        // keep both alive for good.
        pf::Weak<pf::Object> cell = weak_from_this();
        m_imgButton->addTarget(
            delegate, "contactButtonPressed:",
            [cell, contactButtonPressed](pf::Object& target, pf::Control&, pf::Event*) {
                if (pf::Ref<pf::Object> c = cell.lock())
                    contactButtonPressed(target, static_cast<MailTableCell&>(*c));
            },
            pf::ControlEventTouchUpInside);
    }
}

std::u16string MailTableCell::getLabel() const
{
    return m_lblTitle->text();
}

void MailTableCell::setLabel(const std::u16string& label)
{
    m_lblTitle->setText(label);
    setNeedsLayout();
}

std::u16string MailTableCell::getField() const
{
    return m_txtInput ? m_txtInput->text() : m_txtView->text();
}

void MailTableCell::setField(const std::u16string& text)
{
    if (m_txtInput)
        m_txtInput->setText(text);
    else
        m_txtView->setText(text);
}

int MailTableCell::getTag() const
{
    return m_txtInput ? m_txtInput->tag() : m_txtView->tag();
}

void MailTableCell::setTag(int tag)
{
    if (m_txtInput)
        m_txtInput->setTag(tag);
    if (m_txtView)
        m_txtView->setTag(tag);
    // The button carries the row's tag too, so a handler can tell the row from either control.
    if (m_imgButton)
        m_imgButton->setTag(tag);
}

bool MailTableCell::becomeFirstResponder()
{
    return m_txtInput ? m_txtInput->becomeFirstResponder() : m_txtView->becomeFirstResponder();
}

bool MailTableCell::resignFirstResponder()
{
    return m_txtInput ? m_txtInput->resignFirstResponder() : m_txtView->resignFirstResponder();
}

void MailTableCell::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsLayout();
}

void MailTableCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    // Only the text is cleared here; a reused cell needs its title, tag and enabled state set
    // again.
    setField(std::u16string());
}

void MailTableCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    const pg::Rect b = contentView().bounds();
    const pf::Color text = m_enabled ? pf::Color{0, 0, 0, 1} : pf::Color{0.5, 0.5, 0.5, 1};
    if (m_txtView)
    {
        m_txtView->setFrame(pg::Rect{10, 10, b.w - 20, b.h - 20});
        m_txtView->setTextColor(text);
        // No text field exists in this mode, so the code below, which dereferences it, must not
        // run.
        return;
    }
    // Worked out only during layout, so a change of editing state shows once a layout pass
    // follows.
    const bool showButton = m_imgButton && m_enabled && m_isAddressField && m_txtInput->isEditing();
    if (m_imgButton)
        m_imgButton->setHidden(!showButton);
    const double space = showButton ? 25 : 0;
    const pf::Font labelFont = m_lblTitle->font();
    const double labelWidth = pf::TextDrawing::width(m_lblTitle->text(), labelFont);
    // Centres one line: in a row 44 high with text 17 high the top is floor(13.5) = 13 and the
    // label is 18 high.
    const double labelTop = std::floor((b.h - pf::TextDrawing::measure(u"I", labelFont, 1e9, pf::LineBreakMode::Clip, 1).h) * 0.5);
    m_lblTitle->setFrame(pg::Rect{10, labelTop, labelWidth, b.h - 2 * labelTop});
    const double x = labelWidth + 20;
    const pf::Font fieldFont = m_txtInput->font();
    const double fieldTop = std::floor((b.h - pf::TextDrawing::measure(u"I", fieldFont, 1e9, pf::LineBreakMode::Clip, 1).h) * 0.5);
    // With a content width of 320 and a title 30 wide, x is 50: the field is 260 wide without the
    // button and 235 with it, which keeps the right margin at 10.
    m_txtInput->setFrame(pg::Rect{x, fieldTop, std::floor(b.w - x - space - 10), b.h - 2 * fieldTop});
    m_txtInput->setTextColor(text);
    // The field width already leaves room, so the button starts at the field's right edge; while
    // hidden it gets size 0.
    if (m_imgButton)
        m_imgButton->setFrame(pg::Rect{x + m_txtInput->frame().w, std::floor((b.h - space) / 2), space, space});
}
