#pragma once
#include <string>
#include <vector>

#include "platform/graphics/PgTypes.h"
#include "platform/runtime/PfObject.h"
#include "platform/ui/PfResponder.h"

namespace pf {

class View;
class Window;

struct MenuItem
{
    std::u16string title;
    std::string action;
};

// The edit menu: a row of buttons in a window of its own above the others,
// pointing at a rectangle of a view. It shows the standard actions and the
// custom items that the responder chain can perform, and hides on any touch
// outside it and when its target view leaves the window.
class MenuController
{
public:
    enum class ArrowDirection
    {
        Default,
        Up,
        Down,
        Left,
        Right,
    };
    static const char* const WillShowMenuNotification;
    static const char* const DidShowMenuNotification;
    static const char* const WillHideMenuNotification;
    static const char* const DidHideMenuNotification;
    static constexpr double kHeight = 40;

    static MenuController& shared();

    const std::vector<MenuItem>& menuItems() const { return m_items; }
    void setMenuItems(const std::vector<MenuItem>& items);
    void setTargetRectInView(const pg::Rect& rect, const Ref<View>& view);
    ArrowDirection arrowDirection() const { return m_arrow; }
    void setArrowDirection(ArrowDirection d) { m_arrow = d; }
    bool isMenuVisible() const { return m_visible; }
    void setMenuVisible(bool visible, bool animated = false);
    // Finds the items to show again (after the responder's state changed).
    void update();
    // In screen coordinates; empty while hidden.
    pg::Rect menuFrame() const;
    // The titles shown, in order.
    std::vector<std::u16string> visibleTitles() const;
    // Sends an item's action as a tap on it does, then hides the menu.
    void performItem(size_t index);
    // Forgets the menu (tests).
    void reset();

private:
    MenuController();
    struct Shown
    {
        std::u16string title;
        std::string action;
    };
    void build();
    void hide(bool animated);
    void checkTarget();
    friend class MenuWindow;

    std::vector<MenuItem> m_items;
    std::vector<Shown> m_shown;
    pg::Rect m_targetRect;
    Weak<View> m_targetView;
    ArrowDirection m_arrow = ArrowDirection::Default;
    bool m_visible = false;
    Ref<Window> m_window;
    pg::Rect m_frame;
    int m_turnObserver = -1;
};

} // namespace pf
