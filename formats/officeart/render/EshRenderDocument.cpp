/*
 * Reads a document's drawings and renders each one onto a driver of its own, made by the caller's
 * factory. EshRenderDocument settles one frame and output size for the whole document, then calls
 * drawOne per drawing and passes the result code to the caller's callback. drawOne builds the
 * shape tree, the picture source and the renderer afresh, so a drawing that fails with a
 * CsException does not stop the next.
 */
#include "formats/officeart/render/EshRenderDocument.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/render/EshDocumentDrawings.h"
#include "formats/officeart/render/EshDocumentPictures.h"
#include "formats/officeart/render/EshDrawingTree.h"
#include "formats/officeart/render/EshObjectProvider.h"
#include "formats/officeart/render/EshRenderer.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsException.h"

namespace {

class DocumentRenderer : public EshRenderer
{
public:
    explicit DocumentRenderer(EshObjectProvider& provider) : EshRenderer(provider) {}
    EshObject* createObject(uint16_t, uint8_t) const override { return nullptr; }
};

// The eight colours of a presentation's scheme atom.
class EightColours : public EshHostColorScheme
{
public:
    explicit EightColours(const std::vector<uint32_t>& words)
    {
        for (size_t i = 0; i < 8 && i < words.size(); ++i)
        {
            const uint32_t w = words[i];
            // Swaps the first and third bytes and drops the top one: 0x00332211 becomes 0x112233.
            m_colours[i] = CsColour(((w & 0xFF) << 16) | (w & 0xFF00) | ((w >> 16) & 0xFF));
        }
    }
    // The pointer refers into this object and is valid only while it lives.
    const CsColour* getSchemeColor(uint16_t index) const override { return index < 8 ? &m_colours[index] : nullptr; }
    EshHostColorScheme* clone() const override { return new EightColours(*this); }

private:
    CsColour m_colours[8];
};

// A workbook cell anchor (flags, then column, offset, row, offset for the
// two corners; offsets in 1/1024 of a column and 1/256 of a row) on a grid
// of 64 × 20 units per cell.
bool readCellAnchor(const unsigned char* body, uint32_t length, CsRect<int32_t>& bounds)
{
    // Two bytes of flags and eight 16-bit values make 18.
    if (length < 18)
        return false;
    auto at = [&](int i) { return int64_t(CsLeReadUnsignedShort(body + 2 + 2 * i)); };
    // Column 2 with offset 512 gives 128 + 32 = 160; row 3 with offset 128 gives 60 + 10 = 70.
    // Even the largest 16-bit inputs fit the 32-bit result.
    const int64_t l = at(0) * 64 + at(1) * 64 / 1024, t = at(2) * 20 + at(3) * 20 / 256;
    const int64_t r = at(4) * 64 + at(5) * 64 / 1024, b = at(6) * 20 + at(7) * 20 / 256;
    bounds = CsRect<int32_t>(int32_t(l), int32_t(t), int32_t(r), int32_t(b));
    return true;
}

int32_t drawOne(const EshDocumentDrawings& document, const EshDocumentDrawings::Drawing& d, MfGdiIDeviceDriver& driver,
                const CsRect<int32_t>& frame, double height)
{
    try
    {
        EshDrawingTree tree;
        if (document.workbook)
            tree.read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset, readCellAnchor);
        else
            tree.read(d.bytes->data(), uint32_t(d.bytes->size()), d.offset);
        // The drawing group holds the blip store.
        const EshDocumentDrawings::Drawing* group = nullptr;
        // The first match wins; without one the picture source gets a null buffer and offset 0.
        for (const EshDocumentDrawings::Drawing& g : document.drawings)
            if (g.holder == 0x040B || g.holder == 0x00EB)
            {
                group = &g;
                break;
            }
        // Declared before the renderer, which is built on a reference to it, so it is destroyed
        // after it.
        EshDocumentPictures pictures(group ? group->bytes : nullptr, group ? group->offset : 0, document.pictures);
        DocumentRenderer renderer(pictures);
        if (document.masterScheme.size() == 8)
            renderer.setHostColorScheme(EightColours(document.masterScheme));
        renderer.setFrame(frame);
        renderer.setViewBounds(frame);
        MfGdiDeviceContext dc;
        dc.Init(driver);
        // The device's y axis points up: the view turns it down.
        dc.m_transform.SetViewTransform(CsMatrix2D<double>(1, 0, 0, -1, 0, height));
        driver.SetViewBox(dc, frame[0], frame[1], frame[2], frame[3]);
        // The background goes first so that the shapes are painted over it.
        std::unique_ptr<EshIterator<EshObject>> background(tree.find(EshBackground::Type));
        if (!background->isAtEnd())
            renderer.renderBackground(driver, dc, *background);
        std::unique_ptr<EshIterator<EshObject>> root(tree.getRootIterator());
        renderer.renderRoot(driver, dc, *root);
        driver.Done(dc);
        return 0;
    }
    catch (const CsException& e)
    {
        // A code of 0 becomes 1, since 0 reports success.
        return e.m_code ? e.m_code : 1;
    }
}

} // namespace

int32_t EshRenderDocument(const unsigned char* data, uint32_t size, double width, const EshDriverMaker& makeDriver,
                          const EshDrawingDone& done)
{
    EshDocumentDrawings document;
    try
    {
        document.read(data, size);
    }
    catch (const CsException& e)
    {
        return e.m_code ? e.m_code : 1;
    }
    CsRect<int32_t> frame(0, 0, 960, 540);
    // Workbooks, and slides whose size is not positive or exceeds 1000000, keep the default frame.
    // The frame's width is thus never zero when it divides below.
    if (!document.workbook && document.slideWidth > 0 && document.slideHeight > 0 &&
        document.slideWidth <= 1000000 && document.slideHeight <= 1000000)
        frame = CsRect<int32_t>(0, 0, document.slideWidth, document.slideHeight);
    // The negated comparison also catches NaN; infinity needs the second test.
    if (!(width > 0) || !std::isfinite(width))
        width = 960;
    // Keeps the frame's proportions, with at least one unit of height: width 960 on a 720 x 540
    // slide gives 720.
    const double height = std::max(1.0, std::round(width * frame[3] / frame[2]));
    uint32_t number = 0;
    for (const EshDocumentDrawings::Drawing& d : document.drawings)
    {
        // Counted before the driver is made, so numbers start at 1 and still match the drawing's
        // position when an earlier one was skipped.
        ++number;
        std::unique_ptr<MfGdiIDeviceDriver> driver(makeDriver(width, height));
        if (!driver)
            continue;
        const int32_t code = drawOne(document, d, *driver, frame, height);
        // Called for failed drawings too. The driver is destroyed when this iteration ends, so the
        // callback must take what it needs from it now.
        done(number, *driver, code);
    }
    // Drawing failures reach the caller only through the callback; this 0 means the document was
    // read.
    return 0;
}
