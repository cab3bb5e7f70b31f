/*
 * Keeps the list of attachment e-mail addresses in the user defaults and one shared object holding
 * it in memory. The first load reads the stored dictionary and later loads return the same object
 * without reading again, until a delete drops both the stored entry and the object. The editor's
 * two endings work on such an object: completing saves it before the delegate hears, cancelling
 * writes nothing.
 */
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "platform/store/PfUserDefaults.h"

#include <filesystem>

const char16_t* const AttachmentsAccountPrefs::kDefaultsKey = u"AttachmentsAccountDictionaryKey";
const char16_t* const AttachmentsAccountPrefs::kEmailsListKey = u"EmailsList";

namespace {

pf::Ref<AttachmentsAccountPrefs>& sharedAttachmentsPrefs()
{
    static pf::Ref<AttachmentsAccountPrefs> shared;
    return shared;
}

} // namespace

bool AttachmentsAccountPrefs::isAvailable()
{
    // A stored value of another kind counts as no account, the same test that loading makes.
    return ShellScope::defaults().objectForKey(kDefaultsKey).kind() == pf::Value::Kind::Dictionary;
}

AttachmentsAccountPrefs& AttachmentsAccountPrefs::loadFromUserDefaults()
{
    pf::Ref<AttachmentsAccountPrefs>& shared = sharedAttachmentsPrefs();
    if (shared)
        return *shared;
    shared = pf::make<AttachmentsAccountPrefs>();
    const pf::Value stored = ShellScope::defaults().objectForKey(kDefaultsKey);
    if (stored.kind() == pf::Value::Kind::Dictionary)
    {
        // Cleared only when a dictionary was found, so an object made from nothing stored stays
        // marked as new until its first save.
        shared->m_newPrefs = false;
        const pf::Value& emails = stored[kEmailsListKey];
        if (emails.kind() == pf::Value::Kind::Array)
            for (const pf::Value& e : emails.array())
                if (e.kind() == pf::Value::Kind::String)
                    shared->m_emails.push_back(e.string());
    }
    return *shared;
}

void AttachmentsAccountPrefs::deleteFromUserDefaults()
{
    ShellScope::defaults().removeObjectForKey(kDefaultsKey);
    // The next load builds a new object. A reference from an earlier load is no longer kept alive
    // from here, so callers must not go on using it without a Ref of their own.
    sharedAttachmentsPrefs().reset();
}

void AttachmentsAccountPrefs::deleteAllAttachments()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    if (folder.empty())
        return;
    // Entries are removed as themselves: a link goes, never what it names.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Its own error code, because ec ends the loop: an entry that cannot be removed is skipped
        // and the others still go.
        std::error_code removed;
        fs::remove_all(it->path(), removed);
    }
}

void AttachmentsAccountPrefs::saveToUserDefaults()
{
    pf::Value::Array emails;
    for (const std::u16string& e : m_emails)
        emails.push_back(pf::Value(e));
    // Replaces the whole stored dictionary, so a key other than the list does not survive a save.
    ShellScope::defaults().setObject(pf::Value(pf::Value::Dictionary{{kEmailsListKey, pf::Value(emails)}}),
                                     kDefaultsKey);
    m_newPrefs = false;
}

void EditAttachmentsAccountController::complete()
{
    // The delegate may drop the last reference to this controller during the call, and this one
    // keeps it alive until the method returns.
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_prefs)
        m_prefs->saveToUserDefaults();
    if (m_delegate)
        m_delegate->editAttachmentsAccountButtonClicked(*this, true);
}

void EditAttachmentsAccountController::cancel()
{
    pf::Ref<pf::Object> keep = shared_from_this();
    if (m_delegate)
        m_delegate->editAttachmentsAccountButtonClicked(*this, false);
}

