#pragma once
#include <cstdint>

namespace ORX {
class zvstring;
namespace OfficeOpenXML {

// For parts that hold secrets (passwords): while one lives, the XML parses
// on its thread take the XML parser's memory in blocks that are zeroed
// before they are released, zero the parser's own text buffers when they
// end, on every way out, and read the part on one thread.
class XmlWipeScope
{
public:
    XmlWipeScope();
    ~XmlWipeScope();
    XmlWipeScope(const XmlWipeScope&) = delete;
    XmlWipeScope& operator=(const XmlWipeScope&) = delete;
    static bool active();

private:
    bool m_outer;
};

// Bytes zeroed and released so far by the XML parsers of wiping parses (for
// tests).
uint64_t XmlWipedBytes();

// Zeroes a text's whole room (its units and spare capacity) and empties it.
void XmlWipeText(zvstring& text);

} // namespace OfficeOpenXML
} // namespace ORX
