// Fuzz target: a presentation file opened, loaded and saved through the
// presentation editor's document object (the entry zelvane prez-doc uses):
// the filter chosen by the file (a zip package named .pptx, anything else
// named .ppt), the restrictions checked, the file loaded into a new model
// with a progress object without a receiver, the model finished on a small
// bitmap, and a .ppt saved beside itself.
// Seeds: small .ppt and .pptx fixtures (fuzz/seeds/prez_doc).
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/ProgressObject.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string gPrezDocFolder;

bool prezDocWrite(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts come from the pinned test configuration: the machine's own
    // fontconfig setup keeps memory that the leak checker would report.
    setenv("FONTCONFIG_FILE", ZV_SOURCE_DIR "/platform/graphics/tests/data/fonts.conf", 0);
    gPrezDocFolder = zvtest::makeTempDir("zv-fuzz-prezdoc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gPrezDocFolder.empty() || size == 0 || size > (1u << 22))
        return 0;
    const bool package = size >= 2 && data[0] == 'P' && data[1] == 'K';
    const std::string path = gPrezDocFolder + (package ? "/input.pptx" : "/input.ppt");
    if (!prezDocWrite(path, data, size))
        return 0;
    try
    {
        ORX::PZ_App::PrezmoDocument document(path);
        if (document.file() && !document.NeedOpenPassword())
        {
            ORX::PZ_App::ProgressObject progress(nullptr);
            document.LoadFile(progress);
            document.Postconstruct(64, 48);
            if (!package)
            {
                std::u16string message;
                document.SaveFile(path, path, progress, &message);
            }
        }
    }
    catch (const CsException&)
    {
    }
    ::unlink(path.c_str());
    return 0;
}
