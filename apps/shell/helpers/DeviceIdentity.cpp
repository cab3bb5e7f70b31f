/*
 * Reads the system's network interfaces, picks one and answers its name, its hardware address and
 * a hash made from that address. These answers go through interfaces() and then choose(); nothing
 * is cached, so each call sees the current list and environment. The local IPv4 address takes that
 * map only when the environment names an interface. Otherwise it walks the system's list itself,
 * because the map keeps neither the up and running flags nor the system's order.
 */
#include "apps/shell/helpers/DeviceIdentity.h"

#include "formats/storage/EmD5.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace {

// The suite's fixed text mixed into the device identifier.
const char* const kDeviceSalt = "ZelvaneSuite";

struct Interface
{
    std::string address; // formatted; empty when it has no six-byte address
    std::string ipv4;
    bool loopback = false;
    // Stays false for an interface without a six-byte address, so choose() passes over it unless
    // the environment names it.
    bool hasNonZero = false;
};

std::map<std::string, Interface> interfaces()
{
    std::map<std::string, Interface> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* a = list; a; a = a->ifa_next)
    {
        if (!a->ifa_name || !a->ifa_addr)
            continue;
        // The system lists one entry per address, so a name usually comes up several times, for
        // example once for its hardware address and once for IPv4. Looking it up by name gathers
        // them in one record.
        Interface& i = out[a->ifa_name];
        if (a->ifa_flags & IFF_LOOPBACK)
            i.loopback = true;
        if (a->ifa_addr->sa_family == AF_PACKET)
        {
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
            // Other link types have addresses of other lengths, which the fixed format below
            // cannot show; their address text stays empty.
            if (ll->sll_halen != 6)
                continue;
            // Six pairs of digits, five colons and the closing null make 18.
            char text[18];
            const unsigned char* b = ll->sll_addr;
            std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
            i.address = text;
            i.hasNonZero = (b[0] | b[1] | b[2] | b[3] | b[4] | b[5]) != 0;
        }
        else if (a->ifa_addr->sa_family == AF_INET && i.ipv4.empty())
        {
            char text[INET_ADDRSTRLEN];
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                i.ipv4 = text;
        }
    }
    ::freeifaddrs(list);
    return out;
}

bool isWireless(const std::string& name)
{
    struct stat st;
    return ::stat(("/sys/class/net/" + name + "/wireless").c_str(), &st) == 0;
}

// The chosen interface, or the end of the map.
std::map<std::string, Interface>::const_iterator choose(const std::map<std::string, Interface>& all)
{
    // A name from the environment is final: if it is not in the map the result is the end, with no
    // fall back to the searches below. An empty variable counts as unset.
    if (const char* named = std::getenv("ZELVANE_NETWORK_INTERFACE"); named && *named)
        return all.find(named);
    // The map is ordered by name, so eth0 is met before wlan0. The wireless pass has to come
    // first, or eth0 would win.
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it->second.loopback && it->second.hasNonZero && isWireless(it->first))
            return it;
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!it->second.loopback && it->second.hasNonZero)
            return it;
    return all.end();
}

} // namespace

namespace DeviceIdentity {

std::string interfaceName()
{
    const auto all = interfaces();
    // The iterator points into the map, which therefore has to be a local that outlives it.
    const auto it = choose(all);
    return it == all.end() ? std::string() : it->first;
}

std::string en0MACID()
{
    const auto all = interfaces();
    const auto it = choose(all);
    return it == all.end() ? std::string() : it->second.address;
}

std::string deviceMAC()
{
    return en0MACID();
}

std::string encryptStringToMD5(const std::string& text)
{
    if (text.empty())
        return std::string();
    EmD5 md5;
    const unsigned char* digest = md5.Final(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    std::string out;
    char hex[3];
    for (int i = 0; i < 16; ++i)
    {
        // Two digits with a leading zero, so byte 10 gives "0a" and the 16 bytes always give 32
        // characters.
        std::snprintf(hex, sizeof hex, "%02x", digest[i]);
        out += hex;
    }
    return out;
}

std::string deviceUUID()
{
    // The hash covers the exact text, so a change to the address format, even to its letter case,
    // would change the identifier.
    return encryptStringToMD5(en0MACID() + kDeviceSalt);
}

std::string localWifiAddress()
{
    if (const char* named = std::getenv("ZELVANE_NETWORK_INTERFACE"); named && *named)
    {
        const auto all = interfaces();
        const auto it = all.find(named);
        return it == all.end() ? std::string() : it->second.ipv4;
    }
    // Any network the server serves will do, wired or not: the first IPv4
    // address of an interface that is up, has its link and is not the
    // loopback, in the system's order; a wireless one before the others.
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::string();
    std::string first, wireless;
    // The walk ends at the first wireless address; until then the first usable address is kept as
    // the fallback.
    for (ifaddrs* a = list; a && wireless.empty(); a = a->ifa_next)
    {
        const unsigned flags = a->ifa_flags;
        if (!a->ifa_name || !a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(flags & IFF_UP) ||
            !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN];
        if (!::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text))
            continue;
        if (first.empty())
            first = text;
        if (isWireless(a->ifa_name))
            wireless = text;
    }
    ::freeifaddrs(list);
    return wireless.empty() ? first : wireless;
}

} // namespace DeviceIdentity
