// The rules of the home and settings screens taken alone: the disk-space
// texts, the size picker's choices and starting rows, the status bar's text
// and its layout (the label shrinking when the text is too wide, the icon
// and the label centred as one group in whole points).
#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/tests/ShellAppTestSupport.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/helpers/NetworkAvailability.h"
#include "apps/shell/screens/CacheSettingsController.h"
#include "apps/shell/screens/CacheSizePickerViewController.h"
#include "apps/shell/screens/FileTransferStatusBar.h"
#include "apps/shell/screens/FileTransferStatusBarController.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/screens/SettingsDialogController.h"
#include "foundation/base/CsException.h"
#include "platform/controls/PfImageView.h"
#include "platform/controls/PfLabel.h"
#include "platform/ui/PfTextDrawing.h"

#include <cmath>
#include <cstdint>
#include <string>

// Zero has its own text without a unit. From 1 byte up to 1048575 the text is "Less than 1 MB".
// Above that the count is cut to whole mebibytes or gibibytes before ".0" is added, so 1.5 GiB
// reads "1.0 GB" and (1 << 30) - 1 stays at "1023.0 MB". The largest input gives 2^34 - 1
// gigabytes, which shows that nothing overflows or rounds up on the way.
TEST(HomeScreens, DiskSpaceTexts)
{
    struct Case
    {
        uint64_t bytes;
        const char16_t* text;
    } cases[] = {
        {0, u"0"},
        {1, u"Less than 1 MB"},
        {512 * 1024, u"Less than 1 MB"},
        {1048575, u"Less than 1 MB"},
        {1048576, u"1.0 MB"},
        {1572864, u"1.0 MB"}, // whole mebibytes only
        {150ull << 20, u"150.0 MB"},
        {(1ull << 30) - 1, u"1023.0 MB"},
        {1ull << 30, u"1.0 GB"},
        {3ull << 29, u"1.0 GB"}, // 1.5 GiB
        {UINT64_MAX, u"17179869183.0 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stringRepresentingDiskSpace(c.bytes), c.text) << c.bytes;
}

TEST(HomeScreens, SizeChoicesAndThePickersFirstRow)
{
    // One entry for each picker row, in megabytes. The loop runs to kCacheSettingChoices, so a new
    // choice needs its entry here too, or the loop reads past the array.
    const int64_t sizes[] = {0, 100, 200, 300, 400, 500};
    for (int row = 0; row < kCacheSettingChoices; ++row)
        EXPECT_EQ(CacheSizePickerViewController::cacheSettingsSizeForRow(row), sizes[row]);
    EXPECT_EQ(CacheSizePickerViewController::cacheSettingsLabelForRow(0), u"No Cache");
    EXPECT_EQ(CacheSizePickerViewController::cacheSettingsLabelForRow(3), u"300 MB");
    // The record is shared and refilled.
    CacheSettingChoice& a = GetCacheInfo(1);
    // The call for row 5 refills the record that a already refers to, so a.size turns from 100
    // into 500. A caller that needs a choice beyond the next call has to copy it.
    EXPECT_EQ(&a, &GetCacheInfo(5));
    EXPECT_EQ(a.size, 500);
    // 6 is the first row past the last choice, and -1 the first before row 0.
    for (int bad : {6, 7, -1})
        EXPECT_THROW(GetCacheInfo(bad), CsException) << bad;
    struct Case
    {
        int64_t setting;
        // A setting between two choices goes to the next larger one: 101 and 150 both start at row
        // 2 (200 MB). So a setting of 1 starts at row 1 and not at "No Cache". Anything above 500
        // stays on the last row, and a negative setting falls to row 0.
        int row;
    } cases[] = {{0, 0}, {1, 1}, {100, 1}, {101, 2}, {150, 2}, {300, 3}, {500, 5}, {501, 5}, {100000, 5}, {-3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CacheSizePickerViewController::rowForSetting(c.setting), c.row) << c.setting;
}

TEST(HomeScreens, UsageAndSettingTextsOfTheCache)
{
    ShellHome home;
    CacheManager::resetSharedCacheManager();
    EXPECT_EQ(CacheSettingsController::currentCacheUsageString(), u"Empty");
    EXPECT_EQ(CacheSettingsController::currentCacheSettingString(), u"100.0 MB");
    // A setting of the wrong kind reads as the default, a stored 0 as none.
    home.defaults->setObject(pf::Value(u"lots"), CacheManager::kMaxSizeKey);
    EXPECT_EQ(CacheSettingsController::currentCacheSettingString(), u"100.0 MB");
    // Zero is a real setting and must not be mistaken for an absent one, which reads as the
    // default of 100 MB.
    CacheManager::sharedCacheManager().setMaxSize(0);
    EXPECT_EQ(CacheSettingsController::currentCacheSettingString(), u"No Cache");
    // The setting counts megabytes, so 2048 becomes 2^31 bytes and reads "2.0 GB". It is not one
    // of the picker's choices: the text follows the stored size, not a row.
    CacheManager::sharedCacheManager().setMaxSize(2048);
    EXPECT_EQ(CacheSettingsController::currentCacheSettingString(), u"2.0 GB");
    CacheManager::resetSharedCacheManager();
}

// Arguments arrive as finished text and replace the placeholders from left to right whatever their
// kind, so "%.1f" takes "2.0" as it stands. "%%" gives a percent sign without using up an
// argument, and a placeholder with no argument left becomes empty.
TEST(HomeScreens, TemplatesFillInOrder)
{
    EXPECT_EQ(screens::fill(u"%@/%@", {u"3.0 MB", u"100.0 MB"}), u"3.0 MB/100.0 MB");
    EXPECT_EQ(screens::fill(u"http://%@:%d", {u"10.0.0.2", u"8080"}), u"http://10.0.0.2:8080");
    EXPECT_EQ(screens::fill(u"%.1f MB at 100%%", {u"2.0"}), u"2.0 MB at 100%");
    EXPECT_EQ(screens::fill(u"%@ and %@", {u"one"}), u"one and ");
}

TEST(HomeScreens, StatusTextFollowsTransfersAndNetwork)
{
    ShellHome home;
    HTTPWebDavServerReceptionist::resetShared();
    HTTPWebDavServerReceptionist& server = HTTPWebDavServerReceptionist::sharedHTTPWebDavServerReceptionist();
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "192.0.2.7");
    // Wi-Fi is already reachable here, so the network alone does not bring up an address while
    // transfers are off.
    EXPECT_EQ(FileTransferStatusBarController::statusText(), u"File Transfers are disabled");
    server.setTransfersEnabled(true);
    // The address is the one the server listens on (here a port the system
    // chose), as the settings screen names it, not the usual 4242.
    ASSERT_TRUE(server.isRunning());
    const std::u16string port = shell_text::utf16(std::to_string(server.serverPort()));
    // If the chosen port were 4242, the next check could not tell the real port from the usual
    // one.
    ASSERT_NE(port, u"4242");
    EXPECT_EQ(FileTransferStatusBarController::statusText(), u"http://192.0.2.7:" + port);
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaNetwork);
    EXPECT_EQ(FileTransferStatusBarController::statusText(), u"Wi-Fi Network Not Connected");
    // The bar follows the server and the network as they change.
    auto controller = pf::make<FileTransferStatusBarController>();
    controller->doInit();
    controller->view();
    FileTransferStatusBar& bar = *controller->statusBar();
    // The network changed before this controller existed, so the bar has to read the current state
    // when it is set up and not wait for the next change.
    EXPECT_EQ(bar.statusLabel().text(), u"Wi-Fi Network Not Connected");
    // Nothing is called on the controller after this change or the next, and no run loop is
    // turned, so the bar must be updated before each setter returns.
    NetworkAvailability::setStatus(NetworkAvailability::ReachableViaWiFi, "192.0.2.8");
    EXPECT_EQ(bar.statusLabel().text(), u"http://192.0.2.8:" + port);
    server.setTransfersEnabled(false);
    EXPECT_EQ(bar.statusLabel().text(), u"File Transfers are disabled");
    NetworkAvailability::clearOverride();
    // The controller is let go while the server it follows still exists.
    controller.reset();
    HTTPWebDavServerReceptionist::resetShared();
}

TEST(HomeScreens, StatusBarCentresIconAndLabelAndShrinksAWideText)
{
    struct Case
    {
        double width;
        const char16_t* text;
        bool shrinks;
    } cases[] = {
        {320, u"http://192.0.2.7:8080", false},
        {480, u"Wi-Fi Network Not Connected", false},
        {200, u"http://203.0.113.254:8080 and a long tail", true},
        {120, u"File Transfers are disabled", true},
    };
    for (const Case& c : cases)
    {
        auto bar = pf::make<FileTransferStatusBar>();
        bar->setFrame(pg::Rect{0, 0, c.width, FileTransferStatusBar::kHeight});
        bar->setStatusText(c.text);
        bar->layoutSubviews();
        const pg::Rect icon = bar->statusIcon().frame();
        const pg::Rect label = bar->statusLabel().frame();
        const double gap = std::floor(FileTransferStatusBar::kLabelX -
                                      (FileTransferStatusBar::kIconX + FileTransferStatusBar::kIconSide));
        // The huge width limit keeps the text on one unclipped line, so this is its natural width,
        // rounded up to a whole point.
        const double textWidth = std::ceil(pf::TextDrawing::measure(c.text, bar->statusLabel().font(), 1e6,
                                                                    pf::LineBreakMode::Clip, 1)
                                               .w);
        // A wide text leaves 7% of the bar free. At width 120 that is 8.4, so icon, gap and label
        // take 111.6. The group's width is floored to 111 for centring, and the icon starts at
        // floor(9 / 2) = 4.
        const double want = c.shrinks ? c.width - icon.w - gap - 0.07 * c.width : textWidth;
        EXPECT_EQ(bar->statusLabel().adjustsFontSizeToFitWidth(), c.shrinks) << c.width;
        EXPECT_DOUBLE_EQ(label.w, want) << c.width;
        EXPECT_DOUBLE_EQ(icon.x, std::floor((c.width - std::floor(icon.w + gap + want)) / 2)) << c.width;
        EXPECT_DOUBLE_EQ(label.x, icon.x + icon.w + gap) << c.width;
        EXPECT_EQ(icon.x, std::floor(icon.x));
        // Vertical places stay as the nib has them.
        EXPECT_EQ(icon.y, FileTransferStatusBar::kIconY);
        EXPECT_EQ(label.y, FileTransferStatusBar::kLabelY);
        // The group lies inside the bar.
        EXPECT_GE(icon.x, 0);
        // Flooring the group's width before centring can move it right by less than half a point,
        // hence the allowance.
        EXPECT_LE(label.x + label.w, c.width + 0.5) << c.width;
    }
}

TEST(HomeScreens, SettingsRowsOutsideTheTableAreAssertions)
{
    ShellHome home;
    auto settings = pf::make<SettingsDialogController>();
    // The table is only handed over as an argument and is never connected to the controller, so
    // the row checks are met by direct calls.
    auto table = pf::make<pf::TableView>(pf::TableView::Style::Grouped);
    EXPECT_EQ(settings->tableViewNumberOfRowsInSection(*table, 0), 2);
    EXPECT_EQ(settings->tableViewNumberOfRowsInSection(*table, 2), 1);
    for (int section : {3, -1})
        EXPECT_THROW(settings->tableViewNumberOfRowsInSection(*table, section), CsException) << section;
    // Section 2 exists but has a single row, so row 1 is just past its end. The next call fails on
    // the section instead.
    EXPECT_THROW(settings->tableViewDidSelectRowAtIndexPath(*table, pf::IndexPath{2, 1}), CsException);
    EXPECT_THROW(settings->tableViewDidSelectRowAtIndexPath(*table, pf::IndexPath{4, 0}), CsException);
}
