/*
 * Stacks the compose fields from top to bottom at their own heights and makes the view as tall as
 * the stack. Activation of To, From or Subject, and the start of editing in the message, lead to
 * collapseFieldsIfNecessary, which shows or folds Cc and Bcc. Height changes reported by the
 * fields only mark the view for layout; layoutSubviews then places everything and passes a new
 * height on to the view's own observer. Both paths share m_collapsed, which picks the places used
 * in layout. setFields has to come before awakeFromNib, which folds the fields and starts the
 * watching.
 */
#include "apps/mail/compose/EmailMessageView.h"

#include "apps/mail/compose/EmailAddressView.h"
#include "apps/mail/compose/EmailSubjectView.h"
#include "apps/mail/compose/FromAddressView.h"
#include "platform/controls/PfTextView.h"

const char* const EmailMessageView::kCollapsingAnimation = "Collapsing";
const char* const EmailMessageView::kExpandingAnimation = "Expanding";

namespace {

// The observation and animation contexts, told apart by address.
char gObservingActiveViewContext;
char gObservingFramesContext;
char gCollapsingCCAndBCCContext;
char gExpandingCCAndBCCContext;

} // namespace

EmailMessageView::~EmailMessageView()
{
    // The fields can outlive this view, so its callbacks are taken off them here and do not stay
    // behind.
    if (m_messageObservation)
        pf::NotificationCenter::defaultCenter().removeObserver(m_messageObservation);
    ignoreActivations();
    ignoreFrames();
}

std::string EmailMessageView::describeState() const
{
    return m_collapsed ? " collapsed" : " expanded";
}

void EmailMessageView::setFields(const pf::Ref<EmailAddressView>& to, const pf::Ref<EmailAddressView>& cc,
                                 const pf::Ref<EmailAddressView>& bcc, const pf::Ref<FromAddressView>& from,
                                 const pf::Ref<EmailSubjectView>& subject,
                                 const pf::Ref<EmailAttachmentsView>& attachments, const pf::Ref<pf::TextView>& message)
{
    m_to = to, m_cc = cc, m_bcc = bcc, m_from = from, m_subject = subject, m_attachments = attachments;
    m_message = message;
    for (const pf::Ref<pf::View>& v : std::initializer_list<pf::Ref<pf::View>>{m_to, m_cc, m_bcc, m_from, m_subject,
                                                                              m_attachments, m_message})
        if (v && !v->superview())
            addSubview(v);
}

void EmailMessageView::awakeFromNib()
{
    // The fields follow the view's width; their heights are their own.
    setAutoresizesSubviews(true);
    for (pf::View* v : std::initializer_list<pf::View*>{m_to.get(), m_cc.get(), m_bcc.get(), m_from.get(),
                                                       m_subject.get(), m_attachments.get(), m_message.get()})
        if (v)
            v->setAutoresizingMask(pf::FlexibleWidth);
    // Folding comes before the watching starts, so this first placement reaches no frame observer.
    // It uses Cc, Bcc and From directly, so those three must be set by now.
    collapseCCAndBCCFields(false);
    watchActivations();
    watchFrames();
    pf::Weak<pf::Object> weak = weak_from_this();
    m_messageObservation = pf::NotificationCenter::defaultCenter().addObserver(
        pf::TextView::TextDidBeginEditingNotification, m_message.get(), [weak](const pf::Notification&) {
            if (pf::Ref<pf::Object> keep = weak.lock())
                static_cast<EmailMessageView&>(*keep).messageViewDidBeginEditing();
        });
}

void EmailMessageView::messageViewDidBeginEditing()
{
    collapseFieldsIfNecessary();
}

// Cc and Bcc are not observed here; their active state is read when collapseFieldsIfNecessary
// runs.
void EmailMessageView::watchActivations()
{
    (void)gObservingActiveViewContext;
    // An owning reference would let the view's own fields keep it alive. The weak one is locked
    // for each call, so the view cannot go away while activeChanged runs.
    pf::Weak<pf::Object> weak = weak_from_this();
    auto observer = [weak](const bool&, const bool& after) {
        if (pf::Ref<pf::Object> keep = weak.lock())
            static_cast<EmailMessageView&>(*keep).activeChanged(after);
    };
    // A token of 0 stands for not watched, so calling this twice adds no second observer.
    if (m_to && !m_toActive)
        m_toActive = m_to->activeObservable().observe(observer);
    if (m_from && !m_fromActive)
        m_fromActive = m_from->activeObservable().observe(observer);
    if (m_subject && !m_subjectActive)
        m_subjectActive = m_subject->activeObservable().observe(observer);
}

void EmailMessageView::ignoreActivations()
{
    if (m_to && m_toActive)
        m_to->activeObservable().removeObserver(m_toActive);
    if (m_from && m_fromActive)
        m_from->activeObservable().removeObserver(m_fromActive);
    if (m_subject && m_subjectActive)
        m_subject->activeObservable().removeObserver(m_subjectActive);
    m_toActive = m_fromActive = m_subjectActive = 0;
}

void EmailMessageView::watchFrames()
{
    (void)gObservingFramesContext;
    if (m_observingFrames)
        return;
    pf::Weak<pf::Object> weak = weak_from_this();
    auto relayout = [weak] {
        if (pf::Ref<pf::Object> keep = weak.lock())
            static_cast<pf::View&>(*keep).setNeedsLayout();
    };
    // An address field has room for one frame observer, so this replaces whatever was set there
    // before.
    for (EmailAddressView* v : {m_to.get(), m_cc.get(), m_bcc.get()})
        if (v)
            v->setFrameObserver(relayout);
    if (m_subject)
        m_subject->setFrameObserver(relayout);
    m_observingFrames = true;
}

void EmailMessageView::ignoreFrames()
{
    if (!m_observingFrames)
        return;
    for (EmailAddressView* v : {m_to.get(), m_cc.get(), m_bcc.get()})
        if (v)
            v->setFrameObserver(nullptr);
    if (m_subject)
        m_subject->setFrameObserver(nullptr);
    m_observingFrames = false;
}

// Losing activity is ignored, so folding is decided when the next field takes over and not in the
// gap between two fields.
void EmailMessageView::activeChanged(bool nowActive)
{
    if (nowActive)
        collapseFieldsIfNecessary();
}

// Activity is tested before the counts, so an empty Cc field that is being edited is not folded.
// With one address in Bcc and To active, neither branch runs and the fields stay as they are.
void EmailMessageView::collapseFieldsIfNecessary()
{
    if ((m_from && m_from->active()) || (m_bcc && m_bcc->active()) || (m_cc && m_cc->active()))
        expandCCAndBCCFields(true);
    else if (m_bcc && m_cc && m_bcc->addressCount() == 0 && m_cc->addressCount() == 0)
        collapseCCAndBCCFields(true);
}

void EmailMessageView::collapseCCAndBCCFields(bool animated)
{
    if (m_collapsed)
        return;
    // Set before the fields move, so a layout during the animation already uses the collapsed
    // places and a repeated call returns at once.
    m_collapsed = true;
    if (animated)
    {
        // Cc and Bcc stay visible while they slide under From; animationDidStop hides them
        // afterwards.
        pf::View::beginAnimations(kCollapsingAnimation, &gCollapsingCCAndBCCContext);
        pf::View::setAnimationDelegate(shared_from_this());
        pf::View::setAnimationDidStopSelector(
            [](pf::Object& d, const std::string& id, bool finished, void* context) {
                static_cast<EmailMessageView&>(d).animationDidStop(id, finished, context);
            });
        putFieldsInCollapsedLocation();
        pf::View::commitAnimations();
    }
    else
    {
        m_cc->setHidden(true);
        m_bcc->setHidden(true);
        putFieldsInCollapsedLocation();
    }
    m_from->setIsPlaceholder(true);
}

// The finished flag is not looked at: a collapse that was cut short still hides the fields as long
// as m_collapsed holds.
void EmailMessageView::animationDidStop(const std::string&, bool, void* context)
{
    // Hidden at the end, unless an expansion came meanwhile.
    if (context == &gCollapsingCCAndBCCContext && m_collapsed)
    {
        m_cc->setHidden(true);
        m_bcc->setHidden(true);
    }
}

void EmailMessageView::expandCCAndBCCFields(bool animated)
{
    if (!m_collapsed)
        return;
    // Pending layout is settled while m_collapsed is still true, so the fields start out from
    // their folded places.
    layoutIfNeeded();
    m_collapsed = false;
    // Transparent but no longer hidden is the starting point, set outside the animation block so
    // that only the fade to 1 and the move are animated.
    m_cc->setAlpha(0);
    m_bcc->setAlpha(0);
    m_cc->setHidden(false);
    m_bcc->setHidden(false);
    if (animated)
        pf::View::beginAnimations(kExpandingAnimation, &gExpandingCCAndBCCContext);
    m_cc->setAlpha(1);
    m_bcc->setAlpha(1);
    // Called directly and not just marked as needed, so the new frames are set inside the
    // animation block.
    layoutSubviews();
    if (animated)
        pf::View::commitAnimations();
    m_from->setIsPlaceholder(false);
}

// Each placed field moves top down by its height. With To, Cc, Bcc and From 38 high, the expanded
// tops are 0, 38, 76 and 114, and Subject starts at 152; collapsed, Cc, Bcc and From share 38 and
// Subject starts at 76. Callers check first that all the fields are set.
void EmailMessageView::placeStack(double top, bool collapsedPlaces)
{
    const double left = bounds().x;
    auto place = [&top, left](pf::View* v) {
        if (!v)
            return;
        const pg::Rect f = v->frame();
        v->setFrame(pg::Rect{left, top, f.w, f.h});
        top += f.h;
    };
    place(m_to.get());
    if (collapsedPlaces)
    {
        // Cc and Bcc lie where the From field lies, under it.
        for (EmailAddressView* v : {m_cc.get(), m_bcc.get()})
        {
            const pg::Rect f = v->frame();
            const pg::Rect from = m_from->frame();
            v->setFrame(pg::Rect{left, top, f.w, from.h});
        }
    }
    else
    {
        place(m_cc.get());
        place(m_bcc.get());
    }
    place(m_from.get());
    place(m_subject.get());
    place(m_attachments.get());
    place(m_message.get());
    // Raised in this order, From ends up in front and covers Cc and Bcc when they share its place.
    bringSubviewToFront(m_bcc.get());
    bringSubviewToFront(m_from.get());
}

void EmailMessageView::layoutSubviews()
{
    if (!m_to || !m_cc || !m_bcc || !m_from || !m_subject || !m_attachments || !m_message)
        return;
    // Moving a field may make it report a frame change, which would ask for another layout from
    // inside this one. The earlier state is kept so that a view that was not watching does not
    // start to.
    const bool watching = m_observingFrames;
    ignoreFrames();
    placeStack(bounds().y, m_collapsed);
    const pg::Rect last = static_cast<pf::View&>(*m_message).frame();
    const double height = last.y + last.h - bounds().y;
    // The observer hears only of a changed height, so an owner that lays out again in answer is
    // not called a second time for the same height.
    if (frame().h != height)
    {
        pg::Rect f = frame();
        f.h = height;
        setFrame(f);
        if (m_frameObserver)
            m_frameObserver();
    }
    if (watching)
        watchFrames();
}

// Moves the fields only; the view's own height is left to layoutSubviews.
void EmailMessageView::putFieldsInCollapsedLocation()
{
    if (!m_to || !m_cc || !m_bcc || !m_from || !m_subject || !m_attachments || !m_message)
        return;
    const bool watching = m_observingFrames;
    ignoreFrames();
    placeStack(bounds().y, true);
    if (watching)
        watchFrames();
}
