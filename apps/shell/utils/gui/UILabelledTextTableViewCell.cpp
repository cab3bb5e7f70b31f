/*
 * Puts a label over a right-aligned text field and fits the label anew at each layout pass:
 * layoutSubviews calls adjustWidth, which passes both parts and the content width to the shared
 * rule. Cells come from create, since the constructor neither connects the field's delegate nor
 * turns adjusting on. The Return key arrives through that delegate connection and is answered by
 * the target and action the screen has set.
 */
#include "apps/shell/utils/gui/UILabelledTextTableViewCell.h"

#include "apps/shell/utils/gui/LabelWidthRule.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfFont.h"

namespace {

constexpr double kTextCellWidth = 320;
constexpr double kTextCellHeight = 44;

} // namespace

UILabelledTextTableViewCell::UILabelledTextTableViewCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
    setFrame(pg::Rect{0, 0, kTextCellWidth, kTextCellHeight});
    contentView().setFrame(pg::Rect{0, 0, kTextCellWidth, kTextCellHeight});
    // The layout's parts: the label on the left, the field over the row
    // with its text at the right.
    m_uiLabel = pf::make<pf::Label>();
    // The same frame as the field's: the two overlap until the first fit, and the label, added
    // last, lies on top.
    m_uiLabel->setFrame(pg::Rect{10, 11, kTextCellWidth - 20, 21});
    m_uiLabel->setFont(pf::Font::boldSystemFontOfSize(17));
    // The limit for the shrinking that the width rule may turn on.
    m_uiLabel->setMinimumFontSize(8);
    m_uiLabel->setBackgroundColor(pf::Color::clear());
    m_uiTextField = pf::make<pf::TextField>();
    m_uiTextField->setFrame(pg::Rect{10, 11, kTextCellWidth - 20, 21});
    m_uiTextField->setAutoresizingMask(pf::FlexibleWidth);
    m_uiTextField->setFont(pf::Font::systemFontOfSize(17));
    m_uiTextField->setTextAlignment(pf::TextAlignment::Right);
    contentView().addSubview(m_uiTextField);
    contentView().addSubview(m_uiLabel);
    m_uiLabel->setText(u"");
    m_uiTextField->setText(u"");
}

UILabelledTextTableViewCell::~UILabelledTextTableViewCell()
{
    m_uiLabel.reset();
    m_uiTextField.reset();
}

pf::Ref<UILabelledTextTableViewCell> UILabelledTextTableViewCell::create(const std::string& reuseIdentifier)
{
    pf::Ref<UILabelledTextTableViewCell> cell = pf::make<UILabelledTextTableViewCell>(reuseIdentifier);
    cell->addParts();
    // The layout connects the field's delegate to the cell.
    cell->m_uiTextField->setDelegate(pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(cell)));
    cell->awakeFromNib();
    return cell;
}

void UILabelledTextTableViewCell::awakeFromNib()
{
    // Until this runs, adjustWidth does nothing.
    m_adjustingEnabled = true;
}

void UILabelledTextTableViewCell::layoutSubviews()
{
    // The base class lays out first; the content width is read after it.
    pf::TableViewCell::layoutSubviews();
    adjustWidth();
}

void UILabelledTextTableViewCell::adjustWidth()
{
    if (m_adjustingEnabled && m_uiLabel && m_uiTextField)
        adjustLabelWidth(*m_uiLabel, *m_uiTextField, contentView().frame().w);
}

void UILabelledTextTableViewCell::prepareForReuse()
{
    pf::TableViewCell::prepareForReuse();
    if (m_uiLabel)
        m_uiLabel->setText(u"");
    if (m_uiTextField)
    {
        m_uiTextField->setText(u"");
        // Without this, a reused row would go on reporting edits to the targets of its former
        // content.
        m_uiTextField->removeTarget(nullptr, std::string(), pf::ControlEventAllEvents);
    }
}

bool UILabelledTextTableViewCell::textFieldShouldReturn(pf::TextField& field)
{
    // Stays true when the target is unset or gone, or when no action is set: Return then simply
    // ends editing.
    bool ends = true;
    if (const pf::Ref<pf::Object> target = m_target.lock())
        if (m_action)
        {
            const pf::Ref<pf::Object> keep = shared_from_this();
            const std::optional<bool> answer = m_action(*target, *this);
            ends = answer.value_or(false);
        }
    if (ends)
        field.resignFirstResponder();
    return ends;
}
