/*
 * Offers the cache sizes of GetCacheInfo on a one-column wheel and stores the chosen one in the
 * shared CacheManager. When the view loads, the current setting is turned into a row and selected;
 * from then on each selection is written straight away, with no separate confirmation.
 */
#include "apps/shell/screens/CacheSizePickerViewController.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/screens/CacheSettingsController.h"
#include "apps/shell/screens/ScreensText.h"
#include "platform/ui/PfView.h"

std::u16string CacheSizePickerViewController::cacheSettingsLabelForRow(int row)
{
    // The returned string is a copy, so a later call that refills the shared record doesn't change
    // it.
    return GetCacheInfo(row).label;
}

int64_t CacheSizePickerViewController::cacheSettingsSizeForRow(int row)
{
    return GetCacheInfo(row).size;
}

int CacheSizePickerViewController::rowForSetting(int64_t megabytes)
{
    // The rows rise in size, so the first match is the nearest choice not below the setting: 250
    // gives row 3 (300 MB), 0 or less gives row 0, and 900 falls through to the last row.
    for (int row = 0; row < kCacheSettingChoices; ++row)
        if (cacheSettingsSizeForRow(row) >= megabytes)
            return row;
    return kCacheSettingChoices - 1;
}

void CacheSizePickerViewController::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 416});
    view->setBackgroundColor(screens::groupedBackground());
    view->setAutoresizingMask(pf::FlexibleWidth | pf::FlexibleHeight);
    m_picker = pf::make<pf::PickerView>();
    const pf::Size size = m_picker->sizeThatFits(pf::Size{320, 216});
    // Centred and resting on the bottom edge: a wheel 216 high would start at y 200. The flexible
    // top margin keeps it at the bottom when the view grows.
    m_picker->setFrame(pg::Rect{(320 - size.w) / 2, 416 - size.h, size.w, size.h});
    m_picker->setAutoresizingMask(pf::FlexibleTopMargin | pf::FlexibleWidth);
    m_picker->setShowsSelectionIndicator(true);
    view->addSubview(m_picker);
    setView(view);
}

void CacheSizePickerViewController::viewDidLoad()
{
    setTitle(screens::text(u"Cache Size"));
    auto self = std::static_pointer_cast<CacheSizePickerViewController>(shared_from_this());
    m_picker->setDataSource(pf::Weak<pf::PickerViewDataSource>(std::shared_ptr<pf::PickerViewDataSource>(self)));
    m_picker->setDelegate(pf::Weak<pf::PickerViewDelegate>(std::shared_ptr<pf::PickerViewDelegate>(self)));
    // The rows are loaded through the data source before one of them is selected.
    m_picker->reloadAllComponents();
    m_picker->selectRowInComponent(rowForSetting(CacheManager::sharedCacheManager().maxSize()), 0, false);
}

int CacheSizePickerViewController::pickerViewNumberOfRowsInComponent(pf::PickerView&, int)
{
    return kCacheSettingChoices;
}

std::u16string CacheSizePickerViewController::pickerViewTitleForRowForComponent(pf::PickerView&, int row, int)
{
    return row == 0 ? screens::text(u"No Cache") : cacheSettingsLabelForRow(row);
}

void CacheSizePickerViewController::pickerViewDidSelectRowInComponent(pf::PickerView&, int row, int)
{
    const int64_t size = cacheSettingsSizeForRow(row);
    CacheManager::sharedCacheManager().setMaxSize(size);
    ShellLog::line("cache size: " + std::to_string(size) + " MB");
}
