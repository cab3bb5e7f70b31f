/*
 * Starts a small host: makes a window of screen size, puts the compose controller's view in it and
 * shows it; destruction hides the window again.
 */
#include "apps/mail/compose/EmailViewAppDelegate.h"

#include "apps/mail/compose/EmailMessageViewController.h"
#include "platform/ui/PfWindow.h"

EmailViewAppDelegate::EmailViewAppDelegate() = default;

EmailViewAppDelegate::~EmailViewAppDelegate()
{
    // Null if launching never ran.
    if (m_window)
        m_window->setHidden(true);
}

bool EmailViewAppDelegate::applicationDidFinishLaunchingWithOptions(pf::Application& app, const pf::Value&)
{
    applicationDidFinishLaunching(app);
    return true;
}

void EmailViewAppDelegate::applicationDidFinishLaunching(pf::Application&)
{
    const pg::Rect screen = pf::Screen::main().bounds();
    m_window = pf::Window::create(screen);
    m_viewController = pf::make<EmailMessageViewController>();
    // Must come before view(), since the width is read when the view loads.
    m_viewController->setPreferredWidth(screen.w);
    pf::View& v = m_viewController->view();
    pg::Rect f = v.frame();
    f.y = pf::ViewController::applicationFrame().y;
    v.setFrame(f);
    m_window->addSubview(m_viewController->viewRef());
    m_window->makeKeyAndVisible();
}
