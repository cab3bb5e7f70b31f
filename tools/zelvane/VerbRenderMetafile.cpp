// zelvane render-metafile IN OUT.png [--width W]: draws a metafile into a PNG
// of the picture's own size at 96 pixels per inch, or W pixels wide.
#include "formats/metafile/MfSniffer.h"
#include "formats/metafile/driver/MfRender.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "tools/zelvane/Verb.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Pictures are read whole; larger files are refused.
constexpr size_t kMaxFileSize = size_t(1) << 30;

// Reads until fread returns 0, so the size need not be known beforehand. A file over the limit and
// a read error both give false, which the caller reports as "cannot read"; bytes may then hold
// only the start of the file.
bool readMetafileBytes(FILE* f, std::vector<unsigned char>& bytes)
{
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    {
        // Tested before the insert, so the vector never grows past the limit; a file of exactly
        // kMaxFileSize bytes still passes.
        if (bytes.size() + n > kMaxFileSize)
            return false;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
    return !std::ferror(f);
}

int runRenderMetafile(const std::vector<std::string>& args)
{
    const char* usage = "usage: zelvane render-metafile IN OUT.png [--width W]";
    if (args.size() != 2 && args.size() != 4)
        return zelvane::fail(usage);
    long requested = 0;
    if (args.size() == 4)
    {
        char* endp = nullptr;
        requested = std::strtol(args[3].c_str(), &endp, 10);
        // A character left at endp means trailing text, as in "640px". An empty argument parses as
        // 0 and fails the lower bound.
        if (args[2] != "--width" || !endp || *endp || requested < 1 || requested > 32767)
            return zelvane::fail(usage);
    }
    const std::string& in = args[0];
    const std::string& out = args[1];
    FILE* f = zelvane::openInput(in);
    if (!f)
        return zelvane::kExitFailure;
    std::vector<unsigned char> bytes;
    const bool read = readMetafileBytes(f, bytes);
    std::fclose(f);
    if (!read)
        return zelvane::fail(in + ": cannot read");

    uint32_t width = 0, height = 0;
    if (!MfRender::pictureSize(bytes.data(), bytes.size(), width, height))
        return zelvane::fail(in + ": not a metafile");
    if (requested > 0)
    {
        // Keeps the proportions, rounded to the nearest pixel: 400 by 300 at width 1000 gives
        // floor(750.5) = 750. It must run before width is overwritten, and the max keeps a very
        // flat picture one row high.
        height = static_cast<uint32_t>(std::max(1.0, std::floor(double(requested) * height / width + 0.5)));
        width = static_cast<uint32_t>(requested);
        // Widened to 64 bits so the product cannot wrap before it is compared.
        if (uint64_t(width) * height > MfiPhoneGdiDeviceDriver::kMaxBitmapPixels || height > 32767)
            return zelvane::fail(in + ": picture too large at that width");
    }
    try
    {
        MfRender::Result r = MfRender::renderMetafile(bytes.data(), bytes.size(), width, height);
        ORX::SaveFailure failure;
        if (!r.driver->GetContext()->savePng(out, &failure))
            return failure ? zelvane::failWrite(out, failure) : zelvane::fail(out + ": cannot write");
        // Checked after the save, so the part that could be drawn is on disk even though the verb
        // reports a failure.
        if (r.malformed)
            return zelvane::fail(in + ": malformed record (picture written as far as it could be drawn)");
    }
    catch (const CsException& e)
    {
        if (e.m_code == 9005)
            return zelvane::fail(in + ": not a metafile");
        if (e.m_code == 9007)
            return zelvane::fail(in + ": malformed record");
        // These codes share one message, so the number is printed to tell them apart.
        if ((e.m_code >= 6002 && e.m_code <= 6006) || e.m_code == 1000)
            return zelvane::fail(in + ": malformed picture (error " + std::to_string(e.m_code) + ")");
        return zelvane::fail(in + ": metafile error " + std::to_string(e.m_code));
    }
    return 0;
}

zelvane::VerbRegistrar registerRenderMetafile({"render-metafile", "IN OUT.png [--width W]", "draw a metafile into a PNG", runRenderMetafile});

} // namespace
