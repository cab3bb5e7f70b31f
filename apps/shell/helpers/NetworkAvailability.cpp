/*
 * Answers network queries from the local Wi-Fi address, looked up anew at each call, until
 * setStatus puts a fixed status and address in front of it. Both queries check the override first,
 * and clearOverride hands them back to the interfaces.
 */
#include "apps/shell/helpers/NetworkAvailability.h"

#include "apps/shell/helpers/DeviceIdentity.h"
#include "platform/runtime/PfNotificationCenter.h"

const char* const kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

namespace {

bool gOverridden = false;
NetworkAvailability::Status gStatus = NetworkAvailability::NotReachable;
std::string gAddress;

NetworkAvailability::Status fromInterfaces(std::string& address)
{
    address = DeviceIdentity::localWifiAddress();
    return address.empty() ? NetworkAvailability::NotReachable : NetworkAvailability::ReachableViaWiFi;
}

} // namespace

NetworkAvailability::Status NetworkAvailability::status()
{
    if (gOverridden)
        return gStatus;
    std::string address;
    return fromInterfaces(address);
}

std::string NetworkAvailability::localWifiAddress()
{
    if (gOverridden)
        return gStatus == ReachableViaWiFi ? gAddress : std::string();
    std::string address;
    fromInterfaces(address);
    return address;
}

void NetworkAvailability::setStatus(Status status, const std::string& wifiAddress)
{
    // The old values are read before the override is written; read later, they would already be
    // the new ones and no change would show.
    const Status before = NetworkAvailability::status();
    const std::string beforeAddress = localWifiAddress();
    gOverridden = true;
    gStatus = status;
    gAddress = status == ReachableViaWiFi ? wifiAddress : std::string();
    // Compares the stored address: NotReachable set twice, the second time with an address, posts
    // nothing.
    if (before != status || beforeAddress != gAddress)
        pf::NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification);
}

void NetworkAvailability::clearOverride()
{
    gOverridden = false;
}
