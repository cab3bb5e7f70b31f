// Local searches over a tree the test makes (checked against Python's
// os.walk), remote searches page by page against the stand-in, and the
// searches that wait for a repository's root URI.
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVLocalSearchRequest.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVRemoteRepositorySearchRequest.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/graphics/PgImage.h"
#include "platform/ui/PfImage.h"

#include <cstdio>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace search_test {

namespace fs = std::filesystem;
const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

// Returns what the command prints on its standard output. The exit status is dropped, and a
// command that can't be started gives an empty string, so a failure shows up only as missing
// output in the comparison that follows.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Every report, the batches with their sizes, and whether each came on the
// main thread.
class SearchLog : public ServerLog
{
public:
    void requestProgressedWithNewItems(RVRequest&, const std::vector<pf::Ref<RVRepositoryItem>>& items,
                                       const pf::Ref<pf::Object>&) override
    {
        log += "batch " + std::to_string(items.size()) + ";";
        // Sticky: one report off the main thread keeps the flag set for the rest of the log's
        // life.
        offMain = offMain || !pf::RunLoop::isMainThread();
        // A batch that arrives once an end has been counted is remembered here, so a test can
        // check the order after the fact.
        if (ends)
            afterEnd = true;
        for (const auto& i : items)
            uris.push_back(i->itemURI());
        // The callback runs after the batch has been logged and its URIs stored, so a cancel made
        // from it still leaves this batch in the record.
        if (cancelOnFirstBatch && onBatch)
            onBatch();
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        offMain = offMain || !pf::RunLoop::isMainThread();
        ServerLog::requestCompleted(r, info);
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>& info) override
    {
        offMain = offMain || !pf::RunLoop::isMainThread();
        ServerLog::requestCancelled(r, info);
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>& info) override
    {
        offMain = offMain || !pf::RunLoop::isMainThread();
        ServerLog::requestFailed(r, e, info);
    }
    std::vector<std::string> uris;
    bool offMain = false;
    bool afterEnd = false;
    bool cancelOnFirstBatch = false;
    std::function<void()> onBatch;
};

// Takes a copy, so the log keeps its order of arrival. Sorting is needed because the order in
// which a folder lists its entries isn't fixed.
std::vector<std::string> sorted(std::vector<std::string> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// Without the capabilities that let root read any folder, on this thread
// and the threads it starts, while it lives.
class WithoutReadOverride
{
public:
    // For a user other than root there is nothing to lower, so the constructor leaves m_active
    // false and the destructor then changes nothing.
    WithoutReadOverride()
    {
        if (::geteuid() != 0)
            return;
        // Version 3 of the interface passes the capability sets as two 32-bit halves, which is why
        // both data arrays have two elements.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        // Zero means the calling thread. Capabilities belong to a thread, so the object must be
        // destroyed on the thread that made it.
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // A copy is lowered and m_saved stays as it was read, for the destructor to put back.
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Only the effective bits go. The permitted bits stay, and they are what allows the
        // destructor to raise the effective ones again. Both capabilities have numbers below 32,
        // so the first half is enough.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutReadOverride()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // True when folder permissions really bind this thread: it never was root, or the lowering
    // succeeded. Under root with a failed system call it is false, and the test stops instead of
    // comparing misleading results.
    bool works() const { return ::geteuid() != 0 || m_active; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

// Builds a fresh tree for each test, with names that should match and near misses of several
// kinds: hidden entries, links, a matching folder name, and a folder without permissions.
class LocalSearchTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The tree sits one level below the temporary folder, so the Python script written beside
        // it is not itself part of the search.
        root = folder.root + "/Documents";
        for (const char* f : {"/Alpha Report.doc", "/alpha.txt", "/report.txt", "/Folder alpha report/inner ALPHA-REPORT.xls",
                              "/.hidden/alpha report.doc", "/.alpha report.doc", "/deep/a/b/c/Report_alpha.ppt",
                              "/deep/plain.txt", "/Re\xcc\x81sume\xcc\x81 alpha report.doc", "/locked/alpha report.doc"})
            ClientFolder::write(root + f, "x");
        // The folder's name holds both words but it contains no file. It would appear in the
        // results if folders were reported.
        fs::create_directory(root + "/Folder alpha report/empty alpha report");
        // Points back at the tree's root. A walk that followed links to folders would go round in
        // it and report files again under longer paths.
        fs::create_directory_symlink("..", root + "/deep/loop");
        // The link's own name matches both words and its target exists, so only the rule against
        // links keeps it out of the results.
        fs::create_symlink("../Alpha Report.doc", root + "/deep/link alpha report.doc");
        // Must come after the files are written, since without permissions nothing more can be
        // created inside by an ordinary user.
        fs::permissions(root + "/locked", fs::perms::none);
        repo = std::make_unique<RVLocalRepository>("local", root);
    }
    void TearDown() override
    {
        // Gives the owner's permissions back, without which an ordinary user could neither list
        // nor empty the folder.
        fs::permissions(root + "/locked", fs::perms::owner_all);
        runLoopTurn();
    }
    // Runs a search to its end, its thread joined.
    pf::Ref<SearchLog> search(const std::u16string& text, pf::Ref<RVRequest>* out = nullptr)
    {
        auto log = pf::make<SearchLog>();
        pf::Ref<RVRequest> request = repo->requestSearchForKeywordsInName(text, log, nullptr);
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void.
        EXPECT_TRUE(waitForEnds(log));
        // The cast relies on the local repository handing out requests of this type.
        std::static_pointer_cast<RVLocalSearchRequest>(request)->join();
        // One more turn after the join lets reports still queued by the thread arrive, so that a
        // late batch sets afterEnd before the caller looks.
        runLoopTurn();
        if (out)
            *out = request;
        return log;
    }
    // Python's walk of the tree with the same rule.
    std::vector<std::string> pythonFinds(const std::string& words)
    {
        // Assigning to dirs[:] changes the list in place, which is how os.walk is told not to
        // enter a folder. The permission bits are tested by hand because a process run by root
        // normally regains its capabilities on exec and could read the locked folder. With no
        // words, all() is true and every regular file outside the hidden and locked places is
        // printed.
        const std::string script =
            "import os, sys, unicodedata\n"
            "root, words = sys.argv[1], [unicodedata.normalize('NFC', w).casefold() for w in sys.argv[2].split(' ') if w]\n"
            "for top, dirs, files in os.walk(root, onerror=None):\n"
            "    dirs[:] = [d for d in dirs if not d.startswith('.') and os.stat(os.path.join(top, d)).st_mode & 0o500 == 0o500]\n"
            "    for f in files:\n"
            "        p = os.path.join(top, f)\n"
            "        name = unicodedata.normalize('NFC', f).casefold()\n"
            "        if not f.startswith('.') and not os.path.islink(p) and all(w in name for w in words):\n"
            "            print('/' + os.path.relpath(p, root))\n";
        ClientFolder::write(folder.root + "/walk.py", script);
        // The words are put between single quotes for the shell, so they must not contain one
        // themselves.
        const std::string out = run("/usr/bin/python3 '" + folder.root + "/walk.py' '" + root + "' '" + words + "'");
        std::vector<std::string> uris;
        size_t start = 0;
        // Python's print ends each path with a newline. Empty output skips the loop and gives an
        // empty list.
        while (start < out.size())
        {
            const size_t end = out.find('\n', start);
            uris.push_back(out.substr(start, end - start));
            start = end + 1;
        }
        return sorted(uris);
    }
    // Declared before the repository and so destroyed after it: the search threads are finished
    // before the folder object goes.
    ClientFolder folder;
    std::string root;
    std::unique_ptr<RVLocalRepository> repo;
};

TEST(RVLocalSearchRequest, KeywordsAndMatching)
{
    // Only spaces separate words, and runs of them yield no empty word. The tab in the next check
    // stays inside its word.
    EXPECT_EQ((std::vector<std::u16string>{u"two", u"words"}), RVLocalSearchRequest::keywordsOfText(u"  two  words "));
    EXPECT_EQ((std::vector<std::u16string>{u"tab\there"}), RVLocalSearchRequest::keywordsOfText(u"tab\there"));
    EXPECT_TRUE(RVLocalSearchRequest::keywordsOfText(u"   ").empty());
    // Has no repository and no delegate, and is never started; it serves only for its matching
    // rule, with the two words "RÉSUMÉ" and "doc".
    RVLocalSearchRequest search(nullptr, nullptr, nullptr, u"R\u00c9SUM\u00c9  doc");
    struct Case
    {
        std::u16string name;
        bool matches;
    } cases[] = {
        {u"r\u00e9sum\u00e9.doc", true},
        {u"Re\u0301sume\u0301 2.DOC", true}, // decomposed on disk
        {u"doc r\u00e9sum\u00e9", true},      // any order
        {u"resume.doc", false},
        {u"r\u00e9sum\u00e9.txt", false},     // only one of the words
    };
    // Each word must occur somewhere in the name, whatever its case, place or Unicode composition.
    // An accent still counts: "resume.doc" has "doc" but not the accented word.
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, search.fileNameMatches(c.name)) << u8of(c.name);
    // Without words no condition is left to fail, so any name matches.
    EXPECT_TRUE(RVLocalSearchRequest(nullptr, nullptr, nullptr, u"").fileNameMatches(u"anything"));
}

TEST_F(LocalSearchTest, FindsWhatPythonFinds)
{
    // Must exist before the search starts, because a new thread takes over the capabilities its
    // creator has at that moment.
    WithoutReadOverride lowered;
    ASSERT_TRUE(lowered.works());
    pf::Ref<RVRequest> request;
    // Two spaces and mixed case on purpose: the splitting and the case folding are both exercised
    // by the same text.
    auto log = search(u"alpha  REPORT", &request);
    EXPECT_FALSE(log->offMain);
    EXPECT_FALSE(log->afterEnd);
    // Written in byte order to equal the sorted result: capitals come before small letters, so
    // "/Re" precedes "/deep".
    const std::vector<std::string> expected = {"/Alpha Report.doc", "/Folder alpha report/inner ALPHA-REPORT.xls",
                                               "/Re\xcc\x81sume\xcc\x81 alpha report.doc",
                                               "/deep/a/b/c/Report_alpha.ppt"};
    EXPECT_EQ(expected, sorted(log->uris));
    EXPECT_EQ(pythonFinds("alpha  REPORT"), sorted(log->uris));
    // One batch per folder with results, then the end.
    EXPECT_EQ("batch 2;batch 1;batch 1;completed;", log->log);
    // The response gathers all batches: two files from the root folder and one from each of two
    // subfolders make four.
    EXPECT_EQ(4u, request->repositoryItemListResponse().size());

    // An empty text: every regular file.
    log = search(u"");
    EXPECT_EQ(pythonFinds(""), sorted(log->uris));
    // SetUp writes ten files. Two are hidden or lie in a hidden folder and one is in the locked
    // folder, which leaves seven.
    EXPECT_EQ(7u, log->uris.size());
    // Compares just the last ten characters, the length of "completed;", since the order of the
    // batches depends on the order of the walk.
    EXPECT_EQ("completed;", log->log.substr(log->log.size() - 10));
}

TEST_F(LocalSearchTest, NothingFoundMissingRootAndCancel)
{
    pf::Ref<RVRequest> request;
    auto log = search(u"zebra", &request);
    EXPECT_EQ("completed;", log->log);
    EXPECT_FALSE(request->response()); // no batch, no response

    RVLocalRepository missing("missing", folder.root + "/no-such-folder");
    log = pf::make<SearchLog>();
    auto failing = missing.requestSearchForKeywordsInName(u"a", log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    // 2 is ENOENT. The failure comes through the delegate, not from the call that started the
    // search.
    EXPECT_EQ("failed 2 \"No such file or directory\" \"-\";", log->log);

    // Cancelled before its first folder: no batch.
    log = pf::make<SearchLog>();
    // Made directly, not through the repository, so that the cancel can come before the start.
    // Starting it afterwards must still produce the one cancelled report.
    auto early = pf::make<RVLocalSearchRequest>(repo.get(), log, nullptr, u"alpha");
    early->cancel();
    early->start();
    ASSERT_TRUE(waitForEnds(log));
    early->join();
    EXPECT_EQ("cancelled;", log->log);
}

TEST_F(LocalSearchTest, CancelFromABatchEndsOnce)
{
    // Results come one batch per folder, so 300 folders with one match each leave plenty of work
    // after the first batch.
    for (int i = 0; i < 300; ++i)
        ClientFolder::write(root + "/many/f" + std::to_string(i) + "/alpha " + std::to_string(i) + ".txt", "x");
    auto log = pf::make<SearchLog>();
    pf::Ref<RVRequest> request;
    log->cancelOnFirstBatch = true;
    // Captures request by reference because it is still null here. This relies on no batch being
    // delivered before the assignment below has finished.
    log->onBatch = [&] {
        // Cleared first, so batches that were already on their way don't cancel a second time.
        log->cancelOnFirstBatch = false;
        request->cancel();
    };
    request = repo->requestSearchForKeywordsInName(u"alpha", log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    std::static_pointer_cast<RVLocalSearchRequest>(request)->join();
    runLoopTurn();
    EXPECT_EQ(1, log->ends);
    EXPECT_FALSE(log->afterEnd);
    // Cuts out the last entry. In "batch 1;cancelled;" the search for a semicolon starts before
    // the final one, finds index 7, and the entry starts at 8. With a single entry rfind gives
    // npos, and adding one wraps to 0, the whole log.
    const std::string end = log->log.substr(log->log.rfind(';', log->log.size() - 2) + 1);
    // Either end is right: the thread may have finished its walk before the cancel reached it.
    EXPECT_TRUE(end == "cancelled;" || end == "completed;") << end;
    if (end == "cancelled;")
    {
        // Outside the hidden and locked places there are 305 matches, 300 made here and five from
        // SetUp, so a cancelled search has to stay below the full number.
        EXPECT_LT(log->uris.size(), 304u);
    }
}

TEST_F(LocalSearchTest, TheRepositoryWaitsForItsSearches)
{
    for (int i = 0; i < 200; ++i)
        ClientFolder::write(root + "/many/f" + std::to_string(i) + "/x.txt", "x");
    auto log = pf::make<SearchLog>();
    auto request = repo->requestSearchForKeywordsInName(u"x", log, nullptr);
    repo.reset(); // cancels and joins the thread
    runLoopTurn();
    // The end is still reported, once, after the repository has gone. A remote search behaves
    // differently and stays silent in that case.
    EXPECT_EQ(1, log->ends);
}

// The stand-in serving one account, and its repository.
struct Remote
{
    explicit Remote(std::vector<std::string> options = {})
    {
        useTestServiceConfiguration();
        for (const char* f : {"/a alpha.doc", "/docs/Alpha b.doc", "/docs/c ALPHA.xls", "/docs/deep/d alpha.txt",
                              "/e alpha.ppt", "/other.txt"})
            ClientFolder::write(folder.root + "/acct" + f, "x");
        // Appended to the test's own options. The --files entry ties the account name used in the
        // credentials below to the folder just filled.
        options.insert(options.end(), {"--account", "user@example.org", u8of(kDigest), "--files",
                                       "me@files.example=" + folder.root + "/acct"});
        standIn = std::make_unique<RvStandIn>(options);
        const std::string port = std::to_string(standIn->port());
        // A port is plain ASCII digits, so widening each char to char16_t is a correct conversion.
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = kDigest;
        server->setCredentialsManager(&credentials);
        service = pf::make<RVStorageService>("files");
        service->serviceScheme = "https";
        service->serviceHostName = "files.example";
        service->setRequiredCredentials(std::vector<std::string>{"Email"});
        RVRemoteRepositoryAccount account("acct-1", "files");
        account.setCredentials(RVCredentials{{"email", u"me@files.example"}});
        repo = std::make_unique<RVRemoteRepository>(server, service, account);
    }
    pf::Ref<SearchLog> search(const std::u16string& text, pf::Ref<RVRequest>* out = nullptr)
    {
        auto log = pf::make<SearchLog>();
        pf::Ref<RVRequest> request = repo->requestSearchForKeywordsInName(text, log, nullptr);
        // There is no thread to join, unlike in the local search: waiting for the end is enough.
        EXPECT_TRUE(waitForEnds(log));
        if (out)
            *out = request;
        return log;
    }
    ClientFolder folder;
    std::unique_ptr<RvStandIn> standIn;
    // The server gets a bare pointer to this, so it is declared earlier and outlives the fixture's
    // reference to the server. The repository comes last and goes first.
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    pf::Ref<RVStorageService> service;
    std::unique_ptr<RVRemoteRepository> repo;
};

TEST(RVRemoteRepositorySearchRequest, PagesInOrder)
{
    Remote r;
    // With the root known beforehand the search goes straight to its pages and isn't put on the
    // waiting list.
    r.repo->setRepositoryRootURI("/");
    pf::Ref<RVRequest> request;
    auto log = r.search(u"alpha", &request);
    // Five of the six files match, and they come in pages of two: 2, 2 and 1.
    EXPECT_EQ("batch 2;batch 2;batch 1;completed;", log->log);
    // The service's order (its folder walk), kept across pages.
    EXPECT_EQ((std::vector<std::string>{"/a alpha.doc", "/e alpha.ppt", "/docs/Alpha b.doc", "/docs/c ALPHA.xls",
                                        "/docs/deep/d alpha.txt"}),
              log->uris);
    std::vector<std::string> response;
    for (const auto& i : request->repositoryItemListResponse())
        response.push_back(i->itemURI());
    EXPECT_EQ(log->uris, response);
    EXPECT_EQ(r.repo.get(), request->repositoryItemListResponse().at(0)->repository());
    // The third page brings the end with it, so no fourth request is made to find out that nothing
    // is left.
    EXPECT_EQ(3, std::static_pointer_cast<RVRemoteRepositorySearchRequest>(request)->pagesRequested());

    log = r.search(u"zebra", &request);
    EXPECT_EQ("completed;", log->log);
    // A page without items makes no batch, and without a batch no response is created.
    EXPECT_FALSE(request->response());
}

TEST(RVRemoteRepositorySearchRequest, SearchesWaitForOneRootRequest)
{
    Remote r;
    auto first = pf::make<SearchLog>(), second = pf::make<SearchLog>(), third = pf::make<SearchLog>();
    // No root URI is set, so this search and the next two are put off until one is known. The
    // texts are chosen so that the first two match one file each.
    auto a = r.repo->requestSearchForKeywordsInName(u"b alpha", first, nullptr);
    auto b = r.repo->requestSearchForKeywordsInName(u"ppt", second, nullptr);
    auto c = r.repo->requestSearchForKeywordsInName(u"alpha", third, nullptr);
    ASSERT_EQ(3u, r.repo->deferredRequests().size());
    // One root request is made for all three searches. Holding a reference here keeps the object
    // alive even when the repository lets go of its own.
    const pf::Ref<RVRequest> shared = r.repo->rootUriRequest();
    ASSERT_TRUE(shared);
    // A waiting search that is cancelled leaves the list without a report.
    c->cancel();
    EXPECT_EQ(2u, r.repo->deferredRequests().size());
    ASSERT_TRUE(waitForEnds(first) && waitForEnds(second));
    EXPECT_EQ("batch 1;completed;", first->log);
    EXPECT_EQ("batch 1;completed;", second->log);
    // The answer is stored in the repository, the waiting list is emptied and the root request is
    // released, so a later search need not ask again.
    EXPECT_EQ("/", r.repo->repositoryRootURI());
    EXPECT_TRUE(r.repo->deferredRequests().empty());
    EXPECT_FALSE(r.repo->rootUriRequest());
    runLoopTurn();
    EXPECT_EQ("", third->log);
}

TEST(RVRemoteRepositorySearchRequest, ARootFailureFailsEveryWaitingSearch)
{
    Remote r({"--fail", "/explorer/root", "77"});
    auto first = pf::make<SearchLog>(), second = pf::make<SearchLog>();
    auto a = r.repo->requestSearchForKeywordsInName(u"alpha", first, nullptr);
    auto b = r.repo->requestSearchForKeywordsInName(u"beta", second, nullptr);
    ASSERT_TRUE(waitForEnds(first) && waitForEnds(second));
    EXPECT_EQ("failed 77 \"Server Error\" \"Failure of /explorer/root\";", first->log);
    EXPECT_EQ(first->log, second->log);
    // The search was failed while it waited and never asked for a page.
    EXPECT_EQ(0, std::static_pointer_cast<RVRemoteRepositorySearchRequest>(a)->pagesRequested());
    EXPECT_TRUE(r.repo->deferredRequests().empty());

    // A repository that goes while searches wait: nobody hears anything.
    Remote gone;
    auto log = pf::make<SearchLog>();
    auto waiting = gone.repo->requestSearchForKeywordsInName(u"alpha", log, nullptr);
    gone.repo.reset();
    // The condition is never true, so the loop runs for the whole time limit and a report that
    // came late would be caught.
    RvStandIn::runUntil([] { return false; }, 1);
    EXPECT_EQ("", log->log);

    // And while a search runs its pages.
    Remote running({"--page-size", "1"});
    running.repo->setRepositoryRootURI("/");
    log = pf::make<SearchLog>();
    auto started = running.repo->requestSearchForKeywordsInName(u"alpha", log, nullptr);
    // Stops as soon as the first item arrives. With one item per page and five matches, the search
    // is then still under way when the repository is destroyed.
    ASSERT_TRUE(RvStandIn::runUntil([&] { return !log->uris.empty(); }));
    running.repo.reset();
    RvStandIn::runUntil([] { return false; }, 1);
    EXPECT_EQ("batch 1;", log->log);
}

TEST(RVRemoteRepositorySearchRequest, MalformedPages)
{
    // In the first case, items and a next value of the wrong type count as absent. In the second,
    // only the entry with a URI is kept, and its unreadable size doesn't disqualify it.
    struct Case
    {
        std::string reply;
        std::string log;
    } cases[] = {
        {"{\"status\":\"info\",\"items\":\"x\",\"next\":5}", "completed;"},
        {"{\"status\":\"info\",\"items\":[1,{\"name\":\"no uri\"},{\"uri\":\"/a.doc\",\"size\":\"big\"}],\"next\":[]}",
         "batch 1;completed;"},
        {"{\"status\":\"err\",\"ccode\":12,\"ctext\":\"No search\"}", "failed 12 \"Server Error\" \"No search\";"},
        {"not json", "failed -4343 \"Could not understand the server's response\" \"The response from the server is missing some "
                     "required fields\";"},
    };
    for (const Case& c : cases)
    {
        Remote r({"--search-reply", c.reply});
        r.repo->setRepositoryRootURI("/");
        EXPECT_EQ(c.log, r.search(u"a")->log) << c.reply;
    }
}

TEST(RVRemoteRepositorySearchRequest, ANextThatNeverEndsStops)
{
    // Each page is empty yet names a next one. An empty page alone doesn't end a search, so the
    // page limit is what stops it.
    Remote r({"--search-reply", "{\"status\":\"info\",\"items\":[],\"next\":\"again\"}"});
    r.repo->setRepositoryRootURI("/");
    auto log = pf::make<SearchLog>();
    auto request = r.repo->requestSearchForKeywordsInName(u"a", log, nullptr);
    // Given a much larger limit than the other waits, since kMaxPages requests are made one after
    // the other.
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->ends > 0; }, 600));
    EXPECT_EQ("failed -100 \"Could not understand the server's response\" \"The search results do not end\";", log->log);
    EXPECT_EQ(RVRemoteRepositorySearchRequest::kMaxPages,
              std::static_pointer_cast<RVRemoteRepositorySearchRequest>(request)->pagesRequested());
}

TEST(RVRemoteRepository, ObservesTheServiceIcon)
{
    // Nothing is requested from this server here; it only serves to construct the repository.
    auto server = pf::make<RVServer>(u"127.0.0.1:1", u"http");
    auto service = pf::make<RVStorageService>("files");
    std::string notices;
    {
        // The inner scope destroys the repository while the service lives on, which the last check
        // needs.
        RVRemoteRepository repo(server, service, RVRemoteRepositoryAccount("acct", "files"));
        repo.setObserver([&](const std::string& key, bool prior) { notices += key + (prior ? " will;" : " did;"); });
        // A 1 x 1 BMP.
        const unsigned char bmp[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                       0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 255, 0};
        // The 58 bytes are 54 of headers and one row: a 24-bit pixel of three bytes, padded to the
        // four that BMP rows are aligned to.
        auto icon = pf::Image::withBitmap(pg::Image::fromData(bmp, sizeof bmp));
        ASSERT_TRUE(icon);
        service->setIcon(icon);
        service->setIcon(icon); // the same: no notice
        EXPECT_EQ("icon will;icon did;", notices);
    }
    // The service outlives its observer. Were the repository still registered, this change would
    // call into a destroyed object or add to the notices.
    service->setIcon(nullptr); // the repository is gone: nothing
    EXPECT_EQ("icon will;icon did;", notices);
}

} // namespace search_test
