// Fuzz target: the web view's HTML reader (libxml2's HTML parser and the
// text flow), at a width taken from the first byte, with no folder (no
// picture is read), then its words and a tap on every link.
#include "platform/web/PfWebPage.h"

#include <cstdint>

// AddressSanitizer keeps every distinct allocation stack it meets for the
// whole run. The layout recurses through elements, tables and the measuring
// of their cells, so a long run meets ever new deep stacks and the record
// alone grew past the memory limit (the live heap stayed near 35 MB); a
// short allocation context keeps the record bounded. Reports of a bad
// access keep their full stacks. Only the fuzzing program takes it: the
// test build's replay program (which renames the entry point) keeps its own.
#ifndef LLVMFuzzerTestOneInput
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=5";
}
#endif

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
