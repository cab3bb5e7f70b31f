/*
 * Carries out GDI-style calls on one current device context, with the driver supplying the
 * concrete pens, brushes, fonts, regions and bitmaps. Created objects go into a table by index and
 * later calls select them from there into the context; stock objects have a table of their own.
 * Clip rectangles are gathered first and applied later by commitClipping, which has to run before
 * the context is saved or restored and before its transform or clip changes. Saved contexts form a
 * stack of full copies. Init must come before the calls that create or select objects, as these do
 * nothing until then.
 */
#include "formats/metafile/MfGdiGraphicsDevice.h"

#include <algorithm>
#include <initializer_list>

#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiPalette.h"
#include "foundation/base/ChLog.h"

MfGdiGraphicsDevice::MfGdiGraphicsDevice(MfGdiIDeviceDriver& driver)
    : m_saved(10), m_driver(driver), m_pendingIntersection(0, 0, 0, 0), m_intersectionPending(false),
      m_pendingExclusions(10), m_initialised(false)
{
}

// The stack holds raw pointers to clones made by SaveDC, so contexts that were never restored are
// freed here.
MfGdiGraphicsDevice::~MfGdiGraphicsDevice()
{
    for (uint32_t i = 0; i < m_saved.m_count; ++i)
        delete m_saved.m_vector[i];
    m_saved.resize(0);
}

void MfGdiGraphicsDevice::Init()
{
    m_intersectionPending = false;
    m_pendingIntersection = CsRect<double>(0, 0, 0, 0);
    m_pendingExclusions.resize(0);
    m_context.Init(m_driver);
    // Set last, so that a throw while the driver creates its objects leaves the device
    // uninitialised.
    m_initialised = true;
}

// The path is aborted before the driver finishes, while the context and its objects still exist.
// Clip rectangles that are still pending are dropped, not applied.
void MfGdiGraphicsDevice::Done()
{
    if (!m_initialised)
        return;
    if (m_context.m_path)
        m_context.m_path->Abort(m_context);
    m_driver.Done(m_context);
    m_objects.Clear();
    m_stock.Clear();
    m_intersectionPending = false;
    m_pendingIntersection = CsRect<double>(0, 0, 0, 0);
    m_pendingExclusions.resize(0);
}

// Hands the object over to the table; the callers neither keep nor delete it afterwards.
void MfGdiGraphicsDevice::put(MfGdiObject* object, uint32_t index)
{
    m_objects.PutObject(object, index, nullptr);
}

// Covers the styles that need no bitmap and throws for the others; brushes made from bitmaps go
// through bitmapBrush. The hatch argument counts only for BS_HATCHED.
void MfGdiGraphicsDevice::CreateBrush(MfGdiBrush::BRUSHSTYLE style, const CsColour& colour,
                                      MfGdiBrush::HATCHSTYLE hatch, uint32_t index)
{
    if (!m_initialised)
        return;
    MfGdiBrush* brush;
    switch (style)
    {
    case MfGdiBrush::BS_SOLID:
        brush = m_driver.CreateSolidBrush(colour);
        break;
    case MfGdiBrush::BS_NULL:
        brush = m_driver.CreateNullBrush();
        break;
    case MfGdiBrush::BS_HATCHED:
        brush = m_driver.CreateHatchBrush(colour, hatch);
        break;
    default:
        throw CsException(9001);
    }
    put(brush, index);
}

void MfGdiGraphicsDevice::CreatePen(uint32_t style, int32_t width, const CsColour& colour,
                                    const ChVector<double>& dashes, uint32_t index)
{
    if (m_initialised)
        put(m_driver.CreatePen(style, width, colour, dashes), index);
}

void MfGdiGraphicsDevice::CreatePalette(const ChVector<CsColour>& colours, uint32_t index)
{
    if (!m_initialised)
        return;
    MfGdiPalette* p = new MfGdiPalette;
    try
    {
        *p = colours;
    }
    catch (...)
    {
        // The palette is not in the table yet, so nothing else would free it.
        delete p;
        throw;
    }
    put(p, index);
}

void MfGdiGraphicsDevice::CreateFontIndirectW(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                                              int32_t weight, bool italic, bool underline, bool strikeOut,
                                              CharSetEnums charSet, MfGdiFont::OUT_PRECISION outPrecision,
                                              unsigned char clipPrecision, MfGdiFont::QUALITY quality,
                                              MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                                              const CsString& faceName, const CsString& fullName,
                                              const CsString& style, uint32_t version, uint32_t styleSize,
                                              uint32_t match, uint32_t reserved, uint32_t vendorId,
                                              uint32_t culture, uint32_t index)
{
    if (!m_initialised)
        return;
    put(m_driver.CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                            outPrecision, clipPrecision, quality, pitch, family, faceName, fullName, style, version,
                            styleSize, match, reserved, vendorId, culture),
        index);
}

// The short form of the font call: full name and style stay empty, the remaining numbers are 0,
// and the index is the table's kFirstFree instead of one chosen by the caller.
void MfGdiGraphicsDevice::CreateFontIndirect(int32_t height, int32_t width, int32_t escapement, int32_t orientation,
                                             int32_t weight, bool italic, bool underline, bool strikeOut,
                                             CharSetEnums charSet, MfGdiFont::OUT_PRECISION outPrecision,
                                             unsigned char clipPrecision, MfGdiFont::QUALITY quality,
                                             MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                                             const CsString& faceName)
{
    CreateFontIndirectW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                        outPrecision, clipPrecision, quality, pitch, family, faceName, CsString(), CsString(), 0, 0,
                        0, 0, 0, 0, MfGdiObjectTable::kFirstFree);
}

// An empty bitmap still produces an object, a null brush, so the index is filled and a later
// select finds a brush there. The flag is passed to the driver unchanged: true from the two
// pattern calls without an index, false from CreateDIBPatternBrushPT.
void MfGdiGraphicsDevice::bitmapBrush(MfGdiRasterBitmap& bitmap, bool flag, uint32_t index)
{
    if (!m_initialised)
        return;
    put(bitmap.IsEmpty() ? m_driver.CreateNullBrush() : m_driver.CreateTextureBrush(m_context, bitmap, flag), index);
}

void MfGdiGraphicsDevice::CreatePatternBrush(MfGdiRasterBitmap& bitmap)
{
    bitmapBrush(bitmap, true, MfGdiObjectTable::kFirstFree);
}

void MfGdiGraphicsDevice::CreateDIBPatternBrush(MfGdiRasterBitmap& bitmap)
{
    bitmapBrush(bitmap, true, MfGdiObjectTable::kFirstFree);
}

void MfGdiGraphicsDevice::CreateDIBPatternBrushPT(uint32_t index, MfGdiRasterBitmap& bitmap)
{
    bitmapBrush(bitmap, false, index);
}

// The bitmap's content is not used. The brush is solid in the background colour that is current
// now, and m_backgroundFill marks it as such a brush.
void MfGdiGraphicsDevice::CreateMonoBrush(uint32_t index, MfGdiRasterBitmap&)
{
    if (!m_initialised)
        return;
    MfGdiBrush* brush = m_driver.CreateSolidBrush(m_context.m_bkColour);
    if (brush)
        brush->m_backgroundFill = true;
    put(brush, index);
}

void MfGdiGraphicsDevice::CreateRegion(const ChVector<CsRect<double> >& rects)
{
    if (m_initialised)
        put(m_driver.CreateRegion(m_context, rects), MfGdiObjectTable::kFirstFree);
}

// The bitmap goes back to the caller and not into the object table. The driver also receives the
// palette of the current context, so a palette that the bitmap relies on has to be selected before
// this call. Note that the driver takes flag1 ahead of orientation, unlike the order here.
MfGdiRasterBitmap* MfGdiGraphicsDevice::CreateDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                       const unsigned char* bits, uint32_t bitsLength,
                                                       MfGdiRasterBitmap::DIBColourUsage usage,
                                                       MfGdiRasterBitmap::Orientation orientation, bool flag1,
                                                       bool flag2)
{
    return m_driver.CreateDIBitmap(header, headerLength, bits, bitsLength, usage, m_context.m_palette, flag1,
                                   orientation, flag2);
}

MfGdiRasterBitmap* MfGdiGraphicsDevice::CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                                            const unsigned char* bits, uint32_t bitsLength)
{
    return m_driver.CreateAlphaDIBitmap(header, headerLength, bits, bitsLength, m_context.m_palette);
}

MfGdiRasterBitmap* MfGdiGraphicsDevice::CreateDDBitmap(int32_t width, int32_t height, int32_t planes,
                                                       int32_t bitsPerPixel, const unsigned char* bits,
                                                       uint32_t length, MfGdiRasterBitmap::Orientation orientation)
{
    return m_driver.CreateDDBitmap(width, height, planes, bitsPerPixel, bits, length, m_context.m_palette,
                                   orientation);
}

void MfGdiGraphicsDevice::SelectObject(int64_t index)
{
    if (m_initialised)
        m_objects.SelectInto(index, m_context);
}

// Fills the stock table under GDI's own stock object numbers, which have gaps, so each entry
// carries its index explicitly.
void MfGdiGraphicsDevice::createStockObjects()
{
    struct BrushEntry
    {
        uint32_t index;
        int32_t rgb; // -1: null brush
    };
    // The greys have three equal channels, so the byte order of the colour value makes no
    // difference to them.
    const BrushEntry brushes[] = {{0, 0xFFFFFF}, {1, 0xC0C0C0}, {2, 0x808080}, {3, 0xA9A9A9},
                                  {4, 0x000000}, {5, -1},       {18, 0x000000}};
    for (const BrushEntry& b : brushes)
        m_stock.PutObject(b.rgb < 0 ? m_driver.CreateNullBrush() : m_driver.CreateSolidBrush(CsColour(uint32_t(b.rgb))),
                          b.index, nullptr);
    struct PenEntry
    {
        uint32_t index, style;
        int32_t width;
        uint32_t rgb;
    };
    const PenEntry pens[] = {{6, 0, 1, 0xFFFFFF}, {7, 0, 1, 0x000000}, {8, 5, 0, 0x000000}, {19, 0, 1, 0x000000}};
    for (const PenEntry& p : pens)
        m_stock.PutObject(m_driver.CreatePen(p.style, p.width, CsColour(p.rgb), ChVector<double>()), p.index,
                          nullptr);
    // The STOCK_FONT value serves both as the font to create and as its index in the table. Number
    // 15 is left out because it belongs to the palette below.
    for (uint32_t f : {10u, 11u, 12u, 13u, 14u, 16u, 17u})
        m_stock.PutObject(m_driver.CreateFont(static_cast<MfGdiFont::STOCK_FONT>(f)), f, nullptr);
    MfGdiPalette* palette = new MfGdiPalette;
    palette->SystemDefaultPalette();
    m_stock.PutObject(palette, 15, nullptr);
}

// Selects the object into the context and returns nothing. The table is built on first use, so
// metafiles without stock objects never pay for it, and it is built again if Done has cleared it.
void MfGdiGraphicsDevice::GetStockObject(uint32_t index)
{
    if (!m_initialised)
        return;
    if (m_stock.IsEmpty())
        createStockObjects();
    m_stock.SelectInto(index, m_context);
}

// The range is checked before narrowing: otherwise 0x100000000 would be cut to 0 and delete an
// unrelated object.
void MfGdiGraphicsDevice::DeleteObject(int64_t index)
{
    if (index >= 0 && index <= 0xFFFFFFFFll)
        m_objects.DeleteObject(static_cast<uint32_t>(index));
}

void MfGdiGraphicsDevice::SaveDC()
{
    if (!m_initialised)
        return;
    // Pending rectangles live in the device and not in the context, so they must be worked into
    // the clip region before the copy is taken.
    commitClipping();
    // Bounds the memory that a long run of saves can take up, as each one clones the regions,
    // path, font, pen and brush.
    if (m_saved.m_count >= kMaxSavedContexts)
    {
        ChLogFunction("saved context ignored: too many saved contexts", ChLogAreaDrawing, ChLogLevelWarning,
                      __FILE__, __LINE__);
        return;
    }
    MfGdiDeviceContext* copy = m_context.clone();
    try
    {
        m_saved.push_back(copy);
    }
    catch (...)
    {
        // The stack did not take the copy, so it is still owned here.
        delete copy;
        throw;
    }
    // Done only once the copy is on the stack. The counterpart is the Resume call at the end of
    // RestoreDC.
    if (m_context.m_path && copy->m_path)
        m_context.m_path->Fork(m_context, *copy->m_path);
}

// A negative n counts back from the newest save: with 5 saved contexts, -2 gives c = 2, so one
// context is dropped and the fourth is restored. A value beyond the stack, such as -9, is limited
// to 5 and restores the oldest. The negation is done in 64 bits because -INT32_MIN does not fit in
// 32.
void MfGdiGraphicsDevice::RestoreDC(int32_t n)
{
    if (!m_initialised)
        return;
    const CsPoint<double> before = m_context.m_currentPosition;
    // Uses up the pending rectangles on the context that is about to be replaced; left pending,
    // they would later clip the restored one.
    commitClipping();
    const int64_t s = m_saved.m_count;
    int64_t c = n >= 0 ? s - n : std::min<int64_t>(-static_cast<int64_t>(n), s);
    // Starts at 1 because the last of the c contexts is the one to restore and must stay on the
    // stack for now.
    for (int64_t i = 1; i < c && m_saved.m_count > 0; ++i)
    {
        delete m_saved.back();
        m_saved.pop_back();
    }
    // The loop leaves at least one context if there was one, so this is the case of a restore
    // without a matching save.
    if (m_saved.m_count == 0)
        return;
    MfGdiDeviceContext* top = m_saved.back();
    // The assignment clones the owned objects, so the saved context can be deleted right after it.
    m_context = *top;
    delete top;
    m_saved.pop_back();
    // The position has already been copied by the assignment; it goes through MoveTo as well only
    // if the restore changed it.
    if (m_context.m_currentPosition != before)
        MoveTo(m_context.m_currentPosition[0], m_context.m_currentPosition[1]);
    if (m_context.m_path)
        m_context.m_path->Resume(m_context);
}

// The kind is checked before the cast, since an index may hold any sort of object. An empty slot
// and an object of another kind both give null.
MfGdiPalette* MfGdiGraphicsDevice::paletteAt(uint32_t index)
{
    MfGdiObject* o = m_objects.GetObject(index);
    return o && o->GetKind() == MfGdiObject::KIND_PALETTE ? static_cast<MfGdiPalette*>(o) : nullptr;
}

// Contexts hold their own copy of the palette, so a change to the table's object does not reach
// them by itself. The palette is selected again into the current context and into each saved one
// that uses this index; without the latter, RestoreDC would bring back the old colours. The index
// must hold a palette, which the callers check first.
void MfGdiGraphicsDevice::reselectPalette(uint32_t index)
{
    const MfGdiPalette& p = *paletteAt(index);
    if (m_context.m_palette.TableIndex() == static_cast<int32_t>(index))
        p.SelectInto(m_context);
    for (uint32_t i = 0; i < m_saved.m_count; ++i)
        if (m_saved.m_vector[i]->m_palette.TableIndex() == static_cast<int32_t>(index))
            p.SelectInto(*m_saved.m_vector[i]);
}

void MfGdiGraphicsDevice::SetPaletteEntries(uint32_t start, const ChVector<CsColour>& colours, uint32_t index)
{
    if (!m_initialised)
        return;
    // A palette that is not (or no longer) defined changes nothing.
    MfGdiPalette* palette = paletteAt(index);
    if (!palette)
        return;
    // A larger start would turn negative in the cast to int32_t.
    if (start > 0x7FFFFFFFu)
        throw CsException(9007);
    palette->SetPaletteEntries(static_cast<int32_t>(start), colours);
    reselectPalette(index);
}

// Works on the palette of the current context. A negative table index means that it does not come
// from the object table, and then nothing changes.
void MfGdiGraphicsDevice::SetPaletteEntries(uint32_t start, const ChVector<CsColour>& colours)
{
    if (m_context.m_palette.TableIndex() >= 0)
        SetPaletteEntries(start, colours, static_cast<uint32_t>(m_context.m_palette.TableIndex()));
}

void MfGdiGraphicsDevice::ResizePalette(uint32_t count, uint32_t index)
{
    if (!m_initialised)
        return;
    MfGdiPalette* palette = paletteAt(index);
    if (!palette)
        return;
    // The same limit as for the start of SetPaletteEntries, again because of the signed parameter.
    if (count > 0x7FFFFFFFu)
        throw CsException(9007);
    palette->ResizePalette(static_cast<int32_t>(count));
    reselectPalette(index);
}

void MfGdiGraphicsDevice::ResizePalette(uint32_t count)
{
    if (m_context.m_palette.TableIndex() >= 0)
        ResizePalette(count, static_cast<uint32_t>(m_context.m_palette.TableIndex()));
}

// A high byte of 1 marks a palette index in the low 24 bits, so 0x01000005 reads entry 5 of the
// current palette. Any other value is taken as blue, green and red from high to low: 0x00FF8000
// gives red 0, green 0x80 and blue 0xFF.
void MfGdiGraphicsDevice::GetColour(uint32_t colorref, CsColour& out) const
{
    if ((colorref >> 24) == 1)
    {
        m_context.m_palette.GetColour(static_cast<int32_t>(colorref & 0xFFFFFF), out);
        return;
    }
    out.red = colorref & 0xFF;
    out.green = (colorref >> 8) & 0xFF;
    out.blue = (colorref >> 16) & 0xFF;
}

CharSetEnums MfGdiGraphicsDevice::GetCurrentCharset() const
{
    return m_context.m_font ? m_context.m_font->m_charSet : CharSet_ansi;
}

// The transform setters below share this sequence. Pending clip rectangles are in the coordinates
// of the old mapping, so they are committed first. The old matrix is then held by value, because
// the next call alters the transform, and keepClipInPlace finally adjusts the regions from old to
// new. The result tells whether the setting changed.
bool MfGdiGraphicsDevice::SetMapMode(MfGdiTransform::MAP_MODE mode)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetMapMode(mode);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::SetWindowOrg(double x, double y)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetWindowOrg(x, y);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::SetWindowExt(double x, double y)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetWindowExt(x, y);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::SetViewportOrg(double x, double y)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetViewportOrg(x, y);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::SetViewportExt(double x, double y)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetViewportExt(x, y);
    keepClipInPlace(before);
    return changed;
}

// A relative move needs the same steps as an absolute one, since it shifts the mapping under the
// clip just as much.
bool MfGdiGraphicsDevice::OffsetWindowOrg(double dx, double dy)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.OffsetWindowOrg(dx, dy);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::OffsetViewportOrg(double dx, double dy)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.OffsetViewportOrg(dx, dy);
    keepClipInPlace(before);
    return changed;
}

// The four integers are handed on as given, a denominator of 0 included.
bool MfGdiGraphicsDevice::ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.ScaleWindowExt(xNum, xDenom, yNum, yDenom);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.ScaleViewportExt(xNum, xDenom, yNum, yDenom);
    keepClipInPlace(before);
    return changed;
}

bool MfGdiGraphicsDevice::SetWorldTransform(const CsMatrix2D<double>& m)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.SetWorldTransform(m);
    keepClipInPlace(before);
    return changed;
}

// The command decides how m is combined with the present world transform; the clip steps are the
// same for all of them.
bool MfGdiGraphicsDevice::ModifyWorldTransform(const CsMatrix2D<double>& m,
                                               MfGdiTransform::MODIFY_WORLD_TRANSFORM_COMMAND command)
{
    commitClipping();
    const CsMatrix2D<double> before = m_context.m_transform.GetTransformMatrix();
    const bool changed = m_context.m_transform.ModifyWorldTransform(m, command);
    keepClipInPlace(before);
    return changed;
}

// In GDI a clip region stays where it is on the device when the mapping changes later. The regions
// therefore get both matrices to make up for the difference. Saved contexts are left alone, as
// each carries its own transform along with its regions.
void MfGdiGraphicsDevice::keepClipInPlace(const CsMatrix2D<double>& before)
{
    const CsMatrix2D<double>& after = m_context.m_transform.GetTransformMatrix();
    for (MfGdiRegion* r : {m_context.m_clipRegion, m_context.m_metaRegion, m_context.m_combinedClipRegion})
        if (r)
            r->KeepInPlace(before, after);
}

// Successive rectangles shrink one pending rectangle, so a run of calls costs a single region
// operation: (0, 0, 10, 10) followed by (5, 5, 20, 20) leaves (5, 5, 10, 10).
void MfGdiGraphicsDevice::IntersectClipRect(const CsRect<double>& r)
{
    if (m_intersectionPending)
        m_pendingIntersection.intersect(r);
    else
        m_pendingIntersection = r;
    m_intersectionPending = true;
}

// Gathers the rectangles so that commitClipping can remove them in one Exclude call.
void MfGdiGraphicsDevice::ExcludeClipRect(const CsRect<double>& r)
{
    // Beyond the cap of a region the exclusions could never take effect.
    if (m_pendingExclusions.m_count < 65536)
        m_pendingExclusions.push_back(r);
}

// Applies the intersection first and the exclusions second, whatever order they came in. The
// result is the same, because both only take area away. With nothing pending, the call changes
// nothing, so callers need not test for that.
void MfGdiGraphicsDevice::commitClipping()
{
    if (!m_initialised || !m_context.m_clipRegion)
        return;
    if (m_intersectionPending)
    {
        // Works on a clone because SetClipRegion copies its argument into the clip region and also
        // rebuilds the combined region from it; changing the clip region directly would leave the
        // combined one outdated.
        MfGdiRegion* r = m_context.m_clipRegion->clone();
        r->Intersect(m_context, m_pendingIntersection);
        m_context.SetClipRegion(*r);
        delete r;
        // Cleared after the region has been set, so the rectangle stays pending if one of the
        // steps above throws.
        m_intersectionPending = false;
        m_pendingIntersection = CsRect<double>(0, 0, 0, 0);
    }
    if (m_pendingExclusions.m_count > 0)
    {
        MfGdiRegion* r = m_context.m_clipRegion->clone();
        r->Exclude(m_context, m_pendingExclusions);
        m_context.SetClipRegion(*r);
        delete r;
        m_pendingExclusions.resize(0);
    }
}

// The region is only read and remains the caller's to delete. A null region leaves the clip as it
// was.
void MfGdiGraphicsDevice::combineClip(MfGdiRegion* region, MfGdiRegion::CombineMode mode)
{
    if (!region || !m_context.m_clipRegion)
        return;
    MfGdiRegion* clip = m_context.m_clipRegion->clone();
    clip->Combine(m_context, *region, mode);
    m_context.SetClipRegion(*clip);
    delete clip;
}

MfGdiRegion* MfGdiGraphicsDevice::regionAt(uint32_t index) const
{
    MfGdiObject* o = m_objects.GetObject(index);
    return o && o->GetKind() == MfGdiObject::KIND_REGION ? static_cast<MfGdiRegion*>(o) : nullptr;
}

// An index without a region leaves the clip unchanged, apart from the pending rectangles, which
// are committed either way. They have to go in first, because the combine mode works on the clip
// as it stands.
void MfGdiGraphicsDevice::SelectClipRegion(uint32_t index, MfGdiRegion::CombineMode mode)
{
    if (!m_initialised)
        return;
    commitClipping();
    combineClip(regionAt(index), mode);
}

void MfGdiGraphicsDevice::SelectClipRegion(const ChVector<CsRect<double> >& rects, MfGdiRegion::CombineMode mode)
{
    if (!m_initialised)
        return;
    commitClipping();
    MfGdiRegion* r = m_driver.CreateRegion(m_context, rects);
    combineClip(r, mode);
    // The clip holds the combined result, so this temporary region is no longer needed.
    delete r;
}

// Takes up a table slot without a usable object, so that objects created afterwards do not move
// into that number.
void MfGdiGraphicsDevice::PutPlaceholder()
{
    if (m_initialised)
        put(new MfGdiPlaceholder, MfGdiObjectTable::kFirstFree);
}

// Opens the clip region but not the meta region, so drawing is still limited to the latter:
// infinite intersected with meta is meta.
void MfGdiGraphicsDevice::ResetClipRegion()
{
    if (!m_initialised || !m_context.m_clipRegion)
        return;
    // Rectangles from before the reset are used up here and vanish with the old clip; left
    // pending, they would cut into the new one.
    commitClipping();
    MfGdiRegion* open = m_context.m_clipRegion->clone();
    open->SetInfinite();
    m_context.SetClipRegion(*open);
    delete open;
}

// Turns the context's current path into a temporary region and combines that with the clip; the
// path itself stays in the context.
void MfGdiGraphicsDevice::SelectClipPath(MfGdiRegion::CombineMode mode)
{
    if (!m_initialised || !m_context.m_path)
        return;
    commitClipping();
    MfGdiRegion* r = m_driver.CreateRegion(m_context, *m_context.m_path);
    combineClip(r, mode);
    delete r;
}

void MfGdiGraphicsDevice::SetMetaRgn()
{
    if (!m_initialised)
        return;
    // The pending rectangles must be in the combined region before it becomes the new meta region;
    // otherwise they would end up in the clip that has just been opened.
    commitClipping();
    m_context.SetMetaRegion();
}
