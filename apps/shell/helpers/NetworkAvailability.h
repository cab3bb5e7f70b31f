#pragma once
#include <string>

// Whether the device has a network: 0 none, 1 a network, 2 Wi-Fi. Taken
// from the network interfaces unless a script or a test sets it: on this
// desktop any interface with an IPv4 address the transfer screens can show
// (DeviceIdentity::localWifiAddress, wired or wireless) counts as Wi-Fi,
// since the server serves it alike. A change posts
// kNetworkReachabilityChangedNotification.
extern const char* const kNetworkReachabilityChangedNotification;

class NetworkAvailability
{
public:
    enum Status
    {
        NotReachable = 0,
        ReachableViaNetwork = 1,
        ReachableViaWiFi = 2,
    };
    static Status status();
    // The IPv4 address a browser on the network opens (empty without one).
    static std::string localWifiAddress();
    // Sets the status (and the Wi-Fi address) in place of the interfaces'.
    static void setStatus(Status status, const std::string& wifiAddress = std::string());
    static void clearOverride();
    NetworkAvailability() = delete;
};
