// Fuzz target: the web view's HTML reader (libxml2's HTML parser and the
// text flow), at a width taken from the first byte, with no folder (no
// picture is read), then its words and a tap on every link.
#include "platform/web/PfWebPage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const double width = 10 + data[0] * 3;
    pf::WebPage page = pf::web_render::layoutHtml(data + 1, size - 1, std::string(), width);
    page.words();
    for (const pf::WebRun& r : page.runs)
        page.linkAt(pg::Point{r.rect.x, r.rect.y});
    return 0;
}
