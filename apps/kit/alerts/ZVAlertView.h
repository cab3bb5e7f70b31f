#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfAlertView.h"
#include "platform/runtime/PfValue.h"

namespace pf {
class NotificationCenter;
}

// Every alert of the suite: a caller's context text and user info, shown
// only while the application is active (a show in the background waits for
// the next activation), and answered with its cancel button when the
// application goes to the background.
class ZVAlertView : public pf::AlertView
{
public:
    ZVAlertView(const std::u16string& title, const std::u16string& message,
                const pf::Weak<pf::AlertViewDelegate>& delegate, const std::u16string& cancelTitle,
                const std::vector<std::u16string>& otherTitles);
    ~ZVAlertView() override;
    const char* className() const override { return "ZVAlertView"; }

    const std::u16string& context() const { return m_context; }
    void setContext(const std::u16string& c) { m_context = c; }
    const pf::Value& userInfo() const { return m_userInfo; }
    void setUserInfo(const pf::Value& v) { m_userInfo = v; }
    bool isNeedShowOnActive() const { return m_needShowOnActive; }
    bool didShow() const { return m_didShow; }

    void show();
    void dismissWithClickedButtonIndex(int index, bool animated);
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();

protected:
    void notifyWillDismiss(int index) override;

private:
    void observe();

    std::u16string m_context;
    pf::Value m_userInfo;
    bool m_needShowOnActive = false;
    bool m_didShow = false;
    pf::Ref<pf::Object> m_pending; // itself while a show waits
};

// Every action sheet of the suite: context text and user info, answered
// with its cancel button (added last) when the application goes to the
// background.
class ZVActionSheet : public pf::ActionSheet
{
public:
    ZVActionSheet(const std::u16string& title, const pf::Weak<pf::ActionSheetDelegate>& delegate,
                  const std::u16string& cancelTitle, const std::u16string& destructiveTitle,
                  const std::vector<std::u16string>& otherTitles);
    ~ZVActionSheet() override;
    const char* className() const override { return "ZVActionSheet"; }

    const std::u16string& context() const { return m_context; }
    void setContext(const std::u16string& c) { m_context = c; }
    const pf::Value& userInfo() const { return m_userInfo; }
    void setUserInfo(const pf::Value& v) { m_userInfo = v; }

    void appDidDidEnterBackground();

private:
    std::u16string m_context;
    pf::Value m_userInfo;
};

// The look of an alert panel in a colour of the caller's: a rounded body
// at alpha 0.9 with a gloss over its top and a white border.
class ZVModalAlertPanel : public pf::View
{
public:
    ZVModalAlertPanel() { setOpaque(false); }
    const char* className() const override { return "ZVModalAlertPanel"; }
    // Unset (null) until set: the body is then not filled.
    const pf::Color* panelColor() const { return m_hasColor ? &m_color : nullptr; }
    void setPanelColor(const pf::Color& c)
    {
        m_color = c;
        m_hasColor = true;
        setNeedsDisplay();
    }
    void drawRect(const pg::Rect& r) override;
    // The panel's drawing in bounds, for views that paint the same look.
    static void drawPanel(pg::Context& c, const pg::Rect& bounds, const pf::Color* colour);

private:
    pf::Color m_color;
    bool m_hasColor = false;
};
