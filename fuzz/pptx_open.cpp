// Fuzz target: a whole .pptx loaded through the .pptx filter into the
// presentation model (the package read into the open-XML model, then
// converted into the engine's records) and listed through the .pptx entry,
// every picture fetched; then loaded again through the text listing's entry
// with the filter, every slide shape's text read and the masters' text
// styles resolved.
// Seeds: the .pptx fixtures of the filter and the converter
// (fuzz/seeds/pptx_open).
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/PptText.h"
#include "foundation/base/CsException.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PzmXFilter.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
        ORX::PZX_Filter::PptxOpenFile(f, listing);
    }
    catch (const CsException&)
    {
    }
    std::rewind(f);
    try
    {
        std::unique_ptr<ORX::PZX_Filter::PzmXFilter> filter(ORX::PZX_Filter::PzmXFilter::NewPptxL());
        ORX::PptFilter::PptTextOptions options;
        options.styles = true;
        std::string texts;
        std::vector<std::string> warnings;
        ORX::PptFilter::PptTextFile(f, *filter, options, texts, warnings);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
