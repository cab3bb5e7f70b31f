// The mail subsystem's stand-ins the file list needs: the attachments
// account's settings in the user defaults and the account editor's outcome.
#include "apps/shell/app/InterestingDirectories.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/models/FileListItem.h"
#include "apps/shell/neighbours/AttachmentsAccountPrefs.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/RVRepository.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

namespace {

// Appends one word for each outcome to a single string, so that a comparison checks the number of
// calls and their order together.
class MailLog : public EditAttachmentsAccountDelegate
{
public:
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
        // The file is written before the repository is asked for it. The repository's root is the
        // docs folder, so "/a.txt" names this file.
        ShellHome::write(home.root + "/docs/a.txt", "a");
        repository = std::make_unique<RVLocalRepository>("local", home.root + "/docs");
        ZVError error;
        file = FileListItem::fileListItemForRepositoryItem(repository->itemAtRelativePath("/a.txt", &error));
        ASSERT_TRUE(file);
    }
    void TearDown() override
    {
        // The stored settings, the shared receptionist and the resource bundle outlive the
        // fixture, so they are cleared here to keep one test from affecting the next.
        AttachmentsAccountPrefs::deleteFromUserDefaults();
        HTTPWebDavServerReceptionist::resetShared();
        gStowboxResBundle.reset();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        pf::RunLoop::main().runUntilIdle();
        // The clock is a member of the fixture and must not stay installed after it.
        pf::Clock::install(nullptr);
    }
    pf::VirtualClock clock;
    ShellHome home;
    std::unique_ptr<RVLocalRepository> repository;
    pf::Ref<FileListItem> file;
    MailLog delegate;
};

TEST_F(MailNeighboursTest, AttachmentsAccountSettingsAndEditor)
{
    EXPECT_FALSE(AttachmentsAccountPrefs::isAvailable());
    // With nothing stored, loading still gives settings to work on, marked as new.
    AttachmentsAccountPrefs& fresh = AttachmentsAccountPrefs::loadFromUserDefaults();
    EXPECT_TRUE(fresh.newPrefs());
    fresh.setEmailsList({u"a@example.org", u"b@example.org"});
    fresh.saveToUserDefaults();
    EXPECT_TRUE(AttachmentsAccountPrefs::isAvailable());
    // Saving takes the mark away from the same object.
    EXPECT_FALSE(fresh.newPrefs());
    // Forgotten and read back from the stored dictionary.
    ShellScope::defaults().synchronize();
    const pf::Value stored = ShellScope::defaults().objectForKey(AttachmentsAccountPrefs::kDefaultsKey);
    // The stored value was copied out first, because this removes the key. Putting the copy back
    // makes the next load depend on the dictionary alone.
    AttachmentsAccountPrefs::deleteFromUserDefaults();
    EXPECT_FALSE(AttachmentsAccountPrefs::isAvailable());
    ShellScope::defaults().setObject(stored, AttachmentsAccountPrefs::kDefaultsKey);
    AttachmentsAccountPrefs& read = AttachmentsAccountPrefs::loadFromUserDefaults();
    EXPECT_FALSE(read.newPrefs());
    EXPECT_EQ(read.emailsList(), (std::vector<std::u16string>{u"a@example.org", u"b@example.org"}));

    // Separate settings that are never saved here. They are still new at the end, which shows that
    // the editor leaves the storing to its owner.
    auto prefs = pf::make<AttachmentsAccountPrefs>();
    auto editor = pf::make<EditAttachmentsAccountController>(prefs, &delegate);
    editor->setEditAttachments(true);
    EXPECT_TRUE(editor->editAttachments());
    editor->cancel();
    editor->complete();
    // The cancellation is reported at once, while the completion is still waiting for its pause.
    EXPECT_EQ(delegate.log, "cancelled;");
    // The verified list stays shown a moment before the owner hears of it;
    // the owner stores the settings.
    clock.advance(EditAttachmentsAccountController::kVerifiedPause);
    // Drains the loop after the time has moved, so that the report due at the end of the pause has
    // arrived before the check.
    pf::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate.log, "cancelled;completed;");
    EXPECT_TRUE(prefs->newPrefs());

    // The attachments' store emptied, the folder kept.
    const std::string folder = InterestingDirectories::attachmentsFolderPath();
    // The file lies in a subfolder, so the emptying must remove folders as well as files.
    ShellHome::write(folder + "/m1/x.pdf", "x");
    AttachmentsAccountPrefs::deleteAllAttachments();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

} // namespace
