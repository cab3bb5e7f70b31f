/*
 * Declares an application delegate that holds one window and the compose controller whose view it
 * shows.
 */
#pragma once
#include "platform/controllers/PfApplicationDelegate.h"

namespace pf {
class Window;
}
class EmailMessageViewController;

// A host that shows the compose screen alone in a window.
class EmailViewAppDelegate : public pf::ApplicationDelegate
{
public:
    EmailViewAppDelegate();
    ~EmailViewAppDelegate() override;
    bool applicationDidFinishLaunchingWithOptions(pf::Application& app, const pf::Value& options) override;
    // Called by the variant with options; makes the window and the controller.
    void applicationDidFinishLaunching(pf::Application& app);
    // Null until applicationDidFinishLaunching() has run, as is viewController().
    pf::Window* window() const { return m_window.get(); }
    EmailMessageViewController* viewController() const { return m_viewController.get(); }

private:
    pf::Ref<pf::Window> m_window;
    pf::Ref<EmailMessageViewController> m_viewController;
};
