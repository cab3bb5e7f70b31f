#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/RootNavigationController.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ShellScope.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppWindowController.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/store/PfUserDefaults.h"
#include "platform/ui/PfApplication.h"
#include "platform/ui/PfWindow.h"

const char* const RootNavigationController::kDidShowNotification = "RootNavDidShowController";

namespace {


// The file name's extension, lower case.
std::string extensionOf(const std::u16string& url)
{
    const std::string u = shell_text::utf8(url);
    const size_t slash = u.rfind('/');
    const size_t dot = u.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = u.substr(dot + 1);
    for (char& c : ext)
        c = char(tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

RootNavigationController::RootNavigationController(const pf::Ref<pf::ViewController>& root,
                                                   ZelvaneAppWindowController& window)
    : pf::NavigationController(root), m_windowController(window)
{
}

void RootNavigationController::restoreState()
{
    const std::u16string url = ShellScope::defaults().stringForKey(kRestoreURLKey);
    if (url.empty() || m_viewer)
        return;
    m_restoring = true;
    ShellLog::line("restore: " + shell_text::utf8(url));
    showViewer(url);
}

void RootNavigationController::openDocumentAtURL(const std::u16string& url)
{
    ShellLog::line("open: " + shell_text::utf8(url));
    if (m_viewer)
    {
        // The document on screen gives way without a slide.
        m_windowController.removeViewerAtOnce(*m_viewer);
        m_viewer.reset();
    }
    showViewer(url);
}

void RootNavigationController::showViewer(const std::u16string& url)
{
    ZVUniversalTypes& types = ZVUniversalTypes::sharedTypes();
    if (types.customTypes().empty())
        types.setupUniversalTypes();
    const std::string type = types.preferredTypeForTag(extensionOf(url), kUTTagClassFilenameExtension);
    const ViewerClass* cls = ViewerClassRegistry::sharedRegistry().registeredClassForUTI(type);
    if (!cls)
        cls = ViewerClassRegistry::classNamed("WebBasedPreviewController");
    if (!cls || !cls->create)
        return;
    pf::Ref<pf::ViewController> viewer = cls->create();
    if (auto* placeholder = dynamic_cast<PlaceholderDocumentViewer*>(viewer.get()))
        placeholder->setDocumentURL(url);
    m_viewer = viewer;
    ShellScope::defaults().setString(url, kRestoreURLKey);
    ShellLog::line("viewer: " + cls->name + " for " + (type.empty() ? std::string("an unknown type") : type));
    m_windowController.slideViewControllerIntoFrame(viewer, pf::Screen::main().bounds());
}

void RootNavigationController::navigateToRoot()
{
    ShellLog::line("navigate to root");
    popToRootViewControllerAnimated(true);
}

void RootNavigationController::applicationWillTerminate()
{
    m_restoring = false;
}

void RootNavigationController::returnFromFullScreenController()
{
    if (!m_viewer)
        return;
    m_leaving = m_viewer;
    m_viewer.reset();
    ShellScope::defaults().removeObjectForKey(kRestoreURLKey);
    m_windowController.slideOutViewController(m_leaving);
}

void RootNavigationController::slideOutAnimationEnded()
{
    m_leaving.reset();
}
