// Fuzz target: an "Authorization" field value read as Digest credentials
// and checked against the nonce book, as the request handler checks it.
#include "apps/wifi-server/dav/HTTPAuthentication.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    HTTPAuthenticationCredentials credentials(value);
    static HTTPAuthentication auth;
    static const std::string nonce = auth.generateNonce();
    auth.isAuthenticated("PROPFIND", "/", value, "198.51.100.1", "user", "password");
    return 0;
}
