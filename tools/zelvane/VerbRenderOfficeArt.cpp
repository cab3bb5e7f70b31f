// zelvane render-officeart FILE OUT_DIR [--width W]: every OfficeArt drawing
// of a .ppt or .xls drawn with the platform bitmap driver into
// OUT_DIR/drawing-N.png (N from 1 in stream order). A drawing that fails is
// reported on stderr with its error code, the others are still written, and
// the exit status is then 2.
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/officeart/render/EshRenderDocument.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "tools/zelvane/Verb.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Appends the whole stream to out in chunks. False means a read error or too much data, and the
// caller must then drop what was gathered.
bool readDrawingBytes(FILE* f, std::vector<unsigned char>& out)
{
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    {
        // The cap of 0x7FFFFFFF bytes also keeps the later cast of the size to uint32_t from
        // losing bits.
        if (out.size() + n > 0x7FFFFFFFu)
            return false;
        out.insert(out.end(), buffer, buffer + n);
    }
    return !std::ferror(f);
}

int runRenderOfficeArt(const std::vector<std::string>& args)
{
    if (args.size() != 2 && args.size() != 4)
        return zelvane::fail("usage: zelvane render-officeart FILE OUT_DIR [--width W]");
    double width = 960;
    if (args.size() == 4)
    {
        char* end = nullptr;
        const long w = std::strtol(args[3].c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so "800x" leaves end on the "x" and
        // is refused, as is an empty argument, which parses as 0.
        if (args[2] != "--width" || !end || *end || w < 1 || w > 8192)
            return zelvane::fail("usage: zelvane render-officeart FILE OUT_DIR [--width W] (W from 1 to 8192)");
        width = double(w);
    }
    const std::string& path = args[0];
    const std::string& outDir = args[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    std::vector<unsigned char> bytes;
    const bool read = readDrawingBytes(f, bytes);
    std::fclose(f);
    if (!read)
        return zelvane::fail(path + ": cannot read");
    // An existing OUT_DIR is accepted, so a second run can write into the same folder. mkdir
    // creates only the last path component; a missing parent ends the verb here.
    if (::mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST)
        return zelvane::fail(outDir + ": cannot make the folder");

    bool failed = false;
    // The first callback makes a bitmap for a drawing's size, so 960 by 540 asks for 959 by 539.
    // The second gets the drawing's number, driver and error, and saves the PNG. The returned code
    // is kept apart from these per-drawing errors.
    const int32_t code = EshRenderDocument(
        bytes.data(), uint32_t(bytes.size()), width,
        [](double w, double h) -> MfGdiIDeviceDriver* {
            // The bitmap driver makes one pixel more than the size it is given.
            return MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(w - 1, h - 1));
        },
        [&](uint32_t number, MfGdiIDeviceDriver& driver, int32_t error) {
            // An error does not end the callback: whatever the bitmap holds is still saved below.
            if (error)
            {
                std::fprintf(stderr, "zelvane: %s: drawing %u: error %d\n", path.c_str(), number, error);
                failed = true;
            }
            // The downcast holds only because the factory callback above supplies a bitmap driver;
            // change the two together.
            MfiPhoneGdiDeviceDriver& bitmap = static_cast<MfiPhoneGdiDeviceDriver&>(driver);
            const std::string out = outDir + "/drawing-" + std::to_string(number) + ".png";
            ORX::SaveFailure failure;
            // The context is tested first because savePng dereferences it. Without one, failure
            // stays unset and the plain "cannot write" line is printed.
            if (!bitmap.GetContext() || !pg::savePng(*bitmap.GetContext(), out, &failure))
            {
                if (failure)
                    zelvane::failWrite(out, failure);
                else
                    std::fprintf(stderr, "zelvane: %s: cannot write\n", out.c_str());
                failed = true;
            }
        });
    // Takes precedence over failed; PNG files already written are left in place.
    if (code)
        return zelvane::fail(path + ": not a .ppt or .xls file with readable drawings (error " + std::to_string(code) +
                             ")");
    return failed ? zelvane::kExitFailure : 0;
}

zelvane::VerbRegistrar registerRenderOfficeArt({"render-officeart", "FILE OUT_DIR [--width W]",
                                                "draw the OfficeArt drawings of a .ppt or .xls file to PNG files", runRenderOfficeArt});

} // namespace
