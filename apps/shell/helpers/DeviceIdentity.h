#pragma once
#include <string>

// The device's network identity: the hardware address of its Wi-Fi
// interface and the device identifier derived from it. The interface is the
// one ZELVANE_NETWORK_INTERFACE names, else the first wireless one (with
// /sys/class/net/NAME/wireless), else the first one that is not the loopback
// and has a six-byte address that is not all zero, in name order. Empty
// strings stand for nothing.
namespace DeviceIdentity {

// The chosen interface's name.
std::string interfaceName();
// "%02X:%02X:%02X:%02X:%02X:%02X" of the chosen interface; en0MACID and
// deviceMAC answer the same.
std::string en0MACID();
std::string deviceMAC();
// Lower-case hexadecimal MD5 of the text's UTF-8 bytes; empty for "".
std::string encryptStringToMD5(const std::string& text);
// encryptStringToMD5 of the address text and the suite's fixed 12 letters:
// a salted hash, which is what requests carry instead of the address.
std::string deviceUUID();
// The address the Wi-Fi transfer screens show: the IPv4 address of the
// interface ZELVANE_NETWORK_INTERFACE names, else the first IPv4 address
// of an interface that is up with its link and is not the loopback (a
// wireless one first), wired or not, as the server serves every network.
std::string localWifiAddress();

} // namespace DeviceIdentity
