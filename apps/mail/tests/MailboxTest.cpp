#include "apps/mail/mailbox/RVMailboxRepository.h"
#include "apps/mail/tests/MailTestSupport.h"
#include "apps/shell/helpers/DeviceIdentity.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <sys/stat.h>

namespace {

std::string describe(const ZVError& e)
{
    std::string text = e.domain + " " + std::to_string(e.code);
    if (e.userInfo)
        for (const auto& entry : *e.userInfo)
            text += " " + mail_text::utf8(entry.first) + "=" + mail_text::utf8(entry.second.string());
    return text;
}

class MailboxLog : public RVMailboxRepositoryDelegate
{
public:
    void mailboxCanceled(RVMailboxRepository&) override { add("canceled"); }
    void mailboxErrorOccured(RVMailboxRepository&, const ZVError& e) override { add("error " + describe(e)); }
    void mailboxStatusReceived(RVMailboxRepository&, bool ok) override { add(ok ? "status OK" : "status not OK"); }
    void mailboxAddressesRegistered(RVMailboxRepository&, const std::vector<std::u16string>& a) override
    {
        add("registered " + std::to_string(a.size()));
    }
    void mailboxAddressesBlocked(RVMailboxRepository&, const std::vector<std::u16string>& a) override
    {
        add("blocked " + std::to_string(a.size()));
    }
    void mailboxListOfAttachmentsReceived(RVMailboxRepository&,
                                          const std::vector<pf::Ref<RVMailboxAttachment>>& a) override
    {
        attachments = a;
        add("list " + std::to_string(a.size()));
    }
    void mailboxWillReceiveAttachment(RVMailboxRepository&, RVMailboxAttachment&) override { add("will"); }
    void mailboxAttachmentDataReceived(RVMailboxRepository&, RVMailboxAttachment&, const uint8_t* d,
                                       size_t n) override
    {
        data.append(reinterpret_cast<const char*>(d), n);
        add("data " + std::to_string(n));
    }
    void mailboxAttachmentReceived(RVMailboxRepository&, RVMailboxAttachment&) override { add("received"); }
    void mailboxAttachmentDeleted(RVMailboxRepository&, RVMailboxAttachment&) override { add("deleted"); }
    void add(const std::string& s)
    {
        log += s + ";";
        ++reports;
    }
    std::string log, data;
    int reports = 0;
    std::vector<pf::Ref<RVMailboxAttachment>> attachments;
};

class MailboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = mailTestFolder();
        ASSERT_FALSE(folder.empty());
        mkdir((folder + "/box").c_str(), 0700);
        mkdir((folder + "/mail").c_str(), 0700);
        services = std::make_shared<MailServices>(folder);
        ShellServices::setCurrent(services);
    }
    void TearDown() override
    {
        ShellServices::setCurrent(nullptr);
        mailRun("rm -rf '" + folder + "'");
    }
    // The mailbox against a stand-in with those options.
    void start(std::vector<std::string> options = {})
    {
        options.insert(options.end(), {"--mailbox", folder + "/box", "--mail-dir", folder + "/mail"});
        standin = std::make_unique<RvStandIn>(options);
        ASSERT_GT(standin->port(), 0);
        server = pf::make<RVServer>(mail_text::utf16("127.0.0.1:" + std::to_string(standin->port())), u"http");
        log = std::make_shared<MailboxLog>();
        mailbox = pf::make<RVMailboxRepository>(server.get(), log.get());
    }
    bool waitFor(int reports) { return RvStandIn::runUntil([&] { return log->reports >= reports; }); }
    std::string requests() { return mailReadFile(folder + "/mail/requests.log"); }
    pf::Ref<RVMailboxAttachment> attachmentNamed(const std::string& name)
    {
        return pf::make<RVMailboxAttachment>(
            pf::Value::Dictionary{{attachmentURI, pf::Value(mail_text::utf16("mbox://mail/" + name))}});
    }

    std::string folder;
    std::shared_ptr<MailServices> services;
    std::unique_ptr<RvStandIn> standin;
    pf::Ref<RVServer> server;
    std::shared_ptr<MailboxLog> log;
    pf::Ref<RVMailboxRepository> mailbox;
};

TEST(MailboxReaderTest, AnswerLines)
{
    const struct
    {
        std::string text;
        bool ok;
        size_t objects;
    } cases[] = {
        {"", true, 0},
        {"\n\n  \n", true, 0},
        {"{\"a\":1}\n\n{\"b\":2}\n", true, 2},
        {"{\"a\":1}\nnot json\n", false, 0},
        {"{\"a\":1}\r\n", true, 1},
        {std::string("{\"a\":\"\xff\"}\n"), false, 0},
        {"[1,2]\n3\n", true, 2},
    };
    for (const auto& c : cases)
    {
        std::vector<pf::Value> objects;
        EXPECT_EQ(c.ok, RVMailboxObjectsFromData(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(),
                                                 objects))
            << c.text;
        EXPECT_EQ(c.objects, objects.size()) << c.text;
    }
    const std::string list =
        "{\"x\":1}\n{\"list\":\"start\"}\n{\"name\":\"a\",\"size\":3,\"extra\":1}\n7\n{\"uri\":\"mbox://m/b\"}\n"
        "{\"list\":\"end\"}\n{\"name\":\"late\"}\n";
    std::vector<pf::Value> objects;
    ASSERT_TRUE(RVMailboxObjectsFromData(reinterpret_cast<const uint8_t*>(list.data()), list.size(), objects));
    std::vector<pf::Ref<RVMailboxAttachment>> attachments;
    ASSERT_TRUE(RVMailboxAttachmentsFromObjects(objects, attachments));
    ASSERT_EQ(2u, attachments.size());
    EXPECT_EQ(u"a", attachments[0]->valueForKey(attachmentFileName).string());
    EXPECT_EQ(3, attachments[0]->valueForKey(attachmentSize).toInt());
    EXPECT_EQ(2u, attachments[0]->info().size());
    EXPECT_EQ(u"mbox://m/b", attachments[1]->uri());
    objects.erase(objects.begin() + 1);
    EXPECT_FALSE(RVMailboxAttachmentsFromObjects(objects, attachments));
    EXPECT_TRUE(attachments.empty());
}

TEST_F(MailboxTest, EveryRequestAgainstTheStandIn)
{
    start();
    mailWriteFile(folder + "/box/report.doc", std::string(5000, 'r'));
    mailWriteFile(folder + "/box/small.txt", std::string(1023, 's'));
    mailbox->status();
    ASSERT_TRUE(waitFor(1));
    mailbox->registerMailAddresses({u"a@x.org", u"b@y.org"});
    ASSERT_TRUE(waitFor(2));
    mailbox->blockMailAddresses({u"a@x.org"});
    ASSERT_TRUE(waitFor(3));
    mailbox->getListOfAttachments();
    ASSERT_TRUE(waitFor(4));
    EXPECT_EQ("status OK;registered 2;blocked 1;list 2;", log->log);
    ASSERT_EQ(2u, log->attachments.size());
    const pf::Ref<RVMailboxAttachment> report = log->attachments[0];
    EXPECT_EQ(u"report.doc", report->valueForKey(attachmentFileName).string());
    EXPECT_EQ(5000, report->valueForKey(attachmentSize).toInt());
    EXPECT_EQ(7, report->valueForKey(attachmentMailID).toInt());
    EXPECT_EQ(u"2011-05-01T10:00:00Z", report->valueForKey(attachmentDateOfCreation).string());
    EXPECT_EQ(u"Subject report.doc", report->valueForKey(attachmentSubject).string());

    const std::string device = RVMailboxRepository::uniqueDeviceID();
    const std::string secure = RVMailboxRepository::secureID();
    EXPECT_EQ("GET /\nGET /account/create/login/" + device + "/login/" + secure +
                  "/login/a@x.org,b@y.org?uri=mbox://127.0.0.1\nGET /account/block/login/" + device + "/login/" +
                  secure + "/login/a@x.org?uri=mbox://127.0.0.1\nGET /explorer/list?uri=mbox://127.0.0.1\n",
              requests());

    // A download of more than the held-back kilobyte streams; the held bytes come first.
    log->log.clear();
    mailbox->downloadAttachment(report);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->log.find("received") != std::string::npos; }));
    EXPECT_EQ(std::string(5000, 'r'), log->data);
    EXPECT_EQ(0u, log->log.find("will;data "));
    // One of 1023 bytes arrives whole at the end.
    log->log.clear();
    log->data.clear();
    mailbox->downloadAttachment(log->attachments[1]);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->log.find("received") != std::string::npos; }));
    EXPECT_EQ("will;data 1023;received;", log->log);
    EXPECT_EQ(std::string(1023, 's'), log->data);

    log->log.clear();
    mailbox->deleteAttachment(report);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return !log->log.empty(); }));
    mailbox->downloadAttachment(report);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log->log.size() > 9; }));
    EXPECT_EQ("deleted;error rvServerError 5 description=No such attachment;", log->log);
    EXPECT_FALSE(std::ifstream(folder + "/box/report.doc").good());
}

TEST_F(MailboxTest, SignInRetryCarriesTheIdentifiersOnce)
{
    start({"--mailbox-signin", "1"});
    mailbox->getListOfAttachments();
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ("list 0;", log->log);
    EXPECT_EQ("GET /explorer/list?uri=mbox://127.0.0.1\nGET /explorer/list/login/" +
                  RVMailboxRepository::uniqueDeviceID() + "/login/" + RVMailboxRepository::secureID() +
                  "?uri=mbox://127.0.0.1\n",
              requests());
    EXPECT_FALSE(RVMailboxRepository::sessionHasExpired());
}

TEST_F(MailboxTest, SecondSignInAnswerIsReported)
{
    start({"--mailbox-signin", "2"});
    mailbox->deleteAttachment(attachmentNamed("x"));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ("error rvServerError 1017 description=Sign in;", log->log);
    EXPECT_FALSE(RVMailboxRepository::sessionHasExpired());
}

TEST_F(MailboxTest, OneRequestAtATimeAndCancel)
{
    start();
    mailbox->getListOfAttachments();
    mailbox->status();
    EXPECT_EQ("error rvClientError -1 description=Network operation is pending. Try again later.;", log->log);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ("error rvClientError -1 description=Network operation is pending. Try again later.;list 0;", log->log);

    log->log.clear();
    mailbox->status();
    mailbox->cancel();
    EXPECT_EQ("canceled;", log->log);
    EXPECT_FALSE(mailbox->isBusy());
    mailbox->cancel(); // idle: nothing
    RvStandIn::runUntil([] { return false; }, 0.3);
    EXPECT_EQ("canceled;", log->log);
}

TEST_F(MailboxTest, HeldBackBytesAndErrorAnswersOfADownload)
{
    SilentPort silent;
    server = pf::make<RVServer>(mail_text::utf16(silent.host()), u"http");
    log = std::make_shared<MailboxLog>();
    mailbox = pf::make<RVMailboxRepository>(server.get(), log.get());
    const pf::UrlResponse ok{200, {}, "", -1};

    // Pieces of 600: nothing until the third; then the 1200 held and the 600 new.
    mailbox->downloadAttachment(attachmentNamed("a"));
    mailbox->connectionDidReceiveResponse(ok);
    const std::string piece(600, 'p');
    for (int i = 0; i < 2; ++i)
        mailbox->connectionDidReceiveData(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    EXPECT_EQ("", log->log);
    mailbox->connectionDidReceiveData(reinterpret_cast<const uint8_t*>(piece.data()), piece.size());
    EXPECT_EQ("will;data 1200;data 600;", log->log);
    mailbox->connectionDidFinishLoading();
    EXPECT_EQ("will;data 1200;data 600;received;", log->log);

    // A JSON error line is an error, with no data.
    log->log.clear();
    mailbox->downloadAttachment(attachmentNamed("b"));
    mailbox->connectionDidReceiveResponse(ok);
    const std::string error = "{\"status\":\"err\",\"code\":5,\"ctext\":\"x\"}\n";
    mailbox->connectionDidReceiveData(reinterpret_cast<const uint8_t*>(error.data()), error.size());
    mailbox->connectionDidFinishLoading();
    EXPECT_EQ("error rvServerError 5 description=x;", log->log);

    // A status other than 200 ends the request with that code.
    log->log.clear();
    mailbox->getListOfAttachments();
    mailbox->connectionDidReceiveResponse(pf::UrlResponse{503, {}, "", -1});
    EXPECT_EQ("error rvServerError 503;", log->log);
    EXPECT_FALSE(mailbox->isBusy());

    // Answers that are not what the request expects.
    const struct
    {
        const char* body;
        const char* outcome;
    } answers[] = {
        {"", "error rvClientError -1 description=Incorrect response from the server.;"},
        {"<html>", "error rvClientError -1 description=Incorrect response from the server.;"},
        {"{\"list\":5}\n", "error rvServerError -1;"},
        {"{\"status\":\"err\",\"code\":\"12\"}\n", "error rvServerError 12;"},
    };
    for (const auto& a : answers)
    {
        log->log.clear();
        mailbox->getListOfAttachments();
        mailbox->connectionDidReceiveResponse(ok);
        mailbox->connectionDidReceiveData(reinterpret_cast<const uint8_t*>(a.body), std::strlen(a.body));
        mailbox->connectionDidFinishLoading();
        EXPECT_EQ(a.outcome, log->log) << a.body;
    }
}

TEST_F(MailboxTest, SecureIdIsKeptEncryptedAndTheLegacyDefaultMoves)
{
    const std::string id = RVMailboxRepository::secureID();
    ASSERT_EQ(32u, id.size());
    EXPECT_EQ(std::string::npos, id.find_first_not_of("0123456789ABCDEF"));
    EXPECT_EQ(id, RVMailboxRepository::secureID());
    int status = -1;
    EXPECT_EQ("0\n", mailRun("grep -c '" + id + "' '" + folder + "/items.zvk'", &status));

    // An install of an earlier release: the default becomes the identifier.
    auto other = std::make_shared<MailServices>(folder + "/box");
    other->defaults.setString(u"0123456789ABCDEF0123456789ABCDEF", u"secureID");
    other->defaults.synchronize();
    ShellServices::setCurrent(other);
    EXPECT_EQ("0123456789ABCDEF0123456789ABCDEF", RVMailboxRepository::secureID());
    EXPECT_TRUE(other->defaults.stringForKey(u"secureID").empty());
    EXPECT_EQ("0123456789ABCDEF0123456789ABCDEF", RVMailboxRepository::secureID());

    std::string upper;
    for (char c : DeviceIdentity::deviceUUID())
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upper, RVMailboxRepository::uniqueDeviceID());
}

} // namespace
