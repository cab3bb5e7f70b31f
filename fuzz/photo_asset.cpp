// Fuzz target: a picture file in the photo library, as an album lists it
// (the header recognised by content) and as its thumbnail is made (the
// whole picture decoded, its centre square scaled).
#include "foundation/base/tests/TempFolders.h"
#include "platform/graphics/PgImage.h"
#include "platform/photos/PfPhotoLibrary.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

const std::string& photoFuzzFolder()
{
    static const std::string folder = zvtest::makeTempDir("zvphotofuzz");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = photoFuzzFolder();
    if (folder.empty())
        return 0;
    const std::string file = folder + "/picture";
    if (FILE* f = std::fopen(file.c_str(), "wb"))
    {
        const bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) != 0 || !written)
            return 0;
    }
    pf::PhotoLibrary library(std::string(), folder);
    for (const auto& album : library.albums())
        for (const auto& asset : album->assets())
            if (pg::ImageRef thumb = asset->thumbnail())
                thumb->pixel(0, 0);
    ::unlink(file.c_str());
    return 0;
}
