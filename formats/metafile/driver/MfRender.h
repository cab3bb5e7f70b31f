#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

class MfiPhoneGdiDeviceDriver;

// Draws a whole metafile (WMF, EMF or a QuickDraw PICT) into an offscreen
// bitmap driver: the one entry of the host verb, the tests and the fuzz targets.
class MfRender
{
public:
    struct Result
    {
        std::unique_ptr<MfiPhoneGdiDeviceDriver> driver; // its context holds the pixels
        bool malformed = false; // some record was skipped (CsException 9007 deferred)
        Result();
        Result(Result&&);
        ~Result();
    };

    // The picture's own size in pixels at 96 per inch, capped to the
    // driver's largest bitmap; false when the bytes are no metafile.
    static bool pictureSize(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height);
    // Plays the picture fitted into width x height pixels, y down, transparent
    // where nothing is drawn. CsException 9005 for bytes that are no metafile,
    // 1 when the bitmap cannot be made; the players' other codes (the PICT
    // reader's 6002 to 6006 and 1000 among them) pass through.
    static Result renderMetafile(const unsigned char* bytes, size_t size, uint32_t width, uint32_t height);
    // The same picture played as into width x height pixels, drawn into a
    // bitmap of pixelWidth x pixelHeight (the picture at another resolution:
    // a metafile that sets its own viewport in pixels keeps its layout).
    static Result renderMetafile(const unsigned char* bytes, size_t size, uint32_t width, uint32_t height,
                                 uint32_t pixelWidth, uint32_t pixelHeight);
};
