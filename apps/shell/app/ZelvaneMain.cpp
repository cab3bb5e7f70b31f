/*
 * Starts and ends one run of the application. launch() prepares memory handling and the viewer
 * classes before the platform runs the delegate, and endScope() resets the shared objects so that
 * they do not carry over into a later launch in the same process. The host's viewer definitions
 * are kept apart from these: endScope() leaves them set, so the next launch runs them again.
 */
#include "apps/shell/app/ZelvaneMain.h"

#include "apps/shell/app/FirstRunSupervisor.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "apps/shell/app/ZelvaneAppDelegate.h"
#include "apps/shell/custody/CacheManager.h"
#include "apps/shell/helpers/ZVNetworkIndicator.h"
#include "apps/wifi-server/front/HTTPWebDavServerReceptionist.h"
#include "apps/shell/neighbours/Placeholders.h"
#include "apps/shell/neighbours/RVServer.h"
#include "apps/shell/models/RegistrationManager.h"
#include "apps/shell/preview/FilePreviewProvider.h"
#include "apps/shell/neighbours/StorageServices.h"
#include "platform/runtime/PfFreeMemory.h"
#include "platform/ui/PfApplication.h"

namespace {
// Made on first use and returned by reference, so the setter and launch() share one function,
// whatever the order of static initialisation.
std::function<void()>& viewerClassDefinitions()
{
    static std::function<void()> define;
    return define;
}
} // namespace

void ZelvaneMain::setViewerClassDefinitions(std::function<void()> define)
{
    viewerClassDefinitions() = std::move(define);
}

pf::Ref<ZelvaneAppDelegate> ZelvaneMain::launch()
{
    // Documents opened and closed over a long session: what a closed one
    // held goes back to the system.
    pf::FreeMemory::giveBackAsFreed();
    definePlaceholderViewerClasses();
    // Calling an empty std::function throws, so a host that set none is passed over.
    if (viewerClassDefinitions())
        viewerClassDefinitions()();
    pf::Ref<ZelvaneAppDelegate> delegate = pf::make<ZelvaneAppDelegate>();
    pf::Application::run(delegate);
    return delegate;
}

void ZelvaneMain::endScope()
{
    pf::Application::shared().reset();
    HTTPWebDavServerReceptionist::resetShared();
    CacheManager::resetSharedCacheManager();
    FilePreviewProvider::resetShared();
    RepositoriesManager::resetShared();
    RVStorageServicesCatalogue::resetShared();
    RVServer::resetDefault();
    RegistrationManager::resetShared();
    ViewerClassRegistry::sharedRegistry().reset();
    FirstRunSupervisor::sharedSupervisor().setSampleFolder(std::string());
    ZVNetworkIndicator::setVisibilityHandler(nullptr);
}
