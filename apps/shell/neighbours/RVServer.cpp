/*
 * Keeps one process-wide server, built on first use for the default host over https unless another
 * has been set.
 */
#include "apps/shell/neighbours/RVServer.h"

const char* const RVServer::kDefaultHostname = "storage.zelvane.org";

namespace {

std::unique_ptr<RVServer>& defaultSlot()
{
    static std::unique_ptr<RVServer> server;
    return server;
}

} // namespace

RVServer& RVServer::defaultRVServer()
{
    auto& slot = defaultSlot();
    if (!slot)
    {
        const std::string host = kDefaultHostname;
        slot = std::make_unique<RVServer>(std::u16string(host.begin(), host.end()), u"https");
    }
    return *slot;
}

void RVServer::setDefaultRVServer(std::unique_ptr<RVServer> server)
{
    // The old server is destroyed here, so references obtained earlier from defaultRVServer() end
    // with it.
    defaultSlot() = std::move(server);
}

void RVServer::resetDefault()
{
    defaultSlot().reset();
}
