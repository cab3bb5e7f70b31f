// The document sources: the list's notifications in order for each kind of
// change, its filling (with and without the mail-attachments account and
// accounts), its following the accounts as they come, go, move and are
// renamed, the look-up by repository ID and the category order.
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/models/DocumentSourceList.h"
#include "apps/shell/models/RVStorageServicesCatalogue.h"
#include "apps/shell/models/RemoteRepositoriesManager.h"
#include "apps/shell/models/RepositoriesManager.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "apps/shell/neighbours/RVServerAnswers.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace document_source_list_test {

namespace fs = std::filesystem;

// A home with the scripted server, a catalogue of one service and the
// repositories manager over them.
struct SourcesRun
{
    // Builds the world in steps: scripted answers, a catalogue made while the network is down,
    // then one service delivered once it is up. The order matters because addAccount later asks
    // for the service "box" by name, so that service has to be delivered before a test starts.
    SourcesRun() : answers(std::make_shared<RVServerAnswers>())
    {
        // Installed before the catalogue is created, so that the scripted answers are in place by
        // the time the catalogue is handed the default server.
        RVServerAnswers::install(answers);
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
        // Both folders are made first, because the catalogue is given a database path inside
        // Support and Caches as its cache folder.
        fs::create_directories(home.root + "/Support");
        fs::create_directories(home.root + "/Caches");
        catalogue = RVStorageServicesCatalogue::initWithServer(
            RVServer::defaultRVServer(), home.root + "/Support/StorageServiceCache.sqlite3", home.root + "/Caches");
        // The status goes from not reachable to reachable with the catalogue already alive, and
        // the service list is answered after this switch.
        NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "10.0.0.5");
        auto box = pf::make<RVStorageService>("box");
        box->name = u"Box";
        box->serviceScheme = "https";
        box->serviceHostName = "files.example.invalid";
        box->desiredPosition = 0;
        box->serviceActions = std::vector<std::string>{"addFolder"};
        // The two names match the credential keys that addAccount fills in, "member" and
        // "password".
        box->setRequiredCredentials(std::vector<std::string>{"member", "password"});
        answers->answerServices({box});
        // Drains the main run loop, so that work queued by the answer is done before the
        // constructor returns rather than in the middle of a test.
        pf::RunLoop::main().runUntilIdle();
        // The tests themselves then run with the network reported as absent. Adding, moving and
        // removing accounts is exercised in that state.
        NetworkAvailability::setStatus(NetworkAvailability::NotReachable);
    }
    // Takes things down from user to used: the list was built on the manager, and the manager
    // holds a plain pointer to the catalogue. Resetting the catalogue before the manager would
    // leave that pointer dangling.
    ~SourcesRun()
    {
        list.reset();
        manager.reset();
        // Lets work still queued after the list and manager are gone run now, while the catalogue
        // and the scripted answers still exist.
        pf::RunLoop::main().runUntilIdle();
        pf::Application::shared().reset();
        catalogue.reset();
        // Comes after the catalogue is released, so the answers stay installed for as long as the
        // catalogue is held here.
        RVServerAnswers::uninstall();
        // The reachability override is not a member of this struct, so it has to be cleared by
        // hand or the next test would start with it.
        NetworkAvailability::clearOverride();
    }
    // Creates the manager at the first call and returns the same one afterwards. Two lists made in
    // one run therefore look at the same accounts.
    RepositoriesManager& repositories()
    {
        if (!manager)
            manager = std::make_unique<RepositoriesManager>(RVServer::defaultRVServerRef(), catalogue.get());
        return *manager;
    }
    RemoteRepositoriesManager& remote() { return repositories().remoteRepositoriesManager(); }
    // Makes a complete account for the service "box" and turns it into a repository. With a list
    // already alive, the call also makes that list announce the new source.
    RVRemoteRepository& addAccount(const char16_t* name)
    {
        auto account = remote().createAccountForStorageService("box");
        // Name and credentials are set before the repository is created, so a list that hears of
        // it can read the final name at once. FollowsTheAccounts relies on this when it expects
        // "WasAdded Repositories Work (in);".
        account->setDisplayName(std::u16string(name));
        account->setCredentials(RVCredentials{{"member", name}, {"password", u"pw"}});
        return remote().createRepositoryForAccount(*account);
    }
    DocumentSourceList& makeList()
    {
        // The new list is built before the old one is let go, so for a moment both exist over the
        // same manager. A reference from an earlier call must not be used after this line, since
        // run held that list.
        list = pf::make<DocumentSourceList>(repositories());
        return *list;
    }
    // Declared first, so it is built before the constructor body uses home.root and destroyed
    // after the other members.
    ShellHome home;
    std::shared_ptr<RVServerAnswers> answers;
    pf::Ref<RVStorageServicesCatalogue> catalogue;
    // Stays null until repositories() is called. The destructor's reset also works when no test
    // step asked for a manager.
    std::unique_ptr<RepositoriesManager> manager;
    pf::Ref<DocumentSourceList> list;
};

// Every notification of one list, as "NAME CATEGORY[ SOURCE]" lines: the
// short names of the notifications and categories.
struct Heard
{
    // Observes with the list as the sender, so another list alive in the same run does not add
    // lines to this log.
    explicit Heard(DocumentSourceList& list) : m_list(list)
    {
        for (const char* name :
             {DocumentSourceList::kDocumentSourceCategoryWasAddedNotification,
              DocumentSourceList::kDocumentSourceCategoryWillBeRemovedNotification,
              DocumentSourceList::kDocumentSourceCategoryWasRemovedNotification,
              DocumentSourceList::kDocumentSourceItemWillBeAddedNotification,
              DocumentSourceList::kDocumentSourceItemWasAddedNotification,
              DocumentSourceList::kDocumentSourceItemWillBeRemovedNotification,
              DocumentSourceList::kDocumentSourceItemWasRemovedNotification})
            m_tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, &list, [this](const pf::Notification& n) { hear(n); }));
    }
    // The handlers capture this, so they have to be unregistered before the object goes. The tests
    // declare Heard after the run, which means it is destroyed first and the list is still there.
    ~Heard()
    {
        for (const auto& t : m_tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
    void hear(const pf::Notification& n)
    {
        // Cuts the common prefix of 14 characters from the notification's name, which leaves for
        // example "CategoryWasAdded" or "WillBeRemoved".
        std::string line = n.name.substr(std::string("DocumentSource").size());
        const pf::Value& category = n.userInfo[DocumentSourceList::kInterestingDocumentSourceCategoryKey];
        const pf::Value& item = n.userInfo[DocumentSourceList::kInterestingDocumentSourceItemKey];
        // Takes the category key when it holds a string and the item key otherwise. Either way the
        // string is a category identifier, since the same prefix is cut from it below.
        const pf::Value& shown = category.kind() == pf::Value::Kind::String ? category : item;
        std::string c = shell_text::utf8(shown.string());
        // Turns "DocumentSourceCategory_Utilities" into "Utilities". An identifier shorter than
        // the prefix would make substr throw.
        c = c.substr(std::string("DocumentSourceCategory_").size());
        line += " " + c;
        // The source is asked of the list during the notification, not read from the user info. It
        // is null for the category notifications, so their lines end after the category.
        if (DocumentSource* s = m_list.interestingDocumentSource())
        {
            line += " " + shell_text::utf8(s->name());
            // A "will" sees the list before the change, a "was" after it.
            line += m_list.indexOfItem(*s) == DocumentSourceList::kNotFound ? " (out)" : " (in)";
        }
        log += line + ";";
    }
    // Returns what was heard since the last call and empties the log, so that each step is
    // compared with its own notifications.
    std::string take()
    {
        std::string s;
        s.swap(log);
        return s;
    }
    std::string log;

private:
    DocumentSourceList& m_list;
    std::vector<pf::NotificationCenter::TokenRef> m_tokens;
};

// Makes a new source on each call. The tests keep the returned references, because removing a
// source or adding it twice needs the very same object again.
pf::Ref<CustomDocumentSource> custom(const char* category, const char16_t* name)
{
    auto s = pf::make<CustomDocumentSource>(category);
    s->setName(name);
    return s;
}

// Gives an empty vector both for a category that is absent and for one without sources. Where the
// difference matters, the tests also compare documentSourcesInCategory with null.
std::vector<std::u16string> namesIn(const DocumentSourceList& list, const char* category)
{
    std::vector<std::u16string> names;
    if (const auto* items = list.documentSourcesInCategory(category))
        for (const auto& s : *items)
            names.push_back(s->name());
    return names;
}


// Each change of the list and what it announces, in order: a new category
// before its first item, nothing for a source already listed, no "will"
// for an insertion, an index at or past the count appending, and the last
// source's two item notifications before the two category ones.
TEST(DocumentSourceList, NotificationsInOrder)
{
    SourcesRun run;
    DocumentSourceList& list = run.makeList();
    // Attached after the list is made, so what the list does while filling itself is not in the
    // log.
    Heard heard(list);
    const auto a = custom(kDocumentSourceCategory_Utilities, u"A");
    const auto b = custom(kDocumentSourceCategory_Utilities, u"B");
    const auto c = custom(kDocumentSourceCategory_Utilities, u"C");
    const auto d = custom(kDocumentSourceCategory_Utilities, u"D");
    // The one source of another category. A new list here has no Assets category, so the steps
    // with this source make it appear and disappear.
    const auto lone = custom(kDocumentSourceCategory_Assets, u"Z");
    // One change with the exact text it must announce. The field after holds the names in
    // Utilities, also for the steps that work on Assets, and so shows that those leave Utilities
    // alone.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::string expected;
        std::vector<std::u16string> after;
    };
    // The steps run on one list and build on each other, so their order is part of the test. The
    // fourth inserts at index 1 while A is the sole source, the fifth at 99 with two sources, the
    // sixth at 0 with three, which leaves D, A, B, C. Moving or dropping a step changes what the
    // later ones expect.
    const std::vector<Step> steps{
        {"first of a category", [&] { list.addListItem(a); },
         "CategoryWasAdded Utilities;WillBeAdded Utilities A (out);WasAdded Utilities A (in);", {u"A"}},
        {"already listed", [&] { list.addListItem(a); }, "", {u"A"}},
        {"inserted already listed", [&] { list.insertItemAtCategoryIndex(a, 0); }, "", {u"A"}},
        {"insert at the count", [&] { list.insertItemAtCategoryIndex(b, 1); }, "WasAdded Utilities B (in);",
         {u"A", u"B"}},
        {"insert past the count", [&] { list.insertItemAtCategoryIndex(c, 99); }, "WasAdded Utilities C (in);",
         {u"A", u"B", u"C"}},
        {"insert at the front", [&] { list.insertItemAtCategoryIndex(d, 0); }, "WasAdded Utilities D (in);",
         {u"D", u"A", u"B", u"C"}},
        {"remove one of several", [&] { list.removeListItem(a); },
         "WillBeRemoved Utilities A (in);WasRemoved Utilities A (out);", {u"D", u"B", u"C"}},
        {"remove an absent one", [&] { list.removeListItem(a); }, "", {u"D", u"B", u"C"}},
        {"insert into an absent category",
         [&] { list.insertItemAtCategoryIndex(lone, 5); },
         "CategoryWasAdded Assets;WasAdded Assets Z (in);", {u"D", u"B", u"C"}},
        {"remove the last of a category", [&] { list.removeListItem(lone); },
         "WillBeRemoved Assets Z (in);WasRemoved Assets Z (out);CategoryWillBeRemoved Assets;"
         "CategoryWasRemoved Assets;",
         {u"D", u"B", u"C"}},
        {"remove from an absent category", [&] { list.removeListItem(lone); }, "", {u"D", u"B", u"C"}},
        {"an empty category added, then removed",
         [&] {
             // The category is added twice and removed twice, yet the expected text has one
             // "CategoryWasAdded" and one pair of removal lines. The second call of each kind must
             // be silent.
             list.addDocumentSourceCategory(kDocumentSourceCategory_Assets);
             list.addDocumentSourceCategory(kDocumentSourceCategory_Assets);
             list.removeDocumentSourceCategory(kDocumentSourceCategory_Assets);
             list.removeDocumentSourceCategory(kDocumentSourceCategory_Assets);
         },
         "CategoryWasAdded Assets;CategoryWillBeRemoved Assets;CategoryWasRemoved Assets;", {u"D", u"B", u"C"}},
    };
    for (const Step& s : steps)
    {
        s.act();
        // Reads and empties the log before the next step. The step's label is printed on failure,
        // since the loop itself would not tell which entry failed.
        EXPECT_EQ(heard.take(), s.expected) << s.what;
        EXPECT_EQ(namesIn(list, kDocumentSourceCategory_Utilities), s.after) << s.what;
    }
    // Utilities holds D, B and C by now, so 3 is the first index past the end. The answer is a
    // null source, not an exception.
    EXPECT_EQ(list.itemInCategoryAtIndex(kDocumentSourceCategory_Utilities, 3), nullptr);
    EXPECT_EQ(list.itemInCategoryAtIndex(kDocumentSourceCategory_Assets, 0), nullptr);
    EXPECT_EQ(list.countItemsInCategory(kDocumentSourceCategory_Assets), 0u);
    // The category's entry must be gone, not merely empty: the count above is 0 in both cases, but
    // null is returned here for a category that is absent.
    EXPECT_EQ(list.documentSourcesInCategory(kDocumentSourceCategory_Assets), nullptr);
    // Outside a notification there is no interesting source, even though the steps above have set
    // one many times.
    EXPECT_EQ(list.interestingDocumentSource(), nullptr);
}

// A new list: the accounts in the manager's order, the mail attachments
// only with a stored account (the source is there either way), the local
// documents; no Repositories category without accounts.
TEST(DocumentSourceList, FillingFromTheManagerAndTheAttachmentsAccount)
{
    SourcesRun run;
    {
        // The first list sees a manager without accounts and no stored attachments account, so
        // LocalRepository is its sole category. The block keeps this reference from being used
        // once makeList has replaced the list.
        DocumentSourceList& list = run.makeList();
        EXPECT_EQ(list.categoriesFoundInList(), std::vector<std::string>{kDocumentSourceCategory_LocalRepository});
        ASSERT_TRUE(list.emailAttachmentsDocumentSource());
        // Compares addresses: the source has to stand for the manager's own repository object, not
        // for an equal one.
        EXPECT_EQ(list.emailAttachmentsDocumentSource()->repository(), &run.repositories().attachmentsRepository());
        EXPECT_EQ(list.localDocumentsRepository(), &run.repositories().localRepository());
        EXPECT_EQ(list.localDocumentsSource()->name(), run.repositories().localRepository().displayName());
    }
    run.addAccount(u"Work");
    run.addAccount(u"Home");
    // Loading the preferences and saving them straight back is enough to count as a stored
    // account. It has to happen before makeList, because the test looks at how a new list is
    // filled.
    AttachmentsAccountPrefs::loadFromUserDefaults().saveToUserDefaults();
    DocumentSourceList& list = run.makeList();
    std::vector<std::string> categories = list.categoriesFoundInList();
    // Sorted by their text, because the test does not depend on the order in which the list
    // returns its categories.
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, (std::vector<std::string>{kDocumentSourceCategory_EmailAttachments,
                                                    kDocumentSourceCategory_LocalRepository,
                                                    kDocumentSourceCategory_Repositories}));
    EXPECT_EQ(namesIn(list, kDocumentSourceCategory_Repositories), (std::vector<std::u16string>{u"Work", u"Home"}));
    // Two accounts, the mail attachments and the local documents make 4.
    EXPECT_EQ(list.allListItems().size(), 4u);
    // By repository ID: the fixed sources first, then the accounts.
    const std::string homeID = run.remote().repositoryAtIndex(1).repositoryID();
    ASSERT_TRUE(list.documentSourceForRepositoryID(homeID));
    EXPECT_EQ(list.documentSourceForRepositoryID(homeID)->name(), u"Home");
    EXPECT_EQ(list.documentSourceForRepositoryID(RepositoriesManager::kAttachmentsRepositoryID),
              list.emailAttachmentsDocumentSource());
    EXPECT_EQ(list.documentSourceForRepositoryID(RepositoriesManager::kLocalDocumentsRepositoryID),
              list.localDocumentsSource());
    // An unknown ID gives null, so callers have to check the result before using it.
    EXPECT_EQ(list.documentSourceForRepositoryID("NO-SUCH-ID"), nullptr);
    // The dynamic cast is itself a check: a source in the Repositories category must be an account
    // source. The Ref must be non-null before account() is called below.
    auto account = std::dynamic_pointer_cast<AccountDocumentSource>(
        list.itemInCategoryAtIndex(kDocumentSourceCategory_Repositories, 0));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->account().repositoryID(), run.remote().repositoryAtIndex(0).repositoryID());
    // Removes the stored account that the save above created, so the defaults are left without it.
    AttachmentsAccountPrefs::deleteFromUserDefaults();
}

// The list keeps the manager's order as accounts come, move and go (moves
// announce nothing), and a renamed account's source has its new name at
// once, telling its observers; saving an account through its source
// stores it.
TEST(DocumentSourceList, FollowsTheAccounts)
{
    SourcesRun run;
    // Made before the first account exists, so the Repositories category has to come into being
    // through notifications and not through the filling.
    DocumentSourceList& list = run.makeList();
    Heard heard(list);
    RVRemoteRepository& work = run.addAccount(u"Work");
    EXPECT_EQ(heard.take(), "CategoryWasAdded Repositories;WasAdded Repositories Work (in);");
    run.addAccount(u"Home");
    run.addAccount(u"Club");
    // Drops the lines for Home and Club. The case of an account joining an existing category is
    // not compared in this test.
    heard.take();
    // Reads the names from the manager at each call, so the list is compared with the manager's
    // present order and not with a fixed one.
    auto order = [&] {
        std::vector<std::u16string> names;
        for (const auto& r : run.remote().repositories())
            names.push_back(r->displayName());
        return names;
    };
    // Moves Work from the front to the end, giving Home, Club, Work. The move back below restores
    // Work, Home, Club, and the rest of the test counts on that: index 0 is the account behind
    // work and index 1 is Home.
    run.remote().moveRepositoryFromIndex(0, 2);
    EXPECT_EQ(heard.take(), "");
    EXPECT_EQ(namesIn(list, kDocumentSourceCategory_Repositories), order());
    run.remote().moveRepositoryFromIndex(2, 0);
    EXPECT_EQ(namesIn(list, kDocumentSourceCategory_Repositories), order());

    pf::Ref<DocumentSource> source = list.itemInCategoryAtIndex(kDocumentSourceCategory_Repositories, 0);
    struct NameWatch : ZVKeyValueObserver
    {
        std::string heard;
        void observeValueForKeyPath(const char* keyPath, const void*, bool prior) override
        {
            // The flag tells the notice before the change from the one after it. The expected text
            // needs exactly one of each, in that order.
            heard += std::string(keyPath) + (prior ? " before;" : " after;");
        }
    } watch;
    source->addKeyValueObserver(&watch);
    // Renames the account through the repository, not through the source. The source must pass the
    // change on without being asked.
    work.setDisplayName(u"Office");
    EXPECT_EQ(source->name(), u"Office");
    EXPECT_EQ(watch.heard, "name before;name after;");
    // The watch is a local object, so it is taken off before the next change. The saving below is
    // checked by its results, not by its notices.
    source->removeKeyValueObserver(&watch);

    auto account = std::static_pointer_cast<AccountDocumentSource>(source);
    // A copy is edited, so the source sees nothing until setAccount is called with it.
    RVRemoteRepositoryAccount edited = account->account();
    edited.setDisplayName(std::u16string(u"Studio"));
    account->setAccount(edited);
    EXPECT_EQ(source->name(), u"Studio");
    // Reads the entry back from the defaults by repository ID, which shows that setAccount reached
    // the store and not just the objects in memory.
    const pf::Value stored = run.home.defaults->dictionaryForKey(u"RVServerAccounts")[shell_text::utf16(work.repositoryID())];
    EXPECT_EQ(stored[RemoteRepositoriesManager::kDescriptionKey].string(), u"Studio");

    run.remote().removeRepositoryAtIndex(1);
    EXPECT_EQ(heard.take(), "WillBeRemoved Repositories Home (in);WasRemoved Repositories Home (out);");
    EXPECT_EQ(namesIn(list, kDocumentSourceCategory_Repositories), order());
    // Index 0 is removed twice: first Studio, then Club, which has moved up into its place. The
    // second removal empties the category, so the two category lines come at the very end and
    // appear once.
    run.remote().removeRepositoryAtIndex(0);
    run.remote().removeRepositoryAtIndex(0);
    EXPECT_EQ(heard.take(), "WillBeRemoved Repositories Studio (in);WasRemoved Repositories Studio (out);"
                            "WillBeRemoved Repositories Club (in);WasRemoved Repositories Club (out);"
                            "CategoryWillBeRemoved Repositories;CategoryWasRemoved Repositories;");
    EXPECT_EQ(list.documentSourcesInCategory(kDocumentSourceCategory_Repositories), nullptr);
}

// The categories sorted by their display rank, whatever order they come
// in; an unknown identifier last.
TEST(DocumentSourceList, CategoryOrder)
{
    // Pins the exact display order. The cases below pick categories by index from it, so order[0]
    // is Repositories and order[3] is LocalRepository.
    const std::vector<std::string>& order = documentSourceCategoryDisplayOrder();
    EXPECT_EQ(order, (std::vector<std::string>{
                         "DocumentSourceCategory_Repositories", "DocumentSourceCategory_EmailAttachments",
                         "DocumentSourceCategory_AccountManagement", "DocumentSourceCategory_LocalRepository",
                         "DocumentSourceCategory_Assets", "DocumentSourceCategory_Utilities"}));
    // The six known categories in mixed order with one unknown name among them.
    std::vector<std::string> shuffled{order[4], "Other", order[1], order[5], order[0], order[3], order[2]};
    for (int round = 0; round < 3; ++round)
    {
        // Turns the row by two places each round, so three different orders are sorted. The first
        // round starts with order[1], the second with order[0] and the third with order[2].
        std::rotate(shuffled.begin(), shuffled.begin() + 2, shuffled.end());
        std::vector<std::string> sorted = shuffled;
        // SortCategories returns a negative, zero or positive number, while std::sort wants a yes
        // or no for "comes before". Testing for less than zero also makes equal entries answer no,
        // which std::sort requires.
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return SortCategories(a, b, nullptr) < 0; });
        std::vector<std::string> expected = order;
        expected.push_back("Other");
        EXPECT_EQ(sorted, expected);
    }
    EXPECT_EQ(SortCategories(order[2], order[2], nullptr), 0);
    // LocalRepository is ranked after Repositories, so the result is 1.
    EXPECT_EQ(SortCategories(order[3], order[0], nullptr), 1);
    // Two unknown identifiers compare as equal, although their texts differ. Several unknown ones
    // would therefore have no fixed order among themselves after std::sort, and the list above
    // contains just one.
    EXPECT_EQ(SortCategories(kDocumentSourceCategory_Unknown, "Other", nullptr), 0);
}

} // namespace document_source_list_test
