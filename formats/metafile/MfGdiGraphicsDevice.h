/*
 * Turns a sequence of GDI-style calls into calls on a driver, keeping between them the state that
 * GDI drawing depends on. Attribute setters only change the device context; drawing methods as a
 * rule apply clipping that is still pending and then pass that same context to the driver. Region
 * operations take their region from the object table, or have the driver build one, and let the
 * region paint or invert itself. A drawing call uses the context as it stands at that moment, so
 * calls have to arrive in the order of the picture's records.
 */
#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiObject.h"
#include "formats/metafile/MfGdiObjectTable.h"
#include "formats/metafile/MfGdiRasterBitmap.h"
#include "foundation/base/ChCharSet.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsRect.h"

class MfGdiIDeviceDriver;

// The GDI state machine that the metafile players drive, one call per
// record: the current device context, saved contexts, the picture's object
// table, stock objects and clipping applied lazily before the next drawing.
// Calls made before Init do nothing.
class MfGdiGraphicsDevice
{
public:
    // Saved contexts beyond this many are refused (with a warning).
    static constexpr uint32_t kMaxSavedContexts = 1024;

    // The driver is kept as a reference, so it has to outlive the device, and one device stays
    // tied to one driver for its whole life.
    explicit MfGdiGraphicsDevice(MfGdiIDeviceDriver& driver);
    // m_saved holds plain pointers to contexts and m_driver is a reference, so a memberwise copy
    // would leave two devices sharing the same saved contexts.
    MfGdiGraphicsDevice(const MfGdiGraphicsDevice&) = delete;
    MfGdiGraphicsDevice& operator=(const MfGdiGraphicsDevice&) = delete;
    // Virtual, so that a derived device can be deleted through a pointer to this class.
    virtual ~MfGdiGraphicsDevice();

    void Init();
    void Done();
    // The number of object-table entries the picture declares (its header's
    // handle count); indices at or above it are refused with 9007.
    MfGdiDeviceContext& Context() { return m_context; }
    MfGdiIDeviceDriver& Driver() { return m_driver; }
    MfGdiObjectTable& Objects() { return m_objects; }
    // Reads the length of m_saved, so a caller can note the depth before a nested run of records
    // and compare it afterwards.
    uint32_t SavedCount() const { return m_saved.m_count; }

    // Objects (index kFirstFree: the first free entry).
    void CreateBrush(MfGdiBrush::BRUSHSTYLE style, const CsColour& colour, MfGdiBrush::HATCHSTYLE hatch,
                     uint32_t index);
    void CreatePen(uint32_t style, int32_t width, const CsColour& colour, const ChVector<double>& dashes,
                   uint32_t index);
    void CreatePalette(const ChVector<CsColour>& colours, uint32_t index);
    void CreateFontIndirectW(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                             bool italic, bool underline, bool strikeOut, CharSetEnums charSet,
                             MfGdiFont::OUT_PRECISION outPrecision, unsigned char clipPrecision,
                             MfGdiFont::QUALITY quality, MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                             const CsString& faceName, const CsString& fullName, const CsString& style,
                             uint32_t version, uint32_t styleSize, uint32_t match, uint32_t reserved,
                             uint32_t vendorId, uint32_t culture, uint32_t index);
    // Has no index parameter, so the caller cannot choose the table entry here, as it can with the
    // W form above.
    void CreateFontIndirect(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                            bool italic, bool underline, bool strikeOut, CharSetEnums charSet,
                            MfGdiFont::OUT_PRECISION outPrecision, unsigned char clipPrecision,
                            MfGdiFont::QUALITY quality, MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                            const CsString& faceName);
    void CreatePatternBrush(MfGdiRasterBitmap& bitmap);
    void CreateDIBPatternBrush(MfGdiRasterBitmap& bitmap);
    void CreateDIBPatternBrushPT(uint32_t index, MfGdiRasterBitmap& bitmap);
    void CreateMonoBrush(uint32_t index, MfGdiRasterBitmap& bitmap);
    void CreateRegion(const ChVector<CsRect<double> >& rects);
    // Bitmaps for the caller, not stored.
    MfGdiRasterBitmap* CreateDIBitmap(const unsigned char* header, uint32_t headerLength, const unsigned char* bits,
                                      uint32_t bitsLength, MfGdiRasterBitmap::DIBColourUsage usage,
                                      MfGdiRasterBitmap::Orientation orientation, bool flag1, bool flag2);
    MfGdiRasterBitmap* CreateDDBitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel,
                                      const unsigned char* bits, uint32_t length,
                                      MfGdiRasterBitmap::Orientation orientation);
    MfGdiRasterBitmap* CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                           const unsigned char* bits, uint32_t bitsLength);

    // Signed 64 bits hold every uint32_t value as well as negative ones: 0x80000005 arrives as
    // 2147483653, where int32_t would make it negative.
    void SelectObject(int64_t index);
    void GetStockObject(uint32_t index);
    void DeleteObject(int64_t index);

    void SaveDC();
    void RestoreDC(int32_t n);

    void SetPaletteEntries(uint32_t start, const ChVector<CsColour>& colours, uint32_t index);
    void SetPaletteEntries(uint32_t start, const ChVector<CsColour>& colours);
    void ResizePalette(uint32_t count, uint32_t index);
    void ResizePalette(uint32_t count);
    void RealizePalette() {}
    // A COLORREF word: top byte 1 names a palette entry.
    void GetColour(uint32_t colorref, CsColour& out) const;
    CharSetEnums GetCurrentCharset() const;

    // The inline setters from here on store into m_context and send nothing to the driver. It
    // meets the new value with the next call that is passed the context, so several changes
    // between two drawings cost only the stores.
    void SetBkColour(const CsColour& c) { m_context.m_bkColour = c; }
    // Text and background colour matter for bitmaps too: BitBlt, MaskBlt and PlgBlt hand both to
    // the bitmap's SetMonoColours, and StretchBlt does so when the bitmap's palette is empty. A
    // change therefore affects later blits as well as later text.
    void SetTextColour(const CsColour& c) { m_context.m_textColour = c; }
    void SetBkMode(MfGdiDeviceContext::BACKGROUND_MODE m) { m_context.m_bkMode = m; }
    void SetStretchBltMode(MfGdiDeviceContext::STRETCH_MODE m) { m_context.m_stretchMode = m; }
    void SetPolyFillMode(MfGdiDeviceContext::POLY_FILLMODE m) { m_context.m_polyFillMode = m; }
    void SetRop2(int32_t rop) { m_context.m_rop2 = rop; }
    void SetArcDirection(MfGdiDeviceContext::CURVE_DIRECTION d) { m_context.m_arcDirection = d; }
    void setMiterLimit(double m) { m_context.m_miterLimit = m; }
    // The two values belong together. In GDI the extra space is shared out over that many break
    // characters, so 12 units over 4 breaks add 3 to each. A count of 0 is stored as it is, so
    // code that divides by it has to test first.
    void SetTextJustification(int32_t extra, int32_t count)
    {
        m_context.m_breakExtra = extra;
        m_context.m_breakCount = count;
    }
    void SetTextCharExtra(int32_t extra) { m_context.m_charExtra = extra; }
    // The first flag steers TextOut: when it is true, TextOut ignores its own x and y, starts at
    // the current position and, if a font is selected, moves that position on past the text.
    void SetTextAlign(bool updateCurrentPosition, MfGdiDeviceContext::TEXT_HORIZONTAL_ALIGN h,
                      MfGdiDeviceContext::TEXT_VERTICAL_ALIGN v, MfGdiDeviceContext::TEXT_DIRECTION d)
    {
        m_context.m_updateCurrentPosition = updateCurrentPosition;
        m_context.m_textHorizontalAlign = h;
        m_context.m_textVerticalAlign = v;
        m_context.m_textDirection = d;
    }
    void SetBrushOrg(double x, double y) { m_context.m_brushOrigin = CsPoint<double>(x, y); }

    bool SetMapMode(MfGdiTransform::MAP_MODE mode);
    bool SetWindowOrg(double x, double y);
    bool SetWindowExt(double x, double y);
    bool SetViewportOrg(double x, double y);
    bool SetViewportExt(double x, double y);
    bool OffsetWindowOrg(double dx, double dy);
    bool OffsetViewportOrg(double dx, double dy);
    // In GDI a scale call multiplies the extent already set by the fraction given, so it is
    // relative: an extent of 300 scaled by 2 over 3 becomes 200, and the same call again starts
    // from 200.
    bool ScaleWindowExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    bool ScaleViewportExt(int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom);
    bool SetWorldTransform(const CsMatrix2D<double>& m);
    bool ModifyWorldTransform(const CsMatrix2D<double>& m, MfGdiTransform::MODIFY_WORLD_TRANSFORM_COMMAND command);

    void IntersectClipRect(const CsRect<double>& r);
    void ExcludeClipRect(const CsRect<double>& r);
    void SelectClipRegion(uint32_t index, MfGdiRegion::CombineMode mode);
    void SelectClipRegion(const ChVector<CsRect<double> >& rects, MfGdiRegion::CombineMode mode);
    // Takes the first free slot for an object that could not be made.
    void PutPlaceholder();
    // Back to no clipping but the meta region's (a selection of no region).
    void ResetClipRegion();
    void SelectClipPath(MfGdiRegion::CombineMode mode);
    void SetMetaRgn();
    // Drawing methods call this before they reach the driver, so that clip changes gathered since
    // the last drawing are in force for the next one. A new drawing method needs the same call
    // after its m_initialised test, or it would draw under the earlier clip.
    void commitClipping();

    // Drawing (the second file).
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void BezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void ArcTo(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void AngleArc(int32_t x, int32_t y, uint32_t radius, double start, double sweep);
    void CloseCurrentPath(bool moveCurrent);
    void Polyline(const ChVector<CsPoint<double> >& points);
    void PolyPolyline(const ChVector<ChVector<CsPoint<double> > >& lines);
    void Arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void Chord(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void Pie(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye);
    void Bezier(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void Rectangle(int32_t l, int32_t t, int32_t r, int32_t b);
    void RoundRect(int32_t l, int32_t t, int32_t r, int32_t b, double rx, double ry);
    void ellipse(int32_t l, int32_t t, int32_t r, int32_t b);
    void Polygon(const ChVector<CsPoint<double> >& points);
    void PolyPolygon(const ChVector<ChVector<CsPoint<double> > >& polygons);
    void BeginPath();
    void EndPath();
    void AbortPath();
    void WidenPath();
    void StrokeAndFillPath(bool stroke, bool fill);
    void FillRgn(uint32_t region, uint32_t brush);
    void FillRgn(const ChVector<CsRect<double> >& rects, uint32_t brush);
    void PaintRgn(uint32_t region);
    void PaintRgn(const ChVector<CsRect<double> >& rects);
    void InvertRgn(uint32_t region);
    void InvertRgn(const ChVector<CsRect<double> >& rects);
    void FrameRegion(uint32_t, uint32_t, int32_t, int32_t) {}
    void PatBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
    void BitBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy,
                uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk);
    void StretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh, uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk);
    void MaskBlt(int32_t x, int32_t y, int32_t w, int32_t h, MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy,
                 MfGdiRasterBitmap& mask, int32_t mx, int32_t my, uint32_t rop, const CsMatrix2D<double>& m,
                 uint32_t bk);
    void PlgBlt(const CsPoint<double>* points, MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh, MfGdiRasterBitmap& mask, int32_t mx, int32_t my, const CsMatrix2D<double>& m,
                uint32_t bk);
    void TextOut(int32_t x, int32_t y, const CsString& text);
    void SetViewBox(double l, double t, double r, double b);
    void Description(const CsString& text);

private:
    void put(MfGdiObject* object, uint32_t index);
    void bitmapBrush(MfGdiRasterBitmap& bitmap, bool flag, uint32_t index);
    void createStockObjects();
    // The palette at the index, or CsException 9001.
    MfGdiPalette* paletteAt(uint32_t index);
    void reselectPalette(uint32_t index);
    void combineClip(MfGdiRegion* region, MfGdiRegion::CombineMode mode);
    // A clip stays where it was set on the device when the mapping changes.
    void keepClipInPlace(const CsMatrix2D<double>& before);
    // The result can be null: withRegion tests it and then skips its operation.
    MfGdiRegion* regionAt(uint32_t index) const;
    void paintWithBrush(MfGdiRegion& region, uint32_t brush);
    // Lets the four public path calls share one set of checks in pathCall. The switch there has no
    // default, so a value added here without a case of its own would apply the clipping and then
    // do nothing else.
    enum PathOp
    {
        PATH_BEGIN,
        PATH_END,
        PATH_ABORT,
        PATH_WIDEN,
    };
    // Applies pending clipping and calls the operation on the context's path.
    void pathCall(PathOp op);
    // Applies pending clipping and calls f with the region at the index (when
    // it is one) or a temporary region made of the rectangles.
    template <class F>
    void withRegion(uint32_t index, F f);
    // Both overloads are defined in the drawing source file, so they can be used only there; a
    // call from another source file would compile but find no body at link time.
    template <class F>
    void withRegion(const ChVector<CsRect<double> >& rects, F f);

    // The live state. Driver, path and region calls are handed this very object, so an operation
    // that needs a different selection for a moment works on a clone, as paintWithBrush does.
    MfGdiDeviceContext m_context;
    // Its length is what SavedCount reports, and kMaxSavedContexts bounds it, so a picture that
    // keeps saving cannot use up memory without limit.
    ChVector<MfGdiDeviceContext*> m_saved;
    MfGdiIDeviceDriver& m_driver;
    // The entries that record indices refer to; paintWithBrush looks its brush up here.
    MfGdiObjectTable m_objects;
    // A table of its own, so an index into m_objects and the same number here are two different
    // entries.
    MfGdiObjectTable m_stock;
    // One rectangle can stand for several intersections, because rectangles intersect in a
    // rectangle again: x from 0 to 10 with x from 5 to 20 leaves 5 to 10.
    CsRect<double> m_pendingIntersection;
    // A separate flag is needed because an empty rectangle is a meaningful clip that hides
    // everything, so emptiness cannot also stand for "nothing pending".
    bool m_intersectionPending;
    // A list, unlike the intersection: cutting two separate rectangles out of an area leaves a
    // shape that no single rectangle describes.
    ChVector<CsRect<double> > m_pendingExclusions;
    // Drawing methods test this first and return before commitClipping, so an early call leaves
    // the context and any pending clipping as they were.
    bool m_initialised;
};
