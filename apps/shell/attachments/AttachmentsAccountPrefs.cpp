/*
 * Manages two shared objects: the account's settings, read from the user defaults, and the context
 * over the attachments cache. Each is made at first use and then reused until
 * deleteFromUserDefaults or resetAttachmentsManagedObjects drops it. Changes to the settings stay
 * in memory until saveToUserDefaults writes them. The context is reached through
 * attachmentsManagedObjects, which has persistentStoreCoordinator prepare the folder and the file
 * before the store is opened.
 */
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"

#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/attachments/AttachmentsStore.h"
#include "apps/shell/helpers/ZVMigrationManager.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <filesystem>

#include <sys/stat.h>

// These strings name data that is already stored, so with a changed value earlier settings or an
// existing cache file would no longer be found.
const char16_t* const AttachmentsAccountPrefs::kDefaultsKey = u"AttachmentsAccountDictionaryKey";
const char16_t* const AttachmentsAccountPrefs::kEmailsListKey = u"AttachmentsAccountEmailsListKey";
const char* const AttachmentsAccountPrefs::kStoreFileName = "EmailAttachmentsCache.sqlite3";
const char* const AttachmentsAccountPrefs::kLegacyStoreFileName = "ZV_Database.sqlite";

namespace {

pf::Ref<AttachmentsAccountPrefs>& sharedAttachmentsPrefs()
{
    static pf::Ref<AttachmentsAccountPrefs> shared;
    return shared;
}

// Made once and kept to the process's end (screens that outlive static
// destruction still reach it).
std::unique_ptr<AttachmentsManagedObjectContext>& sharedAttachmentsContext()
{
    static auto* shared = new std::unique_ptr<AttachmentsManagedObjectContext>();
    return *shared;
}

// Uses lstat, so a symbolic link counts as present even when its target is gone. Any failure of
// the call reads as absent.
bool attachmentsPathExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

// Tolerates odd content: a list holding "a", 5 and "b" gives the two strings, and a dictionary
// without a list gives no addresses but still counts as stored settings.
AttachmentsAccountPrefs::AttachmentsAccountPrefs(const std::optional<pf::Value::Dictionary>& stored)
{
    if (!stored)
        return;
    m_newPrefs = false;
    auto found = stored->find(kEmailsListKey);
    if (found != stored->end() && found->second.kind() == pf::Value::Kind::Array)
        for (const pf::Value& e : found->second.array())
            if (e.kind() == pf::Value::Kind::String)
                m_emails.push_back(e.string());
}

bool AttachmentsAccountPrefs::isAvailable()
{
    return ShellScope::defaults().objectForKey(kDefaultsKey).kind() == pf::Value::Kind::Dictionary;
}

// Once made, the object is returned without another look at the defaults, so a dictionary changed
// there by other means isn't noticed until the shared settings are dropped.
AttachmentsAccountPrefs& AttachmentsAccountPrefs::loadFromUserDefaults()
{
    pf::Ref<AttachmentsAccountPrefs>& shared = sharedAttachmentsPrefs();
    if (shared)
        return *shared;
    const pf::Value stored = ShellScope::defaults().objectForKey(kDefaultsKey);
    std::optional<pf::Value::Dictionary> dictionary;
    if (stored.kind() == pf::Value::Kind::Dictionary)
        dictionary = stored.dictionary();
    shared = pf::make<AttachmentsAccountPrefs>(dictionary);
    return *shared;
}

// Drops the shared reference too, so a reference obtained earlier from loadFromUserDefaults must
// not be used afterwards unless its holder keeps its own pf::Ref.
void AttachmentsAccountPrefs::deleteFromUserDefaults()
{
    ShellScope::defaults().removeObjectForKey(kDefaultsKey);
    ShellScope::defaults().synchronize();
    sharedAttachmentsPrefs().reset();
}

// Replaces the whole dictionary, so other keys in it would be lost. An empty list is written as
// well, and isAvailable then answers true.
void AttachmentsAccountPrefs::saveToUserDefaults()
{
    pf::Value::Array emails;
    for (const std::u16string& e : m_emails)
        emails.push_back(pf::Value(e));
    ShellScope::defaults().setObject(pf::Value(pf::Value::Dictionary{{kEmailsListKey, pf::Value(emails)}}),
                                     kDefaultsKey);
    ShellScope::defaults().synchronize();
    m_newPrefs = false;
}

// Records and files are handled separately: when the store can't be opened or the fetch fails, the
// files are still removed.
void AttachmentsAccountPrefs::deleteAllAttachments()
{
    if (AttachmentsManagedObjectContext* context = attachmentsManagedObjects())
    {
        std::vector<pf::Ref<AttachmentsListItem>> all;
        if (context->fetch(all))
            for (const auto& item : all)
                context->deleteObject(*item);
        if (context->hasChanges())
            context->save();
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    if (folder.empty())
        return;
    // Entries are removed as themselves: a link goes, never what it names.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        // Each removal has its own error code. Using ec here would let one entry that can't be
        // removed end the loop, since ec is what the loop tests.
        std::error_code removed;
        fs::remove_all(it->path(), removed);
    }
}

std::unique_ptr<pf::SqlStore> AttachmentsAccountPrefs::persistentStoreCoordinator()
{
    const std::string folder = InterestingDirectories::zelvaneAppSupportPath();
    if (folder.empty())
        return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string oldPath = folder + "/" + kLegacyStoreFileName;
    const std::string newPath = folder + "/" + kStoreFileName;
    // An old cache becomes the new one unless there is one already; the old
    // file goes either way (failures ignored).
    if (attachmentsPathExists(oldPath))
    {
        // Has to happen before the store is opened: once a file stands at newPath, the old cache
        // is no longer taken over. After a successful rename the remove below finds nothing.
        if (!attachmentsPathExists(newPath))
            std::filesystem::rename(oldPath, newPath, ec);
        std::filesystem::remove(oldPath, ec);
    }
    ZVError error, recreation;
    std::unique_ptr<pf::SqlStore> store = ZVMigrationManager::managedObjectContextFromStorePath(
        newPath, &AttachmentsManagedObjectContext::model(), &error, true, &recreation);
    if (!store)
        ShellLog::line("attachments: the cache store cannot be opened");
    return store;
}

// The shared pointer is set only when a store was opened, so a failure leaves no half-made context
// behind. The context stays owned here; callers must not delete it.
AttachmentsManagedObjectContext* AttachmentsAccountPrefs::attachmentsManagedObjects()
{
    std::unique_ptr<AttachmentsManagedObjectContext>& shared = sharedAttachmentsContext();
    if (!shared)
        if (std::unique_ptr<pf::SqlStore> store = persistentStoreCoordinator())
            shared = std::make_unique<AttachmentsManagedObjectContext>(std::move(store));
    return shared.get();
}

// Destroys the context, so pointers handed out before are no longer valid. The next
// attachmentsManagedObjects call asks for the folder path again and opens the store found there.
void AttachmentsAccountPrefs::resetAttachmentsManagedObjects()
{
    sharedAttachmentsContext().reset();
}
