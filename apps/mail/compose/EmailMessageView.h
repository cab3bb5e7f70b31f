#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/PfNotificationCenter.h"
#include "platform/ui/PfView.h"

namespace pf {
class TextView;
}
class EmailAddressView;
class FromAddressView;
class EmailSubjectView;
class EmailAttachmentsView;

// The compose screen's stack: To, Cc, Bcc, From, Subject, the attachment
// line and the message, one below the other at their own heights; the view
// is as tall as the stack. Cc and Bcc fold away under the From field (then
// a placeholder line "Cc/Bcc, From:") while they are not in use: they
// expand when the From, Cc or Bcc field becomes active, and collapse
// (animated) when To, Subject or the message becomes active with both
// lists empty.
class EmailMessageView : public pf::View
{
public:
    // The block ids and contexts of the two animations.
    static const char* const kCollapsingAnimation; // "Collapsing"
    static const char* const kExpandingAnimation;  // "Expanding"

    EmailMessageView() = default;
    ~EmailMessageView() override;
    const char* className() const override { return "EmailMessageView"; }
    std::string describeState() const override;

    // The stacked elements, given once before awakeFromNib.
    void setFields(const pf::Ref<EmailAddressView>& to, const pf::Ref<EmailAddressView>& cc,
                   const pf::Ref<EmailAddressView>& bcc, const pf::Ref<FromAddressView>& from,
                   const pf::Ref<EmailSubjectView>& subject, const pf::Ref<EmailAttachmentsView>& attachments,
                   const pf::Ref<pf::TextView>& message);
    // Starts collapsed, watching the fields.
    void awakeFromNib();

    void collapseCCAndBCCFields(bool animated);
    void expandCCAndBCCFields(bool animated);
    void collapseFieldsIfNecessary();
    void putFieldsInCollapsedLocation();
    void watchActivations();
    void ignoreActivations();
    void watchFrames();
    void ignoreFrames();
    void messageViewDidBeginEditing();
    void animationDidStop(const std::string& animationId, bool finished, void* context);
    void layoutSubviews() override;
    // Told after the view changed its own height.
    void setFrameObserver(std::function<void()> observer) { m_frameObserver = std::move(observer); }

    bool ccAndbccCollapsed() const { return m_collapsed; }
    bool isObservingFrames() const { return m_observingFrames; }
    EmailAddressView* toAddressView() const { return m_to.get(); }
    EmailAddressView* ccAddressView() const { return m_cc.get(); }
    EmailAddressView* bccAddressView() const { return m_bcc.get(); }
    FromAddressView* fromAddressView() const { return m_from.get(); }
    EmailSubjectView* subjectView() const { return m_subject.get(); }
    EmailAttachmentsView* attachmentsView() const { return m_attachments.get(); }
    pf::TextView* mailMessageView() const { return m_message.get(); }

private:
    void activeChanged(bool nowActive);
    void placeStack(double top, bool collapsedPlaces);

    pf::Ref<EmailAddressView> m_to, m_cc, m_bcc;
    pf::Ref<FromAddressView> m_from;
    pf::Ref<EmailSubjectView> m_subject;
    pf::Ref<EmailAttachmentsView> m_attachments;
    pf::Ref<pf::TextView> m_message;
    bool m_observingFrames = false;
    bool m_collapsed = false;
    int m_toActive = 0, m_fromActive = 0, m_subjectActive = 0;
    pf::NotificationCenter::TokenRef m_messageObservation;
    std::function<void()> m_frameObserver;
};
