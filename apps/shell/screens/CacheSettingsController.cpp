/*
 * Turns cache sizes into display texts and handles the question asked before the cache is purged.
 * The usage and setting texts are read afresh from the shared CacheManager on each call.
 * clearCache shows a sheet whose answer arrives in actionSheetClickedButtonAtIndex, which purges
 * on a yes and then refreshes whichever cells have been set.
 */
#include "apps/shell/screens/CacheSettingsController.h"

#include "apps/kit/alerts/ZVAlertView.h"
#include "apps/shell/app/ShellLog.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/screens/ScreensText.h"
#include "apps/shell/screens/ShellTableCells.h"
#include "apps/shell/app/ShellText.h"

#include <cstdio>

namespace {

constexpr uint64_t kMebibyte = 1048576;
constexpr uint64_t kGibibyte = 1073741824;

std::u16string oneDecimal(uint64_t n)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", double(n));
    return shell_text::utf16(buf);
}

} // namespace

std::u16string stringRepresentingDiskSpace(uint64_t bytes)
{
    if (bytes == 0)
        return u"0";
    if (bytes < kMebibyte)
        return screens::text(u"Less than 1 MB");
    // The shift drops the remainder before formatting, so the decimal is always 0: 1572864 bytes,
    // one and a half mebibytes, show as "1.0 MB".
    if (bytes < kGibibyte)
        return screens::fill(screens::text(u"%.1f MB"), {oneDecimal(bytes >> 20)});
    return screens::fill(screens::text(u"%.1f GB"), {oneDecimal(bytes >> 30)});
}

CacheSettingChoice& GetCacheInfo(int index)
{
    // One record serves every caller, and the next call overwrites it, so copy what you need
    // before calling again. Index 3 gives 300 and "300 MB".
    static CacheSettingChoice shared;
    ZV_ASSERT(index >= 0 && index < kCacheSettingChoices, "Invalid cache index");
    shared.size = int64_t(index) * 100;
    shared.label = index == 0 ? screens::text(u"No Cache")
                              : screens::fill(screens::text(u"%d MB"), {shell_text::utf16(std::to_string(index * 100))});
    return shared;
}

std::u16string CacheSettingsController::currentCacheUsageString()
{
    const uint64_t used = CacheManager::sharedCacheManager().size();
    return used == 0 ? screens::text(u"Empty") : stringRepresentingDiskSpace(used);
}

std::u16string CacheSettingsController::currentCacheSettingString()
{
    const int64_t megabytes = CacheManager::sharedCacheManager().maxSize();
    if (megabytes <= 0)
        return screens::text(u"No Cache");
    // The setting is in megabytes and the formatter takes bytes: 500 becomes 524288000 and reads
    // "500.0 MB".
    return stringRepresentingDiskSpace(uint64_t(megabytes) * kMebibyte);
}

void CacheSettingsController::updateCacheInfoCells()
{
    // Either cell may still be null, as the refs are set from outside when the table builds its
    // rows.
    if (cacheSizeCell)
    {
        cacheSizeCell->setText(currentCacheSettingString());
        cacheSizeCell->adjustWidth();
    }
    if (currentlyUsedCell)
    {
        currentlyUsedCell->setText(currentCacheUsageString());
        currentlyUsedCell->adjustWidth();
    }
}

void CacheSettingsController::clearCache(pf::View& inView)
{
    auto self = std::static_pointer_cast<CacheSettingsController>(shared_from_this());
    const std::u16string title = screens::text(u"Are you sure you want to clear the cache?");
    auto sheet = pf::make<ZVActionSheet>(
        title, pf::Weak<pf::ActionSheetDelegate>(std::shared_ptr<pf::ActionSheetDelegate>(self)),
        screens::text(u"Cancel"), std::u16string(), std::vector<std::u16string>{screens::text(u"Clear cache")});
    sheet->setContext(kClearCacheSheetContext);
    // No button is drawn as destructive.
    sheet->setDestructiveButtonIndex(-1);
    // The sheet gets this controller only as a weak delegate, while this ref holds the sheet until
    // it is answered.
    m_sheet = sheet;
    screens::logPanel(*sheet, title, std::u16string(), true);
    sheet->showInView(&inView);
}

void CacheSettingsController::actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index)
{
    ShellLog::line("sheet answered: " + std::to_string(index));
    // Keeps the sheet alive until this method returns, since m_sheet may be reset below while the
    // caller's reference is still in use.
    pf::Ref<pf::Object> keep = m_sheet;
    if (index == 0)
    {
        // Purging comes before the refresh so that the usage cell reads the new size.
        CacheManager::sharedCacheManager().purge();
        updateCacheInfoCells();
    }
    if (m_sheet.get() == &sheet)
        m_sheet.reset();
}
