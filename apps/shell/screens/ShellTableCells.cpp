/*
 * Builds the settings cells in code and hands them out to tables. A factory such as
 * labelTableCellForTableView asks the table's queue for a cell under its class's identifier, falls
 * back to a new prototype chosen by key, and resets some state on whichever it got. Clean-up is
 * split: prepareForReuse drops what tied a cell to its last row, such as targets and user info,
 * while the factory sets starting values. Each constructor passes on the identifier its factory
 * dequeues with; the two must stay the same or cells would not be found again.
 */
#include "apps/shell/screens/ShellTableCells.h"

#include "apps/shell/utils/gui/LabelWidthRule.h"

#include "platform/controls/PfLabel.h"
#include "platform/controls/PfSwitch.h"
#include "platform/controls/PfTextView.h"

#include <algorithm>
#include <cmath>

const char* const kLabelTableCellReuseID = "LabelTableCell";
const char* const kLabelledSwitchTableCellReuseID = "LabelledSwitchTableCell";
const char* const kLabelledTextTableCellReuseID = "LabelledTextTableCell";
const char* const kLongTextTableCellReuseID = "LongTextTableCell";

namespace {

// The prototypes' layout: a 320 x 44 cell (88 for the long text), the label
// on the left in the bold system font over the row's width less 10 on each
// side (up to the switch in the switch cell). The text field spans the
// same width with its text at the right, so that the label and the text
// share the row as the label width rule has them.
constexpr double kCellWidth = 320;
constexpr double kCellHeight = 44;
constexpr double kLongCellHeight = 88;

// The cast gives null both for an unknown key and for a key that names another kind of cell, so
// Cell and key must be changed together.
template <class Cell>
pf::Ref<Cell> prototypeCell(const std::string& key)
{
    return std::dynamic_pointer_cast<Cell>(PrototypeTableCellWithLabel(key));
}

// A queued cell of the wrong class casts to null and is replaced by a new prototype, just as when
// the queue is empty. The result is null only if the key does not fit Cell, which is why the
// factories test it before resetting.
template <class Cell>
pf::Ref<Cell> reusedOrNew(pf::TableView& table, const char* identifier, const char* key)
{
    pf::Ref<Cell> cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        cell = prototypeCell<Cell>(key);
    return cell;
}

} // namespace

pf::Ref<pf::TableViewCell> PrototypeTableCellWithLabel(const std::string& key)
{
    pf::Ref<pf::TableViewCell> cell;
    if (key == "labelCell")
        cell = pf::make<LabelTableCell>();
    else if (key == "labelledSwitchCell")
        cell = pf::make<LabelledSwitchTableCell>();
    else if (key == "labelledTextCell")
        cell = pf::make<LabelledTextTableCell>();
    else if (key == "longTextCell")
        cell = pf::make<LongTextTableCell>();
    // Owned now: the cell's content view (holding the label and the rest)
    // goes into the cell.
    if (cell)
        cell->addParts();
    return cell;
}

// -- LabelTableCell ----------------------------------------------------------

LabelTableCell::LabelTableCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
    // These sizes are only a start. The label is 300 wide here, and its flexible width keeps the
    // 10-point margins when the cell takes the table's real width.
    setFrame(pg::Rect{0, 0, kCellWidth, kCellHeight});
    contentView().setFrame(pg::Rect{0, 0, kCellWidth, kCellHeight});
    m_labelView = pf::make<pf::Label>();
    m_labelView->setFrame(pg::Rect{10, 11, kCellWidth - 20, 21});
    m_labelView->setAutoresizingMask(pf::FlexibleWidth);
    m_labelView->setFont(pf::Font::boldSystemFontOfSize(17));
    m_labelView->setMinimumFontSize(8);
    contentView().addSubview(m_labelView);
}

pf::Ref<LabelTableCell> LabelTableCell::labelTableCellForTableView(pf::TableView& table)
{
    pf::Ref<LabelTableCell> cell = reusedOrNew<LabelTableCell>(table, kLabelTableCellReuseID, "labelCell");
    if (cell)
        cell->setLabel(u"");
    return cell;
}

std::u16string LabelTableCell::label() const { return m_labelView->text(); }

void LabelTableCell::setLabel(const std::u16string& text) { m_labelView->setText(text); }

void LabelTableCell::prepareForReuse()
{
    // The text is cleared on the label view itself and not through the virtual setLabel, so no
    // subclass work such as adjustWidth runs during clean-up. Dropping the user info releases this
    // cell's hold on the last row's object.
    pf::TableViewCell::prepareForReuse();
    m_labelView->setText(u"");
    m_userInfo.reset();
}

// -- LabelledSwitchTableCell -------------------------------------------------

LabelledSwitchTableCell::LabelledSwitchTableCell() : LabelTableCell(kLabelledSwitchTableCellReuseID)
{
    m_switchView = pf::make<pf::Switch>();
    m_switchView->setFrame(pg::Rect{kCellWidth - pf::Switch::kWidth - 10, (kCellHeight - pf::Switch::kHeight) / 2,
                                    pf::Switch::kWidth, pf::Switch::kHeight});
    m_switchView->setAutoresizingMask(pf::FlexibleLeftMargin);
    contentView().addSubview(m_switchView);
    // The label starts at 10 and is x - 20 wide for a switch at x, so it ends at x - 10 and leaves
    // a 10-point gap. When the cell widens, the label grows while the switch's flexible left
    // margin keeps it at the right edge.
    m_labelView->setFrame(pg::Rect{10, 11, m_switchView->frame().x - 20, 21});
}

pf::Ref<LabelledSwitchTableCell> LabelledSwitchTableCell::labelledSwitchTableCellForTableView(pf::TableView& table)
{
    pf::Ref<LabelledSwitchTableCell> cell =
        reusedOrNew<LabelledSwitchTableCell>(table, kLabelledSwitchTableCellReuseID, "labelledSwitchCell");
    if (cell)
    {
        cell->setLabel(u"");
        // prepareForReuse leaves the switch's position alone, so this is where a reused cell loses
        // the last row's value.
        cell->setOn(false);
    }
    return cell;
}

bool LabelledSwitchTableCell::on() const { return m_switchView->isOn(); }

void LabelledSwitchTableCell::setOn(bool on) { m_switchView->setOn(on); }

void LabelledSwitchTableCell::prepareForReuse()
{
    LabelTableCell::prepareForReuse();
    // Without this a reused switch would still report to the last row's target as well as to the
    // new one.
    m_switchView->removeTarget(nullptr, std::string(), pf::ControlEventAllEvents);
}

// -- LabelledTextTableCell ---------------------------------------------------

LabelledTextTableCell::LabelledTextTableCell() : LabelTableCell(kLabelledTextTableCellReuseID)
{
    m_textField = pf::make<pf::TextField>();
    m_textField->setFrame(pg::Rect{10, 11, kCellWidth - 20, 21});
    m_textField->setAutoresizingMask(pf::FlexibleWidth);
    m_textField->setFont(pf::Font::systemFontOfSize(17));
    m_textField->setTextAlignment(pf::TextAlignment::Right);
    contentView().addSubview(m_textField);
}

pf::Ref<LabelledTextTableCell> LabelledTextTableCell::labelledTextTableCellForTableView(pf::TableView& table)
{
    // The cell owns its field and is also the field's delegate. The delegate is handed over as a
    // weak reference, so the two do not keep each other alive. It needs a shared pointer to the
    // cell, so it is set here and not in the constructor.
    pf::Ref<LabelledTextTableCell> cell =
        reusedOrNew<LabelledTextTableCell>(table, kLabelledTextTableCellReuseID, "labelledTextCell");
    if (cell)
    {
        cell->textLabel().setText(u"");
        // prepareForReuse does not touch this flag, so a cell whose last user turned adjusting off
        // has it turned on again here.
        cell->setAdjustingEnabled(true);
        // The cell answers its field's return.
        cell->m_textField->setDelegate(pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(cell)));
    }
    return cell;
}

void LabelledTextTableCell::setLabel(const std::u16string& text)
{
    LabelTableCell::setLabel(text);
    adjustWidth();
}

std::u16string LabelledTextTableCell::text() const { return m_textField->text(); }

void LabelledTextTableCell::setText(const std::u16string& text)
{
    m_textField->setText(text);
    adjustWidth();
}

bool LabelledTextTableCell::secure() const { return m_textField->isSecureTextEntry(); }

void LabelledTextTableCell::setSecure(bool secure) { m_textField->setSecureTextEntry(secure); }

// With a content width of 320, A is 280. Texts of 100 and 60 fit, as 170 is within 280, and the
// label becomes 110 wide; texts of 200 and 100 do not, and it gets 280 - 100 - 10 = 170. With
// adjusting off the label keeps its present frame. Changing the flag does not itself call this: it
// counts from the next setLabel, setText or layout.
void LabelledTextTableCell::adjustWidth()
{
    if (m_adjusting)
        adjustLabelWidth(*m_labelView, *m_textField, contentView().frame().w);
}

void LabelledTextTableCell::layoutSubviews()
{
    // The base class lays out first, so the label is fitted to the content width that results and
    // not to the old one, for example after a rotation.
    LabelTableCell::layoutSubviews();
    adjustWidth();
}

void LabelledTextTableCell::prepareForReuse()
{
    LabelTableCell::prepareForReuse();
    textLabel().setText(u"");
    // Secure entry left on would mask the text of the next row to use this cell.
    m_textField->setSecureTextEntry(false);
    m_textField->removeTarget(nullptr, std::string(), pf::ControlEventAllEvents);
}

bool LabelledTextTableCell::textFieldShouldReturn(pf::TextField& field)
{
    // Giving up first responder ends editing and puts the keyboard away.
    field.resignFirstResponder();
    return true;
}

// -- LongTextTableCell -------------------------------------------------------

LongTextTableCell::LongTextTableCell() : LabelTableCell(kLongTextTableCellReuseID)
{
    // The base constructor has already made the cell 44 high, so both the cell and its content
    // view are enlarged here. The label ends at 11 + 21 = 32, where the text view begins; that is
    // 48 high and ends at 80, leaving 8 points below.
    setFrame(pg::Rect{0, 0, kCellWidth, kLongCellHeight});
    contentView().setFrame(pg::Rect{0, 0, kCellWidth, kLongCellHeight});
    m_textView = pf::make<pf::TextView>();
    m_textView->setFrame(pg::Rect{10, 32, kCellWidth - 20, kLongCellHeight - 40});
    m_textView->setAutoresizingMask(pf::FlexibleWidth);
    contentView().addSubview(m_textView);
}

pf::Ref<LongTextTableCell> LongTextTableCell::longTextTableCellForTableView(pf::TableView& table)
{
    // Its own identifier: a table showing label cells too gets the right kind.
    pf::Ref<LongTextTableCell> cell = reusedOrNew<LongTextTableCell>(table, kLongTextTableCellReuseID, "longTextCell");
    if (cell)
        cell->setText(u"");
    return cell;
}

std::u16string LongTextTableCell::text() const { return m_textView->text(); }

void LongTextTableCell::setText(const std::u16string& text) { m_textView->setText(text); }

void LongTextTableCell::prepareForReuse()
{
    // This goes past LabelTableCell's version straight to the table cell's, so the label keeps its
    // text and the user info has to be dropped here. Whoever reuses the cell sets the label again.
    pf::TableViewCell::prepareForReuse();
    m_textView->setTextViewDelegate(pf::Weak<pf::TextViewDelegate>());
    m_userInfo.reset();
}
