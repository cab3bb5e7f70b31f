#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// One resource of a web archive: its address, MIME type, text encoding and
// bytes (held by the archive's property list, which the archive keeps).
struct WebResource
{
    std::string url;
    std::string mimeType;
    std::string textEncoding;
    const std::vector<uint8_t>* data = nullptr;
};

// A saved web page: a property list (binary or XML) whose root dictionary
// holds the main resource under "WebMainResource", the page's pictures and
// other files under "WebSubresources" and the archives of its frames under
// "WebSubframeArchives". Every resource is read from the archive itself,
// never from the network.
class WebArchive
{
public:
    static constexpr size_t kMaxResources = 10000;
    static constexpr int kMaxFrameDepth = 8;

    // The entry function of the reader. Throws CsException 1, with the
    // reason in *why, for bytes that are not a property list, a root that
    // is not a dictionary, a missing or malformed main resource (no data or
    // no MIME type), a list of subresources or frames that is not an array, or more than
    // kMaxResources resources or kMaxFrameDepth levels of frames. A
    // subresource without bytes or MIME type is left out (nothing to show).
    static std::shared_ptr<const WebArchive> read(const uint8_t* data, size_t size, std::string* why = nullptr);

    const WebResource& mainResource() const { return m_main; }
    // The subresources of the page and of its frames, in the archive's order.
    const std::vector<WebResource>& subresources() const { return m_subresources; }
    // The subresource a reference of the main page names: resolved against
    // the main resource's address, else compared as written. Null when the
    // archive holds none.
    const WebResource* resourceForReference(const std::string& reference) const;

    // A reference resolved against a base address (scheme, authority, path;
    // "." and ".." segments removed); the reference itself when the base
    // has no scheme.
    static std::string resolve(const std::string& base, const std::string& reference);

private:
    Value m_root;
    WebResource m_main;
    std::vector<WebResource> m_subresources;
    std::map<std::string, size_t> m_byURL; // the first subresource of each address
};

} // namespace pf
