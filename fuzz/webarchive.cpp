// Fuzz target: a web archive (a binary or XML property list) read as the
// web view reads a saved page, then its main resource laid out at a width
// taken from the first byte, its pictures looked up in the archive.
#include "foundation/base/CsException.h"
#include "platform/web/PfWebArchive.h"
#include "platform/web/PfWebView.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const double width = 10 + data[0] * 3;
    try
    {
        pf::WebArchive::read(data + 1, size - 1);
    }
    catch (const CsException&)
    {
        return 0;
    }
    const std::vector<unsigned char> bytes(data + 1, data + size);
    pf::WebPage page = pf::WebView::render(bytes, "application/x-webarchive", std::string(), width, 400, true);
    page.words();
    return 0;
}
