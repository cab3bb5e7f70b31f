#pragma once
#include <string>

// Whether the device has a network: 0 none, 1 a network, 2 Wi-Fi. Taken
// from the network interfaces (the interface the device identity chooses:
// a wireless one with an IPv4 address is Wi-Fi, another with one is a
// network) unless a script or a test sets it. A change posts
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
    // The IPv4 address of the Wi-Fi interface (empty without Wi-Fi).
    static std::string localWifiAddress();
    // Sets the status (and the Wi-Fi address) in place of the interfaces'.
    static void setStatus(Status status, const std::string& wifiAddress = std::string());
    static void clearOverride();
    NetworkAvailability() = delete;
};
