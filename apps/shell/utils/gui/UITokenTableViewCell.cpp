/*
 * Keeps token buttons and the text field behind them in step. m_buttons and m_texts run in
 * parallel, so adding, removing and replacing tokens change both. m_selectedButton is the token
 * that delete will remove; m_currentButton is the index from which frames must be computed again,
 * or kNone. Changes set that index and ask for layout; layoutSubviews then places the tokens and
 * the field, sets the new height and tells the delegate when the frame changed. A hidden field
 * marks that a token is selected: typing is refused and delete goes to the token.
 */
#include "apps/shell/utils/gui/UITokenTableViewCell.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfFont.h"

#include <algorithm>
#include <cstring>

// Compared by content with the field's text to tell it from a pending entry. It must not be empty,
// or delete would have nothing to act on.
const char16_t* const UITokenTableViewCell::WorkTextFieldHiddenString = u"String for deleting";

namespace {

constexpr double kTokenCellWidth = 320;
constexpr double kTokenCellHeight = 44;
constexpr double kTokenRowTop = 11;
constexpr double kTokenFieldWidth = 100;

// Null when the image is not found; addNewButtonWithTitle then leaves that state's background
// unset.
pf::ImageRef tokenBackground(const char* name)
{
    pf::ImageRef image = UIImageExtensions::imageNamed(name, gStowboxResBundle);
    return image ? image->stretchableImage(12, 0) : nullptr;
}

double rightEdge(const pg::Rect& r)
{
    return r.x + r.w;
}

double bottomEdge(const pg::Rect& r)
{
    return r.y + r.h;
}

} // namespace

UITokenTableViewCell::UITokenTableViewCell(const std::string& reuseIdentifier)
    : pf::TableViewCell(pf::TableViewCell::Style::Default, reuseIdentifier)
{
    setFrame(pg::Rect{0, 0, kTokenCellWidth, kTokenCellHeight});
    contentView().setFrame(pg::Rect{0, 0, kTokenCellWidth, kTokenCellHeight});
    m_uiLabel = pf::make<pf::Label>();
    m_uiLabel->setFrame(pg::Rect{10, kTokenRowTop, 40, 21});
    m_uiLabel->setFont(pf::Font::boldSystemFontOfSize(15));
    m_uiLabel->setTextColor(pf::Color{0.45, 0.45, 0.45, 1});
    m_uiLabel->setBackgroundColor(pf::Color::clear());
    m_uiLabel->setText(u"label");
    m_uiTextField = pf::make<pf::TextField>();
    m_uiTextField->setFrame(pg::Rect{60, kTokenRowTop, kTokenCellWidth - 70, 21});
    m_uiTextField->setFont(pf::Font::systemFontOfSize(15));
    // Entries are addresses, which capitalisation or correction would alter.
    m_uiTextField->setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
    m_uiTextField->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    contentView().addSubview(m_uiLabel);
    contentView().addSubview(m_uiTextField);
}

UITokenTableViewCell::~UITokenTableViewCell()
{
    m_uiTextField.reset();
    m_uiLabel.reset();
    m_buttons.clear();
    m_texts.clear();
    m_delegate.reset();
}

pf::Ref<UITokenTableViewCell> UITokenTableViewCell::create(const std::string& reuseIdentifier)
{
    pf::Ref<UITokenTableViewCell> cell = pf::make<UITokenTableViewCell>(reuseIdentifier);
    cell->addParts();
    // The field refers to the cell weakly, since the cell owns the field and a strong reference
    // back would keep both alive.
    cell->m_uiTextField->setDelegate(pf::Weak<pf::TextFieldDelegate>(std::shared_ptr<pf::TextFieldDelegate>(cell)));
    return cell;
}

// Runs f only while the delegate lives and says that it responds to the selector; the locked
// reference holds the delegate during the call.
template <class F> void UITokenTableViewCell::tell(const char* selector, F f)
{
    if (const auto d = m_delegate.lock())
        if (d->responds(selector))
            f(*d);
}

void UITokenTableViewCell::requestLayout()
{
    setNeedsLayout();
    setNeedsDisplay();
}

void UITokenTableViewCell::addNewButtonWithTitle(const std::u16string& title)
{
    pf::Ref<pf::Button> button = pf::Button::buttonWithType(pf::Button::Type::Custom);
    button->setFrame(pg::Rect{0, 0, 0, 0});
    button->setBackgroundColor(pf::Color::clear());
    // shared_from_this needs a cell already owned by a shared pointer, so tokens cannot be added
    // in the constructor.
    button->addTarget(shared_from_this(), "buttonTouchedAction:",
                      [](pf::Object& target, pf::Control& sender, pf::Event*) {
                          static_cast<UITokenTableViewCell&>(target).buttonTouchedAction(
                              static_cast<pf::Button&>(sender));
                      },
                      pf::ControlEventTouchDown);
    if (pf::ImageRef normal = tokenBackground("UnselectedTokenBackground.png"))
        button->setBackgroundImage(normal, pf::ControlStateNormal);
    if (pf::ImageRef selected = tokenBackground("SelectedTokenBackground.png"))
        button->setBackgroundImage(selected, pf::ControlStateSelected);
    button->setTitle(title, pf::ControlStateNormal);
    button->setTitleColor(pf::Color{0, 0, 0, 1}, pf::ControlStateNormal);
    button->setTitleColor(pf::Color{1, 1, 1, 1}, pf::ControlStateSelected);
    button->titleLabel().setFont(pf::Font::systemFontOfSize(15));
    button->sizeToFit();
    // The title's own size plus 16 points of width. The origin stays at 0, 0 until the next layout
    // pass.
    pg::Rect f = button->frame();
    f.w += 16;
    button->setFrame(f);
    m_buttons.push_back(button);
    // Layout restarts at the new token; the earlier ones keep their frames.
    m_currentButton = m_buttons.size() - 1;
    contentView().addSubview(button);
    m_texts.push_back(title);
}

void UITokenTableViewCell::setNewTextArray(const std::vector<std::u16string>& texts)
{
    m_texts.clear();
    for (const auto& b : m_buttons)
        b->removeFromSuperview();
    m_buttons.clear();
    m_currentButton = m_selectedButton = kNone;
    for (const std::u16string& t : texts)
        addNewButtonWithTitle(t);
    // Each add moved the index to its own token, so without this only the last of several would be
    // placed. With no texts, 0 still makes the pass place the field after the label.
    m_currentButton = 0;
    requestLayout();
}

void UITokenTableViewCell::buttonTouchedAction(pf::Button& button)
{
    // Done before the new selection, so that a second tap on the selected token leaves it
    // selected.
    if (m_selectedButton != kNone && m_selectedButton < m_buttons.size())
        m_buttons[m_selectedButton]->setSelected(false);
    button.setSelected(true);
    m_uiTextField->setHidden(true);
    // A pending entry is left as it is, since it already gives delete something to act on.
    if (m_uiTextField->text().empty())
        m_uiTextField->setText(WorkTextFieldHiddenString);
    // The field keeps (or takes) the keyboard, so that delete reaches it.
    if (!m_uiTextField->isFirstResponder())
        m_uiTextField->becomeFirstResponder();
    // Found by identity, because a token's index shifts when one before it is removed.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].get() == &button)
            m_selectedButton = i;
}

bool UITokenTableViewCell::textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field,
                                                                                   size_t location, size_t length,
                                                                                   const std::u16string& replacement)
{
    // The delegate may let go of the cell during a call; this holds it until the method returns.
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (field.isHidden())
    {
        // With a token selected, just an empty replacement, the delete key, gets through.
        if (!replacement.empty() || m_selectedButton == kNone || m_selectedButton >= m_buttons.size())
            return false;
        const size_t removed = m_selectedButton;
        m_buttons[removed]->removeFromSuperview();
        m_buttons.erase(m_buttons.begin() + std::ptrdiff_t(removed));
        m_texts.erase(m_texts.begin() + std::ptrdiff_t(removed));
        // The tokens behind the removed one moved down by one, so layout restarts at its index:
        // removing 1 of four restarts at 1. Removing the last of three restarts at 1, the new
        // last. An empty list gives 0, because kNone would leave the field where it was.
        if (removed < m_buttons.size())
            m_currentButton = removed;
        else
            m_currentButton = m_buttons.empty() ? 0 : m_buttons.size() - 1;
        m_selectedButton = kNone;
        requestLayout();
        if (field.text() == WorkTextFieldHiddenString)
            field.setText(u"");
        field.setHidden(false);
        // Told last, when lists, selection and field already agree.
        tell("textDidRemoved:", [this](UITokenTableViewCellDelegate& d) { d.textDidRemoved(*this); });
        // The key press was the token's: the field's own text (a pending
        // entry) keeps every character.
        return false;
    }
    // Works out the coming text on a copy. A range of no length with no replacement counts as
    // delete and takes the character before location; at 0 nothing goes.
    std::u16string text = field.text();
    // insert and replace throw for a position beyond the end.
    location = std::min(location, text.size());
    if (length > 0)
        text.replace(location, std::min(length, text.size() - location), replacement);
    else if (!replacement.empty())
        text.insert(location, replacement);
    else if (location > 0)
        text.erase(location - 1, 1);
    tell("tokenCell:validateNewText:",
         [this, &text](UITokenTableViewCellDelegate& d) { d.tokenCellValidateNewText(*this, text); });
    return true;
}

// Returns false on every path; an accepted text has then become a token and the field is empty for
// the next one.
bool UITokenTableViewCell::textFieldShouldReturn(pf::TextField& field)
{
    if (field.isHidden())
        return false;
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (const auto d = m_delegate.lock())
        if (d->responds("isTockenCellTextValid:") && !d->isTockenCellTextValid(*this))
            return false;
    addNewButtonWithTitle(field.text());
    field.setText(u"");
    requestLayout();
    tell("textDidAdded:", [this](UITokenTableViewCellDelegate& d) { d.textDidAdded(*this); });
    return false;
}

// Unlike Return, this does not send textDidAdded and it ends editing. With a token selected or an
// empty field nothing is added, but the keyboard still goes.
bool UITokenTableViewCell::commitTextField()
{
    const pf::Ref<pf::Object> keep = shared_from_this();
    if (!m_uiTextField->isHidden() && !m_uiTextField->text().empty())
    {
        if (const auto d = m_delegate.lock())
            if (d->responds("isTockenCellTextValid:") && !d->isTockenCellTextValid(*this))
                return false;
        addNewButtonWithTitle(m_uiTextField->text());
        m_uiTextField->setText(u"");
        requestLayout();
    }
    m_uiTextField->resignFirstResponder();
    return true;
}

void UITokenTableViewCell::clearTextField()
{
    m_uiTextField->setText(u"");
}

// Ends any token selection before the field takes the keyboard, so that typing is accepted again.
bool UITokenTableViewCell::becomeFirstResponder()
{
    if (m_uiTextField->text() == WorkTextFieldHiddenString)
        m_uiTextField->setText(u"");
    m_uiTextField->setHidden(false);
    if (m_selectedButton != kNone && m_selectedButton < m_buttons.size())
        m_buttons[m_selectedButton]->setSelected(false);
    m_selectedButton = kNone;
    return m_uiTextField->becomeFirstResponder();
}

void UITokenTableViewCell::layoutSubviews()
{
    const pg::Rect noted = frame();
    // The index is kNone again after the pass, so a further layout caused by the new frame does
    // not place the tokens twice.
    if (m_currentButton != kNone)
        setFrame(layoutSubviewsFromIndex(m_currentButton));
    pf::TableViewCell::layoutSubviews();
    const pg::Rect now = frame();
    if (now.x != noted.x || now.y != noted.y || now.w != noted.w || now.h != noted.h)
        tell("tokenCellSizeDidChange:", [this](UITokenTableViewCellDelegate& d) { d.tokenCellSizeDidChange(*this); });
}

// Each view is placed from the frame of the one before it, so the tokens before index must already
// have their final frames.
pg::Rect UITokenTableViewCell::layoutSubviewsFromIndex(size_t index)
{
    const pg::Rect B = contentView().bounds();
    const pg::Rect L = m_uiLabel->frame();
    for (size_t i = index; i < m_buttons.size(); ++i)
    {
        const pg::Rect P = i == 0 ? L : m_buttons[i - 1]->frame();
        pg::Rect F = m_buttons[i]->frame();
        // A token 400 wide after a label ending at 50 comes back as x 60, width 260; the check
        // below then cuts it to 250, ending at 310.
        recalcViewFrame(F, P, B);
        // A token wider than a whole row ends 10 points before the edge.
        if (rightEdge(F) + 10 > rightEdge(B))
            F.w = std::max(0.0, rightEdge(B) - F.x - 10);
        m_buttons[i]->setFrame(F);
    }
    pg::Rect field = m_uiTextField->frame();
    // The row is chosen with a fixed width of 100. The stretched width of the last pass would make
    // the field wrap too early.
    field.w = kTokenFieldWidth;
    recalcViewFrame(field, m_buttons.empty() ? L : m_buttons.back()->frame(), B);
    field.w = std::max(0.0, rightEdge(B) - 10 - field.x);
    m_uiTextField->setFrame(field);
    m_currentButton = kNone;
    // Tall enough for the label, every row of tokens and the field, with
    // the top margin again below.
    double bottom = bottomEdge(L);
    for (const auto& b : m_buttons)
        bottom = std::max(bottom, bottomEdge(b->frame()));
    bottom = std::max(bottom, bottomEdge(field));
    pg::Rect cell = frame();
    // A field on the second row has y 11 + 21 + 5 = 37 and ends at 58, which makes the cell 69
    // high.
    cell.h = std::max(kTokenCellHeight, bottom + kTokenRowTop);
    return cell;
}

// Puts F 10 points behind P on the same row. When that leaves less than 10 at the edge, F stays
// and gets exactly the room R if R is at least half the row or F is short by less than 20;
// otherwise it opens a new row. For a width of 100 and a row of 320, R = 81 keeps it on the row
// and R = 80 wraps it.
void UITokenTableViewCell::recalcViewFrame(pg::Rect& F, const pg::Rect& P, const pg::Rect& B)
{
    F.x = rightEdge(P) + 10;
    F.y = P.y;
    if (rightEdge(F) + 10 > rightEdge(B))
    {
        const double R = rightEdge(B) - F.x;
        if (R >= B.w / 2 || F.w - R < 20)
            F.w = std::max(0.0, R);
        else
        {
            F.x = 10;
            F.y += F.h + 5;
        }
    }
}
