#pragma once
#include <cstdint>
#include <string>

#include "platform/controllers/PfViewController.h"
#include "platform/controls/PfPickerView.h"

// The cache size picker: one wheel of the six size choices; the row shown
// first is the first size at least the current setting (else the last),
// and a chosen row is stored at once.
class CacheSizePickerViewController : public pf::ViewController,
                                      public pf::PickerViewDataSource,
                                      public pf::PickerViewDelegate
{
public:
    CacheSizePickerViewController() : pf::ViewController("CacheSettingsDialog") {}
    const char* className() const override { return "CacheSizePickerViewController"; }
    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(pf::InterfaceOrientation) override { return true; }

    static std::u16string cacheSettingsLabelForRow(int row);
    static int64_t cacheSettingsSizeForRow(int row);
    // The first row whose size is at least the setting, else row 5.
    static int rowForSetting(int64_t megabytes);

    int numberOfComponentsInPickerView(pf::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(pf::PickerView&, int component) override;
    std::u16string pickerViewTitleForRowForComponent(pf::PickerView&, int row, int component) override;
    void pickerViewDidSelectRowInComponent(pf::PickerView&, int row, int component) override;

    pf::PickerView& cacheSizePicker() { return *m_picker; }

private:
    pf::Ref<pf::PickerView> m_picker;
};
