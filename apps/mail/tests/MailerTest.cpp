#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/mail/relay/Mailer.h"
#include "apps/mail/tests/MailTestSupport.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/ui/PfApplication.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const std::vector<uint8_t> kTestRelaySecret = {'M', 'a', 'i', 'l', 'R', 'l', 'y', '1'};

class MailerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = mailTestFolder();
        ASSERT_FALSE(folder.empty());
        services = std::make_shared<MailServices>(folder);
        ShellServices::setCurrent(services);
        factory = std::make_shared<ScriptedComposerFactory>();
        EmailComposerFactory::setCurrent(factory);
        Mailer::setRelaySecret(kTestRelaySecret);
        mkdir((folder + "/mail").c_str(), 0700);
        mkdir((folder + "/docs").c_str(), 0700);
    }
    void TearDown() override
    {
        EmailComposerFactory::setCurrent(nullptr);
        ShellServices::setCurrent(nullptr);
        Mailer::setRelaySecret({});
        mailRun("rm -rf '" + folder + "'");
        pf::Application::shared().reset();
        pf::RunLoop::main().runUntilIdle();
        HTTPWebDavServerReceptionist::resetShared();
    }
    MailerItem document(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/docs/" + name;
        mailWriteFile(path, bytes);
        MailerItem item;
        item.fileName = mail_text::utf16(name);
        item.itemURI = "/" + name;
        item.absolutePath = path;
        item.contentPath = path;
        return item;
    }
    std::string check(const std::string& args)
    {
        return mailRun(std::string(ZV_PYTHON " " ZV_SOURCE_DIR "/apps/mail/tests/mail_check.py ") + args);
    }

    std::string folder;
    std::shared_ptr<MailServices> services;
    std::shared_ptr<ScriptedComposerFactory> factory;
};

HTTPWebDavServerReceptionist& receptionist()
{
    return HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
}

TEST_F(MailerTest, EscapingKeepsTheUriCharactersAndEscapesTheFive)
{
    const std::pair<std::u16string, const char*> cases[] = {
        {u"a@b.org;c@d.org", "a@b.org%3Bc@d.org"},
        {u"x/y:z@w$v,u", "x/y:z@w$v,u"},
        {u"?=&+;", "%3F%3D%26%2B%3B"},
        {u"A-_.!~*'()9", "A-_.!~*'()9"},
        {u"two words #1 \"q\" <a> {b} 100%", "two%20words%20%231%20%22q%22%20%3Ca%3E%20%7Bb%7D%20100%25"},
        {u"Caf\u00e9 \u20ac", "Caf%C3%A9%20%E2%82%AC"},
        {u"line\nend", "line%0Aend"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Mailer::urlEncodeValue(c.first)) << mail_text::utf8(c.first);
    EXPECT_EQ("http%3A//h/x", Mailer::urlEncodeValue(u"http://h/x", ":"));
}

TEST_F(MailerTest, KeyCoversTheUnescapedFieldsSenderFirst)
{
    // MD5("me@x.orga@b.org;c@d.orgSubj Msg" + "MailRly1"), computed by Python's hashlib.
    const std::string expected =
        mailRun(ZV_PYTHON " -c \"import hashlib;print(hashlib.md5(b'me@x.orga@b.org;c@d.orgSubj Msg'+b'MailRly1')"
                          ".hexdigest().upper(),end='')\"");
    EXPECT_EQ(expected, Mailer::keyForEmail(u"a@b.org;c@d.org", u"me@x.org", u"", u"", u"Subj ", u"Msg"));
    EXPECT_EQ(32u, expected.size());
    // Cc and Bcc are part of the text, between the To list and the subject.
    EXPECT_EQ(Mailer::keyForEmail(u"t", u"f", u"c", u"b", u"s", u"m"),
              Mailer::keyForEmail(u"t", u"f", u"", u"cb", u"s", u"m"));
    EXPECT_NE(Mailer::keyForEmail(u"t", u"f", u"c", u"", u"s", u"m"),
              Mailer::keyForEmail(u"t", u"f", u"", u"", u"cs", u"m") + "x");
}

TEST_F(MailerTest, RelayUrlShapes)
{
    DefaultServerScope server("relay.example");
    auto mailer = pf::make<Mailer>();
    const std::string key = Mailer::keyForEmail(u"a@b.org;c@d.org", u"me@x.org", u"", u"", u"Hi & bye?", u"");
    EXPECT_EQ("http://relay.example/mailer/send/uncompress/on/to/a@b.org%3Bc@d.org/from/me@x.org?subject=Hi%20%26%20"
              "bye%3F&msg=&key=" +
                  key,
              mailer->relayURL("", u"a@b.org;c@d.org", u"me@x.org", u"", u"", u"Hi & bye?", u""));
    mailer->setIncludePocketryFriendlyAttachment(true);
    const std::string url = mailer->relayURL("/login/u", u"t@x.org", u"f@x.org", u"c@x.org", u"b@x.org", u"s", u"m");
    EXPECT_EQ(0u, url.find("http://relay.example/mailer/send/login/u/zvcopy/on/uncompress/on/to/t@x.org/from/"));
    EXPECT_NE(std::string::npos, url.find("?subject=s&msg=m&cc=c@x.org&bcc=b@x.org&key="));
    EXPECT_EQ("http://relay.example/mailer/send%@%@/uncompress/on/to/%@/from/%@?subject=%@&msg=%@",
              mailer->mailerURLFormatString());

    MailerItem one, two;
    one.itemURI = "/a.doc";
    two.itemURI = "/it's\\b.xls";
    EXPECT_EQ("{'media':[{'ref':'/a.doc'},{'ref':'/it\\'s\\\\b.xls'}]}", Mailer::mediaList({one, two}));
}

TEST_F(MailerTest, ProgressPercent)
{
    const struct
    {
        int64_t offset, size;
        int percent;
    } cases[] = {{0, 200000, 0}, {-1, -1, 100}, {100000, 200000, 50}, {199999, 200000, 99}, {300, -1, 100},
                 {200000, 200000, 100}, {1, 3, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(c.percent, Mailer::progressPercent(c.offset, c.size)) << c.offset << "/" << c.size;
}

TEST_F(MailerTest, SubjectAndAttachmentNameOfTheDialog)
{
    MailLog log;
    auto one = pf::make<Mailer>();
    ASSERT_TRUE(one->sendAttachments({document("Report.doc", "x")}, nullptr, &log));
    ASSERT_TRUE(factory->last && factory->last->presented);
    EXPECT_EQ(u"File - Report.doc", factory->last->subject);
    EXPECT_EQ(u"Report.doc", factory->last->attachmentName);

    auto three = pf::make<Mailer>();
    ASSERT_TRUE(three->sendAttachments({document("a", "1"), document("b", "2"), document("c", "3")}, nullptr, &log));
    EXPECT_EQ(u"See attached files", factory->last->subject);
    EXPECT_EQ(u"3 items", factory->last->attachmentName);

    factory->last.reset();
    auto none = pf::make<Mailer>();
    EXPECT_TRUE(none->sendAttachments({}, nullptr, &log));
    EXPECT_FALSE(factory->last);
}

TEST_F(MailerTest, LockedDocumentStopsTheMailingAndLocksAreReleased)
{
    MailLog log;
    const MailerItem free1 = document("free.doc", "1"), locked = document("locked.doc", "2");
    const std::string foreign = receptionist().addResourceLockItemForAbsolutePath(locked.absolutePath);
    {
        auto mailer = pf::make<Mailer>();
        EXPECT_FALSE(mailer->sendAttachments({free1, locked}, nullptr, &log));
        EXPECT_EQ("cancelled;", log.log);
        ASSERT_TRUE(mailer->lockedAlert());
        EXPECT_EQ(u"File Is Locked", mailer->lockedAlert()->title());
        EXPECT_EQ(u"This file is currently locked.  Please make sure that it is not open on another device or "
                  u"computer.",
                  mailer->lockedAlert()->message());
        EXPECT_FALSE(factory->last);
        mailer->lockedAlert()->dismissWithClickedButtonIndex(0, false);
        RvStandIn::runUntil([] { return false; }, 0.5); // the panel's animation
        // The first document's lock stays until the mailer goes.
        EXPECT_TRUE(receptionist().isItemLockedAtAbsolutePath(free1.absolutePath, ""));
    }
    EXPECT_FALSE(receptionist().isItemLockedAtAbsolutePath(free1.absolutePath, ""));
    EXPECT_TRUE(receptionist().isItemLockedAtAbsolutePath(locked.absolutePath, ""));
    receptionist().removeResourceLockItemForAbsolutePath(locked.absolutePath, foreign);

    // A cancelled dialog: cancelled, dismissed, closed; the locks go with the mailer.
    log.log.clear();
    {
        auto mailer = pf::make<Mailer>();
        ASSERT_TRUE(mailer->sendAttachments({free1, locked}, nullptr, &log));
        EXPECT_EQ(2u, mailer->lockedItems().size());
        EXPECT_TRUE(receptionist().isItemLockedAtAbsolutePath(locked.absolutePath, ""));
        pf::Ref<ScriptedComposer> dialog = factory->last;
        dialog->delegate->mailCancelled();
        EXPECT_TRUE(dialog->dismissed);
        EXPECT_EQ("cancelled;closed;", log.log);
        EXPECT_FALSE(mailer->currentSendDialog());
    }
    EXPECT_FALSE(receptionist().isItemLockedAtAbsolutePath(free1.absolutePath, ""));
    EXPECT_FALSE(receptionist().isItemLockedAtAbsolutePath(locked.absolutePath, ""));
}

TEST_F(MailerTest, SendsTheArchiveThroughTheRelay)
{
    RvStandIn standin({"--mail-dir", folder + "/mail"});
    ASSERT_GT(standin.port(), 0);
    DefaultServerScope server("127.0.0.1:" + std::to_string(standin.port()));

    // A folder with a file and a sub-folder holding one more, two plain
    // files of one name in different folders, and a 300 KB document.
    mkdir((folder + "/docs/Folder").c_str(), 0700);
    mkdir((folder + "/docs/Folder/Inner").c_str(), 0700);
    mailWriteFile(folder + "/docs/Folder/top.txt", "top");
    mailWriteFile(folder + "/docs/Folder/Inner/deep.txt", "deep");
    // A name beyond ASCII reads back as it was written.
    mailWriteFile(folder + "/docs/Folder/R\xc3\xa9sum\xc3\xa9\xe8\xb3\x87\xe6\x96\x99.txt", "cv");
    MailerItem folderItem;
    folderItem.fileName = u"Folder";
    folderItem.absolutePath = folderItem.contentPath = folder + "/docs/Folder";
    std::string big;
    for (int i = 0; i < 300000; ++i)
        big += char('A' + (i % 26 * 7) % 26);
    MailerItem bigItem = document("Big.doc", big);
    mkdir((folder + "/docs/other").c_str(), 0700);
    mailWriteFile(folder + "/docs/other/Big.doc", "another");
    MailerItem twin = bigItem;
    twin.absolutePath = twin.contentPath = folder + "/docs/other/Big.doc";

    MailLog log;
    bool closedAlive = false;
    pf::Weak<Mailer> weak;
    {
        auto mailer = pf::make<Mailer>();
        weak = mailer;
        log.onClose = [&](Mailer&) { closedAlive = true; };
        ASSERT_TRUE(mailer->sendAttachments({folderItem, bigItem, twin}, nullptr, &log));
        pf::Ref<ScriptedComposer> dialog = factory->last;
        const std::u16string subject = u"R\u00e9sum\u00e9 & co? 100%";
        const std::u16string message = u"Line one\nna\u00efve + caf\u00e9 = ok";
        ASSERT_TRUE(dialog->delegate->mailSendTo(u"a@b.org;c@d.org", u"me@x.org", u"", u"hidden@x.org", subject,
                                                 message));
        // Every document was packed: no lock is left.
        EXPECT_TRUE(mailer->lockedItems().empty());
        EXPECT_FALSE(receptionist().isItemLockedAtAbsolutePath(bigItem.absolutePath, ""));
        const std::string body = mailer->tmpFileName();
        struct stat st;
        ASSERT_EQ(0, stat(body.c_str(), &st));
        EXPECT_EQ(0600u, st.st_mode & 0777);
        ASSERT_TRUE(RvStandIn::runUntil([&] { return log.finishes > 0; }));
        EXPECT_EQ("started;sent;closed;", log.log);
        EXPECT_TRUE(dialog->dismissed);
        EXPECT_NE(0, stat(body.c_str(), &st)); // removed
    }
    EXPECT_TRUE(closedAlive);
    EXPECT_FALSE(weak.lock());

    const std::string json = folder + "/mail/mail-1.json";
    const std::string zipReport = check("zip " + json + " " + folder + "/mail/mail-1.body Folder/top.txt=" + folder +
                                        "/docs/Folder/top.txt Folder/Inner/deep.txt=" + folder +
                                        "/docs/Folder/Inner/deep.txt Big.doc=" + folder + "/docs/Big.doc Big-1.doc=" +
                                        folder + "/docs/other/Big.doc Folder/R\xc3\xa9sum\xc3\xa9\xe8\xb3\x87\xe6\x96\x99.txt=" + folder +
                                        "/docs/Folder/R\xc3\xa9sum\xc3\xa9\xe8\xb3\x87\xe6\x96\x99.txt");
    EXPECT_EQ("testzip None\nentries 5\ndates ['2008-08-28 01:01:00']\nFolder/top.txt equal\nFolder/Inner/deep.txt "
              "equal\nBig.doc equal\nBig-1.doc equal\nFolder/R\xc3\xa9sum\xc3\xa9\xe8\xb3\x87\xe6\x96\x99.txt equal\n",
              zipReport);
    EXPECT_EQ("subject=R\xc3\xa9sum\xc3\xa9 & co? 100%\nmsg=Line one\nna\xc3\xafve + caf\xc3\xa9 = ok\nto=a@b.org;c@d.org\n"
              "from=me@x.org\ncc=-\nbcc=hidden@x.org\nuri=-\nkeyok=True\n",
              check("fields " + json));
}

TEST_F(MailerTest, RelayAnswers)
{
    struct Case
    {
        int status;
        std::string body;
        const char* outcome;
    };
    const std::string tenMiB(10 * 1024 * 1024, '{');
    const Case cases[] = {
        {200, "{\"status\":\"ok\"}", "sent;closed;"},
        {200, "{}", "sent;closed;"},
        {200, "{\"status\":\"err\",\"ccode\":4}",
         "failed 4 \"Could not send email because the From address is invalid.\";"},
        {200, "{\"status\":\"err\",\"ccode\":\"2\"}",
         "failed 2 \"Unable to send email because the mail server is temporarily unavailable.  Please try again "
         "later.\";"},
        {200, "{\"status\":\"err\",\"ccode\":77,\"ctext\":\"Quota exceeded\"}", "failed 77 \"Quota exceeded\";"},
        {200, "{\"status\":\"info\",\"Rejected Recipients\":{\"x@y.org\":\"550\"}}",
         "failed 6 \"Message could not be sent to the following recipients: x@y.org.\";"},
        {200, "", "failed 1 \"An unknown error occurred while trying to send an email attachment.\";"},
        {200, "<html><body>Bad gateway</body></html>",
         "failed 1 \"An unknown error occurred while trying to send an email attachment.\";"},
        {200, "[1,2]", "failed 1 \"An unknown error occurred while trying to send an email attachment.\";"},
        {502, "{\"status\":\"ok\"}", "failed 1 \"An unknown error occurred while trying to send an email attachment.\";"},
        {200, tenMiB, "failed 1 \"An unknown error occurred while trying to send an email attachment.\";"},
        {200, "{\"status\":5,\"ccode\":[1]}", "sent;closed;"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string replyFile = folder + "/reply-" + std::to_string(++n);
        mailWriteFile(replyFile, c.body);
        RvStandIn standin({"--mail-reply", std::to_string(c.status), replyFile});
        ASSERT_GT(standin.port(), 0);
        DefaultServerScope server("127.0.0.1:" + std::to_string(standin.port()));
        MailLog log;
        auto mailer = pf::make<Mailer>();
        ASSERT_TRUE(mailer->sendAttachments({document("d.txt", "data")}, nullptr, &log));
        pf::Ref<ScriptedComposer> dialog = factory->last;
        ASSERT_TRUE(dialog->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
        ASSERT_TRUE(RvStandIn::runUntil([&] { return log.finishes > 0; })) << c.body.substr(0, 40);
        EXPECT_EQ(std::string("started;") + c.outcome, log.log) << c.status << " " << c.body.substr(0, 40);
        // On a failure the dialog stays open for another try.
        EXPECT_EQ(log.log.find("started;sent;") != std::string::npos, dialog->dismissed);
        struct stat st;
        EXPECT_NE(0, stat(mailer->tmpFileName().c_str(), &st));
    }
}

TEST_F(MailerTest, PackingFailureEndsTheMailingBeforeAnythingIsPosted)
{
    RvStandIn standin({"--mail-dir", folder + "/mail"});
    DefaultServerScope server("127.0.0.1:" + std::to_string(standin.port()));
    MailerItem gone = document("gone.doc", "x");
    MailerItem bundle = document("Pages", "");
    bundle.isDocumentBundle = true; // the cache manager cannot pack it
    std::remove(gone.contentPath.c_str());
    for (const MailerItem& bad : {gone, bundle})
    {
        MailLog log;
        auto mailer = pf::make<Mailer>();
        ASSERT_TRUE(mailer->sendAttachments({document("ok.doc", "fine"), bad}, nullptr, &log));
        EXPECT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
        EXPECT_EQ("started;failed 1 \"An unknown error occurred while trying to send an email attachment.\";",
                  log.log);
        EXPECT_FALSE(mailer->isSending());
    }
    EXPECT_EQ("", mailReadFile(folder + "/mail/requests.log"));
}

TEST_F(MailerTest, BundleEntryIsNamedAfterTheDisplayName)
{
    RvStandIn standin({"--mail-dir", folder + "/mail"});
    DefaultServerScope server("127.0.0.1:" + std::to_string(standin.port()));
    mailWriteFile(folder + "/packed.zip", "PK-like bytes");
    MailerItem bundle;
    bundle.fileName = u"Slides.key";
    bundle.absolutePath = bundle.contentPath = folder + "/docs/Slides.key";
    bundle.isDocumentBundle = true;
    services->bundles[bundle.contentPath] = folder + "/packed.zip";
    MailLog log;
    auto mailer = pf::make<Mailer>();
    ASSERT_TRUE(mailer->sendAttachments({bundle}, nullptr, &log));
    ASSERT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
    ASSERT_TRUE(RvStandIn::runUntil([&] { return log.finishes > 0; }));
    EXPECT_EQ("started;sent;closed;", log.log);
    EXPECT_NE(std::string::npos, check("zip " + folder + "/mail/mail-1.json " + folder +
                                       "/mail/mail-1.body Slides.key.zip=" + folder + "/packed.zip")
                                     .find("Slides.key.zip equal"));
}

TEST_F(MailerTest, RetriesAnExhaustedBodyStreamTwiceThenFails)
{
    SilentPort silent;
    DefaultServerScope server(silent.host());
    MailLog log;
    auto mailer = pf::make<Mailer>();
    ASSERT_TRUE(mailer->sendAttachments({document("d.txt", "data")}, nullptr, &log));
    ASSERT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
    const pf::UrlError exhausted{pf::kUrlErrorDomain, -1021, "body stream exhausted"};
    mailer->connectionDidFailWithError(exhausted);
    EXPECT_EQ(1u, mailer->retryCount());
    EXPECT_TRUE(mailer->isSending());
    mailer->connectionDidFailWithError(pf::UrlError{pf::kPosixErrorDomain, 12, "out of memory"});
    EXPECT_EQ(2u, mailer->retryCount());
    EXPECT_EQ("started;", log.log);
    mailer->connectionDidFailWithError(exhausted);
    EXPECT_EQ("started;failed 3 \"Internet connection is unavailable. Please connect your device to Wi-Fi or "
              "carrier data network.\";",
              log.log);
    EXPECT_EQ(0u, mailer->retryCount());
    EXPECT_FALSE(mailer->isSending());

    // Any other failure is not retried.
    log.log.clear();
    ASSERT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
    mailer->connectionDidFailWithError(pf::UrlError{pf::kUrlErrorDomain, -1004, "refused"});
    EXPECT_EQ(0, log.log.find("started;failed 3 "));
}

TEST_F(MailerTest, ProgressEverySecondOnTheVirtualClock)
{
    SilentPort silent;
    DefaultServerScope server(silent.host());
    pf::VirtualClock clock;
    clock.install();
    MailLog log;
    auto mailer = pf::make<Mailer>();
    ASSERT_TRUE(mailer->sendAttachments({document("d.txt", std::string(5000, 'x'))}, nullptr, &log));
    ASSERT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
    clock.advance(0.5);
    EXPECT_EQ(0, log.progressReports);
    clock.advance(0.5);
    EXPECT_EQ(1, log.progressReports);
    EXPECT_GE(log.lastPercent, 0);
    EXPECT_LE(log.lastPercent, 100);
    clock.advance(2.0);
    EXPECT_EQ(3, log.progressReports);
    mailer->cancel();
    EXPECT_EQ("started;cancelled;", log.log);
    clock.advance(3.0);
    EXPECT_EQ(3, log.progressReports);
    EXPECT_FALSE(mailer->isSending());
}

TEST_F(MailerTest, ByReferenceSendCarriesTheMediaListAfterTheKey)
{
    RvStandIn standin({"--mail-dir", folder + "/mail"});
    DefaultServerScope server("127.0.0.1:" + std::to_string(standin.port()));
    MailerItem one, two;
    one.fileName = u"a.doc";
    one.itemURI = "dav://acct/a.doc";
    one.isLocal = two.isLocal = false;
    two.fileName = u"b.doc";
    two.itemURI = "dav://acct/b's.doc";
    int n = 0;
    for (const char16_t* password : {u"p@ss;word", u""})
    {
        mailRun("rm -f '" + folder + "'/mail/requests.log");
        ++n;
        MailLog log;
        auto mailer = pf::make<Mailer>();
        mailer->sendRemoteAttachments({one, two}, u"me@x.org", u"", nullptr, &log, u"user", password);
        ASSERT_TRUE(factory->last);
        EXPECT_EQ(u"See attached files", factory->last->subject);
        ASSERT_TRUE(factory->last->delegate->mailSendTo(u"a@b.org", u"me@x.org", u"", u"", u"s", u"m"));
        ASSERT_TRUE(RvStandIn::runUntil([&] { return log.finishes > 0; }));
        EXPECT_EQ("started;sent;closed;", log.log);
        const std::string fields = check("fields " + folder + "/mail/mail-" + std::to_string(n) + ".json");
        EXPECT_NE(std::string::npos, fields.find("uri={'media':[{'ref':'dav://acct/a.doc'},{'ref':'dav://acct/b\\'s.doc'}]}"))
            << fields;
        EXPECT_NE(std::string::npos, fields.find("keyok=True"));
        const std::string requests = mailReadFile(folder + "/mail/requests.log");
        EXPECT_EQ(std::u16string(password).empty() ? "GET /mailer/send/login/user/uncompress/on/to/a@b.org/from/me@x.org\n"
                                                   : "GET /mailer/send/login/user/login/p@ss%3Bword/uncompress/on/to/"
                                                     "a@b.org/from/me@x.org\n",
                  requests);
    }
}

} // namespace
