#pragma once
#include <functional>

// The count of network activities in progress, behind the status bar's
// activity indicator. After every begin and end the handler (set by the
// application's launch; none: nothing is shown) hears whether the indicator
// shows: exactly while the count is above 0. Main thread only.
class ZVNetworkIndicator
{
public:
    static void beginNetworkActivity();
    // At 0 the count stays 0.
    static void endNetworkActivity();
    static bool showingNetworkActivity();
    static void setVisibilityHandler(std::function<void(bool visible)> handler);

    ZVNetworkIndicator() = delete;
};
