// Fuzz target: a WebDAV "If" field read and evaluated, as the request
// handler reads it before a change.
#include "apps/wifi-server/dav/IfHeader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string value(reinterpret_cast<const char*>(data), size);
    const auto header = IfHeader::parse(value);
    if (!header)
        return 0;
    header->evaluate([](const std::optional<std::string>& tag) { return tag ? *tag : std::string("/r"); },
                     [](const std::string& resource, const IfHeader::Condition& c) {
                         return c.isEntityTag ? c.value == "\"1\"" : IfHeader::sameLockToken(c.value, resource);
                     });
    for (const std::string& token : header->stateTokens())
        IfHeader::bareLockToken(token);
    return 0;
}
