// The account editor against the web service's stand-in: the whole token
// list registered, the removed addresses blocked afterwards, nothing sent
// for an address the kit's rule refuses, and a failed registration keeping the
// old list.
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/attachments/EditAttachmentsAccountController.h"
#include "apps/shell/navigation/ProgressAlertController.h"
#include "apps/storage-client/server/RVServer.h"
#include "platform/controls/PfBars.h"
#include "platform/controls/PfTextField.h"
#include "platform/network/tests/RvStandIn.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace edit_attachments_account_test {

class Owner : public EditAttachmentsAccountDelegate
{
public:
    void editAttachmentsAccountButtonClicked(EditAttachmentsAccountController&, bool completed) override
    {
        log += completed ? "completed;" : "cancelled;";
    }
    std::string log;
};

class EditAttachmentsAccountTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
        mkdir((home.root + "/mail").c_str(), 0700);
        mkdir((home.root + "/box").c_str(), 0700);
    }
    void TearDown() override
    {
        RVServer::setDefaultRVServer(nullptr);
        ProgressAlertController::resetShared();
        for (pf::Window* w : pf::Window::windows())
            w->setHidden(true);
        pf::RunLoop::main().runUntilIdle();
        gStowboxResBundle.reset();
    }
    void serve()
    {
        standIn = std::make_unique<RvStandIn>(
            std::vector<std::string>{"--mail-dir", home.root + "/mail", "--mailbox", home.root + "/box"});
        ASSERT_GT(standIn->port(), 0);
        RVServer::setDefaultRVServer(
            pf::make<RVServer>(shell_text::utf16("127.0.0.1:" + std::to_string(standIn->port())), u"http"));
    }
    std::string requests() const
    {
        std::ifstream in(home.root + "/mail/requests.log");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out;
        // The request lines without the identifiers: "GET /account/create ... ADDRESSES".
        size_t start = 0;
        while (start < all.size())
        {
            const size_t end = all.find('\n', start);
            const std::string line = all.substr(start, end - start);
            const size_t query = line.find('?');
            const size_t last = line.rfind("/login/", query);
            const size_t kind = line.find("/account/");
            if (kind != std::string::npos && last != std::string::npos)
                out += line.substr(kind, line.find("/login/", kind) - kind) + " " +
                       line.substr(last + 7, query - last - 7) + "\n";
            start = end == std::string::npos ? all.size() : end + 1;
        }
        return out;
    }
    pf::Ref<EditAttachmentsAccountController> editor(const std::vector<std::u16string>& stored)
    {
        prefs = pf::make<AttachmentsAccountPrefs>();
        prefs->setEmailsList(stored);
        auto e = pf::make<EditAttachmentsAccountController>(prefs, &owner);
        e->view();
        e->viewDidAppear(false);
        return e;
    }
    ShellHome home;
    std::unique_ptr<RvStandIn> standIn;
    pf::Ref<AttachmentsAccountPrefs> prefs;
    Owner owner;
};

TEST_F(EditAttachmentsAccountTest, RegistersTheListThenBlocksTheRemovedOnes)
{
    serve();
    auto e = editor({u"a@example.org", u"b@example.org", u"c@example.org"});
    UITokenTableViewCell& cell = e->emailsTokenTableViewCell();
    ASSERT_EQ(cell.countButtons(), 3u);
    // b removed; d typed and not yet a token: saving registers it too.
    cell.setNewTextArray({u"a@example.org", u"c@example.org"});
    cell.uiTextField()->setText(u"d@example.org");
    e->onSave(nullptr);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return !owner.log.empty(); }, 30));
    EXPECT_EQ(owner.log, "completed;");
    EXPECT_EQ(e->prompt(), u"Account verified");
    EXPECT_EQ(prefs->emailsList(),
              (std::vector<std::u16string>{u"a@example.org", u"c@example.org", u"d@example.org"}));
    EXPECT_EQ(requests(), "/account/create a@example.org,c@example.org,d@example.org\n"
                          "/account/block b@example.org\n");

    // Nothing removed: no block request.
    owner.log.clear();
    auto same = editor({u"a@example.org"});
    same->onSave(nullptr);
    ASSERT_TRUE(RvStandIn::runUntil([&] { return !owner.log.empty(); }, 30));
    EXPECT_EQ(requests(), "/account/create a@example.org,c@example.org,d@example.org\n"
                          "/account/block b@example.org\n"
                          "/account/create a@example.org\n");
}

TEST_F(EditAttachmentsAccountTest, RefusedAddressesSendNothingAndFailuresKeepTheList)
{
    serve();
    auto e = editor({u"a@example.org"});
    // The kit's rule: letters of either case, no blanks, a dotted domain.
    EXPECT_TRUE(EditAttachmentsAccountController::isValidAddress(u"Bob@example.org"));
    for (const char16_t* refused : {u"bob@", u"bob example.org", u"bob@example", u""})
        EXPECT_FALSE(EditAttachmentsAccountController::isValidAddress(refused)) << shell_text::utf8(refused);
    e->emailsTokenTableViewCell().uiTextField()->setText(u"bob@example");
    e->onSave(nullptr);
    RvStandIn::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(requests(), "");
    EXPECT_EQ(owner.log, "");
    ASSERT_TRUE(e->shownAlert());
    EXPECT_EQ(e->shownAlert()->title(), u"Valid emails required");
    e->shownAlert()->dismissWithClickedButtonIndex(0, false);

    // No service at all: the registration fails, the list stays.
    standIn.reset();
    e->emailsTokenTableViewCell().uiTextField()->setText(u"bob@example.org");
    e->onSave(nullptr);
    RvStandIn::runUntil([&] { return e->saveButton().isEnabled(); }, 30);
    EXPECT_TRUE(e->saveButton().isEnabled());
    EXPECT_EQ(owner.log, "");
    EXPECT_EQ(prefs->emailsList(), (std::vector<std::u16string>{u"a@example.org"}));
    ASSERT_TRUE(e->shownAlert());
    EXPECT_EQ(e->shownAlert()->title(), u"Registration Failed");
    e->shownAlert()->dismissWithClickedButtonIndex(0, false);

    e->onCancel(nullptr);
    EXPECT_EQ(owner.log, "cancelled;");
}

} // namespace edit_attachments_account_test
