// Fuzz target: a whole .ppt loaded into the presentation model through the
// presentation reader's one entry: the document, lists and pages, every
// object visited, every picture and sound fetched; then through the text
// listing's entry every slide shape's text read (rich, plain, the emptiness
// probe and the editor's rich text with its runs fitted) and the masters'
// text styles resolved.
// Seeds: whole .ppt fixture files (fuzz/seeds/ppt_open), copied from the
// ppt_reader seeds and the presentation reader's fixtures.
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/PptText.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        ORX::PptFilter::PptOpenListing listing;
        ORX::PptFilter::PptOpenFile(f, listing);
    }
    catch (const CsException&)
    {
    }
    std::rewind(f);
    try
    {
        ORX::PptFilter::PptTextOptions options;
        options.styles = true;
        options.runs = true;
        std::string texts;
        ORX::PptFilter::PptTextFile(f, options, texts);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
