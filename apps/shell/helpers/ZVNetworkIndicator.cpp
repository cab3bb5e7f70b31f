/*
 * Keeps one count and one handler for the whole process; an end without a matching begin still
 * calls the handler.
 */
#include "apps/shell/helpers/ZVNetworkIndicator.h"

namespace {

unsigned g_count = 0;

std::function<void(bool)>& handler()
{
    static std::function<void(bool)> h;
    return h;
}

void show()
{
    if (handler())
        handler()(g_count > 0);
}

} // namespace

void ZVNetworkIndicator::beginNetworkActivity()
{
    ++g_count;
    show();
}

void ZVNetworkIndicator::endNetworkActivity()
{
    if (g_count > 0)
        --g_count;
    show();
}

bool ZVNetworkIndicator::showingNetworkActivity()
{
    return g_count > 0;
}

void ZVNetworkIndicator::setVisibilityHandler(std::function<void(bool)> h)
{
    // Setting a handler does not call it; it first hears at the next begin or end.
    handler() = std::move(h);
}
