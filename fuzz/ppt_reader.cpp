// Fuzz target: a whole .ppt through the binary reader's one entry: Current
// User, the user-edit chain and persist directory, the top-level list, every
// record with its children, every picture and the macros; then every slide
// list of the document cut into slides by the presentation reader's
// extractor; and the checks that name an encrypted or an earlier
// PowerPoint's file.
// Seeds: whole .ppt fixture files, written by
// formats/powerpoint/tests/make_ppt_reader_seeds.py.
#include "engines/presentation/ppt/SlideExtractor.h"
#include "formats/powerpoint/PptFileListing.h"
#include "formats/powerpoint/PptFileVersion.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try
    {
        PptFileListing listing;
        PptListFile(f, listing);
    }
    catch (const CsException&)
    {
    }
    // What the presentation screen asks to name a file it refuses; neither
    // throws.
    PptIsEncrypted(f);
    PptIdentifyFileVersion(f);
    std::rewind(f);
    try
    {
        ORX::PptFilter::ExtractSlideLists(f);
    }
    catch (const CsException&)
    {
    }
    std::fclose(f);
    return 0;
}
