#pragma once
#include <string>
#include <vector>

#include "platform/controllers/PfViewController.h"
#include "platform/runtime/PfObject.h"
#include "apps/mail/mailbox/RVMailboxRepository.h"

class RVServer;

// The mail-attachments account's settings (its e-mail addresses), kept in
// the user defaults under "AttachmentsAccountDictionaryKey"; the mail
// subsystem brings the account itself.
class AttachmentsAccountPrefs : public pf::Object
{
public:
    static const char16_t* const kDefaultsKey;  // "AttachmentsAccountDictionaryKey"
    static const char16_t* const kEmailsListKey; // "EmailsList"
    // Whether a dictionary is stored.
    static bool isAvailable();
    // The shared settings: from the stored dictionary, or new when none is.
    static AttachmentsAccountPrefs& loadFromUserDefaults();
    // Removes the stored dictionary and forgets the shared settings.
    static void deleteFromUserDefaults();
    // Deletes every attachment of the account's store (the attachments
    // folder's contents; the folder stays).
    static void deleteAllAttachments();

    bool newPrefs() const { return m_newPrefs; }
    const std::vector<std::u16string>& emailsList() const { return m_emails; }
    void setEmailsList(const std::vector<std::u16string>& emails) { m_emails = emails; }
    void saveToUserDefaults();

private:
    bool m_newPrefs = true;
    std::vector<std::u16string> m_emails;
};

class EditAttachmentsAccountController;

// Told how the account editor ended: YES completed, NO cancelled.
class EditAttachmentsAccountDelegate
{
public:
    virtual ~EditAttachmentsAccountDelegate() = default;
    virtual void editAttachmentsAccountButtonClicked(EditAttachmentsAccountController& editor, bool completed) = 0;
};

// The screen that edits the account's e-mail addresses (a stand-in: it
// keeps the settings it edits and tells its delegate how it ended).
class EditAttachmentsAccountController : public pf::ViewController
{
public:
    EditAttachmentsAccountController(const pf::Ref<AttachmentsAccountPrefs>& prefs,
                                     EditAttachmentsAccountDelegate* delegate)
        : m_prefs(prefs), m_delegate(delegate)
    {
    }
    const char* className() const override { return "EditAttachmentsAccountController"; }
    const pf::Ref<AttachmentsAccountPrefs>& attachmentsAccountPrefs() const { return m_prefs; }
    bool hidesModalControls() const { return m_hidesModalControls; }
    void setHidesModalControls(bool hides) { m_hidesModalControls = hides; }
    bool editAttachments() const { return m_editAttachments; }
    void setEditAttachments(bool edit) { m_editAttachments = edit; }
    // The user's Done (the addresses saved) or Cancel.
    void complete();
    void cancel();

private:
    pf::Ref<AttachmentsAccountPrefs> m_prefs;
    EditAttachmentsAccountDelegate* m_delegate;
    bool m_hidesModalControls = false;
    bool m_editAttachments = false;
};

