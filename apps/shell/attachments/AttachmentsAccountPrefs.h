#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/PfObject.h"
#include "platform/runtime/PfValue.h"

class AttachmentsManagedObjectContext;
namespace pf {
class SqlStore;
}

// The mail-attachments account's settings (its e-mail addresses), kept in
// the user defaults under "AttachmentsAccountDictionaryKey" as a dictionary
// {"AttachmentsAccountEmailsListKey": [addresses]}; the account exists
// exactly when that dictionary does. As class functions, the cache of the
// mailbox's listing: the store "EmailAttachmentsCache.sqlite3" in the
// application-support folder and its one shared context.
class AttachmentsAccountPrefs : public pf::Object
{
public:
    static const char16_t* const kDefaultsKey;   // "AttachmentsAccountDictionaryKey"
    static const char16_t* const kEmailsListKey; // "AttachmentsAccountEmailsListKey"
    static const char* const kStoreFileName;     // "EmailAttachmentsCache.sqlite3"
    static const char* const kLegacyStoreFileName; // "ZV_Database.sqlite"

    // New settings (newPrefs true).
    AttachmentsAccountPrefs() = default;
    // From a stored dictionary (newPrefs false), or new without one.
    explicit AttachmentsAccountPrefs(const std::optional<pf::Value::Dictionary>& stored);

    // Whether a dictionary is stored.
    static bool isAvailable();
    // The shared settings: from the stored dictionary, or new when none is.
    static AttachmentsAccountPrefs& loadFromUserDefaults();
    // Removes the stored dictionary and forgets the shared settings.
    static void deleteFromUserDefaults();
    // Deletes every record of the cache (save errors ignored) and the files
    // of the attachments folder (the folder stays; links go as links).
    static void deleteAllAttachments();

    // The cache's store, opened afresh: a legacy "ZV_Database.sqlite" becomes
    // the store when there is none yet and is removed in any case; a store
    // that cannot be opened or migrated is made again, empty. Null when even
    // that fails.
    static std::unique_ptr<pf::SqlStore> persistentStoreCoordinator();
    // The shared context, made on the first call that opens the store; null
    // (and tried again at the next call) while it cannot be opened.
    static AttachmentsManagedObjectContext* attachmentsManagedObjects();
    // Forgets the shared context (a new application root in the tests).
    static void resetAttachmentsManagedObjects();

    bool newPrefs() const { return m_newPrefs; }
    const std::vector<std::u16string>& emailsList() const { return m_emails; }
    void setEmailsList(const std::vector<std::u16string>& emails) { m_emails = emails; }
    void saveToUserDefaults();

private:
    bool m_newPrefs = true;
    std::vector<std::u16string> m_emails;
};
