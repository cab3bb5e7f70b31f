/*
 * Checks the request base class, the abstract repository, items, version records and the relay
 * between a repository request and a server request, all without a network. Requests are driven by
 * hand: a test calls the notify methods and compares the text that ReportLog has collected. The
 * abstract repository is the exception, as its failures are delivered by the run loop, which the
 * test turns once. The shared rule is that a request reports one ending and then lets go of its
 * delegate.
 */
#include "apps/shell/helpers/ShellServices.h"
#include "apps/storage-client/model/RVRepository.h"
#include "apps/storage-client/model/RVRepositoryRequest.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"

#include <functional>

namespace {

// A request whose reports the test makes.
class PlainRequest : public RVRequest
{
public:
    using RVRequest::RVRequest;
};

// A delegate that answers to none of the messages.
class DeafDelegate : public ReportLog
{
public:
    // The request asks this before sending a message, so with false for every one the inherited
    // log must stay empty.
    bool responds(const char*) const override { return false; }
};

// An item with a given name and type.
class TestItem : public RVRepositoryItem
{
public:
    TestItem(RVRepository* repository, std::string uri, std::u16string name = u"", std::string uti = "")
        : RVRepositoryItem(repository, std::move(uri)), m_name(std::move(name)), m_uti(std::move(uti))
    {
    }
    // Returned by reference, so the strings have to live in the item; a temporary would dangle.
    const std::u16string& displayName() const override { return m_name; }
    const std::string& fileUTI() const override { return m_uti; }

private:
    std::u16string m_name;
    std::string m_uti;
};

} // namespace

TEST(RVRequest, NotificationOrderAndTerminalReports)
{
    using Step = std::function<void(RVRequest&)>;
    // Its code 7 is what shows up as "failed 7" in the logs.
    const ZVError error = ZVError::errorWithDomain("D", 7, u"x", std::nullopt);
    const Step began = [](RVRequest& r) { r.notifyDelegateThatRequestBegan(); };
    const Step progress = [](RVRequest& r) { r.notifyDelegateThatRequestProgressed(0.5f); };
    const Step done = [](RVRequest& r) { r.notifyDelegateThatRequestSucceeded(); };
    // Captures error by reference, which is fine as it outlives every step; the other steps
    // capture nothing.
    const Step failed = [&](RVRequest& r) { r.notifyDelegateThatRequestFailedWithError(error); };
    const Step cancelled = [](RVRequest& r) { r.notifyDelegateThatRequestCancelled(); };
    const Step terminate = [](RVRequest& r) { r.terminate(); };
    // Each row plays its steps on a new request. A second "began" is dropped. Progress ahead of
    // "began" is passed on and does not stop "began" from following. The first success, failure or
    // cancel closes the request, so whatever comes after it is silent. terminate closes it without
    // any report. The "+info" ending appears because these requests carry an info object, and 0.5
    // is logged as 50.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        std::string log;
    } cases[] = {
        {"whole run", {began, progress, progress, done}, "began+info;progress 50+info;progress 50+info;completed+info;"},
        {"began once", {began, began, done}, "began+info;completed+info;"},
        {"progress before began", {progress, began, failed}, "progress 50+info;began+info;failed 7+info;"},
        {"nothing after completion", {done, failed, cancelled, began}, "completed+info;"},
        {"nothing after failure", {failed, done}, "failed 7+info;"},
        {"nothing after cancel", {cancelled, done}, "cancelled+info;"},
        {"terminate", {began, terminate, cancelled, done}, "began+info;"},
    };
    for (const Case& c : cases)
    {
        auto log = pf::make<ReportLog>();
        auto request = pf::make<PlainRequest>(log, pf::make<pf::Object>());
        for (const Step& step : c.steps)
            step(*request);
        EXPECT_EQ(log->log, c.log) << c.name;
    }

    // The error is kept before the report, and also by a later failure.
    auto log = pf::make<ReportLog>();
    // No info object this time, so the log entries lack "+info".
    auto request = pf::make<PlainRequest>(log, nullptr);
    request->notifyDelegateThatRequestSucceeded();
    EXPECT_FALSE(request->completionError());
    // After the success the delegate hears nothing more, yet the error is still stored, so
    // completionError can be set on a request that was reported as completed.
    request->notifyDelegateThatRequestFailedWithError(error);
    ASSERT_TRUE(request->completionError());
    EXPECT_EQ(request->completionError()->code, 7);
    EXPECT_EQ(log->log, "completed;");
    // terminate also cancels.
    auto running = pf::make<PlainRequest>(log, nullptr);
    // The log is shared with the request above, but terminate adds nothing to it and drops the
    // delegate.
    running->terminate();
    EXPECT_TRUE(running->isCanceled());
    EXPECT_FALSE(running->delegate());
}

TEST(RVRequest, DelegateThatAnswersNothingAndTheDelegateKeptAlive)
{
    auto deaf = pf::make<DeafDelegate>();
    auto request = pf::make<PlainRequest>(deaf, nullptr);
    request->notifyDelegateThatRequestBegan();
    request->setResponse(pf::make<RVRepositoryItemList>());
    // Finishing must work when no message is wanted, and must leave the response in place for
    // whoever holds the request.
    request->notifyDelegateThatRequestSucceeded();
    EXPECT_EQ(deaf->log, "");
    EXPECT_TRUE(request->response());

    // The request keeps its delegate and info until its terminal report.
    pf::Weak<ReportLog> watch;
    pf::Weak<pf::Object> watchInfo;
    pf::Ref<PlainRequest> held;
    {
        auto log = pf::make<ReportLog>();
        auto info = pf::make<pf::Object>();
        watch = log, watchInfo = info;
        // When this block ends the local references go, and the request's own are the last ones.
        held = pf::make<PlainRequest>(log, info);
    }
    EXPECT_FALSE(watch.expired());
    // A cancel is an ending too, so the request releases both delegate and info here. This breaks
    // a cycle when the delegate owns the request.
    held->notifyDelegateThatRequestCancelled();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(watchInfo.expired());
    // resetDelegate drops the delegate, not the info.
    auto info = pf::make<pf::Object>();
    // The log has no other owner, while info is also held by the local variable for the comparison
    // below.
    auto reset = pf::make<PlainRequest>(pf::make<ReportLog>(), info);
    reset->resetDelegate();
    EXPECT_FALSE(reset->delegate());
    EXPECT_EQ(reset->info(), info);
}

TEST(RVRequest, TypedResponses)
{
    RVRepository repository("r");
    auto request = pf::make<PlainRequest>();
    auto list = pf::make<RVRepositoryItemList>();
    list->items.push_back(pf::make<TestItem>(&repository, "/a"));
    request->setResponse(list);
    // The typed accessors do not convert: for a response of another kind they give null or an
    // empty list, so a caller may ask for any of them.
    EXPECT_FALSE(request->repositoryItemResponse());
    EXPECT_EQ(request->repositoryItemListResponse().size(), 1u);
    EXPECT_FALSE(request->imageResponse());
    // Replaces the list, so the list accessor is empty again although the item came from that
    // list.
    request->setResponse(list->items[0]);
    EXPECT_EQ(request->repositoryItemResponse(), list->items[0]);
    EXPECT_TRUE(request->repositoryItemListResponse().empty());
}

TEST(RVRepository, AbstractOperationsFailOnTheNextTurn)
{
    RVRepository repository("abstract");
    auto item = pf::make<TestItem>(&repository, "/a");
    using Send = std::function<pf::Ref<RVRequest>(const pf::Ref<RVRequestDelegate>&)>;
    // Each row sends one operation through a lambda, so one loop can check them all. Add and
    // replace share the same upload text, and fetching an item by URI shares the text for
    // directory contents.
    struct Case
    {
        Send send;
        std::u16string reason;
    } cases[] = {
        {[&](auto d) { return repository.requestRenameItem(item, u"b", d, nullptr); },
         u"Abstract repositories cannot rename their items"},
        {[&](auto d) { return repository.requestDeleteItem(item, d, nullptr); },
         u"Abstract repositories cannot delete items"},
        {[&](auto d) { return repository.requestCreateDirectoryNamed(u"n", item, d, nullptr); },
         u"Abstract repositories do not contain directories"},
        {[&](auto d) { return repository.requestContentsOfDirectory(item, d, nullptr); },
         u"Abstract repositories do not have any contents"},
        {[&](auto d) { return repository.requestAddFileAtPath("/x", item, u"n", "", d, nullptr); },
         u"The abstract repository RVRepository doesn't know how to upload an item."},
        {[&](auto d) { return repository.requestReplaceItem(item, "/x", "", d, nullptr); },
         u"The abstract repository RVRepository doesn't know how to upload an item."},
        {[&](auto d) { return repository.requestDownloadItem(item, "/x", d, nullptr); },
         u"The abstract repository RVRepository doesn't know how to download an item."},
        {[&](auto d) { return repository.requestItemAtURI("/a", d, nullptr); },
         u"Abstract repositories do not have any contents"},
        {[&](auto d) { return repository.requestRootURI(d, nullptr); },
         u"The abstract RVRepository doesn't know how to return a root reference"},
        {[&](auto d) { return repository.requestSearchForKeywordsInName(u"k", d, nullptr); },
         u"The abstract RVRepository doesn't know how to search items"},
        {[&](auto d) { return repository.requestPreviewForItem(item, 10, 10, d, nullptr); },
         u"The abstract RVRepository doesn't know how to generate previews"},
    };
    for (const Case& c : cases)
    {
        auto log = pf::make<ReportLog>();
        pf::Ref<RVRequest> request = c.send(log);
        // The caller must have the returned request in hand before the first report about it
        // arrives.
        EXPECT_EQ(log->log, ""); // never inside the call
        // One turn is enough for both reports: even an operation that is bound to fail reports
        // "began" first.
        runLoopTurn();
        EXPECT_EQ(log->log, "began;failed -4242;");
        ASSERT_TRUE(request->completionError());
        const ZVError& e = *request->completionError();
        EXPECT_EQ(e.domain, "RVServerConnectErrorDomain");
        // The reason differs by operation, while the description, domain and code are the same for
        // all.
        EXPECT_EQ(e.userInfo->at(ZVError::kLocalizedFailureReasonKey).string(), c.reason);
        EXPECT_EQ(e.userInfo->at(ZVError::kLocalizedDescriptionKey).string(), u"Feature is not implemented");
    }
    ZVError error;
    // The blocking calls have no delegate, so they return false or null at once and put the error
    // in the out parameter.
    EXPECT_FALSE(repository.requestRootItemSyncReturningError(&error));
    EXPECT_EQ(error.code, -4242);
    EXPECT_FALSE(repository.validateReturningError(&error));
    EXPECT_EQ(error.userInfo->at(ZVError::kLocalizedFailureReasonKey).string(),
              u"An abstract repository cannot validate itself.");
}

TEST(RVRepositoryItem, IdentityNamesAndKinds)
{
    // Two objects with the same id, to tell identity by object from identity by id.
    RVRepository one("same-id"), two("same-id");
    TestItem a(&one, "/x"), b(&one, "/x"), c(&two, "/x"), d(&one, "/y");
    EXPECT_TRUE(a.isEqualToItem(b));
    // Equal items must hash alike, or hashed containers would miss them.
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.isEqualToItem(c)); // the same URI in another repository object
    EXPECT_FALSE(a.isEqualToItem(d));
    EXPECT_EQ(a.repositoryID(), "same-id");
    // The base item cannot be made by itself, which is why these tests use TestItem.
    EXPECT_THROW(RVRepositoryItem::make(&one, "/x"), RVAbstractClassCreationException);
    EXPECT_STREQ(RVAbstractClassCreationException::name(), "AbstractClassCreationException");

    // A slash would split the name into path components, so each one becomes a colon.
    EXPECT_EQ(TestItem(&one, "/n", u"a/b/c").baseFilename(), u"a:b:c");
    // A package is a directory on disk but is presented as one document, so isFolder holds only
    // for a directory that is not a bundle. An empty type is none of the three.
    struct Kind
    {
        const char* uti;
        bool directory, bundle, folder;
    } kinds[] = {
        {"public.folder", true, false, true},
        {"com.apple.package", true, true, false},
        {"com.microsoft.excel.xls", false, false, false},
        {"", false, false, false},
    };
    for (const Kind& k : kinds)
    {
        TestItem item(&one, "/k", u"k", k.uti);
        EXPECT_EQ(item.isDirectory(), k.directory) << k.uti;
        EXPECT_EQ(item.isDocumentBundle(), k.bundle) << k.uti;
        EXPECT_EQ(item.isFolder(), k.folder) << k.uti;
    }
}

TEST(RVRepositoryItemVersionInfo, FormatZeroReadsAsFormatOne)
{
    using V = RVRepositoryItemVersionInfo;
    // The arguments are creation date, modification date, size and type identifier; the dictionary
    // form adds the version number 1.
    const V fresh(10.0, 20.0, uint64_t(5), std::string("com.microsoft.excel.xls"));
    EXPECT_EQ(fresh.toDictionary().at(V::kFormatVersionKey).toInt(), 1);
    // Has no version key, which reads as format 0. That format stored a MIME type where format 1
    // has a type identifier.
    pf::Value::Dictionary old = {{V::kCreationDateKey, pf::Value::date(10)},
                                 {V::kModificationDateKey, pf::Value::date(20)},
                                 {V::kFileSizeKey, pf::Value(int64_t(5))},
                                 {V::kMimeTypeKey, pf::Value(u"application/vnd.ms-excel")}};
    const V migrated(old);
    EXPECT_EQ(migrated.fileUTI(), std::optional<std::string>("com.microsoft.excel.xls"));
    // The old key is gone after migration, so writing the record again gives pure format 1.
    EXPECT_FALSE(migrated.toDictionary().count(V::kMimeTypeKey));
    EXPECT_TRUE(migrated == fresh);
    EXPECT_EQ(migrated.hash(), fresh.hash());
    // A format of 0 is migrated too; an unknown MIME type leaves no type.
    old[V::kFormatVersionKey] = pf::Value(int64_t(0));
    old[V::kMimeTypeKey] = pf::Value(u"application/x-unknown-zv");
    const V unknown(old);
    EXPECT_FALSE(unknown.fileUTI());
    // Dates and size still match; the missing type alone makes the two unequal.
    EXPECT_FALSE(unknown == fresh);
    // Format 1 is read as it is; absent members stay absent.
    const V partial(std::nullopt, 20.0, std::nullopt, std::nullopt);
    // A round trip through the dictionary must not turn an absent member into a zero, or the two
    // would differ.
    EXPECT_TRUE(V(partial.toDictionary()) == partial);
    EXPECT_FALSE(partial.creationDate());
    EXPECT_EQ(partial.modificationDate(), std::optional<double>(20.0));
}

TEST(RVRemoteRepositoryRequest, RelaysReportsAndGoesQuietlyWhenDestroyed)
{
    RVRepository repository("remote");
    // Cancelled: the server request's report comes through, and the relay
    // holds it no more.
    auto log = pf::make<ReportLog>();
    // The relay stands between two requests: the server request reports to relayDelegate(), and
    // the relay repeats each report to the log as its own.
    auto relay = pf::make<RVRemoteRepositoryRequest>(&repository, log, nullptr);
    auto server = pf::make<PlainRequest>(relay->relayDelegate(), nullptr);
    relay->setServerRequest(server);
    server->notifyDelegateThatRequestBegan();
    server->notifyDelegateThatRequestProgressed(0.25f);
    // Cancels the server request but reports nothing itself. The "cancelled" in the log comes from
    // the server request's own report two lines down, so it appears once.
    relay->cancel();
    EXPECT_TRUE(server->isCanceled());
    server->notifyDelegateThatRequestCancelled();
    EXPECT_EQ(log->log, "began;progress 25;cancelled;");
    // Dropped after the ending, so the two requests no longer keep each other alive.
    EXPECT_FALSE(relay->serverRequest());

    // Completed: the response passes over.
    log = pf::make<ReportLog>();
    relay = pf::make<RVRemoteRepositoryRequest>(&repository, log, nullptr);
    server = pf::make<PlainRequest>(relay->relayDelegate(), nullptr);
    relay->setServerRequest(server);
    // Set before the success report, because the relay takes the response over when that report
    // comes.
    server->setResponse(pf::make<RVRepositoryItemList>());
    server->notifyDelegateThatRequestSucceeded();
    EXPECT_EQ(log->log, "completed;");
    // The same object, not a copy.
    EXPECT_EQ(relay->response(), server->response());

    // Destroyed mid-run: nobody hears of the server request again.
    log = pf::make<ReportLog>();
    relay = pf::make<RVRemoteRepositoryRequest>(&repository, log, nullptr);
    server = pf::make<PlainRequest>(relay->relayDelegate(), nullptr);
    relay->setServerRequest(server);
    // The last reference to the relay. Its destruction cancels the server request and clears that
    // request's delegate, so a late report cannot reach a dead relay.
    relay.reset();
    EXPECT_FALSE(server->delegate());
    EXPECT_TRUE(server->isCanceled());
    server->notifyDelegateThatRequestSucceeded();
    EXPECT_EQ(log->log, "");
}

TEST(RVRepository, TextsComeFromTheShellsStringTable)
{
    // The launch's services give the client's string table; a fake here.
    class FakeServices : public ShellServices
    {
    public:
        // The brackets show how often a text went through the table: twice would give two pairs.
        std::u16string storageClientString(const std::u16string& english) const override { return u"[" + english + u"]"; }
    };
    ShellServices::setCurrent(std::make_shared<FakeServices>());
    // The description is passed in English and looked up inside RVClientError. The reason is
    // looked up by the caller and must not be looked up again, hence single brackets on both
    // below.
    const ZVError error = RVClientError(-1, u"Invalid File Name", RVLocalizedString(u"Cancelled"));
    // The current services are global, so they are cleared before the checks; otherwise later
    // tests would see bracketed texts. The error keeps the texts it was built with.
    ShellServices::setCurrent(nullptr);
    EXPECT_EQ(error.userInfo->at(ZVError::kLocalizedDescriptionKey).string(), u"[Invalid File Name]");
    EXPECT_EQ(error.userInfo->at(ZVError::kLocalizedFailureReasonKey).string(), u"[Cancelled]");
    // With no services set, the English text comes back unchanged.
    EXPECT_EQ(RVLocalizedString(u"Cancelled"), u"Cancelled");
}
