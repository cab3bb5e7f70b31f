// Fuzz target: a whole .ppt loaded into the presentation model through the
// presentation reader's one entry: the document, lists and pages, every
// object visited, every picture and sound fetched; then through the text
// listing's entry every slide shape's text read (rich, plain, the emptiness
// probe and the editor's rich text with its runs fitted and the formatting of
// each of its positions) and the masters' text styles resolved; then loaded through the .ppt filter, saved into a new
// file and reconnected to it.
// Seeds: whole .ppt fixture files (fuzz/seeds/ppt_open), copied from the
// ppt_reader seeds and the presentation reader's fixtures.
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/ppt/PptText.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/FileHelpers.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    bool opened = false;
    try
    {
        ORX::PptFilter::PptOpenListing listing;
        ORX::PptFilter::PptOpenFile(f, listing);
        opened = true;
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
        options.format = true;
        std::string texts;
        ORX::PptFilter::PptTextFile(f, options, texts);
    }
    catch (const CsException&)
    {
    }
    if (opened)
    {
        std::rewind(f);
        // The process's private folder holds the saved file.
        static const std::string saved = ORX::TemporaryFolder() + "/saved.ppt";
        FILE* out = std::fopen(saved.c_str(), "w+b");
        if (out)
        {
            try
            {
                std::unique_ptr<ORX::PptFilter::PptRoundTrip> trip(new ORX::PptFilter::PptRoundTrip(f));
                trip->save(out);
                std::fflush(out);
                std::rewind(out);
                trip->reconnect(out);
            }
            catch (const CsException&)
            {
            }
            std::fclose(out);
            std::remove(saved.c_str());
        }
    }
    std::fclose(f);
    return 0;
}
