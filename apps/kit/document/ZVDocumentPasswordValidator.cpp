/*
 * Runs the questions asked before a document is loaded as a chain of alerts, each tagged with a
 * context string. startValidation() either goes straight to openValidationSuccess() or shows the
 * password prompt; alertViewClickedButtonAtIndex() then reads the context and the button index to
 * choose the next step. Every path ends in complete(), which tells the delegate, and m_openAllowed
 * says whether the document may be loaded. Between alerts nothing waits: the state lives in the
 * members and in the alert's context.
 */
#include "apps/kit/document/ZVDocumentPasswordValidator.h"

#include <cstring>

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/document/ZVDocument.h"
#include "apps/kit/document/ZVDocumentPasswordPrompt.h"
#include "platform/ui/PfView.h"

// Clicks are matched to their alert by comparing these texts, so each must differ from the others.
const char16_t* const kDocumentOpenPasswordAlertViewContext = u"DocumentOpenPasswordAlertViewContext";
const char16_t* const kIncorrectDocumentOpenPasswordAlertViewContext =
    u"IncorrectDocumentOpenPasswordAlertViewContext";
const char16_t* const kDocumentSaveAsOnlyAlertViewContext = u"DocumentModifySaveAsAlertViewContext";

ZVDocumentPasswordValidator::ZVDocumentPasswordValidator(ZVDocument* document,
                                                         const pf::Ref<ZVDocumentPasswordValidatorDelegate>& delegate)
    : m_document(document), m_delegate(delegate)
{
}

ZVDocumentPasswordValidator::~ZVDocumentPasswordValidator()
{
    m_delegate.reset();
}

// Only the click is wanted; the other optional alert calls are declined by their selector name.
bool ZVDocumentPasswordValidator::responds(const char* selector) const
{
    return std::strcmp(selector, "alertView:clickedButtonAtIndex:") == 0;
}

// Without a password to ask for, the delegate may hear of completion before this returns. A
// document that needs one is marked read-only at once, so even the right password leads to the
// Save As notice.
void ZVDocumentPasswordValidator::startValidation()
{
    if (m_document && m_document->NeedOpenPassword())
    {
        m_isReadOnly = true;
        showDocumentOpenPasswordPrompt();
    }
    else
        openValidationSuccess();
}

void ZVDocumentPasswordValidator::showDocumentOpenPasswordPrompt()
{
    // The alert takes this object as its delegate, which needs a shared reference; the validator
    // must therefore be owned by a pf::Ref, as pf::make gives.
    auto self = std::static_pointer_cast<ZVDocumentPasswordValidator>(shared_from_this());
    auto prompt = ZVDocumentPasswordPrompt::create(
        ZVSharedLocalizedString(u"Restricted"),
        ZVSharedLocalizedString(u"Access to open the file is encrypted.  Enter password to open file.\n\n"), self,
        ZVSharedLocalizedString(u"Cancel"), ZVSharedLocalizedString(u"Done"));
    prompt->setAutoresizingMask(prompt->autoresizingMask() | pf::FlexibleBottomMargin);
    prompt->setNeedsLayout();
    prompt->setContext(kDocumentOpenPasswordAlertViewContext);
    show(*prompt);
}

void ZVDocumentPasswordValidator::showDocumentSaveAsOnlyAlert()
{
    auto self = std::static_pointer_cast<ZVDocumentPasswordValidator>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(
        ZVSharedLocalizedString(u"Restricted"),
        ZVSharedLocalizedString(
            u"Write access to the file is restricted.  To save your edits, select Save As option."),
        self, ZVSharedLocalizedString(u"OK"), std::vector<std::u16string>());
    alert->setContext(kDocumentSaveAsOnlyAlertViewContext);
    show(*alert);
}

// A wrong password does not complete the validation: it shows the Cancel/Retry alert, and Retry
// brings a new prompt, with no limit on the tries.
void ZVDocumentPasswordValidator::validateOpenPassword(const std::u16string& password)
{
    if (m_document && m_document->OpenAllowed(password))
    {
        openValidationSuccess();
        return;
    }
    auto self = std::static_pointer_cast<ZVDocumentPasswordValidator>(shared_from_this());
    auto alert = pf::make<ZVAlertView>(ZVSharedLocalizedString(u"Restricted"),
                                       ZVSharedLocalizedString(u"The password is incorrect. Please try again."), self,
                                       ZVSharedLocalizedString(u"Cancel"),
                                       std::vector<std::u16string>{ZVSharedLocalizedString(u"Retry")});
    alert->setContext(kIncorrectDocumentOpenPasswordAlertViewContext);
    show(*alert);
}

void ZVDocumentPasswordValidator::openValidationSuccess()
{
    m_openAllowed = true;
    if (m_document)
    {
        // Restrictions are worked out once, and not at all when the protection came from restored
        // state.
        if (!m_document->restrictionsChecked() && !m_document->protectionFromState())
            m_document->CheckRestrictions();
        if (m_document->modifyPasswordProtected())
            m_isReadOnly = true;
    }
    if (m_isReadOnly)
    {
        // Completion waits for the click on this notice, so the function returns without calling
        // complete(); calling it here too would tell the delegate twice.
        showDocumentSaveAsOnlyAlert();
        if (m_document)
            m_document->setReadOnly(true);
        return;
    }
    complete();
}

// In the first two alerts index 1 goes on and anything else gives up. For example, Done with a
// wrong password, then Retry, then Cancel ends in complete() with m_openAllowed still false. The
// read-only notice completes on whichever button.
void ZVDocumentPasswordValidator::alertViewClickedButtonAtIndex(pf::AlertView& alert, int index)
{
    auto* zv = dynamic_cast<ZVAlertView*>(&alert);
    const std::u16string context = zv ? zv->context() : std::u16string();
    if (context == kDocumentOpenPasswordAlertViewContext)
    {
        if (index == 1)
        {
            auto* prompt = dynamic_cast<ZVDocumentPasswordPrompt*>(&alert);
            std::u16string text = prompt ? prompt->secureText() : std::u16string();
            validateOpenPassword(text);
            // Clears this local copy of the password once it has been checked.
            ZVWipeText(text);
        }
        else
            complete();
    }
    else if (context == kIncorrectDocumentOpenPasswordAlertViewContext)
    {
        if (index == 1)
            showDocumentOpenPasswordPrompt();
        else
            complete();
    }
    else if (context == kDocumentSaveAsOnlyAlertViewContext)
        complete();
}

// The delegate hears first, so it can still act on the alert before it appears.
void ZVDocumentPasswordValidator::show(ZVAlertView& alert)
{
    if (pf::Ref<ZVDocumentPasswordValidatorDelegate> d = m_delegate)
        d->documentPasswordValidationShowsAlert(*this, alert);
    alert.show();
}

void ZVDocumentPasswordValidator::complete()
{
    // Kept alive while the delegate hears: it may release the validator.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (pf::Ref<ZVDocumentPasswordValidatorDelegate> d = m_delegate)
        d->documentPasswordValidationDidComplete(*this);
}
