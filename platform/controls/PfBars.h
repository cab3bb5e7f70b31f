#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfControl.h"
#include "platform/ui/PfImage.h"

namespace pf {

class Button;
class Label;
class TextField;

enum class BarStyle
{
    Default,
    Black,
};

// Segments of titles or images side by side; a tap selects one and sends
// value changed. A momentary control shows the tapped segment only while
// its actions run. 30 high in the bar style, else 44.
class SegmentedControl : public Control
{
public:
    enum class Style
    {
        Plain,
        Bordered,
        Bar,
    };
    static constexpr int kNoSegment = -1;
    SegmentedControl() = default;
    explicit SegmentedControl(const std::vector<std::u16string>& titles);
    const char* className() const override { return "SegmentedControl"; }
    std::string describeState() const override;
    int numberOfSegments() const { return int(m_segments.size()); }
    void insertSegmentWithTitle(const std::u16string& title, int index);
    void insertSegmentWithImage(const ImageRef& image, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();
    void setTitleForSegmentAtIndex(const std::u16string& title, int index);
    std::u16string titleForSegmentAtIndex(int index) const;
    void setImageForSegmentAtIndex(const ImageRef& image, int index);
    ImageRef imageForSegmentAtIndex(int index) const;
    // A segment's width; 0 (the default) shares what the segments with a
    // width leave equally among the others.
    void setWidthForSegmentAtIndex(double width, int index);
    double widthForSegmentAtIndex(int index) const;
    // Where each segment lies in the bounds.
    std::vector<pg::Rect> segmentFrames() const;
    void setEnabledForSegmentAtIndex(bool enabled, int index);
    bool isEnabledForSegmentAtIndex(int index) const;
    int selectedSegmentIndex() const { return m_selected; }
    // By code: no action.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool m) { m_momentary = m; }
    Style segmentedControlStyle() const { return m_style; }
    void setSegmentedControlStyle(Style s);
    const Color& tintColor() const { return m_tint; }
    void setTintColor(const Color& c);
    // The fixed height of the style.
    double controlHeight() const { return m_style == Style::Bar ? 30 : 44; }
    int segmentAtPoint(pg::Point p) const;

    void touchesEnded(const TouchSet& touches, Event* event) override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    struct Segment
    {
        std::u16string title;
        ImageRef image;
        bool enabled = true;
        double width = 0;
    };
    std::vector<Segment> m_segments;
    int m_selected = kNoSegment;
    bool m_momentary = false;
    Style m_style = Style::Plain;
    Color m_tint{0.35, 0.45, 0.6, 1};
};

// An item of a toolbar or navigation bar: a title, an image, a system item
// or a view of its own, with a target-action sent when tapped.
class BarButtonItem : public Object
{
public:
    enum class Style
    {
        Plain,
        Bordered,
        Done,
    };
    enum class SystemItem
    {
        None,
        Done,
        Cancel,
        Edit,
        Save,
        Add,
        FlexibleSpace,
        FixedSpace,
        Compose,
        Reply,
        Action,
        Organize,
        Bookmarks,
        Search,
        Refresh,
        Stop,
        Camera,
        Trash,
        Play,
        Pause,
        Rewind,
        FastForward,
        Undo,
        Redo,
    };
    using ActionCall = std::function<void(Object& target, BarButtonItem& sender)>;
    BarButtonItem() = default;
    BarButtonItem(const std::u16string& title, Style style, const Ref<Object>& target, ActionCall action);
    BarButtonItem(const ImageRef& image, Style style, const Ref<Object>& target, ActionCall action);
    BarButtonItem(SystemItem item, const Ref<Object>& target, ActionCall action);
    explicit BarButtonItem(const Ref<View>& customView);

    const std::u16string& title() const { return m_title; }
    void setTitle(const std::u16string& t) { m_title = t; }
    const ImageRef& image() const { return m_image; }
    void setImage(const ImageRef& i) { m_image = i; }
    Style style() const { return m_style; }
    void setStyle(Style s) { m_style = s; }
    SystemItem systemItem() const { return m_system; }
    double width() const { return m_width; }
    void setWidth(double w) { m_width = w; }
    const Ref<View>& customView() const { return m_customView; }
    void setCustomView(const Ref<View>& v) { m_customView = v; }
    bool isEnabled() const { return m_enabled; }
    // Also enables or disables the buttons the bars show for the item, as
    // a change of the item shows at once on the bar.
    void setEnabled(bool e);
    // A button a bar made for the item (the bars call it).
    void addShownButton(const Ref<Button>& button);
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    void setTargetAction(const Ref<Object>& target, ActionCall action);
    // Sends the action; false when there was nobody to send it to.
    bool send();
    // The title drawn: its own, else the system item's.
    std::u16string displayTitle() const;
    bool isSpace() const { return m_system == SystemItem::FlexibleSpace || m_system == SystemItem::FixedSpace; }

private:
    std::u16string m_title;
    ImageRef m_image;
    Style m_style = Style::Plain;
    SystemItem m_system = SystemItem::None;
    double m_width = 0;
    Ref<View> m_customView;
    bool m_enabled = true;
    std::vector<Weak<Button>> m_shownButtons;
    int m_tag = 0;
    Weak<Object> m_target;
    ActionCall m_action;
};

// A 44-point bar of items, left to right; flexible spaces share what is
// left, fixed spaces take their width.
class Toolbar : public View
{
public:
    static constexpr double kHeight = 44;
    Toolbar();
    const char* className() const override { return "Toolbar"; }
    const std::vector<Ref<BarButtonItem>>& items() const { return m_items; }
    void setItems(const std::vector<Ref<BarButtonItem>>& items, bool animated = false);
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle s);
    const Color& tintColor() const { return m_tint; }
    void setTintColor(const Color& c);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t) { m_translucent = t; }
    // The view shown for an item (a button or its custom view); null for a
    // space.
    View* viewForItem(const BarButtonItem* item) const;
    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override { return Size{size.w, kHeight}; }

private:
    void rebuild();
    std::vector<Ref<BarButtonItem>> m_items;
    std::vector<Ref<View>> m_views; // one per item, null for spaces
    BarStyle m_barStyle = BarStyle::Default;
    Color m_tint{0.45, 0.52, 0.62, 1};
    bool m_translucent = false;
};

// What a navigation bar shows for one level: a title (or a view), items on
// the left and right, and the back item the level above it shows.
class NavigationItem : public Object
{
public:
    NavigationItem() = default;
    explicit NavigationItem(const std::u16string& title) : m_title(title) {}
    const std::u16string& title() const { return m_title; }
    void setTitle(const std::u16string& t) { m_title = t; }
    const std::u16string& prompt() const { return m_prompt; }
    void setPrompt(const std::u16string& p) { m_prompt = p; }
    const Ref<View>& titleView() const { return m_titleView; }
    void setTitleView(const Ref<View>& v) { m_titleView = v; }
    const Ref<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(const Ref<BarButtonItem>& i, bool animated = false) { (void)animated, m_left = i; }
    const Ref<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(const Ref<BarButtonItem>& i, bool animated = false) { (void)animated, m_right = i; }
    const Ref<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(const Ref<BarButtonItem>& i) { m_back = i; }
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool h, bool animated = false) { (void)animated, m_hidesBack = h; }

private:
    std::u16string m_title;
    std::u16string m_prompt;
    Ref<View> m_titleView;
    Ref<BarButtonItem> m_left;
    Ref<BarButtonItem> m_right;
    Ref<BarButtonItem> m_back;
    bool m_hidesBack = false;
};

class NavigationBar;

class NavigationBarDelegate
{
public:
    virtual ~NavigationBarDelegate() = default;
    virtual bool navigationBarShouldPushItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; return true; }
    virtual void navigationBarDidPushItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; }
    virtual bool navigationBarShouldPopItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; return true; }
    virtual void navigationBarDidPopItem(NavigationBar& bar, NavigationItem& item) { (void)bar, (void)item; }
};

// A 44-point bar showing the top item of a stack: its left item or a back
// button titled by the item below (its back item's title, else its title,
// else "Back"), the title in the middle and the right item. The back
// button pops the top item. A top item with a prompt asks for 30 points
// more (sizeThatFits): given them, the bar shows the prompt in a line above
// the items.
class NavigationBar : public View
{
public:
    static constexpr double kHeight = 44;
    static constexpr double kPromptHeight = 30;
    NavigationBar();
    const char* className() const override { return "NavigationBar"; }
    const std::vector<Ref<NavigationItem>>& items() const { return m_items; }
    void setItems(const std::vector<Ref<NavigationItem>>& items, bool animated = false);
    NavigationItem* topItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    NavigationItem* backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2].get(); }
    void pushNavigationItem(const Ref<NavigationItem>& item, bool animated = false);
    // The popped item; null when there was one item or none, or the delegate refused.
    Ref<NavigationItem> popNavigationItemAnimated(bool animated = false);
    void setDelegate(const Weak<NavigationBarDelegate>& d) { m_delegate = d; }
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle s);
    const Color& tintColor() const { return m_tint; }
    void setTintColor(const Color& c);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t) { m_translucent = t; }
    // The views shown now (tests and the script).
    Button* backButton() const { return m_backButton.get(); }
    View* leftView() const { return m_leftView.get(); }
    View* rightView() const { return m_rightView.get(); }
    Label& titleLabel() const { return *m_titleLabel; }
    Label& promptLabel() const { return *m_promptLabel; }
    // Shows the top item as it is now (its title, prompt or buttons changed).
    void topItemChanged() { rebuild(); }

    void layoutSubviews() override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;

private:
    void rebuild();
    std::vector<Ref<NavigationItem>> m_items;
    Weak<NavigationBarDelegate> m_delegate;
    BarStyle m_barStyle = BarStyle::Default;
    Color m_tint{0.45, 0.52, 0.62, 1};
    bool m_translucent = false;
    Ref<Button> m_backButton;
    Ref<View> m_leftView;
    Ref<View> m_rightView;
    Ref<View> m_titleView;
    Ref<Label> m_titleLabel;
    Ref<Label> m_promptLabel;
};

} // namespace pf
