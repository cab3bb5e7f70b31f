/*
 * Declares a subject control that wraps a text field and relays its editing as control events and
 * an observable active flag, and a plain view with one label for the attachment. Both are built
 * through create(), which makes the child views that the text and layout methods dereference
 * without a null check.
 */
#pragma once
#include <functional>
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/controls/PfTextField.h"
#include "platform/runtime/PfObject.h"

namespace pf {
class Label;
}

// The subject line: a caption and a one-line entry field in the address
// entry font. Editing sets active; its end sends editing did end, Return
// editing did end on exit.
class EmailSubjectView : public pf::Control, public pf::TextFieldDelegate
{
public:
    static pf::Ref<EmailSubjectView> create(const pg::Rect& frame);
    // Leaves the title and the field null; create() fills them in.
    EmailSubjectView() = default;
    const char* className() const override { return "EmailSubjectView"; }
    std::string describeState() const override;

    std::u16string enteredSubject() const;
    void setEnteredSubject(const std::u16string& subject);
    bool active() const { return m_active.get(); }
    void setActive(bool active);
    pf::Observable<bool>& activeObservable() { return m_active; }
    void handleTouchUp();

    // Holds one observer: a new one replaces the last and an empty one turns it off. It runs from
    // layoutSubviews(), after the view has changed its own height.
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    pf::Label& subjectTitle() const { return *m_subjectTitle; }
    pf::TextField& entryField() const { return *m_entryField; }

    void textFieldDidBeginEditing(pf::TextField& field) override;
    void textFieldDidEndEditing(pf::TextField& field) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

private:
    // Call once, after a shared pointer owns the object.
    void completeInitialization();

    pf::Observable<bool> m_active{false};
    pf::Ref<pf::Label> m_subjectTitle;
    pf::Ref<pf::TextField> m_entryField;
    std::function<void()> m_frameObserver;
};

// The line that names the attachment.
class EmailAttachmentsView : public pf::View
{
public:
    static pf::Ref<EmailAttachmentsView> create(const pg::Rect& frame);
    const char* className() const override { return "EmailAttachmentsView"; }
    std::u16string informativeText() const;
    void setInformativeText(const std::u16string& text);
    pf::Label& labelView() const { return *m_labelView; }
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

private:
    pf::Ref<pf::Label> m_labelView;
};
