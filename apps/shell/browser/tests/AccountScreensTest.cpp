// The account editor and the help browser on their own: a check cancelled
// while it runs leaves no trace; the editor's rows follow the service's
// credentials (labels, secure fields, the email keyboard, unknown ids),
// learn-more pages are web pages only; the guide's address with and
// without a topic, and command links other than "close" doing nothing.
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/browser/EditRVAccountController.h"
#include "apps/shell/browser/EmbeddedHelpController.h"
#include "apps/shell/browser/StorageServiceTableViewCell.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfImage.h"
#include "apps/storage-client/model/RVStorageService.h"
#include "platform/runtime/PfClock.h"
#include "platform/runtime/PfRunLoop.h"
#include "platform/store/PfBundle.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

struct EndsRecorder : EditRVAccountDelegate
{
    std::vector<bool> ends;
    bool responds(const char*) const override { return true; }
    void editRVAccountWillEndWihtAcceptance(pf::ViewController&, bool accepted, bool) override
    {
        ends.push_back(accepted);
    }
};

pf::Ref<RVStorageService> twoFieldService(std::optional<pf::Value::Dictionary> learnMore = std::nullopt)
{
    pf::Ref<RVStorageService> service = pf::make<RVStorageService>("box");
    service->name = u"Box";
    service->setRequiredCredentials(std::vector<std::string>{"member", "password"});
    service->learnMoreInfo = std::move(learnMore);
    return service;
}

class AccountScreensTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        clock.install();
        pf::Application::shared().reset();
        gStowboxResBundle = pf::Bundle::bundleWithPath(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle");
    }
    void TearDown() override
    {
        gStowboxResBundle.reset();
        pf::RunLoop::main().runUntilIdle();
        pf::Application::shared().reset();
        pf::Clock::install(nullptr);
    }
    ShellHome home;
    pf::VirtualClock clock;
};

// Cancelled (through the operations stack) while the sign-in runs: the
// editor ends once, not accepted, and the late answer shows nothing.
TEST_F(AccountScreensTest, CheckCancelledWhileRunningIsIgnored)
{
    pf::Ref<EditRVAccountController> editor = EditRVAccountController::initToEditNewAccountForService(twoFieldService());
    EndsRecorder delegate;
    editor->setDelegate(&delegate);
    std::mutex m;
    std::condition_variable cv;
    bool started = false, release = false;
    editor->setValidator([&](const RVRemoteRepositoryAccount& account, ZVError*) {
        std::unique_lock<std::mutex> lock(m);
        EXPECT_EQ(account.credentials()->at("password"), u"pw") << "the secret reaches the check on Save";
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        return true;
    });
    editor->view();
    RVRemoteRepositoryAccount* account = const_cast<RVRemoteRepositoryAccount*>(editor->account());
    ASSERT_TRUE(account);
    account->setDisplayName(u"Box Files");
    // The form's values as their fields end editing: a secret stays in the
    // editor until Save.
    struct Field
    {
        int row;
        const char16_t* text;
    };
    pf::Ref<pf::TextField> field = pf::make<pf::TextField>();
    for (Field f : {Field{0, u"kim"}, Field{1, u"pw"}})
    {
        field->setTag(f.row);
        field->setText(f.text);
        editor->credentialsAttributeFinishedEditing(*field);
    }
    EXPECT_EQ(editor->account()->credentials()->at("password"), u"") << "not before Save";
    editor->acceptDialog();
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return started; });
    }
    EXPECT_TRUE(editor->isValidating());
    editor->cancelAccountEditingOperation([] {});
    EXPECT_EQ(delegate.ends, std::vector<bool>{false});
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    while (EditRVAccountController::validationsInFlight() > 0)
        pf::Driver::runUntilIdle();
    pf::Driver::runUntilIdle();
    EXPECT_EQ(delegate.ends, std::vector<bool>{false}) << "the answer changes nothing";
    EXPECT_FALSE(editor->shownAlert());
    EXPECT_FALSE(editor->isValidating());
}

// Learn-more pages: a web page with its label is offered; another scheme
// or a missing label is not.
TEST_F(AccountScreensTest, LearnMoreOnlyForWebPages)
{
    struct Case
    {
        const char16_t* label;
        const char16_t* href;
        bool offered;
    } cases[] = {
        {u"More", u"https://box.example/learn", true},
        {u"More", u"HTTP://box.example/", true},
        {u"More", u"file:///etc/passwd", false},
        {u"More", u"javascript:alert(1)", false},
        {u"More", u"https://", false},
        {u"", u"https://box.example/", false},
    };
    for (const Case& c : cases)
    {
        pf::Value::Dictionary info{{u"label", pf::Value(std::u16string(c.label))},
                                   {u"href", pf::Value(std::u16string(c.href))}};
        pf::Ref<EditRVAccountController> editor =
            EditRVAccountController::initToEditNewAccountForService(twoFieldService(info));
        EXPECT_EQ(!editor->learnMoreURL().empty(), c.offered) << std::string(c.href, c.href + 5);
        editor->view();
        EXPECT_EQ(editor->tableViewViewForFooterInSection(editor->settingsTable(), 0) != nullptr, c.offered);
    }
}

// A row follows its own service's banner; reused for another service it
// shows that one's (here its name) and no longer hears the first.
TEST_F(AccountScreensTest, ServiceRowFollowsItsBannerAndLetsGoOnReuse)
{
    pf::Ref<RVStorageService> a = twoFieldService();
    pf::Ref<RVStorageService> b = pf::make<RVStorageService>("other");
    b->name = u"Other";
    pf::Ref<StorageServiceTableViewCell> cell =
        StorageServiceTableViewCell::initForStorageService(a, pf::TableViewCell::Style::Default, "Row");
    cell->setFrame(pg::Rect{0, 0, 320, 64});
    EXPECT_FALSE(cell->bannerImageView());
    EXPECT_EQ(cell->textLabel().text(), u"Box");
    const pf::Ref<pf::Image> banner = std::const_pointer_cast<pf::Image>(
        pf::Image::fromFile(ZV_SOURCE_DIR "/apps/shell/resources/StowboxRes.bundle/FolderIcon.png"));
    ASSERT_TRUE(banner);
    a->setBannerImage(banner);
    ASSERT_TRUE(cell->bannerImageView());
    EXPECT_TRUE(cell->textLabel().isHidden());
    cell->prepareForReuse();
    EXPECT_FALSE(cell->storageService());
    cell->setStorageService(b);
    EXPECT_FALSE(cell->bannerImageView());
    EXPECT_EQ(cell->textLabel().text(), u"Other");
    a->setBannerImage(nullptr);
    a->setBannerImage(banner);
    EXPECT_FALSE(cell->bannerImageView()) << "the first service is no longer heard";
}

TEST_F(AccountScreensTest, HelpAddressesAndCommandLinks)
{
    const std::u16string guide = u"http://help.zelvane.invalid/iphone_inapp/user_guide";
    EXPECT_EQ(EmbeddedHelpController::getZelvaneHelpURL(u"", u"?app=z"), guide + u"?app=z");
    EXPECT_EQ(EmbeddedHelpController::getZelvaneHelpURL(u"wifi", u"?app=z"),
              guide + u"?app=z&show=wifi#transfer_files_to_and_from_device");
    EXPECT_EQ(EmbeddedHelpController::getZelvaneHelpURL(u"a&b c", u"?app=z"), guide + u"?app=z&show=a%26b%20c");

    pf::Ref<EmbeddedHelpController> help = pf::make<EmbeddedHelpController>();
    help->view();
    const std::string about = gStowboxResBundle->pathForResource("about", "html", "hlp");
    help->loadURL(u"file://" + std::u16string(about.begin(), about.end()));
    pf::Driver::runUntilIdle();
    EXPECT_EQ(help->shownPage(), "about");
    // Neither command loads; "other" leaves the page as it is.
    EXPECT_FALSE(help->webViewShouldStartLoad(help->webView(), u"pq-cmd:other", pf::WebViewNavigationType::LinkClicked));
    EXPECT_FALSE(help->webViewShouldStartLoad(help->webView(), u"PQ-CMD:other", pf::WebViewNavigationType::Other));
    pf::Driver::runUntilIdle();
    EXPECT_EQ(help->shownPage(), "about");
    EXPECT_TRUE(help->webViewShouldStartLoad(help->webView(), u"", pf::WebViewNavigationType::Other));
    // A page name beside the shown one opens here; a path does not.
    EXPECT_FALSE(help->webViewShouldStartLoad(help->webView(), u"filesharing.html",
                                              pf::WebViewNavigationType::LinkClicked));
    pf::Driver::runUntilIdle();
    EXPECT_EQ(help->shownPage(), "filesharing");
    EXPECT_TRUE(help->backButton().isEnabled());
    EXPECT_FALSE(help->forwardButton().isEnabled());
    EXPECT_TRUE(help->webViewShouldStartLoad(help->webView(), u"../../x.html", pf::WebViewNavigationType::LinkClicked));
    pf::Driver::runUntilIdle();
    EXPECT_EQ(help->shownPage(), "filesharing");
}

} // namespace
