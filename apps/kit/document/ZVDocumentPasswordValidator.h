#pragma once
#include <string>

#include "platform/controls/PfAlertView.h"

class ZVAlertView;
class ZVDocument;
class ZVDocumentPasswordValidator;

// Alert contexts of the validation.
extern const char16_t* const kDocumentOpenPasswordAlertViewContext;
extern const char16_t* const kIncorrectDocumentOpenPasswordAlertViewContext;
extern const char16_t* const kDocumentSaveAsOnlyAlertViewContext;

class ZVDocumentPasswordValidatorDelegate
{
public:
    virtual ~ZVDocumentPasswordValidatorDelegate() = default;
    virtual void documentPasswordValidationDidComplete(ZVDocumentPasswordValidator& validator) = 0;
    // Each alert of the validation (the password prompt, the retry after a
    // wrong password, the read-only notice) just before it shows.
    virtual void documentPasswordValidationShowsAlert(ZVDocumentPasswordValidator& validator, ZVAlertView& alert)
    {
        (void)validator;
        (void)alert;
    }
};

// Asks for a document's open password before it is loaded: the prompt, a
// retry after a wrong password, and the notice that a protected document
// opens read-only. The delegate hears once, at the end, and reads
// openAllowed. Main thread.
class ZVDocumentPasswordValidator : public pf::Object, public pf::AlertViewDelegate
{
public:
    ZVDocumentPasswordValidator(ZVDocument* document, const pf::Ref<ZVDocumentPasswordValidatorDelegate>& delegate);
    ~ZVDocumentPasswordValidator() override;

    void startValidation();
    ZVDocument* document() const { return m_document; }
    bool openAllowed() const { return m_openAllowed; }
    bool isReadOnly() const { return m_isReadOnly; }
    bool modifyAllowed() const { return m_modifyAllowed; }
    const pf::Ref<ZVDocumentPasswordValidatorDelegate>& delegate() const { return m_delegate; }
    void setDelegate(const pf::Ref<ZVDocumentPasswordValidatorDelegate>& d) { m_delegate = d; }

    bool responds(const char* selector) const override;
    void alertViewClickedButtonAtIndex(pf::AlertView& alert, int index) override;

    void showDocumentOpenPasswordPrompt();
    void showDocumentSaveAsOnlyAlert();
    void validateOpenPassword(const std::u16string& password);
    void openValidationSuccess();

private:
    void complete();
    // Tells the delegate, then shows the alert.
    void show(ZVAlertView& alert);

    ZVDocument* m_document; // not owned
    bool m_openAllowed = false;
    bool m_modifyAllowed = false;
    bool m_isReadOnly = false;
    pf::Ref<ZVDocumentPasswordValidatorDelegate> m_delegate;
};
