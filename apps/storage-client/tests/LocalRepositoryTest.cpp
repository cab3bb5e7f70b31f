/*
 * Exercises a repository that presents a folder on disk as items addressed by URIs such as
 * "/Folder/inner.docx", using real files in a temporary folder. The fixture lays out the files and
 * opens the repository; tests then send requests that do their work in a later turn of the run
 * loop and report to a delegate whose log is compared as text. After that, the disk itself is read
 * back, so a correct report with a wrong effect still fails. Requests must be sent before the loop
 * is turned, and results are read only after it. The later tests cover cancelling, Unicode forms
 * of names, paths and links that lead out of the root, and waiting for a request synchronously.
 */
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVSyncRepositoryItemAccess.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"

#include "platform/foundation/Utf.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// Prefers the failure reason and falls back to the description when that key is absent. An error
// without user info, or with neither key, gives "". The stored text is UTF-16, so it is converted
// to UTF-8 to compare with plain literals.
std::string reasonOf(const ZVError& e)
{
    if (!e.userInfo)
        return "";
    auto it = e.userInfo->find(ZVError::kLocalizedFailureReasonKey);
    if (it == e.userInfo->end())
        it = e.userInfo->find(ZVError::kLocalizedDescriptionKey);
    return it == e.userInfo->end() ? "" : zvplatform::utf::Utf16ToUtf8(it->second.string());
}

// Every file and folder below a folder with the bytes of the files.
std::map<std::string, std::string> treeOf(const std::string& root)
{
    // Two of these maps compare equal only if names, kinds and file contents all agree, which lets
    // a test prove that a folder was left untouched.
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    {
        // The root is passed without a trailing slash, so each key keeps its leading one:
        // "/keep.txt" for a file directly below it.
        const std::string rel = it->path().string().substr(root.size());
        // Links have to be tested first, because is_directory() follows them and would record a
        // link to a folder as "folder".
        if (it->is_symlink())
            tree[rel] = "link";
        else if (it->is_directory())
            tree[rel] = "folder";
        else
            tree[rel] = ClientFolder::read(it->path().string());
    }
    return tree;
}

// Gives each test its own folder tree and repository. The members are destroyed in reverse order
// of declaration, so the log, the root item and the repository are gone before the temporary
// folder is.
class LocalRepositoryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Only what lies below Documents belongs to the repository. The folder above it holds
        // files that are sources for adding and saving, or that must stay out of reach.
        docs = folder.root + "/Documents";
        ClientFolder::write(docs + "/b.xls", "bee");
        ClientFolder::write(docs + "/a.txt", "a");
        ClientFolder::write(docs + "/.hidden", "h");
        ClientFolder::write(docs + "/Folder/inner.docx", "inner");
        ClientFolder::write(docs + "/Inbox/handed.doc", "d");
        ClientFolder::write(folder.root + "/source.txt", "new bytes");
        // The trailing slash is deliberate: the first test expects the repository to report its
        // root without it.
        repo = std::make_unique<RVLocalRepository>("local", docs + "/");
        // Fetched without an error object, so a failure here shows only as a null root.
        root = repo->requestRootItemSyncReturningError(nullptr);
    }
    // One more turn lets work still queued by a test run while the repository and its files exist,
    // as the members are destroyed only after TearDown.
    void TearDown() override { runLoopTurn(); }
    // Gives null when nothing is found, and the reason is dropped. Look an item up again after a
    // change on disk rather than relying on one fetched earlier.
    pf::Ref<RVRepositoryItem> at(const std::string& uri) { return repo->itemAtRelativePath(uri, nullptr); }
    // Sends the request, checks nothing reported inside the call, turns the
    // loop once.
    pf::Ref<RVRequest> run(const std::function<pf::Ref<RVRequest>(const pf::Ref<RVRequestDelegate>&)>& send)
    {
        // A new log for each run, so the expected text covers one request only. It is a member so
        // that the test can read it after the call returns.
        log = pf::make<ReportLog>();
        pf::Ref<RVRequest> request = send(log);
        EXPECT_EQ(log->log, "");
        // A single turn has to be enough for the whole operation; the callers read the response
        // straight afterwards.
        runLoopTurn();
        return request;
    }
    ClientFolder folder;
    std::string docs;
    std::unique_ptr<RVLocalRepository> repo;
    pf::Ref<RVRepositoryItem> root;
    pf::Ref<ReportLog> log;
};

TEST_F(LocalRepositoryTest, ItemsOfTheFolder)
{
    ASSERT_TRUE(root);
    EXPECT_EQ(repo->rootDirectoryPath(), docs); // standardized
    EXPECT_TRUE(root->isFolder());
    EXPECT_EQ(root->displayName(), u"Documents");
    EXPECT_EQ(root->parentItemURI(), "");
    pf::Ref<RVRepositoryItem> b = at("/b.xls");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->fileUTI(), "com.microsoft.excel.xls");
    // The size counts bytes: "bee" is 3.
    EXPECT_EQ(b->fileSize(), 3u);
    EXPECT_EQ(b->absolutePath(), docs + "/b.xls");
    // An item directly below the root has the parent "/", whereas the root itself has the empty
    // parent "". Code that walks upwards can stop at the empty string.
    EXPECT_EQ(b->parentItemURI(), "/");
    EXPECT_TRUE(b->isLocalItem());
    EXPECT_EQ(at("/Folder/inner.docx")->parentItemURI(), "/Folder");
    EXPECT_TRUE(at("/Folder")->isFolder());
    // Two separate lookups of one unchanged file have to agree, both in equality and, below, in
    // version information.
    EXPECT_TRUE(b->isEqualToItem(*at("/b.xls")));
    EXPECT_TRUE(root->isDirectParentOf(*b));
    EXPECT_EQ(b->versionInfo(), at("/b.xls")->versionInfo());

    // "/Inbox" and all in it: no renaming, nothing added.
    for (const char* uri : {"/Inbox", "/Inbox/handed.doc"})
    {
        auto item = std::dynamic_pointer_cast<RVLocalRepositoryItem>(at(uri));
        ASSERT_TRUE(item) << uri;
        EXPECT_TRUE(item->isInboxFolder());
        // The negated "or" requires all three permissions to be off, for the folder and for the
        // file inside it.
        EXPECT_FALSE(item->canRename() || item->canAddItems() || item->canAddNewFolders()) << uri;
    }
    EXPECT_TRUE(b->canRename() && b->canAddItems() && root->canAddNewFolders());

    // URLs: file URLs inside the root only, a prefix before the root allowed.
    EXPECT_EQ(repo->itemAtURL(RVLocalRepository::fileURLOfPath(docs + "/Folder"))->itemURI(), "/Folder");
    EXPECT_EQ(repo->itemAtURL("file:///private" + docs + "/a.txt")->itemURI(), "/a.txt");
    EXPECT_EQ(repo->itemAtURL(RVLocalRepository::fileURLOfPath(docs))->itemURI(), "/");
    EXPECT_FALSE(repo->itemAtURL("file://" + folder.root + "/source.txt"));
    // The path becomes ".../Documentsx/a.txt", which begins with the characters of the root but
    // lies in a sibling folder. A plain prefix comparison would accept it; the match has to end at
    // a path separator.
    EXPECT_FALSE(repo->itemAtURL("file://" + docs + "x/a.txt"));
    // The path is right here and only the scheme is wrong, so the scheme has to be checked as
    // well.
    EXPECT_FALSE(repo->itemAtURL("http://host" + docs + "/a.txt"));
    EXPECT_EQ(repo->absolutePathOfItem("/a.txt"), docs + "/a.txt");

    ZVError error;
    EXPECT_TRUE(repo->validateReturningError(&error));
    // A repository can be constructed for a folder that does not exist; the problem is reported by
    // validation, with code -1 and a readable reason.
    RVLocalRepository gone("gone", folder.root + "/none");
    EXPECT_FALSE(gone.validateReturningError(&error));
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(reasonOf(error), "One of the folders the application is searching for could not be found, or is not a folder");
}

// The table is one continuous story rather than a set of independent cases: "/New" is created,
// receives copy.txt, and that file is later renamed. Moving or removing a row changes what the
// following rows find on disk.
TEST_F(LocalRepositoryTest, RequestOperations)
{
    // Listing: hidden names left out, sorted, nothing reported in the call.
    pf::Ref<RVRequest> list = run([&](auto d) { return repo->requestContentsOfDirectory(root, d, pf::make<pf::Object>()); });
    EXPECT_EQ(log->log, "began+info;completed+info;");
    std::vector<std::string> names;
    for (const auto& item : list->repositoryItemListResponse())
        names.push_back(item->itemURI());
    EXPECT_EQ(names, (std::vector<std::string>{"/Folder", "/Inbox", "/a.txt", "/b.xls"}));
    // The object passed with the request appears in both reports as "+info", yet the request no
    // longer holds it once it has completed. The table below passes null, so its logs have no such
    // suffix.
    EXPECT_FALSE(list->info());

    const std::string taken = "The name \"b.xls\" is already taken. Please choose a different name.";
    // Each send is a lambda so that its lookups happen when the row runs. An at("/New") evaluated
    // while the table is being built would give null, as the folder does not exist yet.
    struct Case
    {
        const char* name;
        std::function<pf::Ref<RVRequest>(const pf::Ref<RVRequestDelegate>&)> send;
        // The number after "failed" separates two kinds of error: -1 for refusals by the
        // repository itself, such as a taken name, and a system error number otherwise, such as 2
        // (ENOENT) with the system's own text.
        std::string log;
        std::string answer; // the item URI answered, or the failure's reason
    } cases[] = {
        {"create folder", [&](auto d) { return repo->requestCreateDirectoryNamed(u"New", root, d, nullptr); },
         "began;completed;", "/New"},
        {"create it again", [&](auto d) { return repo->requestCreateDirectoryNamed(u"New", root, d, nullptr); },
         "began;failed -1;", "The name \"New\" is already taken. Please choose a different name."},
        {"add", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", at("/New"), u"copy.txt",
                                                                "public.plain-text", d, nullptr); },
         "began;completed;", "/New/copy.txt"},
        {"add over a file", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", root, u"a.txt",
                                                                            "", d, nullptr); },
         "began;completed;", "/a.txt"},
        {"add a missing file", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/none", root, u"x.txt",
                                                                               "", d, nullptr); },
         "began;failed 2;", "No such file or directory"},
        {"replace", [&](auto d) { return repo->requestReplaceItem(at("/b.xls"), folder.root + "/source.txt", "", d, nullptr); },
         "began;completed;", "/b.xls"},
        {"rename", [&](auto d) { return repo->requestRenameItem(at("/New/copy.txt"), u"Renamed.txt", d, nullptr); },
         "began;completed;", "/New/Renamed.txt"},
        {"rename to its own name", [&](auto d) { return repo->requestRenameItem(at("/b.xls"), u"b.xls", d, nullptr); },
         "began;failed -1;", taken},
        {"rename to another's name, other case", [&](auto d) { return repo->requestRenameItem(at("/a.txt"), u"b.xls", d, nullptr); },
         "began;failed -1;", taken},
        {"item by name, other case", [&](auto d) { return repo->requestItemNamed(u"FOLDER", root, d, nullptr); },
         "began;completed;", "/Folder"},
        {"item by missing name", [&](auto d) { return repo->requestItemNamed(u"none", root, d, nullptr); },
         "began;failed -1;", "The specified file does not exist."},
        {"item at URI", [&](auto d) { return repo->requestItemAtURI("/Folder/inner.docx", d, nullptr); },
         "began;completed;", "/Folder/inner.docx"},
        {"item at missing URI", [&](auto d) { return repo->requestItemAtURI("/gone", d, nullptr); },
         "began;failed 2;", "No such file or directory"},
        {"root item", [&](auto d) { return repo->requestRootItem(d, nullptr); }, "began;completed;", "/"},
        {"delete a folder", [&](auto d) { return repo->requestDeleteItem(at("/Folder"), d, nullptr); },
         "began;completed;", ""},
        {"delete in the inbox", [&](auto d) { return repo->requestDeleteItem(at("/Inbox/handed.doc"), d, nullptr); },
         "began;completed;", ""},
        {"delete the root", [&](auto d) { return repo->requestDeleteItem(root, d, nullptr); },
         "began;failed -1;", "Invalid File Name"},
        {"replace the root", [&](auto d) { return repo->requestReplaceItem(root, folder.root + "/source.txt", "", d, nullptr); },
         "began;failed -1;", "Invalid File Name"},
    };
    for (const Case& c : cases)
    {
        pf::Ref<RVRequest> r = run(c.send);
        EXPECT_EQ(log->log, c.log) << c.name;
        // One answer field serves both outcomes, and the log compared above has already settled
        // which was expected. Successful deletions have an empty answer and no item to check.
        if (r->completionError())
            EXPECT_EQ(reasonOf(*r->completionError()), c.answer) << c.name;
        else if (!c.answer.empty())
        {
            ASSERT_TRUE(r->repositoryItemResponse()) << c.name;
            EXPECT_EQ(r->repositoryItemResponse()->itemURI(), c.answer) << c.name;
        }
    }
    // Both files have lost their first contents: b.xls by the replace, a.txt by an add under an
    // existing name. Adding therefore overwrites, unlike creating a folder, renaming or moving.
    EXPECT_EQ(ClientFolder::read(docs + "/b.xls"), "new bytes");
    EXPECT_EQ(ClientFolder::read(docs + "/a.txt"), "new bytes");
    EXPECT_EQ(at("/New/Renamed.txt")->fileUTI(), "public.plain-text"); // the type given with the add
    EXPECT_FALSE(fs::exists(docs + "/Folder"));
    EXPECT_TRUE(fs::is_directory(docs));

    // Renaming an item whose file is gone names it as it was.
    pf::Ref<RVRepositoryItem> vanishing = at("/New/Renamed.txt");
    // The item must be fetched before the file is removed behind the repository's back, since a
    // later lookup would give null and leave nothing to rename.
    fs::remove(docs + "/New/Renamed.txt");
    pf::Ref<RVRequest> r = run([&](auto d) { return repo->requestRenameItem(vanishing, u"Other.txt", d, nullptr); });
    ASSERT_TRUE(r->completionError());
    EXPECT_EQ(reasonOf(*r->completionError()), "The item being renamed, \"Renamed.txt\", is missing.");

    // Downloading answers the file's own URL; nothing is copied.
    r = run([&](auto d) { return repo->requestDownloadItem(at("/b.xls"), folder.root + "/wanted.xls", d, nullptr); });
    // The answer to a download is a URL response, not an item, so the cast also checks the kind of
    // response.
    auto url = std::dynamic_pointer_cast<RVURLResponse>(r->response());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->url, "file://" + docs + "/b.xls");
    EXPECT_FALSE(fs::exists(folder.root + "/wanted.xls"));
    r = run([&](auto d) { return repo->requestRootURI(d, nullptr); });
    EXPECT_EQ(std::dynamic_pointer_cast<RVURLResponse>(r->response())->url, "file://" + docs);

    // Synchronous move, never over an existing item.
    ZVError error;
    // The destination is the URI of a folder and the item keeps its name, so "/a.txt" ends up as
    // "/New/a.txt".
    EXPECT_TRUE(repo->moveRepositoryItem(*at("/a.txt"), "/New", &error));
    EXPECT_TRUE(at("/New/a.txt"));
    // Puts a second a.txt in the root to provoke a collision. Its different text tells the files
    // apart: had the refused move overwritten the target, "again" would be read below instead of
    // "new bytes".
    ClientFolder::write(docs + "/a.txt", "again");
    EXPECT_FALSE(repo->moveRepositoryItem(*at("/a.txt"), "/New", &error));
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(ClientFolder::read(docs + "/New/a.txt"), "new bytes");
}

// Relies on requests only being queued by the call: stopping one between the call and the next
// turn must leave the disk as it was. The helper run() cannot be used here because it turns the
// loop itself.
TEST_F(LocalRepositoryTest, CancelledBeforeTheTurnTouchesNothing)
{
    log = pf::make<ReportLog>();
    pf::Ref<RVRequest> r = repo->requestCreateDirectoryNamed(u"One", root, log, nullptr);
    r->cancel();
    runLoopTurn();
    // There is no "began" before it, so a request cancelled this early never reports a start.
    EXPECT_EQ(log->log, "cancelled;");
    EXPECT_FALSE(fs::exists(docs + "/One"));
    // terminate: the work stops and nobody hears of it.
    log = pf::make<ReportLog>();
    r = repo->requestDeleteItem(at("/a.txt"), log, nullptr);
    r->terminate();
    runLoopTurn();
    EXPECT_EQ(log->log, "");
    EXPECT_TRUE(fs::exists(docs + "/a.txt"));
}

TEST_F(LocalRepositoryTest, DecomposedNamesAreFoundPrecomposed)
{
    // "é" kept decomposed, as some file systems keep names.
    ClientFolder::write(docs + "/Caf" "e\xCC\x81.txt", "x");
    // The same letter in two encodings: C3 A9 is the single character U+00E9, while the file was
    // written with "e" followed by CC 81, the combining accent U+0301. A byte comparison would not
    // find the file.
    pf::Ref<RVRepositoryItem> item = at("/Caf\xC3\xA9.txt");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemURI(), "/Cafe\xCC\x81.txt"); // the stored form
    EXPECT_EQ(item->displayName(), u"Cafe\u0301.txt");
    // The display name keeps the 9 UTF-16 units of the stored form; the name used for searching is
    // composed to 8.
    EXPECT_EQ(item->searchFileName(), u"Caf\u00e9.txt");
    // Differs from the stored name in both letter case and composition. The answer still carries
    // the stored spelling, so its URI can be used on disk.
    pf::Ref<RVRequest> r = run([&](auto d) { return repo->requestItemNamed(u"CAF\u00c9.TXT", root, d, nullptr); });
    ASSERT_TRUE(r->repositoryItemResponse());
    EXPECT_EQ(r->repositoryItemResponse()->itemURI(), "/Cafe\xCC\x81.txt");
    // Asked for in decomposed form, the name matches the same way; the key
    // of the match is alike for both forms and both cases.
    r = run([&](auto d) { return repo->requestItemNamed(RVDecomposedForm(u"caf\u00e9.txt"), root, d, nullptr); });
    ASSERT_TRUE(r->repositoryItemResponse());
    EXPECT_EQ(RVDecomposedForm(u"Caf\u00e9.txt"), u"Cafe\u0301.txt");
    // Decomposing a name that is already decomposed changes nothing, so callers need not know
    // which form they hold.
    EXPECT_EQ(RVDecomposedForm(u"Cafe\u0301.txt"), u"Cafe\u0301.txt");
    EXPECT_EQ(RVNameMatchKey(u"CAFE\u0301.TXT"), RVNameMatchKey(u"caf\u00e9.txt"));
    // The key ignores case and composition but not the accent itself; otherwise two distinct files
    // would count as one name.
    EXPECT_NE(RVNameMatchKey(u"cafe.txt"), RVNameMatchKey(u"caf\u00e9.txt"));
}

TEST_F(LocalRepositoryTest, MalformedNamesAndAddressesStayInside)
{
    // A sentinel folder beside the root, and a link inside the root to it.
    const std::string sentinel = folder.root + "/sentinel";
    ClientFolder::write(sentinel + "/keep.txt", "keep");
    // The link gives a path that is inside the root by its text and outside it on disk, so
    // examining the URI alone is not enough to keep a request within the root.
    ASSERT_EQ(::symlink(sentinel.c_str(), (docs + "/escape").c_str()), 0);
    ASSERT_EQ(::symlink("/etc", (docs + "/etc").c_str()), 0);
    // Taken before any request runs, to be compared with the same folder at the end.
    const auto before = treeOf(sentinel);
    // Well formed, but longer than common file systems allow for one name. The refusal is expected
    // with the system's text rather than as an invalid name.
    const std::u16string longName(10000, u'n');
    // The explicit length keeps the embedded NUL. Built from the literal alone, the string would
    // end after "a" and be an ordinary name.
    const std::u16string nulName(u"a\0b", 3);
    const std::string invalid = "Invalid File Name";
    // Every row must fail, so only the reason is stored. Malformed names and paths with ".." are
    // "Invalid File Name", while lookups that meet a link answer as if nothing were there.
    struct Case
    {
        const char* name;
        std::function<pf::Ref<RVRequest>(const pf::Ref<RVRequestDelegate>&)> send;
        std::string reason;
    } cases[] = {
        {"folder ..", [&](auto d) { return repo->requestCreateDirectoryNamed(u"..", root, d, nullptr); }, invalid},
        {"folder a/b", [&](auto d) { return repo->requestCreateDirectoryNamed(u"a/b", root, d, nullptr); }, invalid},
        {"folder with NUL", [&](auto d) { return repo->requestCreateDirectoryNamed(nulName, root, d, nullptr); }, invalid},
        {"folder, long name", [&](auto d) { return repo->requestCreateDirectoryNamed(longName, root, d, nullptr); },
         "File name too long"},
        {"rename to ..", [&](auto d) { return repo->requestRenameItem(at("/a.txt"), u"..", d, nullptr); }, invalid},
        {"rename to a/b", [&](auto d) { return repo->requestRenameItem(at("/a.txt"), u"../a.txt", d, nullptr); }, invalid},
        {"rename to .", [&](auto d) { return repo->requestRenameItem(at("/a.txt"), u".", d, nullptr); }, invalid},
        {"add as ..", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", root, u"..", "", d, nullptr); },
         invalid},
        {"add as a/b", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", root, u"../x", "", d, nullptr); },
         invalid},
        {"add as NUL", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", root, nulName, "", d, nullptr); },
         invalid},
        {"add, long name", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt", root, longName, "", d, nullptr); },
         "File name too long"},
        {"add through a link", [&](auto d) { return repo->requestAddFileAtPath(folder.root + "/source.txt",
                                                                               at("/escape"), u"x.txt", "", d, nullptr); },
         invalid},
        {"named ..", [&](auto d) { return repo->requestItemNamed(u"..", root, d, nullptr); }, invalid},
        {"item at a/../../x", [&](auto d) { return repo->requestItemAtURI("a/../../x", d, nullptr); }, invalid},
        {"item at /a/../../x", [&](auto d) { return repo->requestItemAtURI("/Folder/../../sentinel/keep.txt", d, nullptr); }, invalid},
        {"item at /..", [&](auto d) { return repo->requestItemAtURI("/..", d, nullptr); }, invalid},
        {"item through a link", [&](auto d) { return repo->requestItemAtURI("/escape/keep.txt", d, nullptr); },
         "No such file or directory"},
        {"the link itself", [&](auto d) { return repo->requestItemAtURI("/etc", d, nullptr); },
         "No such file or directory"},
        {"list a link", [&](auto d) { return repo->requestItemAtURI("/etc/passwd", d, nullptr); }, "No such file or directory"},
    };
    // "/Folder/../../sentinel/keep.txt" climbs from Folder to the root, then above it, and names a
    // file that does exist; its refusal must come from the path check, not from a missing file. In
    // "add through a link" the lookup of "/escape" gives null, so the request is sent without a
    // parent and has to fail in an orderly way.
    for (const Case& c : cases)
    {
        pf::Ref<RVRequest> r = run(c.send);
        ASSERT_TRUE(r->completionError()) << c.name;
        EXPECT_EQ(reasonOf(*r->completionError()), c.reason) << c.name;
    }
    // A request on an item made for a link fails too; the link's target
    // stays whole, and deleting the link removes the link only.
    EXPECT_FALSE(at("/escape"));
    EXPECT_FALSE(at("/escape/keep.txt"));
    pf::Ref<RVRepositoryItem> folderItem = at("/Folder");
    // A lookup never yields an item for this link, so an ordinary item is given its URI instead.
    // That takes the request past the lookup and shows that the operations check the path
    // themselves.
    folderItem->setItemURI("/escape");
    pf::Ref<RVRequest> r = run([&](auto d) { return repo->requestContentsOfDirectory(folderItem, d, nullptr); });
    EXPECT_TRUE(r->completionError());
    r = run([&](auto d) { return repo->requestReplaceItem(folderItem, folder.root + "/source.txt", "", d, nullptr); });
    // A link to a folder is never replaced by a file, nor followed into it.
    EXPECT_TRUE(r->completionError());
    // is_symlink() examines the name itself, so this would fail if the link had been replaced by a
    // file or folder.
    EXPECT_TRUE(fs::is_symlink(docs + "/escape"));
    EXPECT_EQ(treeOf(sentinel), before);
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    // Nothing was left behind in the root.
    for (const auto& entry : fs::directory_iterator(docs))
        EXPECT_NE(entry.path().filename().string().compare(0, 4, ".zv-"), 0) << entry.path();
}

// A save over an item whose name has become a link (the file list shows no
// link, but another program may put one there) goes where the link leads:
// the file there is replaced, the link kept, and nothing is left beside
// either. A FIFO of the name is refused with a reason and stays.
TEST_F(LocalRepositoryTest, ReplaceThroughALinkKeepsTheLink)
{
    ClientFolder::write(folder.root + "/real/Budget.xls", "old");
    // Overwrites the "new bytes" from SetUp with a shorter text for this test.
    ClientFolder::write(folder.root + "/source.txt", "new");
    // A relative target is resolved from the folder that holds the link: "../real" seen from
    // Documents is the folder "real" beside it. Resolving it from the working directory would miss
    // the file.
    ASSERT_EQ(::symlink("../real/Budget.xls", (docs + "/Budget.xls").c_str()), 0);
    // Opening a FIFO normally waits for someone at the other end, so a save that opened this name
    // without looking at its type first could hang.
    ASSERT_EQ(::mkfifo((docs + "/pipe.xls").c_str(), 0644), 0);
    // Borrows the item of a.txt and points it at the wanted name, which imitates an item whose
    // file was exchanged for something else after it was listed.
    const auto replace = [&](const std::string& uri) {
        pf::Ref<RVRepositoryItem> item = at("/a.txt");
        item->setItemURI(uri);
        return run([&](auto d) { return repo->requestReplaceItem(item, folder.root + "/source.txt", "", d, nullptr); });
    };
    pf::Ref<RVRequest> r = replace("/Budget.xls");
    EXPECT_FALSE(r->completionError());
    EXPECT_TRUE(fs::is_symlink(docs + "/Budget.xls"));
    // The text of the link is compared, not just its existence, so removing it and making a new
    // one with an absolute target would be noticed.
    EXPECT_EQ("../real/Budget.xls", fs::read_symlink(docs + "/Budget.xls").string());
    EXPECT_EQ("new", ClientFolder::read(folder.root + "/real/Budget.xls"));
    // Exactly one entry: the saved file itself, with no temporary file left in the folder the link
    // leads to.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder.root + "/real"), fs::directory_iterator()));

    r = replace("/pipe.xls");
    ASSERT_TRUE(r->completionError());
    EXPECT_EQ("\"pipe.xls\" is a FIFO, not a regular file: nothing was saved over it.", reasonOf(*r->completionError()));
    // symlink_status() reads the type without opening the FIFO, so the check itself cannot block.
    EXPECT_EQ(fs::file_type::fifo, fs::symlink_status(docs + "/pipe.xls").type());
    for (const auto& entry : fs::directory_iterator(docs))
        EXPECT_NE(entry.path().filename().string().compare(0, 4, ".zv-"), 0) << entry.path();
}

// The access object turns a delegate-based request into a blocking call: send one request, run the
// loop until it ends, then read the outcome. A separate object is used for each request here.
TEST_F(LocalRepositoryTest, SynchronousAccess)
{
    RVSyncRepositoryItemAccess access(*repo);
    // Already true before anything has been sent, so it does not show that a request is under way.
    EXPECT_TRUE(access.isWaiting());
    access.requestItemAtURI("/b.xls");
    // True means that the request ended, not that it succeeded; the failing cases below return
    // true as well. Success has to be read from errorOccured().
    EXPECT_TRUE(access.runUntilComplete());
    EXPECT_FALSE(access.errorOccured());
    ASSERT_TRUE(access.request()->repositoryItemResponse());
    EXPECT_EQ(access.request()->repositoryItemResponse()->itemURI(), "/b.xls");

    // A failure, passed on to the caller's delegate too.
    auto log = pf::make<ReportLog>();
    RVSyncRepositoryItemAccess failing(*repo);
    failing.requestItemNamed(u"none", root, log);
    EXPECT_TRUE(failing.runUntilComplete());
    EXPECT_TRUE(failing.errorOccured());
    // The error can be read from the access object and from the request, and both have to carry
    // the same code.
    EXPECT_EQ(failing.requestError().code, -1);
    ASSERT_TRUE(failing.request()->completionError());
    EXPECT_EQ(failing.request()->completionError()->code, -1);
    EXPECT_EQ(log->log, "began;failed -1;");

    // Cancelled while waiting: the wait ends, as a failure.
    RVSyncRepositoryItemAccess cancelled(*repo);
    // Cancelled before the wait begins. The wait must still notice the end, or it would run the
    // loop forever.
    cancelled.requestContentsOfDirectory(root)->cancel();
    EXPECT_TRUE(cancelled.runUntilComplete());
    EXPECT_TRUE(cancelled.errorOccured());
    EXPECT_EQ(reasonOf(cancelled.requestError()), "Cancelled");

    // An operation the repository lacks.
    RVRepository abstract("abstract");
    RVSyncRepositoryItemAccess lacking(abstract);
    lacking.requestRootURI();
    EXPECT_TRUE(lacking.runUntilComplete());
    EXPECT_EQ(lacking.requestError().code, -4242);
}

} // namespace
