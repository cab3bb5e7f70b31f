/*
 * Runs two strips of the compose screen: an editable subject line and a label line for the
 * attachment. The subject's inner text field keeps the text and reports back through the delegate
 * methods, which set the active flag and pass the end of editing on as control events. The subject
 * line also sets its own height during layout and tells its one observer when that height changes.
 */
#include "apps/mail/compose/EmailSubjectView.h"

#include "apps/mail/compose/EmailAddressEntry.h"
#include "platform/controls/PfLabel.h"

pf::Ref<EmailSubjectView> EmailSubjectView::create(const pg::Rect& frame)
{
    auto view = pf::make<EmailSubjectView>();
    view->setFrame(frame);
    view->completeInitialization();
    return view;
}

void EmailSubjectView::completeInitialization()
{
    // shared_from_this() needs an owner to exist already, which is why this runs from create() and
    // not from the constructor.
    pf::Ref<pf::Object> self = shared_from_this();
    setAutoresizesSubviews(false);
    m_subjectTitle = pf::make<pf::Label>();
    m_subjectTitle->setFont(EmailAddressEntryFont());
    m_subjectTitle->setTextColor(pf::Color{0.5, 0.5, 0.5, 1});
    m_subjectTitle->setText(compose_entry::localized(u"Subject:"));
    m_subjectTitle->sizeToFit();
    pg::Rect t = m_subjectTitle->frame();
    t.h = kAddressEntryLineHeight;
    m_subjectTitle->setFrame(t);
    addSubview(m_subjectTitle);
    m_entryField = pf::make<pf::TextField>();
    m_entryField->setFrame(pg::Rect{0, 0, 100, kAddressEntryLineHeight});
    m_entryField->setFont(EmailAddressEntryFont());
    m_entryField->setBorderStyle(pf::TextField::BorderStyle::None);
    m_entryField->setDelegate(std::shared_ptr<pf::TextFieldDelegate>(self, this));
    addSubview(m_entryField);
    addTarget(
        self, "handleTouchUp:", [](pf::Object& o, pf::Control&, pf::Event*) { static_cast<EmailSubjectView&>(o).handleTouchUp(); },
        pf::ControlEventTouchUpInside);
}

std::string EmailSubjectView::describeState() const
{
    return std::string(active() ? " active" : "") + " " + pf::quotedForDump(enteredSubject());
}

std::u16string EmailSubjectView::enteredSubject() const
{
    return m_entryField->text();
}

void EmailSubjectView::setEnteredSubject(const std::u16string& subject)
{
    m_entryField->setText(subject);
}

void EmailSubjectView::setActive(bool a)
{
    if (m_active.get() != a)
        m_active.set(a);
}

void EmailSubjectView::handleTouchUp()
{
    m_entryField->becomeFirstResponder();
}

void EmailSubjectView::textFieldDidBeginEditing(pf::TextField&)
{
    setActive(true);
}

void EmailSubjectView::textFieldDidEndEditing(pf::TextField&)
{
    // A handler may drop the last outside reference to this view; keep holds it until the method
    // returns. The flag is cleared first, so handlers already see the field as inactive.
    pf::Ref<pf::Object> keep = shared_from_this();
    setActive(false);
    sendActionsForControlEvents(pf::ControlEventEditingDidEnd);
}

bool EmailSubjectView::textFieldShouldReturn(pf::TextField& field)
{
    pf::Ref<pf::Object> keep = shared_from_this();
    // The on-exit event goes out before the field gives up the focus; the end of editing that
    // follows sends its own event from textFieldDidEndEditing().
    sendActionsForControlEvents(pf::ControlEventEditingDidEndOnExit);
    field.resignFirstResponder();
    return true;
}

void EmailSubjectView::layoutSubviews()
{
    pg::Rect inner = bounds();
    if (inner.h > 8)
        inner = pg::Rect{inner.x + 4, inner.y + 4, inner.w - 8, inner.h - 8};
    const pg::Rect t = m_subjectTitle->frame();
    m_subjectTitle->setFrame(pg::Rect{inner.x, inner.y, t.w, t.h});
    // The field begins 4 points after the caption and ends at the inner
    // right edge.
    const double x = inner.x + t.w + 4;
    const pg::Rect e = m_entryField->frame();
    // For bounds 320 wide at x 0 and a caption 60 wide, inner runs from 4 to 316, x is 68 and the
    // field is 248 wide.
    m_entryField->setFrame(pg::Rect{x, inner.y, inner.x + inner.w - x, e.h});
    // Worked out from the field's height and not from the current frame, so resizing does not feed
    // back into it and layout settles. A field 24 high at inner.y 4 gives 32.
    const double height = inner.y + e.h + 4;
    if (frame().h != height)
    {
        pg::Rect f = frame();
        f.h = height;
        setFrame(f);
        setNeedsDisplay();
        if (m_frameObserver)
            m_frameObserver();
    }
}

void EmailSubjectView::drawRect(const pg::Rect&)
{
    compose_entry::drawFieldBackground(bounds());
}

pf::Ref<EmailAttachmentsView> EmailAttachmentsView::create(const pg::Rect& frame)
{
    auto view = pf::make<EmailAttachmentsView>();
    view->setFrame(frame);
    view->setAutoresizesSubviews(false);
    view->m_labelView = pf::make<pf::Label>();
    view->m_labelView->setFont(EmailAddressEntryFont());
    view->m_labelView->setLineBreakMode(pf::LineBreakMode::TruncateMiddle);
    // Left margin 8, right margin 4: a frame 320 wide gives a label 308 wide, the same width
    // layoutSubviews() derives from the bounds.
    view->m_labelView->setFrame(pg::Rect{8, 4, frame.w - 12, kAddressEntryLineHeight - 2});
    view->addSubview(view->m_labelView);
    return view;
}

std::u16string EmailAttachmentsView::informativeText() const
{
    return m_labelView->text();
}

void EmailAttachmentsView::setInformativeText(const std::u16string& text)
{
    m_labelView->setText(text);
}

void EmailAttachmentsView::layoutSubviews()
{
    const pg::Rect b = bounds();
    pg::Rect f = m_labelView->frame();
    f.w = b.x + b.w - 4 - f.x;
    m_labelView->setFrame(f);
}

void EmailAttachmentsView::drawRect(const pg::Rect&)
{
    compose_entry::drawFieldBackground(bounds());
}
