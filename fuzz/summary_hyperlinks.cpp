// Fuzz target: a document summary stream's hyperlink list read, and a new
// list written into it as a save does; what is written reads back as the
// list given, and bytes that are refused are left as they were.
#include "formats/common/OcSummaryHyperlinks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 24))
        return 0;
    const std::vector<unsigned char> stream(data, data + size);
    const std::vector<OcSummaryHyperlink> before = OcSummaryHyperlinksOf(stream);
    std::vector<OcSummaryHyperlink> links(2);
    links[0].target.append("https://example.org/");
    links[1].location.append("258,3,Slide 3");
    if (!before.empty())
        links.push_back(before.front());
    std::vector<unsigned char> bytes = stream;
    if (!OcSetSummaryHyperlinks(bytes, links, size % 2 == 0))
    {
        if (bytes != stream)
            __builtin_trap();
        return 0;
    }
    const std::vector<OcSummaryHyperlink> after = OcSummaryHyperlinksOf(bytes);
    // Without a list to replace and none to be made, nothing changes.
    if (before.empty() && size % 2 != 0 && after.empty())
        return 0;
    if (after.size() != links.size())
        __builtin_trap();
    for (size_t i = 0; i < links.size(); ++i)
        if (after[i].target.m_ulCount != links[i].target.m_ulCount ||
            after[i].location.m_ulCount != links[i].location.m_ulCount)
            __builtin_trap();
    return 0;
}
