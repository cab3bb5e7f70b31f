#pragma once
#include <string>

#include "platform/ui/PfView.h"

namespace pf {
class ImageView;
class Label;
} // namespace pf

// The strip at the bottom of the home screen that tells the Wi-Fi transfer
// address (or why there is none): an icon and a label centred as one group,
// the label shrinking when the text is too wide, over a grey radial shade
// with a shadowed line along its top.
class FileTransferStatusBar : public pf::View
{
public:
    static constexpr double kHeight = 30;
    // The icon and the label where the bar's nib places them.
    static constexpr double kIconX = 10, kIconY = 6, kIconSide = 18;
    static constexpr double kLabelX = 34, kLabelY = 5, kLabelHeight = 20;

    FileTransferStatusBar();
    const char* className() const override { return "FileTransferStatusBar"; }
    void setStatusText(const std::u16string& text);
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;

    pf::ImageView& statusIcon() const { return *m_icon; }
    pf::Label& statusLabel() const { return *m_label; }

private:
    pf::Ref<pf::ImageView> m_icon;
    pf::Ref<pf::Label> m_label;
    double m_gap; // between icon and label, as the nib lays them out
};
