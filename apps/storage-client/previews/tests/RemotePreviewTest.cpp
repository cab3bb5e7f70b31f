// The preview batch request and the remote preview queue against the web
// service's stand-in, whose multipart answers are built with email.mime.
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/previews/RVPreviewFilesRequest.h"
#include "apps/storage-client/previews/RVRemotePreviewQueue.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "platform/graphics/PgImage.h"
#include "platform/network/PfJson.h"
#include "platform/ui/PfImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace remote_preview_test {

const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

// "URI:completed WxH;" (or "completed none"), "URI:failed CODE;", "URI:cancelled;".
class PreviewOutcomes : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        // The size logged is that of the delivered bitmap, not the one asked for, so a test can
        // see which height a batch really used.
        const pf::ImageRef image = r.imageResponse();
        add(r, image ? "completed " + std::to_string(image->bitmap()->width()) + "x" +
                           std::to_string(image->bitmap()->height())
                     : std::string("completed none"));
    }
    void requestFailed(RVRequest& r, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        add(r, "failed " + std::to_string(e.code));
        lastError = e;
    }
    void requestCancelled(RVRequest& r, const pf::Ref<pf::Object>&) override { add(r, "cancelled"); }
    // Holds the latest outcome per URI; a second report for the same URI replaces the first here
    // but shows up twice in log and ends.
    std::map<std::string, std::string> byURI;
    std::string log;
    int ends = 0;
    ZVError lastError;

private:
    void add(RVRequest& r, const std::string& what)
    {
        auto* remote = dynamic_cast<RVServerRemotePreviewRequest*>(&r);
        // A request of another class, or one without an item, is logged under "?" instead of
        // failing the cast.
        const std::string uri = remote && remote->repositoryItem() ? remote->repositoryItem()->itemURI() : "?";
        log += uri + ":" + what + ";";
        byURI[uri] = what;
        ++ends;
    }
};

struct PreviewService
{
    explicit PreviewService(std::vector<std::string> options = {})
    {
        useTestServiceConfiguration();
        // The test's own options come first and the fixed ones are appended. logPath can be used
        // here because member initialisers run before the constructor body.
        options.insert(options.end(), {"--account", "user@example.org", u8of(kDigest), "--preview-log", logPath});
        standIn = std::make_unique<RvStandIn>(options);
        const std::string port = std::to_string(standIn->port());
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = kDigest;
        server->setCredentialsManager(&credentials);
        service = pf::make<RVStorageService>("files");
        service->serviceScheme = "https";
        service->serviceHostName = "files.example";
        service->setRequiredCredentials(std::vector<std::string>{"Email"});
        service->serviceActions = std::vector<std::string>{"preview"};
        RVRemoteRepositoryAccount account("acct-1", "files");
        account.setCredentials(RVCredentials{{"email", u"me@files.example"}});
        repo = std::make_unique<RVRemoteRepository>(server, service, account);
    }
    // The override is not owned by this object and would otherwise carry over into the next test
    // of the process.
    ~PreviewService() { NetworkAvailability::clearOverride(); }

    pf::Ref<RVRepositoryItem> item(const std::string& uri, const std::string& mime = "application/msword")
    {
        pf::Value::Dictionary d{{u"uri", pf::Value(RVUtf16(uri))},
                                {u"name", pf::Value(RVUtf16(uri.substr(1)))},
                                {u"type", pf::Value(RVUtf16(mime))}};
        // The item is handed a bare pointer to repo, so items must not be used after this fixture
        // is gone.
        return pf::make<RVRemoteRepositoryItem>(repo.get(), pf::Value(d));
    }
    pf::Ref<RVServerRequest> ask(const std::string& uri, uint32_t w, uint32_t h,
                                 const std::string& mime = "application/msword")
    {
        // Every request made here reports to the one outcomes object, which is why waitEnds counts
        // across all of them.
        return server->requestPreviewForItem(item(uri, mime), w, h, outcomes, nullptr);
    }
    // The stand-in's log: "types;" per input-types request, "WxH:uri,uri;"
    // per batch.
    std::string exchanges() const
    {
        // Reads the whole log afresh on each call, one JSON document per line. A file that does
        // not open gives an empty string.
        std::ifstream in(logPath);
        std::string line, out;
        while (std::getline(in, line))
        {
            const pf::Value v = pf::Json::parse(line);
            const pf::Value::Dictionary& d = v.dictionary();
            // The mere presence of the key marks an input-types request. Any other line must hold
            // size and uris: a size of 64 and 48 with two URIs becomes "64x48:/d0.doc,/d1.doc;".
            if (d.count(u"inputtypes"))
            {
                out += "types;";
                continue;
            }
            const pf::Value::Array& size = d.at(u"size").array();
            out += std::to_string(size[0].toInt()) + "x" + std::to_string(size[1].toInt()) + ":";
            std::string uris;
            for (const pf::Value& u : d.at(u"uris").array())
                uris += (uris.empty() ? "" : ",") + u8of(u.string());
            out += uris + ";";
        }
        return out;
    }
    // n is the total since the fixture was built, not the number still to come.
    bool waitEnds(int n) { return RvStandIn::runUntil([&] { return outcomes->ends >= n; }, 120); }

    ClientFolder folder;
    std::string logPath = folder.root + "/previews.log";
    std::unique_ptr<RvStandIn> standIn;
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    pf::Ref<RVStorageService> service;
    std::unique_ptr<RVRemoteRepository> repo;
    pf::Ref<PreviewOutcomes> outcomes = pf::make<PreviewOutcomes>();
};

// The batch request alone: progress per picture, the pending record left.
class BatchLog : public RVRequestDelegate
{
public:
    bool responds(const char*) const override { return true; }
    void requestBegan(RVRequest&, const pf::Ref<pf::Object>&) override { log += "began;"; }
    void requestProgressed(RVRequest& r, float f, const pf::Ref<pf::Object>&) override
    {
        // The cast is unchecked, so this delegate may see progress only from an
        // RVPreviewFilesRequest, and the page reported must have its picture.
        const RVPreviewPage& p = static_cast<RVPreviewFilesRequest&>(r).lastDownloadedPreview();
        // The fraction is cut to an integer, so anything below 1 reads as "progress 0".
        log += "progress " + std::to_string(int(f)) + " " + p.uri() + " " + std::to_string(p.image->bitmap()->width()) +
               "x" + std::to_string(p.image->bitmap()->height()) + ";";
    }
    void requestCompleted(RVRequest& r, const pf::Ref<pf::Object>&) override
    {
        log += "completed";
        // A response of another type, or none, leaves a plain "completed;". Otherwise the records
        // still in the response follow as "URI=status".
        if (auto pages = std::dynamic_pointer_cast<RVPreviewPagesResponse>(r.response()))
            for (const auto& e : pages->pages)
                log += " " + e.first + "=" + e.second.status();
        log += ";";
        done = true;
    }
    void requestFailed(RVRequest&, const ZVError& e, const pf::Ref<pf::Object>&) override
    {
        log += "failed " + std::to_string(e.code) + " " + rvDescriptionOf(e) + ";";
        done = true;
    }
    std::string log;
    // Set last, after the text is in log, so a waiter sees the full entry. A cancellation does not
    // set it, so it is no use for waiting on a cancelled request.
    bool done = false;
};

// The expected log is the same for each --preview-chunk value: how the answer is split must not
// change what is reported. The two finished pages each give one progress call, while the pending
// one gives none and stays behind as a record in the response.
TEST(RemotePreview, BatchStreamsPicturesAndKeepsThePendingRecordInEveryChunking)
{
    for (const char* chunk : {"0", "1", "7"})
    {
        PreviewService s({"--preview-chunk", chunk});
        auto log = pf::make<BatchLog>();
        // The call returns the base request type; the cast is needed to reach bodyFilePath().
        auto request = std::static_pointer_cast<RVPreviewFilesRequest>(s.server->requestPreviewForItems(
            {s.item("/a.doc"), s.item("/b-pending.doc"), s.item("/c.doc")}, 160, 120, log, nullptr));
        ASSERT_TRUE(RvStandIn::runUntil([&] { return log->done; }, 120)) << chunk;
        EXPECT_EQ("began;progress 0 /a.doc 160x120;progress 0 /c.doc 160x120;completed /b-pending.doc=pending;",
                  log->log)
            << chunk;
        EXPECT_EQ("160x120:/a.doc,/b-pending.doc,/c.doc;", s.exchanges());
        EXPECT_TRUE(request->bodyFilePath().empty()) << "the body file goes with the outcome";
    }
}

TEST(RemotePreview, BatchBodyFileIsPrivateAndRemovedOnFailure)
{
    PreviewService s({"--fail", "/previewer/covers", "12"});
    auto log = pf::make<BatchLog>();
    auto request = std::static_pointer_cast<RVPreviewFilesRequest>(
        s.server->requestPreviewForItems({s.item("/a.doc")}, 10, 10, log, nullptr));
    // The body file may appear and vanish between two polls, so the wait also ends on the outcome,
    // and the mode is checked only if the file is still there.
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->done || !request->bodyFilePath().empty(); }, 120));
    if (!request->bodyFilePath().empty())
    {
        struct stat st;
        ASSERT_EQ(0, ::stat(request->bodyFilePath().c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777);
    }
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->done; }, 120));
    // Only the beginning is compared, because BatchLog adds the error's description after the
    // code.
    EXPECT_EQ(0u, log->log.find("began;failed 12")) << log->log;
    EXPECT_TRUE(request->bodyFilePath().empty());
}

// The exchange itself goes through, but the answer does not decode as an image. The request must
// then fail with -1 and leave no response behind.
TEST(RemotePreview, SinglePreviewPostsItsJsonAndRefusesWhatIsNoPicture)
{
    PreviewService s;
    auto log = pf::make<BatchLog>();
    const std::string url = s.standIn->base() + "/test/echo";
    auto request = pf::make<RVPreviewFileRequest>(s.server, url, log, nullptr, "{\"page\": 1}");
    s.server->send(request, false);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->done; }, 120));
    EXPECT_EQ("began;failed -1 The system could not create an image from data returned by the server;", log->log);
    EXPECT_EQ(nullptr, request->response());
}

TEST(RemotePreview, ThirtyRequestsGoOutAsTwentyThenTenAfterTheInputTypes)
{
    PreviewService s;
    for (int i = 0; i < 30; ++i)
        s.ask("/d" + std::to_string(i) + ".doc", 64, 48);
    // Nothing is sent from within ask(): all thirty still wait until the loop is turned.
    EXPECT_EQ(30u, s.server->previewQueue().waitingCount());
    ASSERT_TRUE(s.waitEnds(30));
    std::string first, second;
    // Builds the two expected lists. Items 0 to 19 go to first and 20 to 29 to second; the comma
    // is left out at i = 0, when first is empty, and at i = 20, which starts the second list.
    for (int i = 0; i < 30; ++i)
        (i < 20 ? first : second) += std::string(first.empty() || i == 20 ? "" : ",") + "/d" + std::to_string(i) + ".doc";
    EXPECT_EQ("types;64x48:" + first + ";64x48:" + second + ";", s.exchanges());
    // The URIs are distinct, so the map has one entry for each request.
    for (const auto& e : s.outcomes->byURI)
        EXPECT_EQ("completed 64x48", e.second) << e.first;
    ASSERT_TRUE(s.server->previewQueue().availableInputTypes().has_value());
}

// Height does not separate batches. /w3.doc asks for 100x80 but shares a width with the older
// /w1.doc, so it is fetched and delivered at 100x50; likewise /w4.doc follows /w2.doc to 200x50.
TEST(RemotePreview, BatchesByWidthTheOldestFirstAtTheOldestHeight)
{
    PreviewService s;
    s.ask("/w1.doc", 100, 50);
    s.ask("/w2.doc", 200, 50);
    s.ask("/w3.doc", 100, 80);
    s.ask("/w4.doc", 200, 90);
    s.ask("/text.txt", 100, 50, "text/plain"); // not among the service's types
    ASSERT_TRUE(s.waitEnds(5));
    EXPECT_EQ("types;100x50:/w1.doc,/w3.doc;200x50:/w2.doc,/w4.doc;", s.exchanges());
    // The text compared is exactly 19 characters long. The refusal leads the log although this
    // request was queued last, since it needs no batch.
    EXPECT_EQ("/text.txt:failed 0;", s.outcomes->log.substr(0, 19)) << "refused before anything is sent";
    EXPECT_EQ("completed 100x50", s.outcomes->byURI["/w3.doc"]);
    EXPECT_EQ("completed 200x50", s.outcomes->byURI["/w4.doc"]);
}

// Six requests cover the possible answers for one page. Only pending ones are sent again: both go
// out in batches two and three, then /pending.doc alone in four, five and six, which makes the
// first try plus five more.
TEST(RemotePreview, PendingPagesAreAskedAgainAtMostFiveTimesMore)
{
    PreviewService s;
    s.ask("/pending.doc", 30, 20);   // always pending: fails at its sixth answer
    s.ask("/pending2.doc", 30, 20);  // done at its third batch
    s.ask("/err.doc", 30, 20);       // "err": -1
    s.ask("/noimage.doc", 30, 20);   // done without a picture
    s.ask("/badpng.doc", 30, 20);    // its picture does not decode: no record left
    s.ask("/norecord.doc", 30, 20);  // no record at all
    ASSERT_TRUE(s.waitEnds(6));
    EXPECT_EQ("failed 0", s.outcomes->byURI["/pending.doc"]);
    EXPECT_EQ("completed 30x20", s.outcomes->byURI["/pending2.doc"]);
    EXPECT_EQ("failed -1", s.outcomes->byURI["/err.doc"]);
    // "Done" without a picture counts as a completion, whereas a page left without a record fails
    // with -100.
    EXPECT_EQ("completed none", s.outcomes->byURI["/noimage.doc"]);
    EXPECT_EQ("failed -100", s.outcomes->byURI["/badpng.doc"]);
    EXPECT_EQ("failed -100", s.outcomes->byURI["/norecord.doc"]);
    EXPECT_EQ("types;30x20:/pending.doc,/pending2.doc,/err.doc,/noimage.doc,/badpng.doc,/norecord.doc;"
              "30x20:/pending.doc,/pending2.doc;30x20:/pending.doc,/pending2.doc;30x20:/pending.doc;"
              "30x20:/pending.doc;30x20:/pending.doc;",
              s.exchanges());
}

TEST(RemotePreview, CancellingAWaitingOrTheLastPendingRequest)
{
    PreviewService s;
    auto a = s.ask("/a.doc", 40, 40);
    auto b = s.ask("/b.doc", 40, 40);
    // The request leaves the queue at once, so the count below is already 1, but its delegate
    // hears of it only when the loop turns.
    b->cancel();
    EXPECT_EQ("", s.outcomes->log) << "reported on a later turn";
    EXPECT_EQ(1u, s.server->previewQueue().waitingCount());
    // Waits until a batch is in flight; by then the loop has turned and the first cancellation has
    // been reported.
    ASSERT_TRUE(RvStandIn::runUntil([&] { return s.server->previewQueue().request() != nullptr; }, 120));
    EXPECT_EQ("/b.doc:cancelled;", s.outcomes->log);
    // Holds its own reference, because the queue lets go of the batch once it is cancelled.
    const pf::Ref<RVServerRequest> batch = s.server->previewQueue().request();
    a->cancel(); // the last pending one: the batch goes too
    EXPECT_TRUE(batch->isCanceled());
    ASSERT_TRUE(s.waitEnds(2));
    ASSERT_TRUE(RvStandIn::runUntil([&] { return s.server->previewQueue().request() == nullptr; }, 120));
    // One more turn gives a second report for either request the chance to show up before the log
    // is compared.
    runLoopTurn();
    EXPECT_EQ("/b.doc:cancelled;/a.doc:cancelled;", s.outcomes->log);
}

TEST(RemotePreview, PauseRequeuesTheUnansweredAndResumeSendsThemAgain)
{
    PreviewService s;
    s.ask("/a.doc", 40, 40);
    s.ask("/b.doc", 40, 40);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return s.server->previewQueue().request() != nullptr; }, 120));
    // Queued after the batch has left, so it waits while the other two are pending. The pause must
    // bring all three together again.
    s.ask("/c.doc", 40, 40);
    s.server->pausePreviewQueue();
    EXPECT_EQ(nullptr, s.server->previewQueue().request());
    EXPECT_EQ(3u, s.server->previewQueue().waitingCount());
    EXPECT_EQ(0u, s.server->previewQueue().pendingCount());
    // Gives a late answer or failure of the terminated batch time to surface, so that the empty
    // log below means something.
    for (int i = 0; i < 30; ++i)
        pf::RunLoop::main().runOnce(0.01);
    EXPECT_EQ("", s.outcomes->log) << "nothing reported for the terminated batch";
    s.server->resumePreviewQueue();
    ASSERT_TRUE(s.waitEnds(3));
    EXPECT_EQ("/a.doc:completed 40x40;/b.doc:completed 40x40;/c.doc:completed 40x40;", s.outcomes->log);
    // The terminated batch may or may not have reached the service; the
    // one after the resume holds the requeued two ahead of the newer one.
    const std::string log = s.exchanges();
    const std::string again = "40x40:/a.doc,/b.doc,/c.doc;";
    EXPECT_EQ(0u, log.find("types;")) << log;
    // The sizes are unsigned: with a shorter log the subtraction in the next line would wrap
    // around, so the test stops here first.
    ASSERT_GE(log.size(), again.size());
    EXPECT_EQ(again, log.substr(log.size() - again.size())) << log;
}

TEST(RemotePreview, ResponseCutBeforeItsPicturesStillCompletes)
{
    PreviewService s;
    // The records of the JSON part stand: a "done" one whose picture did not
    // come completes without one, a "pending" one is asked again.
    s.ask("/cut-a.doc", 20, 20);
    s.ask("/cut-b.doc", 20, 20);
    s.ask("/pending.doc", 20, 20);
    // Waits for two of the three only, because the pending one need not have ended by then.
    ASSERT_TRUE(s.waitEnds(2));
    EXPECT_EQ("/cut-a.doc:completed none;/cut-b.doc:completed none;", s.outcomes->log);
    // At this moment the page may be queued again or already be in a new batch, so only the sum of
    // the two counts is certain.
    EXPECT_EQ(1u, s.server->previewQueue().waitingCount() + s.server->previewQueue().pendingCount());
}

// An empty list is an answer, not a missing one: the optional holds a value with no entries. Every
// type is then unsupported, so the request fails with 0 and no batch follows the types request.
TEST(RemotePreview, InputTypesAnswerMayBeEmpty)
{
    PreviewService s({"--preview-types", ""});
    s.ask("/a.doc", 20, 20);
    ASSERT_TRUE(s.waitEnds(1));
    EXPECT_EQ("/a.doc:failed 0;", s.outcomes->log);
    ASSERT_TRUE(s.server->previewQueue().availableInputTypes().has_value());
    EXPECT_TRUE(s.server->previewQueue().availableInputTypes()->empty());
    EXPECT_EQ("types;", s.exchanges());
}

} // namespace remote_preview_test
