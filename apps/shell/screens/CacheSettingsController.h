#pragma once
#include <cstdint>
#include <string>

#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfObject.h"

class LabelledTextTableCell;
namespace pf {
class View;
}

// Bytes as the cache screens show them: "0", "Less than 1 MB", whole
// mebibytes as "%.1f MB" below a gibibyte, whole gibibytes as "%.1f GB".
std::u16string stringRepresentingDiskSpace(uint64_t bytes);

// One choice of the cache size picker: size in megabytes and its label.
struct CacheSettingChoice
{
    int64_t size = 0;
    std::u16string label;
};
constexpr int kCacheSettingChoices = 6;
// The shared record refilled with the choice (0 to 5: no cache, 100 to 500
// MB); an index above 5 is a programming error ("Invalid cache index").
CacheSettingChoice& GetCacheInfo(int index);

// The file-cache screen's two cells and their texts; it asks before
// clearing the cache.
class CacheSettingsController : public pf::Object, public pf::ActionSheetDelegate
{
public:
    static constexpr const char16_t* kClearCacheSheetContext = u"ClearCacheSheetContext";
    // "Empty" or the disk space text of the cache's size.
    static std::u16string currentCacheUsageString();
    // "No Cache" or the disk space text of the size setting.
    static std::u16string currentCacheSettingString();

    // The sheet asking to clear the cache, shown over the view.
    void clearCache(pf::View& inView);
    // Fresh texts in both cells, widths adjusted again.
    void updateCacheInfoCells();
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;

    pf::Ref<LabelledTextTableCell> cacheSizeCell;
    pf::Ref<LabelledTextTableCell> currentlyUsedCell;
    pf::ActionSheet* shownSheet() const { return m_sheet.get(); }

private:
    pf::Ref<pf::ActionSheet> m_sheet;
};
