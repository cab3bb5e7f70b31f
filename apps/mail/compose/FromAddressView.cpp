/*
 * Runs the sender line, which has two faces: a folded one of two labels and an open one of a
 * caption and a text field. A touch opens it and moves the focus to the field; the end of editing
 * trims the text, stores it as the entered address and sends the accepted event. Both faces are
 * refilled from that stored address, while the field may hold text not yet accepted. Switching
 * faces hides and shows views and asks for layout, which places just the visible pair.
 */
#include "apps/mail/compose/FromAddressView.h"

#include "apps/mail/compose/EmailAddressEntry.h"
#include "platform/controls/PfLabel.h"

namespace {

// Takes its width from the text and its height from the shared line height; layout later reads the
// caption width back from the frame.
pf::Ref<pf::Label> fromCaption(const std::u16string& text)
{
    auto label = pf::make<pf::Label>();
    label->setFont(EmailAddressEntryFont());
    label->setTextColor(pf::Color{0.5, 0.5, 0.5, 1});
    label->setText(text);
    label->sizeToFit();
    pg::Rect f = label->frame();
    f.h = kAddressEntryLineHeight;
    label->setFrame(f);
    return label;
}

} // namespace

pf::Ref<FromAddressView> FromAddressView::create(const pg::Rect& frame)
{
    auto view = pf::make<FromAddressView>();
    view->setFrame(frame);
    view->completeInitialization();
    return view;
}

void FromAddressView::completeInitialization()
{
    pf::Ref<pf::Object> self = shared_from_this();
    setAutoresizesSubviews(false);
    m_placeholderTitle = fromCaption(compose_entry::localized(u"Cc/Bcc, From:"));
    m_fromAddressTitle = fromCaption(compose_entry::localized(u"From:"));
    m_placeholderAddressLabel = pf::make<pf::Label>();
    m_placeholderAddressLabel->setFont(EmailAddressEntryFont());
    m_placeholderAddressLabel->setLineBreakMode(pf::LineBreakMode::TruncateTail);
    m_placeholderAddressLabel->setFrame(pg::Rect{0, 0, 100, kAddressEntryLineHeight});
    m_entryField = pf::make<pf::TextField>();
    m_entryField->setFrame(pg::Rect{0, 0, 100, kAddressEntryLineHeight});
    m_entryField->setFont(EmailAddressEntryFont());
    m_entryField->setBorderStyle(pf::TextField::BorderStyle::None);
    // Shares ownership with self but points at the delegate base of this object; self comes from
    // shared_from_this(), so a shared pointer must already own the view.
    m_entryField->setDelegate(std::shared_ptr<pf::TextFieldDelegate>(self, this));
    m_entryField->setKeyboardType(pf::TextField::KeyboardType::EmailAddress);
    m_entryField->setAutocapitalizationType(pf::TextField::AutocapitalizationType::None);
    m_entryField->setAutocorrectionType(pf::TextField::AutocorrectionType::No);
    m_entryField->addTarget(
        self, "partialAddressEntered:",
        [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<FromAddressView&>(t).partialAddressEntered(); },
        pf::ControlEventEditingChanged);
    for (const pf::Ref<pf::View>& v : std::initializer_list<pf::Ref<pf::View>>{
             m_placeholderTitle, m_placeholderAddressLabel, m_fromAddressTitle, m_entryField})
        addSubview(v);
    addTarget(
        self, "handleTouchUp:", [](pf::Object& t, pf::Control&, pf::Event*) { static_cast<FromAddressView&>(t).handleTouchUp(); },
        pf::ControlEventTouchUpInside);
    m_isPlaceholder = true;
    // Touches the labels and the field, so it has to come after they are made.
    enterPlaceholderMode();
}

std::string FromAddressView::describeState() const
{
    return std::string(m_isPlaceholder ? " placeholder" : "") + (active() ? " active" : "") + " " +
           pf::quotedForDump(m_enteredAddress);
}

void FromAddressView::setIsPlaceholder(bool placeholder)
{
    // Without this, a second setIsPlaceholder(false) during editing would overwrite the typed text
    // with the stored address.
    if (placeholder == m_isPlaceholder)
        return;
    m_isPlaceholder = placeholder;
    if (placeholder)
        enterPlaceholderMode();
    else
        leavePlaceholderMode();
}

void FromAddressView::enterPlaceholderMode()
{
    m_entryField->setHidden(true);
    m_fromAddressTitle->setHidden(true);
    m_placeholderTitle->setHidden(false);
    m_placeholderAddressLabel->setHidden(false);
    m_placeholderAddressLabel->setText(compose_entry::displayPrefix(m_enteredAddress));
    setNeedsLayout();
}

void FromAddressView::leavePlaceholderMode()
{
    m_placeholderTitle->setHidden(true);
    m_placeholderAddressLabel->setHidden(true);
    m_entryField->setHidden(false);
    m_fromAddressTitle->setHidden(false);
    m_entryField->setText(m_enteredAddress);
    m_entryField->becomeFirstResponder();
    setNeedsLayout();
}

void FromAddressView::setEnteredAddress(const std::u16string& address)
{
    m_enteredAddress = address;
    // While the field is active the label is left alone; enterPlaceholderMode() fills it from
    // m_enteredAddress when the line folds.
    if (!active())
        m_placeholderAddressLabel->setText(compose_entry::displayPrefix(address));
    m_entryField->setText(address);
}

void FromAddressView::setActive(bool a)
{
    if (m_active.get() != a)
        m_active.set(a);
}

void FromAddressView::takeKeyFocus()
{
    m_entryField->becomeFirstResponder();
}

bool FromAddressView::shouldAcceptEmailEntry(const std::u16string& text)
{
    // tryToAcceptAddress() does not ask this, so an empty text still reaches acceptEmailEntry().
    return !text.empty();
}

void FromAddressView::acceptEmailEntry(const std::u16string& text)
{
    // Stored before the event goes out, so a handler can read it through enteredAddress().
    m_enteredAddress = text;
    sendActionsForControlEvents(ZVControlEventAddressAccepted);
}

void FromAddressView::tryToAcceptAddress()
{
    // An empty address is taken too: the sender may be cleared.
    pf::Ref<pf::Object> keep = shared_from_this();
    acceptEmailEntry(compose_entry::trimmed(m_entryField->text()));
}

void FromAddressView::handleTouchUp()
{
    setIsPlaceholder(false);
    // Needed when the line is already open, since setIsPlaceholder(false) then returns at once.
    m_entryField->becomeFirstResponder();
}

void FromAddressView::partialAddressEntered()
{
    sendActionsForControlEvents(pf::ControlEventEditingChanged);
}

bool FromAddressView::textFieldShouldReturn(pf::TextField& field)
{
    // Ending the editing accepts the address (once).
    field.resignFirstResponder();
    return false;
}

void FromAddressView::textFieldDidBeginEditing(pf::TextField&)
{
    setActive(true);
}

void FromAddressView::textFieldDidEndEditing(pf::TextField&)
{
    // Must outlast tryToAcceptAddress(), whose own reference ends on return, because setActive()
    // still uses this object after the handlers have run. Those handlers still see the field as
    // active.
    pf::Ref<pf::Object> keep = shared_from_this();
    tryToAcceptAddress();
    setActive(false);
}

void FromAddressView::layoutSubviews()
{
    const pg::Rect b = bounds();
    const pg::Rect content{b.x + 4, b.y + 4, b.w - 8, b.h - 8};
    const double right = content.x + content.w;
    pf::Label& title = m_isPlaceholder ? *m_placeholderTitle : *m_fromAddressTitle;
    const pg::Rect t = title.frame();
    title.setFrame(pg::Rect{content.x, content.y, t.w, t.h});
    // The field begins 4 points after the caption and ends at the content's
    // right edge.
    const double x = content.x + t.w + 4;
    pf::View& field = m_isPlaceholder ? static_cast<pf::View&>(*m_placeholderAddressLabel) : *m_entryField;
    const pg::Rect f = field.frame();
    // For bounds 320 wide at x 0 and a caption 44 wide, right is 316, x is 52 and the field is 264
    // wide.
    field.setFrame(pg::Rect{x, content.y, right - x, f.h});
}

void FromAddressView::drawRect(const pg::Rect&)
{
    compose_entry::drawFieldBackground(bounds());
}
