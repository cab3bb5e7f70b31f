/*
 * Builds and lays out one completion row from a contact item. The constructor makes the labels and
 * measures one line of each font, setContact swaps the texts when the table reuses a row, and
 * layoutSubviews places the labels from the stored heights. Fonts and measurements are therefore
 * not redone on reuse.
 */
#include "apps/mail/compose/ContactCell.h"

#include "apps/mail/compose/EmailAddressEntry.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfTextDrawing.h"

const char* const ContactCell::kReuseIdentifier = "AutoCompleteTableCellID";

namespace {

pf::Ref<pf::Label> contactCellLabel(const pf::Font& font, const pf::Color& colour, const pf::Color& background)
{
    auto label = pf::make<pf::Label>();
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(background);
    label->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    return label;
}

} // namespace

// The constructor does not call addParts, so a cell made without this function lacks that step.
pf::Ref<ContactCell> ContactCell::create(const pf::Ref<ContactItem>& item)
{
    auto cell = pf::make<ContactCell>(item);
    cell->addParts();
    return cell;
}

ContactCell::ContactCell(const pf::Ref<ContactItem>& item)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, kReuseIdentifier)
{
    const pf::Color grey{0.92, 0.92, 0.92, 1};
    contentView().setBackgroundColor(grey);
    contentView().setOpaque(true);
    const pf::Font nameFont = pf::Font::fontWithName("Helvetica-Bold", 16);
    const pf::Font typeFont = pf::Font::fontWithName("Helvetica-Bold", 12);
    const pf::Font emailFont = pf::Font::fontWithName("Helvetica", 12);
    const pf::Color textGrey{0.5, 0.5, 0.5, 1};
    m_nameLabel = contactCellLabel(nameFont, pf::Color{0, 0, 0, 1}, grey);
    m_emailTypeLabel = contactCellLabel(typeFont, textGrey, grey);
    m_emailLabel = contactCellLabel(emailFont, textGrey, grey);
    // Layout uses only the heights of these sizes; the huge width leaves each sample ample room on
    // its one line.
    m_nameSize = pf::TextDrawing::measure(u"W", nameFont, 1e9, pf::LineBreakMode::Clip, 1);
    m_emailSize = pf::TextDrawing::measure(u"W", emailFont, 1e9, pf::LineBreakMode::Clip, 1);
    m_emailTypeSize = pf::TextDrawing::measure(u"Home", typeFont, 1e9, pf::LineBreakMode::Clip, 1);
    contentView().addSubview(m_nameLabel);
    contentView().addSubview(m_emailTypeLabel);
    contentView().addSubview(m_emailLabel);
    setContact(item);
}

// A null item blanks the labels, so a reused row shows nothing of its former contact.
void ContactCell::setContact(const pf::Ref<ContactItem>& item)
{
    m_contact = item;
    m_nameLabel->setText(item ? compose_entry::displayPrefix(item->name()) : std::u16string());
    m_emailLabel->setText(item ? compose_entry::displayPrefix(item->email()) : std::u16string());
    m_emailTypeLabel->setText(item ? item->emailLabel() : std::u16string());
    setNeedsLayout();
}

// With a width of 320 and a name height of 20, the name is 316 wide, the second line starts at 24
// and the address runs from 57 to 318, leaving 2 points at the right.
void ContactCell::layoutSubviews()
{
    pf::TableViewCell::layoutSubviews();
    const double w = contentView().bounds().w;
    m_nameLabel->setFrame(pg::Rect{2, 2, w - 4, m_nameSize.h});
    m_emailTypeLabel->setFrame(pg::Rect{2, m_nameSize.h + 4, 40, m_emailTypeSize.h});
    m_emailLabel->setFrame(pg::Rect{57, m_nameSize.h + 4, w - 59, m_emailSize.h});
}
