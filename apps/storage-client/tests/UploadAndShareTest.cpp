// Multipart bodies byte for byte, uploads and shares against the stand-in
// (which reads our bodies with Python's email parser, html.unescape and
// json.loads), and the JSON fragments of a share.
#include "apps/storage-client/model/RVLocalRepository.h"
#include "apps/storage-client/model/RVRemoteRepository.h"
#include "apps/storage-client/model/RVRemoteRepositoryItem.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "apps/storage-client/server/RVMultipartFormEncoder.h"
#include "apps/storage-client/server/RVPublisherShareRequest.h"
#include "apps/storage-client/server/RVServerJSONResponse.h"
#include "apps/storage-client/server/RVServerJSONUtils.h"
#include "apps/storage-client/server/RVServerUploadRequest.h"
#include "apps/storage-client/tests/ServerSupport.h"
#include "apps/storage-client/tests/StorageClientTestSupport.h"
#include "foundation/engine/FileHelpers.h"
#include "platform/network/PfJson.h"

#include <cstdio>
#include <dirent.h>

namespace upload_share_test {

const char16_t* const kDigest = u"5EBE2294ECD0E0F08EAB7690D2A6EE69";

// Returns what the command wrote to standard output and drops its exit status. A command that
// cannot be started gives an empty text. The string goes through the shell, so callers have to
// quote their arguments.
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

// The names in the process's private temporary folder.
std::vector<std::string> temporaryNames()
{
    std::vector<std::string> names;
    if (DIR* d = opendir(ORX::TemporaryFolder().c_str()))
    {
        // Skips "." and ".." and hidden files with them, so a hidden file would not show up in a
        // comparison of two snapshots.
        while (const dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorting lets two snapshots be compared with a plain equality.
    std::sort(names.begin(), names.end());
    return names;
}

// A local document of the test's folder.
struct LocalDocs
{
    // The repository takes its path from folder.root, so folder must stay declared before repo:
    // members are built in the order of their declaration.
    LocalDocs() : repo("local", folder.root + "/docs") {}
    // Writes the file first and then looks it up, so the item describes a file that exists at that
    // moment. Tests that need an unreadable document delete the file afterwards and keep the item.
    pf::Ref<RVRepositoryItem> add(const std::string& name, const std::string& bytes)
    {
        ClientFolder::write(folder.root + "/docs/" + name, bytes);
        return repo.itemAtRelativePath("/" + name, nullptr);
    }
    ClientFolder folder;
    RVLocalRepository repo;
};

TEST(RVMultipartFormEncoder, FileNamesForContentDisposition)
{
    // Characters outside ASCII become decimal references, one per UTF-16 unit: U+00E9 gives
    // &#233;, and U+1F600 gives its surrogates D83D and DE00 as &#55357; and &#56832;. A quote,
    // carriage return or line feed is replaced as well, because a raw one would end the file name
    // or the header line.
    struct Case
    {
        std::u16string name;
        std::string encoded;
    } cases[] = {
        {u"R\u00e9sum\u00e9.doc", "R&#233;sum&#233;.doc"},
        {u"plain name (1).xls", "plain name (1).xls"},
        {u"\U0001F600.txt", "&#55357;&#56832;.txt"}, // two references, one per surrogate
        {u"a\"b\r\nc.doc", "a&#34;b&#13;&#10;c.doc"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.encoded, RVMultipartFormEncoder::fileNameEncodedForContentDisposition(c.name)) << c.encoded;
    // Python reads the names back.
    EXPECT_EQ("R\xc3\xa9sum\xc3\xa9.doc\n",
              run("/usr/bin/python3 -c 'import html; print(html.unescape(\"R&#233;sum&#233;.doc\"))'"));
}

TEST(RVMultipartFormEncoder, BodiesByteForByte)
{
    LocalDocs docs;
    const auto first = docs.add("R\xc3\xa9sum\xc3\xa9.doc", "word bytes");
    const auto empty = docs.add("empty.txt", "");
    const std::string json = "{\"token\":\"T\"}";
    // The header of the JSON part has no space after "Content-Disposition:", unlike those of the
    // file parts. The comparison is by bytes, so this difference has to be kept.
    const std::string jsonPart = "--B1\r\nContent-Disposition:form-data; name=\"com.zv.rv.server.request\"; "
                                 "filename=\"com.zv.rv.server.request\"\r\nContent-Type: application/octet-stream\r\n"
                                 "\r\n{\"token\":\"T\"}\r\n";
    // A part already ends with its own line break and the closing line starts with another, so an
    // empty line stands between them. With no parts at all the body consists of this text alone.
    const std::string closing = "\r\n--B1--\r\n";
    // File parts are named file1, file2 and so on in the order of the list, and the JSON part
    // comes before them. An empty file still gets a full part: its headers, the blank line and
    // then directly the closing line break.
    struct Case
    {
        const char* what;
        std::vector<pf::Ref<RVRepositoryItem>> files;
        const std::string* json;
        std::string body;
    } cases[] = {
        {"nothing", {}, nullptr, closing},
        {"JSON only", {}, &json, jsonPart + closing},
        {"JSON and two files", {first, empty}, &json,
         jsonPart +
             "--B1\r\nContent-Disposition: form-data; filename=\"R&#233;sum&#233;.doc\"; name=\"file1\"\r\n"
             "Content-Type: application/vnd.ms-word\r\n\r\nword bytes\r\n"
             "--B1\r\nContent-Disposition: form-data; filename=\"empty.txt\"; name=\"file2\"\r\n"
             "Content-Type: text/plain\r\n\r\n\r\n" +
             closing},
    };
    for (const Case& c : cases)
    {
        // A fixed boundary in place of a random one makes the body predictable to the byte.
        RVMultipartFormEncoder encoder("B1");
        ZVError error;
        const std::optional<std::string> path = encoder.encodeToTempFileForFiles(c.files, c.json, &error);
        ASSERT_TRUE(path) << c.what;
        EXPECT_EQ(*path, encoder.tempFileName());
        EXPECT_EQ(c.body, ClientFolder::read(*path)) << c.what;
        // The announced length has to match the file exactly, or the receiver would wait for more
        // bytes or cut the body short.
        EXPECT_EQ(c.body.size(), encoder.contentLength());
        struct stat st;
        ASSERT_EQ(0, ::stat(path->c_str(), &st));
        // The body holds the session token and the user's documents, so the file must be readable
        // by its owner alone.
        EXPECT_EQ(0600u, st.st_mode & 0777u);
        EXPECT_EQ(path->substr(0, ORX::TemporaryFolder().size()), ORX::TemporaryFolder());
        // The encoder leaves its file on disk after a successful run, so whoever asked for it has
        // to remove it.
        RVMultipartFormEncoder::wipeAndRemoveBodyFile(*path, 100);
        EXPECT_NE(0, ::access(path->c_str(), F_OK));
    }
}

TEST(RVMultipartFormEncoder, RandomBoundariesAndUnreadableFiles)
{
    RVMultipartFormEncoder a, b;
    // The default boundary is 32 lower case hexadecimal digits, and two encoders must not share
    // one.
    EXPECT_EQ(32u, a.mimeBoundary().size());
    EXPECT_EQ(std::string::npos, a.mimeBoundary().find_first_not_of("0123456789abcdef"));
    EXPECT_NE(a.mimeBoundary(), b.mimeBoundary());

    LocalDocs docs;
    const auto there = docs.add("there.txt", "x");
    const auto gone = docs.add("gone.txt", "y");
    // The file goes away after its item was made, so the failure comes when the encoder tries to
    // read it.
    std::remove(gone->absolutePath().c_str());
    const auto before = temporaryNames();
    ZVError error;
    // The readable file stands first, so the encoder meets the error after a good document. The
    // partly written body must then be removed and the stored name cleared.
    EXPECT_FALSE(a.encodeToTempFileForFiles({there, gone}, nullptr, &error));
    // 2 is ENOENT, the system's code for a missing file.
    EXPECT_EQ(2, error.code);
    EXPECT_EQ(before, temporaryNames()); // nothing left behind
    EXPECT_TRUE(a.tempFileName().empty());
}

TEST(RVServerUploadRequest, ProgressFractions)
{
    // A total of zero or below gives 0 and avoids a division by zero or a negative fraction.
    EXPECT_EQ(0.0f, RVUploadFraction(100, 0)); // the total not known
    EXPECT_EQ(0.0f, RVUploadFraction(100, -1));
    EXPECT_EQ(0.5f, RVUploadFraction(50, 100));
    EXPECT_EQ(1.0f, RVUploadFraction(100, 100));
}

// Replies of add and replace read into their items.
TEST(RVServerUploadRequest, AddAndReplaceReplies)
{
    // The items keep a plain pointer to their repository, so account has to outlive them, and the
    // checks below compare that very address.
    RVRepository account("acct");
    auto folder = pf::make<RVRemoteRepositoryItem>(&account, pf::Json::parse("{\"uri\":\"/docs\",\"parent\":\"/\"}"));
    auto target =
        pf::make<RVRemoteRepositoryItem>(&account, pf::Json::parse("{\"uri\":\"/docs/a.doc\",\"parent\":\"/docs\",\"name\":\"a.doc\"}"));
    // Sends the text through the same parsing step as network data. The error it fills is local
    // and dropped, so the caller's error shows just what building the response reports.
    auto reply = [](const std::string& text) {
        ZVError e;
        std::vector<uint8_t> data(text.begin(), text.end());
        return RVServerJSONResponse(RVServerJSONResponse::parsedJSONArrayFromNetworkData(data, "utf-8"), &e);
    };
    RVServerAddRequest add(nullptr, "", nullptr, nullptr, "/x", u"n.doc", folder, "application/msword");
    // An add needs an array with at least one entry that has a uri. A missing, empty or wrongly
    // typed list and an entry with a name alone all end with -100.
    for (const char* bad : {"{\"status\":\"info\"}", "{\"status\":\"info\",\"items\":[]}",
                            "{\"status\":\"info\",\"items\":{}}", "{\"status\":\"info\",\"items\":[{\"name\":\"n\"}]}"})
    {
        ZVError error;
        EXPECT_FALSE(add.buildResponseFromResponseObject(reply(bad), &error)) << bad;
        EXPECT_EQ(-100, error.code) << bad;
    }
    ZVError error;
    // The first of the two items is taken. It names no parent, so the new item takes the folder
    // that was passed to the request, and its repository too.
    auto made = std::dynamic_pointer_cast<RVRemoteRepositoryItem>(add.buildResponseFromResponseObject(
        reply("{\"status\":\"info\",\"items\":[{\"uri\":\"/docs/n.doc\",\"name\":\"n.doc\"},{\"uri\":\"/z\"}]}"),
        &error));
    ASSERT_TRUE(made);
    EXPECT_EQ("/docs/n.doc", made->itemURI());
    EXPECT_EQ("/docs", made->parentItemURI());
    EXPECT_EQ(&account, made->repository());

    // A replace reply carries the item's fields at the top level and not in a list. The file name
    // and the parent come from the item being replaced.
    RVServerReplaceRequest replace(nullptr, "", nullptr, nullptr, "/x", target, "application/msword");
    EXPECT_EQ(u"a.doc", replace.destinationFileName());
    auto replaced = std::dynamic_pointer_cast<RVRemoteRepositoryItem>(replace.buildResponseFromResponseObject(
        reply("{\"status\":\"info\",\"uri\":\"/docs/a.doc\",\"name\":\"a.doc\",\"size\":3}"), &error));
    ASSERT_TRUE(replaced);
    EXPECT_EQ("/docs", replaced->parentItemURI());
    EXPECT_EQ(&account, replaced->repository());
    EXPECT_EQ(3u, replaced->fileSize());
}

// The stand-in with one account serving a folder, and a remote repository.
struct Service
{
    explicit Service(std::vector<std::string> options = {})
    {
        useTestServiceConfiguration();
        ClientFolder::write(folder.root + "/acct/docs/a.doc", "old content");
        options.insert(options.end(), {"--account", "user@example.org", u8of(kDigest), "--files",
                                       "me@files.example=" + folder.root + "/acct", "--shares",
                                       folder.root + "/shares"});
        std::filesystem::create_directories(folder.root + "/shares");
        standIn = std::make_unique<RvStandIn>(options);
        const std::string port = std::to_string(standIn->port());
        server = pf::make<RVServer>(u"127.0.0.1:" + std::u16string(port.begin(), port.end()), u"http");
        credentials.login = u"user@example.org";
        credentials.password = kDigest;
        server->setCredentialsManager(&credentials);
        service = pf::make<RVStorageService>("files");
        service->serviceScheme = "https";
        service->serviceHostName = "files.example";
        service->setRequiredCredentials(std::vector<std::string>{"Email", "password"});
        RVRemoteRepositoryAccount account("acct-1", "files");
        // The password is empty on purpose: the JSON and the login fields have to leave it out
        // while the email keeps its place.
        account.setCredentials(RVCredentials{{"email", u"me@files.example"}, {"password", u""}});
        repo = std::make_unique<RVRemoteRepository>(server, service, account);
        repo->setRepositoryRootURI("/");
    }
    // Pastes both paths into JSON without escaping, so they must hold no quotes or backslashes.
    // The name is what follows the last slash: "/docs/a.doc" gives "a.doc" and "/docs" gives
    // "docs".
    pf::Ref<RVRemoteRepositoryItem> item(const std::string& uri, const std::string& parent)
    {
        return pf::make<RVRemoteRepositoryItem>(repo.get(), pf::Json::parse("{\"uri\":\"" + uri + "\",\"parent\":\"" + parent +
                                                                             "\",\"name\":\"" +
                                                                             uri.substr(uri.rfind('/') + 1) + "\"}"));
    }
    std::string acct(const std::string& rel) const { return folder.root + "/acct" + rel; }
    ClientFolder folder;
    std::unique_ptr<RvStandIn> standIn;
    MemoryCredentials credentials;
    pf::Ref<RVServer> server;
    pf::Ref<RVStorageService> service;
    std::unique_ptr<RVRemoteRepository> repo;
};

// Progress goes into its own list and not into the log text, because the number of reports is not
// fixed; the text can still be compared with "began;completed;".
class ProgressLog : public ServerLog
{
public:
    void requestProgressed(RVRequest&, float f, const pf::Ref<pf::Object>&) override { fractions.push_back(f); }
    std::vector<float> fractions;
};

// cmp succeeds for equal files alone, so the word is printed just then. A missing file counts as
// different. The paths stand in single quotes and must hold no apostrophe.
bool same(const std::string& a, const std::string& b)
{
    return run("cmp '" + a + "' '" + b + "' && echo same") == "same\n";
}

TEST(RVServerUploadRequest, AddAndReplaceAgainstTheService)
{
    Service s;
    LocalDocs docs;
    std::string big(300000, '\0');
    // Since 7 and 256 have no common factor, the pattern runs through all 256 byte values before
    // it repeats. Zero bytes and line breaks are therefore part of the upload.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + 3);
    const auto local = docs.add("upload.doc", big);
    const auto empty = docs.add("empty.txt", "");

    auto log = pf::make<ProgressLog>();
    // The local file is called upload.doc, but the name passed here decides what the service
    // stores. The accented letters travel as numeric references and have to arrive as real
    // characters in the file name on disk.
    auto added = s.repo->requestAddFileAtPath(local->absolutePath(), s.item("/docs", "/"), u"R\u00e9sum\u00e9.doc",
                                              "com.microsoft.word.doc", log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    ASSERT_FALSE(log->fractions.empty());
    // The last report must be exactly 1, whatever fractions came before it.
    EXPECT_EQ(1.0f, log->fractions.back());
    EXPECT_TRUE(same(local->absolutePath(), s.acct("/docs/R\xc3\xa9sum\xc3\xa9.doc")));
    pf::Ref<RVRepositoryItem> item = added->repositoryItemResponse();
    ASSERT_TRUE(item);
    EXPECT_EQ("/docs/R\xc3\xa9sum\xc3\xa9.doc", item->itemURI());
    EXPECT_EQ("/docs", item->parentItemURI());
    EXPECT_EQ(s.repo.get(), item->repository());

    // Each request gets a new log, since waitForEnds would return at once on one that has already
    // counted an ending.
    log = pf::make<ProgressLog>();
    auto addedEmpty = s.repo->requestAddFileAtPath(empty->absolutePath(), s.item("/docs", "/"), u"empty.txt", "public.plain-text", log,
                                 nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    EXPECT_TRUE(std::filesystem::exists(s.acct("/docs/empty.txt")));
    EXPECT_EQ(0u, std::filesystem::file_size(s.acct("/docs/empty.txt")));

    log = pf::make<ProgressLog>();
    // The empty type identifier shows that a replace works without one.
    auto replaced =
        s.repo->requestReplaceItem(s.item("/docs/a.doc", "/docs"), local->absolutePath(), "", log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    EXPECT_TRUE(same(local->absolutePath(), s.acct("/docs/a.doc")));
    item = replaced->repositoryItemResponse();
    ASSERT_TRUE(item);
    EXPECT_EQ("/docs", item->parentItemURI());
    // The size comes from the service's reply, so it confirms that the whole upload was counted at
    // the other end.
    EXPECT_EQ(300000u, item->fileSize());

    // A missing local file fails with its error; nothing reaches the
    // service (which would answer 99).
    s.standIn.reset();
    Service failing({"--fail", "/explorer/add", "99"});
    log = pf::make<ProgressLog>();
    auto refused = failing.repo->requestAddFileAtPath(docs.folder.root + "/no-such.doc", failing.item("/docs", "/"), u"x.doc", "", log,
                                       nullptr);
    ASSERT_TRUE(waitForEnds(log));
    // The code is the system's ENOENT with its usual text, and "-" means that the error carries no
    // failure reason.
    EXPECT_EQ("failed 2 \"No such file or directory\" \"-\";", log->log);
}

TEST(RVServerJSONUtils, MediasetAuthenticationAndLoginFields)
{
    LocalDocs docs;
    const auto one = docs.add("one.doc", "1");
    const auto two = docs.add("two.xls", "2");
    Service s;
    RVRemoteRepositoryAccount second("acct-2", "files");
    second.setCredentials(RVCredentials{{"email", u"other@files.example"}, {"password", u"pw"}});
    // A second account on the same service with another login: its items must not fall into the
    // group of the first.
    RVRemoteRepository other(s.server, s.service, second);
    RVRepository plain("plain");
    auto remote = s.item("/docs/a.doc", "/docs");
    auto otherRemote = pf::make<RVRemoteRepositoryItem>(&other, pf::Json::parse("{\"uri\":\"/b\",\"parent\":\"/\"}"));
    // An item that is neither local nor remote. It adds an empty object to the list of groups and
    // nothing to the local files.
    struct Dummy : RVRepositoryItem
    {
        explicit Dummy(RVRepository* r) : RVRepositoryItem(r, "/d") {}
    };
    auto odd = pf::make<Dummy>(&plain);

    std::vector<pf::Ref<RVRepositoryItem>> local;
    const std::u16string comment = u"see this";
    // Local items are gathered into one group of type "file" even when a remote item lies between
    // them, and the items of each remote account form a group of type "uri" with that account's
    // login. Groups appear in the order in which their first item was met. The comment is repeated
    // in each media entry.
    const pf::Value mediaset =
        RVServerJSONUtils::mediasetForItems({one, remote, two, otherRemote, odd}, &local, &comment);
    EXPECT_EQ("{\"mediaset\":["
              "{\"media\":[{\"comment\":\"see this\",\"name\":\"one.doc\",\"ref\":\"file1\"},"
              "{\"comment\":\"see this\",\"name\":\"two.xls\",\"ref\":\"file2\"}],\"type\":\"file\"},"
              "{\"authentication\":[{\"key\":\"email\",\"value\":\"me@files.example\"}],"
              "\"media\":[{\"comment\":\"see this\",\"ref\":\"/docs/a.doc\"}],\"type\":\"uri\"},"
              "{\"authentication\":[{\"key\":\"email\",\"value\":\"other@files.example\"},"
              "{\"key\":\"password\",\"value\":\"pw\"}],"
              "\"media\":[{\"comment\":\"see this\",\"ref\":\"/b\"}],\"type\":\"uri\"},"
              "{}]}",
              pf::Json::write(mediaset));
    ASSERT_EQ(2u, local.size());
    // The list must follow the numbering: file1 is local[0] and file2 is local[1]. The encoder
    // numbers its parts by position, so another order would attach the wrong bytes to a name.
    EXPECT_EQ(one, local[0]);
    EXPECT_EQ(two, local[1]);

    // The empty password is left out, the login field keeps its position.
    const RVRepositoryAddress address = s.repo->address();
    EXPECT_EQ("[{\"key\":\"email\",\"value\":\"me@files.example\"}]",
              pf::Json::write(RVServerJSONUtils::authenticationForService(*address.storageService, *address.credentials)));
    EXPECT_EQ("{\"login[0]\":\"me@files.example\"}",
              pf::Json::write(pf::Value(
                  RVServerJSONUtils::loginDictionaryForService(*address.storageService, *address.credentials))));
    // The password keeps number 1, its place among the required credentials, even when no email is
    // given.
    RVCredentials onlyPassword{{"password", u"pw"}};
    EXPECT_EQ("{\"login[1]\":\"pw\"}", pf::Json::write(pf::Value(RVServerJSONUtils::loginDictionaryForService(
                                           *address.storageService, onlyPassword))));
}

TEST(RVShareInfo, JSONForm)
{
    RVShareInfo info;
    // An unset field leaves no key behind, not even one with an empty value.
    EXPECT_EQ("{}", pf::Json::write(pf::Value(info.dictionaryJSONRepresentation())));
    info.emailSubject = u"Hello";
    info.toAddresses = std::vector<std::u16string>{u"a@b.example", u"c@d.example"};
    info.inviteStart = 1305901859; // 2011-05-20 14:30:59 UTC
    info.inviteSummary = u"Sum";
    // The comment does not belong to this form; mediasetForItems writes it into the media entries.
    info.comment = u"not here";
    // A start without an end: no invitation.
    EXPECT_EQ("{\"subject\":\"Hello\",\"to\":[\"a@b.example\",\"c@d.example\"]}",
              pf::Json::write(pf::Value(info.dictionaryJSONRepresentation())));
    // With both ends set the invitation appears. Times are cut to the minute and not rounded:
    // 14:30:59 is written as 14:30Z.
    info.inviteEnd = 1306022400; // 2011-05-22 00:00 UTC
    EXPECT_EQ("{\"invite\":{\"end\":\"2011-05-22T00:00Z\",\"start\":\"2011-05-20T14:30Z\",\"summary\":\"Sum\"},"
              "\"subject\":\"Hello\",\"to\":[\"a@b.example\",\"c@d.example\"]}",
              pf::Json::write(pf::Value(info.dictionaryJSONRepresentation())));
}

std::string sharePath(const Service& s, int n, const std::string& name)
{
    return s.folder.root + "/shares/share-" + std::to_string(n) + "/" + name;
}

TEST(RVPublisherShareRequest, LocalAndRemoteDocumentsAgainstTheService)
{
    Service s({"--expire-once"});
    LocalDocs docs;
    // Large content with a zero byte near its start would come out short if the body were handled
    // as a C string.
    std::string bytes(70000, 'q');
    bytes[5] = '\0';
    const auto one = docs.add("R\xc3\xa9sum\xc3\xa9.doc", bytes);
    // Line breaks and a line starting with "--" look like multipart syntax and must pass through
    // as plain content.
    const auto two = docs.add("two.txt", "second document\r\n--not a boundary--\r\n");
    auto info = pf::make<RVShareInfo>();
    info->toAddresses = std::vector<std::u16string>{u"friend@example.org"};
    info->message = u"Look \"here\"\n";
    info->comment = u"c";
    const auto before = temporaryNames();

    // The first send meets an expired session: after the sign-in the share
    // goes again with the new token's signature and a new body.
    auto log = pf::make<ProgressLog>();
    // The remote document stands between the local ones and takes no number, so the second local
    // file is file2 and not file3. The cast gives access to the path of the body file.
    auto share = std::static_pointer_cast<RVPublisherShareRequest>(s.server->requestPublisherShareForService(
        s.service, s.repo->credentials(), {one, s.item("/docs/a.doc", "/docs"), two}, info, log, nullptr));
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    auto message = std::dynamic_pointer_cast<RVTextResponse>(share->response());
    ASSERT_TRUE(message);
    EXPECT_EQ("Shared 3 documents", message->text);
    EXPECT_EQ(1.0f, log->fractions.back());
    // The request forgets its path as well as deleting the file, so a finished share names no
    // body.
    EXPECT_TRUE(share->mimeEncodedTempFilePath().empty());
    EXPECT_EQ(before, temporaryNames()); // both body files are gone
    EXPECT_GE(s.credentials.tokenChanges, 2); // cleared, then the new one

    EXPECT_TRUE(same(one->absolutePath(), sharePath(s, 1, "file1")));
    EXPECT_TRUE(same(two->absolutePath(), sharePath(s, 1, "file2")));
    EXPECT_EQ("{\"file1\": \"R\\u00e9sum\\u00e9.doc\", \"file2\": \"two.txt\"}",
              ClientFolder::read(sharePath(s, 1, "names.json")));
    const pf::Value request = pf::Json::parse(ClientFolder::read(sharePath(s, 1, "request.json")));
    EXPECT_EQ(u"https://files.example", request.dictionary().at(u"service").string());
    EXPECT_EQ(u"me@files.example", request.dictionary().at(u"login[0]").string());
    // The empty account password is left out here too.
    EXPECT_EQ(0u, request.dictionary().count(u"login[1]"));
    EXPECT_EQ(u"Look \"here\"\n", request.dictionary().at(u"msg").string());
    EXPECT_EQ(u"friend@example.org", request.dictionary().at(u"to").array().at(0).string());
    // The token in the body must be the one from the second sign-in. A body reused from the first
    // send would still carry the expired one.
    EXPECT_EQ(s.credentials.token, request.dictionary().at(u"token").string());
    EXPECT_EQ(pf::Value::Kind::Dictionary, request.dictionary().at(u"uagent").kind());
    // The comment goes with the documents and must not appear at the top level.
    EXPECT_EQ(0u, request.dictionary().count(u"comment"));
    // The client sent the share twice, but the refused first attempt must leave no second record.
    EXPECT_FALSE(std::filesystem::exists(s.folder.root + "/shares/share-2"));
}

TEST(RVPublisherShareRequest, RemoteOnlyAndUnreadableDocuments)
{
    Service s;
    auto log = pf::make<ProgressLog>();
    // No share info is passed, so the media entry below consists of its reference alone, without a
    // comment.
    s.server->requestPublisherShareForService(s.service, s.repo->credentials(), {s.item("/docs/a.doc", "/docs")},
                                              nullptr, log, nullptr);
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("began;completed;", log->log);
    const pf::Value request = pf::Json::parse(ClientFolder::read(sharePath(s, 1, "request.json")));
    const pf::Value& media = request.dictionary().at(u"content").dictionary().at(u"mediaset").array().at(0);
    EXPECT_EQ(u"uri", media.dictionary().at(u"type").string());
    EXPECT_EQ("{\"ref\":\"/docs/a.doc\"}", pf::Json::write(media.dictionary().at(u"media").array().at(0)));
    // A share of remote documents uploads no files, so no names are recorded.
    EXPECT_EQ("{}", ClientFolder::read(sharePath(s, 1, "names.json")));

    LocalDocs docs;
    const auto gone = docs.add("gone.doc", "x");
    std::remove(gone->absolutePath().c_str());
    log = pf::make<ProgressLog>();
    auto share = s.server->requestPublisherShareForService(s.service, s.repo->credentials(), {gone}, nullptr, log,
                                                           nullptr);
    EXPECT_EQ("", log->log); // never inside the call
    ASSERT_TRUE(waitForEnds(log));
    EXPECT_EQ("failed 2 \"No such file or directory\" \"-\";", log->log);
    // The first share of this test is share-1, so a folder share-2 would mean that the unreadable
    // document had still reached the service.
    EXPECT_FALSE(std::filesystem::exists(s.folder.root + "/shares/share-2"));
    // No body was completed, so the total stays 0 and no sent amount is listed.
    EXPECT_EQ("{\"totalSize\":0}", pf::Json::write(std::static_pointer_cast<RVPublisherShareRequest>(share)->progressData()));
}

} // namespace upload_share_test
