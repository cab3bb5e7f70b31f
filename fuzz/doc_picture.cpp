// Fuzz target: the data of one Word picture (header, file name, OfficeArt
// shape and blip store entries) walked with the Word OfficeArt reader.
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPictureData.h"
#include "formats/word/WrdPictureProperties.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x7FFFFFFFu)
        return 0;
    WrdObjectFactory factory;
    std::unique_ptr<WrdObject> made(factory.createObject(eWrdPictureProperties));
    WrdPictureDataSummary summary;
    WrdWalkPictureData(data, static_cast<uint32_t>(size), static_cast<WrdPictureProperties&>(*made), summary,
                       [](const EshListedRecord&) {});
    return 0;
}
