// The mail subsystem's stand-ins the file list needs: the mailer's calls in
// their order (the close always last), its refusal of a file a Wi-Fi client
// has locked and its own locks while the form is open; the attachments
// account's settings in the user defaults; the account editor's outcome;
// the mailbox client that sends nothing.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/Mailer.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

namespace {

class MailLog : public MailerDelegate, public EditAttachmentsAccountDelegate
{
public:
    void mailerStartedSending(Mailer&) override { log += "started;"; }
    void mailerSendingProgress(Mailer&, int percent) override { log += "progress " + std::to_string(percent) + ";"; }
    void mailerFinishedSendingWithStatus(Mailer&, const ZVError* error) override
    {
        log += error ? "failed;" : "sent;";
    }
    void mailerUserCancelled(Mailer&) override { log += "cancelled;"; }
    void mailerCloseDialog(Mailer& m) override { log += std::string("closed") + (m.isFormOpen() ? " open" : "") + ";"; }
    void editAttachmentsAccountButtonClicked(EditAttachmentsAccountController&, bool completed) override
    {
        log += completed ? "completed;" : "cancelled;";
    }
    std::string log;
};

class MailNeighboursTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        ShellHome::write(home.root + "/docs/a.txt", "a");
        repository = std::make_unique<RVLocalRepository>("local", home.root + "/docs");
        ZVError error;
        file = FileListItem::fileListItemForRepositoryItem(repository->itemAtRelativePath("/a.txt", &error));
        ASSERT_TRUE(file);
    }
    void TearDown() override
    {
        AttachmentsAccountPrefs::deleteFromUserDefaults();
        HTTPWebDavServerReceptionist::resetShared();
        gStowboxResBundle.reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        pf::RunLoop::main().runUntilIdle();
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    ShellHome home;
    std::unique_ptr<RVLocalRepository> repository;
    pf::Ref<FileListItem> file;
    MailLog delegate;
};

TEST_F(MailNeighboursTest, MailerLocksSendsAndClosesLast)
{
    HTTPWebDavServerReceptionist& server = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    const std::string path = file->repositoryItem()->absolutePath();
    // A Wi-Fi client's lock: refused.
    const std::string clientLock = server.addResourceLockItemForAbsolutePath(path);
    auto mailer = pf::make<Mailer>();
    EXPECT_FALSE(mailer->sendAttachmentsFormLoadsOnToDelegate({file}, nullptr, &delegate));
    EXPECT_FALSE(mailer->isFormOpen());
    ASSERT_TRUE(server.removeResourceLockItemForAbsolutePath(path, clientLock));

    // Open: the file is locked for the sending, and let go at the end.
    ASSERT_TRUE(mailer->sendAttachmentsFormLoadsOnToDelegate({file}, nullptr, &delegate));
    EXPECT_TRUE(mailer->isFormOpen());
    EXPECT_TRUE(server.isItemLockedAtAbsolutePath(path, ""));
    mailer->finishSending(Mailer::Outcome::Sent);
    EXPECT_EQ(delegate.log, "started;progress 50;sent;closed;");
    EXPECT_FALSE(server.isItemLockedAtAbsolutePath(path, ""));

    delegate.log.clear();
    ASSERT_TRUE(mailer->sendRemoteAttachments({file}, u"", u"", nullptr, &delegate, u"user", u"secret"));
    mailer->finishSending(Mailer::Outcome::Failed);
    EXPECT_EQ(delegate.log, "started;progress 50;failed;closed;");
    delegate.log.clear();
    ASSERT_TRUE(mailer->sendAttachmentsFormLoadsOnToDelegate({file}, nullptr, &delegate));
    mailer->cancel();
    mailer->finishSending(Mailer::Outcome::Sent);
    EXPECT_EQ(delegate.log, "started;progress 50;cancelled;closed;");
    delegate.log.clear();
    ASSERT_TRUE(mailer->sendAttachmentsFormLoadsOnToDelegate({file}, nullptr, &delegate));
    mailer->mailCancelled();
    EXPECT_EQ(delegate.log, "closed;");
    EXPECT_FALSE(server.isItemLockedAtAbsolutePath(path, ""));
}

TEST_F(MailNeighboursTest, AttachmentsAccountSettingsAndEditor)
{
    EXPECT_FALSE(AttachmentsAccountPrefs::isAvailable());
    AttachmentsAccountPrefs& fresh = AttachmentsAccountPrefs::loadFromUserDefaults();
    EXPECT_TRUE(fresh.newPrefs());
    fresh.setEmailsList({u"a@example.org", u"b@example.org"});
    fresh.saveToUserDefaults();
    EXPECT_TRUE(AttachmentsAccountPrefs::isAvailable());
    EXPECT_FALSE(fresh.newPrefs());
    // Forgotten and read back from the stored dictionary.
    ShellScope::defaults().synchronize();
    const pf::Value stored = ShellScope::defaults().objectForKey(AttachmentsAccountPrefs::kDefaultsKey);
    AttachmentsAccountPrefs::deleteFromUserDefaults();
    EXPECT_FALSE(AttachmentsAccountPrefs::isAvailable());
    ShellScope::defaults().setObject(stored, AttachmentsAccountPrefs::kDefaultsKey);
    AttachmentsAccountPrefs& read = AttachmentsAccountPrefs::loadFromUserDefaults();
    EXPECT_FALSE(read.newPrefs());
    EXPECT_EQ(read.emailsList(), (std::vector<std::u16string>{u"a@example.org", u"b@example.org"}));

    auto prefs = pf::make<AttachmentsAccountPrefs>();
    auto editor = pf::make<EditAttachmentsAccountController>(prefs, &delegate);
    editor->setEditAttachments(true);
    EXPECT_TRUE(editor->editAttachments());
    editor->cancel();
    editor->complete();
    EXPECT_EQ(delegate.log, "cancelled;completed;");
    EXPECT_FALSE(prefs->newPrefs());

    // The attachments' store emptied, the folder kept.
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    ShellHome::write(folder + "/m1/x.pdf", "x");
    AttachmentsAccountPrefs::deleteAllAttachments();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    RVMailboxRepository mailbox(nullptr, nullptr);
    mailbox.blockMailAddresses({u"a@example.org"});
    EXPECT_EQ(mailbox.blockedAddresses().size(), 1u);
}

} // namespace
