/*
 * Edits a list of addresses as tokens followed by a text field, or shows a one-line summary while
 * inactive. The data source holds the addresses: the view sends control events when one is entered
 * or is to be deleted, and its observer rebuilds the tokens when the list changes. The field is
 * reset to a single space, so that a backspace in a seemingly empty field still reaches the
 * delegate method and selects the last token; another one then asks for its deletion.
 * completeInitialization has to run first, because later methods use the subviews without checking
 * them.
 */
#include "apps/mail/compose/EmailAddressView.h"

#include "apps/mail/compose/EmailAddressEntry.h"
#include "apps/mail/compose/EmailAddressToken.h"
#include "platform/controls/PfButton.h"
#include "platform/controls/PfLabel.h"

#include <cmath>

const char16_t* const EmailAddressView::kStringWithJustASpace = u" ";

// Setup follows construction because completeInitialization calls shared_from_this, which needs an
// owner to exist already.
pf::Ref<EmailAddressView> EmailAddressView::create(const pg::Rect& frame)
{
    auto view = pf::make<EmailAddressView>();
    view->setFrame(frame);
    view->completeInitialization();
    return view;
}

// The data source is not owned and must outlive the view or be replaced first, because it is
// called here to drop the observer.
EmailAddressView::~EmailAddressView()
{
    if (m_dataSource && m_observerToken)
        m_dataSource->removeAddressesObserver(m_key, m_observerToken);
}

void EmailAddressView::completeInitialization()
{
    setAutoresizesSubviews(false);
    m_selectedTokenIndex = -1;
    pf::Ref<pf::Object> self = shared_from_this();
    if (!m_entryField)
    {
        m_entryField = pf::make<pf::TextField>();
        m_entryField->setFrame(pg::Rect{4, 4, frame().w - 8, kAddressEntryLineHeight});
        m_entryField->setFont(EmailAddressEntryFont());
        m_entryField->setBorderStyle(pf::TextField::BorderStyle::None);
        m_entryField->setDelegate(std::shared_ptr<pf::TextFieldDelegate>(self, this));
        m_entryField->setKeyboardType(pf::TextField::KeyboardType::EmailAddress);
        m_entryField->setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
        m_entryField->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
        m_entryField->setText(kStringWithJustASpace);
        m_entryField->setHidden(true);
        m_entryField->addTarget(
            self, "partialAddressEntered:",
            [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EmailAddressView&>(t).partialAddressEntered(); },
            pf::ControlEventEditingChanged);
        addSubview(m_entryField);
    }
    if (!m_addButton)
    {
        m_addButton = pf::Button::buttonWithType(pf::Button::Type::ContactAdd);
        m_addButton->setHidden(true);
        m_addButton->addTarget(
            self, "addContact:", [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EmailAddressView&>(t).addContact(); },
            pf::ControlEventTouchUpInside);
        addSubview(m_addButton);
    }
    if (!m_inactiveLabel)
    {
        m_inactiveLabel = pf::make<pf::Label>();
        m_inactiveLabel->setFrame(pg::Rect{0, 0, 100, kAddressEntryLineHeight});
        m_inactiveLabel->setFont(EmailAddressEntryFont());
        m_inactiveLabel->setLineBreakMode(pf::LineBreakMode::TruncateTail);
        m_inactiveLabel->setHidden(true);
        addSubview(m_inactiveLabel);
    }
    addTarget(
        self, "handleTouchUp:", [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<EmailAddressView&>(t).handleTouchUp(); },
        pf::ControlEventTouchUpInside);
    // Not active: the summary line.
    resignActive();
}

std::string EmailAddressView::describeState() const
{
    return std::string(active() ? " active" : "") + " " + std::to_string(m_tokens.size()) + " tokens";
}

void EmailAddressView::setDataSource(EmailAddressDataSource* source, const std::string& key)
{
    // The old observer is removed under the old key, so this comes before m_key changes. A null
    // source just detaches and leaves no tokens.
    if (m_dataSource && m_observerToken)
        m_dataSource->removeAddressesObserver(m_key, m_observerToken);
    m_observerToken = 0;
    m_dataSource = source;
    m_key = key;
    if (m_dataSource)
    {
        pf::Weak<pf::Object> weak = weak_from_this();
        m_observerToken = m_dataSource->observeAddressesForKey(m_key, [weak, this] {
            // The lock keeps the view alive through the rebuild, and makes the callback do nothing
            // once the view is gone.
            if (pf::Ref<pf::Object> keep = weak.lock())
            {
                recreateTokens();
                if (m_entryField && !m_entryField->isHidden())
                    m_entryField->setText(kStringWithJustASpace);
            }
        });
    }
    recreateTokens();
}

void EmailAddressView::setTitle(const pf::Ref<pf::Label>& title)
{
    if (m_title)
        m_title->removeFromSuperview();
    m_title = title;
    if (m_title)
        addSubview(m_title);
    setNeedsLayout();
}

void EmailAddressView::takeKeyFocus()
{
    startNormalEditing();
}

// The subviews are switched first, even if the state is the same; the flag follows and is set only
// when it differs.
void EmailAddressView::setActive(bool a)
{
    if (a)
        becomeActive();
    else
        resignActive();
    if (m_active.get() != a)
        m_active.set(a);
}

std::u16string EmailAddressView::enteredAddress() const
{
    // Trimming removes the leading space, so " ann" gives "ann" and an untouched field gives an
    // empty text.
    return m_entryField ? compose_entry::trimmed(m_entryField->text()) : std::u16string();
}

uint32_t EmailAddressView::selectedAddressIndex() const
{
    for (size_t i = 0; i < m_tokens.size(); ++i)
        if (m_tokens[i].get() == m_selectedToken)
            return uint32_t(i);
    return kAddressNotFound;
}

size_t EmailAddressView::addressCount() const
{
    return m_dataSource ? m_dataSource->addressesForKey(m_key).size() : 0;
}

bool EmailAddressView::shouldAcceptEmailEntry(const std::u16string& text)
{
    return !text.empty();
}

void EmailAddressView::acceptEmailEntry(const std::u16string&)
{
    sendActionsForControlEvents(ZVControlEventAddressAccepted);
}

// The event goes out before the field is reset, so a handler can still read the text through
// enteredAddress. An empty entry sends nothing.
void EmailAddressView::tryToAcceptTextEntry()
{
    const std::u16string text = enteredAddress();
    if (!shouldAcceptEmailEntry(text))
        return;
    pf::Ref<pf::Object> keep = shared_from_this();
    acceptEmailEntry(text);
    m_entryField->setText(kStringWithJustASpace);
}

void EmailAddressView::deselectAllTokens()
{
    for (const auto& t : m_tokens)
        t->setSelected(false);
    m_selectedToken = nullptr;
}

// The token is selected before pending text is accepted: if a handler then changes the list, the
// rebuild carries the selection over by index. That rebuild may free the token, so the reference
// is not used after tryToAcceptTextEntry.
void EmailAddressView::selectToken(EmailAddressToken& token)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    deselectAllTokens();
    token.setSelected(true);
    m_selectedToken = &token;
    tryToAcceptTextEntry();
    startHiddenEditing();
}

// While the field is hidden and a token is selected, the delegate method takes an empty
// replacement as a request to delete that token, and other input as a return to normal entry.
void EmailAddressView::startHiddenEditing()
{
    if (!m_entryField->isHidden())
    {
        m_entryField->setText(kStringWithJustASpace);
        m_entryField->setHidden(true);
    }
    setNeedsLayout();
}

// The text is reset only if the field was hidden, so a touch during typing keeps what was typed.
void EmailAddressView::startNormalEditing()
{
    if (m_entryField->isHidden())
    {
        m_entryField->setHidden(false);
        m_entryField->setText(kStringWithJustASpace);
        deselectAllTokens();
    }
    if (!m_entryField->isFirstResponder())
        m_entryField->becomeFirstResponder();
    setNeedsLayout();
}

void EmailAddressView::handleTouchUp()
{
    startNormalEditing();
    setNeedsDisplay();
}

void EmailAddressView::addContact()
{
    sendActionsForControlEvents(ZVControlEventAddContact);
}

void EmailAddressView::partialAddressEntered()
{
    sendActionsForControlEvents(pf::ControlEventEditingChanged);
}

void EmailAddressView::becomeActive()
{
    m_addButton->setHidden(false);
    m_inactiveLabel->setHidden(true);
    for (const auto& t : m_tokens)
        t->setHidden(false);
    setNeedsLayout();
}

// Discards any text in the field, which is why textFieldDidEndEditing accepts the entry before
// coming here.
void EmailAddressView::resignActive()
{
    m_addButton->setHidden(true);
    m_entryField->setHidden(true);
    m_entryField->setText(kStringWithJustASpace);
    m_inactiveLabel->setHidden(false);
    updateInactiveLabel();
    deselectAllTokens();
    for (const auto& t : m_tokens)
        t->setHidden(true);
    setNeedsLayout();
}

// With three tokens, the first being Ann, the English pattern gives "Ann and 2 more...".
void EmailAddressView::updateInactiveLabel()
{
    if (m_tokens.empty())
        m_inactiveLabel->setText(std::u16string());
    else if (m_tokens.size() == 1)
        m_inactiveLabel->setText(compose_entry::displayPrefix(m_tokens.front()->displayName()));
    else
        m_inactiveLabel->setText(compose_entry::format(compose_entry::localized(u"%@ and %d more..."),
                                                       compose_entry::displayPrefix(m_tokens.front()->displayName()),
                                                       long(m_tokens.size() - 1)));
}

// Reports the selected position, or -1, for recreateTokens to restore. The raw m_selectedToken is
// cleared before the tokens it may point at are released.
void EmailAddressView::destroyTokens(int& selectedIndex)
{
    m_selectedToken = nullptr;
    m_selectedTokenIndex = -1;
    selectedIndex = -1;
    for (size_t i = 0; i < m_tokens.size(); ++i)
    {
        if (m_tokens[i]->isSelected())
            selectedIndex = int(i);
        m_tokens[i]->removeTarget(nullptr, std::string(), pf::ControlEventAllEvents);
        m_tokens[i]->removeFromSuperview();
    }
    m_tokens.clear();
}

// Rebuilds the tokens from the data source and keeps the selection by position, not by address. If
// the selected second of three is deleted, the former third becomes selected; if the selected
// third is deleted, index 2 no longer fits the two left and nothing is selected.
void EmailAddressView::recreateTokens()
{
    int selectedIndex = -1;
    destroyTokens(selectedIndex);
    if (m_dataSource)
    {
        pf::Ref<pf::Object> self = shared_from_this();
        for (const std::u16string& address : m_dataSource->addressesForKey(m_key))
        {
            auto token = pf::make<EmailAddressToken>(address);
            // The action is registered on the token itself, so a strong capture would let the
            // token keep itself alive for as long as the action stays.
            pf::Weak<EmailAddressToken> weakToken = token;
            token->addTarget(
                self, "selectToken:",
                [weakToken](pf::Object& t, pf::Control&, pf::Event*) {
                    if (pf::Ref<EmailAddressToken> tok = weakToken.lock())
                        static_cast<EmailAddressView&>(t).selectToken(*tok);
                },
                pf::ControlEventTouchUpInside);
            token->setHidden(!active());
            m_tokens.push_back(token);
            addSubview(token);
        }
    }
    if (selectedIndex >= int(m_tokens.size()))
        selectedIndex = -1;
    m_selectedTokenIndex = selectedIndex;
    if (selectedIndex >= 0)
    {
        m_tokens[size_t(selectedIndex)]->setSelected(true);
        m_selectedToken = m_tokens[size_t(selectedIndex)].get();
    }
    if (!active())
        updateInactiveLabel();
    setNeedsLayout();
}

bool EmailAddressView::textFieldShouldChangeCharactersInRangeReplacementString(pf::TextField& field, size_t location,
                                                                               size_t length,
                                                                               const std::u16string& replacement)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (field.isHidden() && m_selectedToken && replacement.empty())
    {
        // The tokens are left alone here; they change when the data source reports a new list.
        sendActionsForControlEvents(ZVControlEventDeleteSelectedAddress);
        return false;
    }
    const std::u16string& text = field.text();
    // Matches the deletion of the leading space alone: with the text " " a backspace is location
    // 0, length 1. A longer deletion, such as all of " ann", compares unequal and goes ahead.
    if (replacement.empty() && location == 0 && location + length <= text.size() &&
        text.compare(location, length, kStringWithJustASpace) == 0)
    {
        if (m_tokens.empty())
            return true;
        selectToken(*m_tokens.back());
        return false;
    }
    // Input arriving while the field is hidden brings it back with its space and drops the
    // selection before the change is applied.
    if (field.isHidden())
        startNormalEditing();
    return true;
}

bool EmailAddressView::textFieldShouldReturn(pf::TextField&)
{
    tryToAcceptTextEntry();
    return false;
}

void EmailAddressView::textFieldDidBeginEditing(pf::TextField&)
{
    setActive(true);
}

void EmailAddressView::textFieldDidEndEditing(pf::TextField&)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    tryToAcceptTextEntry();
    setActive(false);
}

pg::Rect EmailAddressView::contentRect() const
{
    pg::Rect c = bounds();
    // The inset is made only if some height is left after it.
    if (c.h > 8)
        c = pg::Rect{c.x + 4, c.y + 4, c.w - 8, c.h - 8};
    return c;
}

void EmailAddressView::setNeededHeight(double height)
{
    // A layout pass that settles on the same height ends here, without a redraw or a call to the
    // observer.
    if (frame().h == height)
        return;
    pg::Rect f = frame();
    f.h = height;
    setFrame(f);
    setNeedsDisplay();
    if (m_frameObserver)
        m_frameObserver();
}

void EmailAddressView::layoutSubviews()
{
    if (active())
        layoutActiveView();
    else
        layoutInactiveView();
}

// Flows the tokens from left to right, then the entry field. With no title and a content range of
// 4 to 287 once the button's width is taken off, tokens 100 wide start at 4 and 110; a third at
// 216 would end at 316, so it wraps to x 4, y 39. The field follows at x 110, y 42 with 177 points
// left, and if 25 high makes the needed height 73.
void EmailAddressView::layoutActiveView()
{
    pg::Rect content = contentRect();
    content.w -= m_addButton->frame().w;
    const double left = content.x, right = content.x + content.w;
    double x = left, y = content.y;
    if (m_title)
    {
        const pg::Rect t = m_title->frame();
        m_title->setFrame(pg::Rect{left, 4, t.w, t.h});
        x = left + t.w + 6;
    }
    const double lineStep = kAddressEntryLineHeight + kAddressEntryLineLeading;
    for (size_t i = 0; i < m_tokens.size(); ++i)
    {
        EmailAddressToken& token = *m_tokens[i];
        pg::Rect f = token.frame();
        if (f.w > content.w)
        {
            token.trimToWidth(content.w);
            f = token.frame();
        }
        // The first token is never wrapped, so it shares the title's line whatever its width.
        if (i > 0 && x + f.w > right)
        {
            x = left;
            y += lineStep;
        }
        token.setFrame(pg::Rect{x, y, f.w, f.h});
        x += f.w + 6;
    }
    // The field gets at least 50 points where a full line has them: with 11 left after the last
    // token it moves to the next line.
    if (right - x < 50)
    {
        x = left;
        y += lineStep;
    }
    const pg::Rect e = m_entryField->frame();
    m_entryField->setFrame(pg::Rect{x, y + 3, right - x, e.h});
    const pg::Rect entry = m_entryField->frame();
    const pg::Rect b = m_addButton->frame();
    // The button starts where the tokens' range ends and is centred on the field: at y 7 and 25
    // high, the field puts a button 29 high at y 5.
    m_addButton->setFrame(pg::Rect{right, entry.y + entry.h / 2 - b.h / 2, b.w, b.h});
    setNeededHeight(entry.y + entry.h + 6);
}

// The title, if there is one, takes the left part and the summary gets the rest. A label at y 4
// and 25 high makes the needed height 38.
void EmailAddressView::layoutInactiveView()
{
    const pg::Rect content = contentRect();
    const double left = content.x, right = content.x + content.w;
    double x = left;
    if (m_title)
    {
        const pg::Rect t = m_title->frame();
        m_title->setFrame(pg::Rect{left, 4, t.w, t.h});
        x = left + t.w + 6;
    }
    const pg::Rect l = m_inactiveLabel->frame();
    m_inactiveLabel->setFrame(pg::Rect{x, content.y, right - x, l.h});
    updateInactiveLabel();
    const pg::Rect label = m_inactiveLabel->frame();
    setNeededHeight(label.y + label.h + 6 + 3);
}

void EmailAddressView::drawRect(const pg::Rect&)
{
    compose_entry::drawFieldBackground(bounds());
}
