// Fuzz target: a WebDAV request body read into the element tree, as
// `zelvane dav-xml` reads it; a tree that parses is serialized and
// the text read again.
#include "apps/wifi-server/dav/XMLNode.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<XMLNode> root = parseDavXml(body);
    if (root) {
        root->findNodeWithName("prop");
        const std::string text = XMLSerializer::serializeXMlNode(*root);
        parseDavXml(text);
    }
    return 0;
}
