// The attachments cache: records filled from mailbox listings (hostile
// names made plain), the store's file with its legacy and damaged forms, the
// fetched results' notices after each save, the account's settings.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/attachments/AttachmentDetailsViewController.h"
#include "apps/shell/attachments/AttachmentsAccountPrefs.h"
#include "apps/shell/attachments/AttachmentsStore.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "platform/store/PfSqlStore.h"
#include "platform/store/PfUserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace attachments_store_test {

namespace fs = std::filesystem;

pf::Ref<RVMailboxAttachment> listed(pf::Value::Dictionary info)
{
    return pf::make<RVMailboxAttachment>(std::move(info));
}

pf::Value::Dictionary entry(const std::u16string& name, const char16_t* created, int part)
{
    return {{attachmentFileName, pf::Value(name)},
            {attachmentMimeType, pf::Value(std::u16string(u"application/pdf"))},
            {attachmentDateOfCreation, pf::Value(std::u16string(created))},
            {attachmentMailID, pf::Value(part)},
            {attachmentSize, pf::Value(2048)},
            {attachmentOwner, pf::Value(std::u16string(u"me"))},
            {attachmentURI, pf::Value(u"mbox://mail/" + name)}};
}

class AttachmentsStoreTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ZVUniversalTypes::sharedTypes().setupUniversalTypes();
        AttachmentsAccountPrefs::resetAttachmentsManagedObjects();
    }
    void TearDown() override
    {
        AttachmentsAccountPrefs::resetAttachmentsManagedObjects();
        AttachmentsAccountPrefs::deleteFromUserDefaults();
    }
    std::string supportPath(const char* name) const
    {
        return InterestingDirectories::zelvaneAppSupportPath() + "/" + name;
    }
    ShellHome home;
};

TEST_F(AttachmentsStoreTest, ListedNamesBecomeOnePlainFileName)
{
    struct Case
    {
        pf::Value name;
        pf::Value type;
        const char16_t* stored;
    };
    const Case cases[] = {
        {pf::Value(std::u16string(u"Report.doc")), pf::Value(), u"Report.doc"},
        {pf::Value(std::u16string(u"../x")), pf::Value(std::u16string(u"application/pdf")), u"Attachment.pdf"},
        {pf::Value(std::u16string(u"a/b")), pf::Value(), u"Attachment"},
        {pf::Value(std::u16string(u"a\\b")), pf::Value(std::u16string(u"no/such")), u"Attachment"},
        {pf::Value(std::u16string(u"")), pf::Value(std::u16string(u"application/pdf")), u"Attachment.pdf"},
        {pf::Value(std::u16string(u".")), pf::Value(), u"Attachment"},
        {pf::Value(std::u16string(u"..")), pf::Value(), u"Attachment"},
        {pf::Value(std::u16string(u"nul\0x", 5)), pf::Value(), u"Attachment"},
        {pf::Value(42), pf::Value(7), u"Attachment"},
        {pf::Value(), pf::Value(), u"Attachment"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttachmentsListItem::plainFileName(c.name, c.type), c.stored);
}

TEST_F(AttachmentsStoreTest, RecordsFilledFromListingsAndWrongMemberTypes)
{
    AttachmentsListItem item;
    item.subject = u"kept";
    item.setIsSelected(true);
    pf::Value::Dictionary info = entry(u"Budget.pdf", u"2011-05-01T10:00:00Z", 7);
    info[attachmentSubject] = pf::Value(std::u16string());
    info[attachmentAuthor] = pf::Value(std::u16string());
    item.setRvMailboxAttachment(listed(info));
    EXPECT_EQ(item.fileName, std::u16string(u"Budget.pdf"));
    EXPECT_EQ(item.subject, std::u16string(u"kept")); // an empty listed subject keeps the old one
    EXPECT_EQ(item.authorOrOwner(), u"");              // an empty author is shown as it is
    EXPECT_EQ(item.size, 2048);
    EXPECT_EQ(item.mailID, 7);
    EXPECT_TRUE(item.date.has_value());
    EXPECT_FALSE(item.isSelected());
    EXPECT_EQ(item.attachmentUTI(), "com.adobe.pdf");
    // A nil attachment drops the held one and changes nothing else.
    item.setRvMailboxAttachment(nullptr);
    EXPECT_FALSE(item.rvMailboxAttachment());
    EXPECT_EQ(item.fileName, std::u16string(u"Budget.pdf"));

    auto oddRef = pf::make<AttachmentsListItem>();
    AttachmentsListItem& odd = *oddRef;
    odd.setRvMailboxAttachment(listed({{attachmentFileName, pf::Value(pf::Value::Array{})},
                                       {attachmentSize, pf::Value(std::u16string(u"12x"))},
                                       {attachmentMailID, pf::Value(1e30)},
                                       {attachmentDateOfCreation, pf::Value(std::u16string(u"May 1"))},
                                       {attachmentMimeType, pf::Value(std::u16string(u"x/unknown"))},
                                       {attachmentAuthor, pf::Value(3)}}));
    EXPECT_EQ(odd.fileName, std::u16string(u"Attachment"));
    EXPECT_EQ(odd.size, 12);
    EXPECT_EQ(odd.mailID, 0);
    EXPECT_FALSE(odd.date.has_value());
    EXPECT_FALSE(odd.author.has_value());
    EXPECT_EQ(odd.attachmentUTI(), "");
    // The details of the odd record: the kind and date rows stay empty.
    AttachmentDetailsViewController details(oddRef);
    EXPECT_EQ(details.valueForRow(0), u"");
    EXPECT_EQ(details.valueForRow(2), u"Attachment");
    EXPECT_EQ(details.valueForRow(3), u"12 bytes");
    EXPECT_EQ(details.valueForRow(4), u"");
    EXPECT_EQ(details.valueForRow(5), u"");
}

TEST_F(AttachmentsStoreTest, LegacyStoreRenamedOrDiscardedAndDamagedStoreMadeAgain)
{
    fs::create_directories(InterestingDirectories::zelvaneAppSupportPath());
    // Legacy file alone: it becomes the store (not a store of this model:
    // made again, empty).
    std::ofstream(supportPath("ZV_Database.sqlite")) << "legacy cache";
    ASSERT_TRUE(AttachmentsAccountPrefs::persistentStoreCoordinator());
    EXPECT_FALSE(fs::exists(supportPath("ZV_Database.sqlite")));
    EXPECT_TRUE(fs::exists(supportPath("EmailAttachmentsCache.sqlite3")));
    // A record in the new store; a legacy file beside it is discarded.
    {
        AttachmentsManagedObjectContext* context = AttachmentsAccountPrefs::attachmentsManagedObjects();
        ASSERT_TRUE(context);
        context->insertNewObject()->setRvMailboxAttachment(listed(entry(u"a.pdf", u"2011-05-01T10:00:00Z", 1)));
        ASSERT_TRUE(context->save());
        AttachmentsAccountPrefs::resetAttachmentsManagedObjects();
    }
    std::ofstream(supportPath("ZV_Database.sqlite")) << "legacy cache";
    AttachmentsManagedObjectContext* context = AttachmentsAccountPrefs::attachmentsManagedObjects();
    ASSERT_TRUE(context);
    EXPECT_FALSE(fs::exists(supportPath("ZV_Database.sqlite")));
    std::vector<pf::Ref<AttachmentsListItem>> all;
    ASSERT_TRUE(context->fetch(all));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->fileName, std::u16string(u"a.pdf"));
    AttachmentsAccountPrefs::resetAttachmentsManagedObjects();

    // A damaged file is made again, empty.
    std::ofstream(supportPath("EmailAttachmentsCache.sqlite3"), std::ios::trunc) << "SQLite format 3\0damaged";
    context = AttachmentsAccountPrefs::attachmentsManagedObjects();
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->fetch(all));
    EXPECT_TRUE(all.empty());
}

// Saves of the shared context as the table hears of them: one notice per
// change, deletions at the old rows, insertions at the new ones.
TEST_F(AttachmentsStoreTest, FetchedResultsTellEachSave)
{
    class Log : public AttachmentsFetchedResultsDelegate
    {
    public:
        void controllerWillChangeContent(AttachmentsFetchedResults&) override { text += "will;"; }
        void controllerDidChangeObject(AttachmentsFetchedResults&, AttachmentsListItem& item, ChangeType type,
                                       const pf::IndexPath* oldPath, const pf::IndexPath* newPath) override
        {
            static const char* const names[] = {"insert", "delete", "move", "update"};
            text += std::string(names[int(type)]) + " " + shell_text::utf8(item.fileName.value_or(u"")) +
                    (oldPath ? " from " + std::to_string(oldPath->row) : "") +
                    (newPath ? " at " + std::to_string(newPath->row) : "") + ";";
        }
        void controllerDidChangeContent(AttachmentsFetchedResults&) override { text += "did;"; }
        std::string text;
    };
    AttachmentsManagedObjectContext* context = AttachmentsAccountPrefs::attachmentsManagedObjects();
    ASSERT_TRUE(context);
    AttachmentsFetchedResults results(*context, "Root");
    Log log;
    results.setDelegate(&log);
    ASSERT_TRUE(results.performFetch());
    EXPECT_EQ(results.numberOfSections(), 1);

    auto insert = [&](const char16_t* name, const char16_t* date, int part) {
        pf::Ref<AttachmentsListItem> item = context->insertNewObject();
        item->setRvMailboxAttachment(listed(entry(name, date, part)));
        return item;
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* notices;
        const char* order;
    };
    pf::Ref<AttachmentsListItem> old, mid, fresh;
    const Step steps[] = {
        {"three listed",
         [&] {
             old = insert(u"old.pdf", u"2010-01-01T10:00:00Z", 1);
             fresh = insert(u"new.pdf", u"2012-01-01T10:00:00Z", 2);
             mid = insert(u"mid.pdf", u"2011-01-01T10:00:00Z", 3);
         },
         "will;insert old.pdf at 2;insert new.pdf at 0;insert mid.pdf at 1;did;", "new.pdf mid.pdf old.pdf"},
        {"one downloaded", [&] { mid->setIsLocal(true); }, "will;update mid.pdf from 1 at 1;did;",
         "new.pdf mid.pdf old.pdf"},
        {"a date changed", [&] { old->date = 2e9; old->markChanged(); }, "will;move old.pdf from 2 at 0;did;",
         "old.pdf new.pdf mid.pdf"},
        {"one deleted, one listed",
         [&] {
             context->deleteObject(*fresh);
             insert(u"same-date.pdf", u"2011-01-01T10:00:00Z", 0);
         },
         "will;delete new.pdf from 1;insert same-date.pdf at 1;did;", "old.pdf same-date.pdf mid.pdf"},
        {"an unsaved record deleted before the save",
         [&] { context->deleteObject(*insert(u"gone.pdf", u"2011-01-01T10:00:00Z", 9)); }, "",
         "old.pdf same-date.pdf mid.pdf"},
    };
    for (const Step& s : steps)
    {
        log.text.clear();
        s.change();
        EXPECT_TRUE(context->save()) << s.what;
        EXPECT_EQ(log.text, s.notices) << s.what;
        std::string order;
        for (const auto& item : results.fetchedObjects())
            order += (order.empty() ? "" : " ") + shell_text::utf8(item->fileName.value_or(u""));
        EXPECT_EQ(order, s.order) << s.what;
    }

    // The rows as another program reads them, under the record's names.
    pf::SqlStore& store = context->store();
    const auto rows = store.query("SELECT fileName, isLocal, size, mailID, mimeTypeString, uri, owner FROM "
                                  "AttachmentsListItem ORDER BY fileName");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].string(), u"mid.pdf");
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(rows[0][2].toInt(), 2048);

    // Only records that are not downloaded, as a refresh removes them.
    std::vector<pf::Ref<AttachmentsListItem>> remote;
    ASSERT_TRUE(context->fetch(remote, false));
    EXPECT_EQ(remote.size(), 2u);
}

TEST_F(AttachmentsStoreTest, AccountSettingsAndDeletingAllAttachments)
{
    AttachmentsAccountPrefs& fresh = AttachmentsAccountPrefs::loadFromUserDefaults();
    EXPECT_TRUE(fresh.newPrefs());
    EXPECT_TRUE(fresh.emailsList().empty());
    EXPECT_FALSE(AttachmentsAccountPrefs::isAvailable());
    fresh.setEmailsList({u"a@example.org"});
    fresh.saveToUserDefaults();
    EXPECT_TRUE(AttachmentsAccountPrefs::isAvailable());
    const pf::Value stored = ShellScope::defaults().objectForKey(AttachmentsAccountPrefs::kDefaultsKey);
    ASSERT_EQ(stored.kind(), pf::Value::Kind::Dictionary);
    EXPECT_EQ(stored[u"AttachmentsAccountEmailsListKey"].array().size(), 1u);

    AttachmentsManagedObjectContext* context = AttachmentsAccountPrefs::attachmentsManagedObjects();
    ASSERT_TRUE(context);
    context->insertNewObject()->setRvMailboxAttachment(listed(entry(u"a.pdf", u"2011-05-01T10:00:00Z", 1)));
    context->save();
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    std::ofstream(folder + "/a.pdf") << "x";
    AttachmentsAccountPrefs::deleteAllAttachments();
    std::vector<pf::Ref<AttachmentsListItem>> all;
    ASSERT_TRUE(context->fetch(all));
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace attachments_store_test
