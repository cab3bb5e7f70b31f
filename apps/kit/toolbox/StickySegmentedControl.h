#pragma once
#include <vector>

#include "platform/ui/PfImage.h"
#include "platform/ui/PfView.h"

class StickySegmentedControl;

// One toggle of a sticky row: its segment shape (left end, middle, right
// end, from the shared bundle) and its icon, drawn on or off.
class StickySegmentedElement : public pf::View
{
public:
    enum Type
    {
        kLeft = 0,
        kMiddle = 1,
        kRight = 2,
    };
    StickySegmentedElement(const pf::ImageRef& image, const pf::ImageRef& selectedImage, int type);
    const char* className() const override { return "StickySegmentedElement"; }
    std::string describeState() const override { return m_selected ? " on" : ""; }

    int elementType() const { return m_type; }
    bool selected() const { return m_selected; }
    void setSelected(bool s);
    unsigned itemIndex() const { return m_itemIndex; }
    void setItemIndex(unsigned i) { m_itemIndex = i; }
    StickySegmentedControl* delegate() const { return m_delegate; }
    void setDelegate(StickySegmentedControl* d) { m_delegate = d; }
    const pf::ImageRef& foregroundImage() const { return m_foreground; }
    const pf::ImageRef& selectedForegroundImage() const { return m_selectedForeground; }
    const pf::ImageRef& backgroundImage() const { return m_background; }

    // A touch beginning here tells the row (and goes no further).
    void touchesBegan(const pf::TouchSet& touches, pf::Event* event) override;
    void drawRect(const pg::Rect& r) override;

private:
    pf::ImageRef m_foreground, m_selectedForeground, m_background, m_selectedBackground;
    int m_type;
    bool m_selected = false;
    StickySegmentedControl* m_delegate = nullptr;
    unsigned m_itemIndex = 0;
};

// A row of image toggles whose states the page sets from the document (bold,
// italic, underline): a tap only tells the target which one, on a later
// turn of the main run loop; it never changes a state by itself.
class StickySegmentedControl : public pf::View
{
public:
    // One toggle per image; the on-image i when selectedImages has one.
    static pf::Ref<StickySegmentedControl> create(const std::vector<pf::ImageRef>& images,
                                                  const std::vector<pf::ImageRef>& selectedImages = {});
    const char* className() const override { return "StickySegmentedControl"; }

    const std::vector<pf::Ref<StickySegmentedElement>>& items() const { return m_items; }
    const std::vector<pf::ImageRef>& itemImages() const { return m_itemImages; }
    // Ignored past the end.
    void selectItemWithValue(unsigned index, bool value);
    // False past the end.
    bool isItemSelected(unsigned index) const;
    bool enabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }
    // The target (not retained) and what it is told: the index of the
    // tapped toggle.
    void setTarget(const pf::Weak<pf::Object>& target) { m_target = target; }
    const pf::Weak<pf::Object>& target() const { return m_target; }
    using OnChange = std::function<void(pf::Object& target, unsigned index)>;
    void setOnChangeSelector(OnChange selector) { m_onChange = std::move(selector); }

    void itemDidChanged(unsigned index);
    // The first and the last toggle 2 points wider than the others.
    void layoutSubviews() override;

    StickySegmentedControl() = default;

private:
    std::vector<pf::ImageRef> m_itemImages;
    std::vector<pf::Ref<StickySegmentedElement>> m_items;
    bool m_enabled = true;
    pf::Weak<pf::Object> m_target;
    OnChange m_onChange;
};
