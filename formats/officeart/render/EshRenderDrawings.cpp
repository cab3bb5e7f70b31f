/*
 * Tells a compound file from a bare record tree by its first eight bytes and passes each drawing
 * found to renderOne. Every drawing gets its own tree, renderer and device context, so only the
 * driver carries state from one to the next. CsException becomes a return code here; other
 * exceptions pass through.
 */
#include "formats/officeart/render/EshRenderDrawings.h"

#include <cstring>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/render/EshDocumentDrawings.h"
#include "formats/officeart/render/EshDrawingTree.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"
#include "foundation/base/CsException.h"

namespace {

class NoPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums& type) override
    {
        // The caller gets both signs of failure: the error type and a null bitmap.
        type = EshBlipType_error;
        return nullptr;
    }
};

class PlainRenderer : public EshRenderer
{
public:
    explicit PlainRenderer(EshObjectProvider& provider) : EshRenderer(provider) {}
    EshObject* createObject(uint16_t, uint8_t) const override { return nullptr; }
};

int32_t renderOne(const unsigned char* data, uint32_t size, uint32_t offset, MfGdiIDeviceDriver& driver,
                  const CsRect<int32_t>& frame)
{
    try
    {
        EshDrawingTree tree;
        tree.read(data, size, offset);
        NoPictures pictures;
        PlainRenderer renderer(pictures);
        renderer.setFrame(frame);
        renderer.setViewBounds(frame);
        MfGdiDeviceContext dc;
        dc.Init(driver);
        std::unique_ptr<EshIterator<EshObject>> background(tree.find(EshBackground::Type));
        // Background and root share one device context, and the background goes first because the
        // root's shapes lie over it.
        if (!background->isAtEnd())
            renderer.renderBackground(driver, dc, *background);
        std::unique_ptr<EshIterator<EshObject>> root(tree.getRootIterator());
        renderer.renderRoot(driver, dc, *root);
        return 0;
    }
    catch (const CsException& e)
    {
        // An exception with code 0 answers 1, so that a failure can't be read as success.
        return e.m_code ? e.m_code : 1;
    }
}

} // namespace

int32_t EshRenderDrawingsBytes(const unsigned char* data, uint32_t size, MfGdiIDeviceDriver& driver,
                               const CsRect<int32_t>& frame)
{
    static const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // The size test comes first, so memcmp doesn't read past a short or empty input; such input is
    // taken as a record tree.
    if (size < 8 || std::memcmp(data, signature, 8) != 0)
        return renderOne(data, size, 0, driver, frame);
    EshDocumentDrawings drawings;
    try
    {
        drawings.read(data, size);
    }
    catch (const CsException& e)
    {
        return e.m_code ? e.m_code : 1;
    }
    int32_t first = 0;
    for (const EshDocumentDrawings::Drawing& d : drawings.drawings)
    {
        const int32_t code = renderOne(d.bytes->data(), static_cast<uint32_t>(d.bytes->size()), d.offset, driver, frame);
        // Keeps the earliest failure: drawings ending in 0, 1003 and 1000 answer 1003.
        if (code && !first)
            first = code;
    }
    return first;
}
