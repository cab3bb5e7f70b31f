#pragma once
#include <memory>

#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "foundation/geometry/CsSize.h"
#include "platform/graphics/PgTypes.h"

class iPhoneBitmap;
class iPhonePath;
class iPhoneRegion;
class iPhoneRectRegion;
class iPhoneBrush;
class iPhonePen;
class iPhoneTextFlow;
class iPhoneTextRange;

// The drawing device over the platform 2-D graphics layer: draws into a
// context somebody else owns (dependent driver) or into its own offscreen
// ARGB32 bitmap (bitmap driver). Device calls come in the coordinates of the
// device context's transform, which the driver concatenates to the context's
// transform before drawing.
class MfiPhoneGdiDeviceDriver : public MfGdiIDeviceDriver
{
public:
    // The caller keeps the context alive as long as the driver.
    static MfiPhoneGdiDeviceDriver* CreateDependentDriver(const CsSize<double>& size, pg::Context& context);
    // Null for a size that is not finite or negative, or when the bitmap
    // cannot be made. Large sizes are drawn scaled into about 4,194,304
    // pixels; the driver still reports the size asked for.
    static MfiPhoneGdiDeviceDriver* CreateBitmapDriver(const CsSize<double>& size);
    // The same with a bitmap of width x height pixels (at most as many as
    // above) over the units of size; null when it cannot be made.
    static MfiPhoneGdiDeviceDriver* CreateBitmapDriver(const CsSize<double>& size, int32_t width, int32_t height);
    static constexpr uint64_t kMaxBitmapPixels = 4194304;

    ~MfiPhoneGdiDeviceDriver() override;

    pg::Context* GetContext() const { return m_context; }
    const CsSize<double>& GetSize() const { return m_size; }
    const CsRect<double>& GetViewBox() const { return m_viewBox; }
    // The selection (model positions) highlighted when the flow is drawn.
    void setSelectionRange(const iPhoneTextRange& range);
    // The flow of the last StartFlow, kept for hit tests; null before one.
    iPhoneTextFlow* GetTextFlow() const { return m_flow.get(); }

    // Where the host's drawing area begins on a dependent driver's context
    // (the host's translation of it); read by CreateTextureBrush.
    pg::Point m_drawingOrigin;

    // One line in the context's font and text colour at (x, y), placed by the
    // context's text alignment, turned by the font's escapement about the
    // point, on the background colour in opaque background mode. With one
    // advance per unit, ExtTextOut places each unit by them.
    void ExtTextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text, int32_t, int32_t, int32_t,
                    int32_t, int32_t, const ChVector<int32_t>& advances) override;
    void TextOut(MfGdiDeviceContext& dc, double x, double y, const CsString& text) override;
    void StartFlow(MfGdiDeviceContext& dc, const ChVector<CsRect<int32_t> >& rects,
                   const ChVector<MfGdiParagraphRun::enVerticalAlignment>& alignments,
                   const ChVector<MfGdiCharacterRun*>& characterRuns,
                   const ChVector<MfGdiParagraphRun*>& paragraphRuns) override;
    void Flow(const CsString& text) override;
    void EndFlow() override;
    void EndFlow(uint32_t& count, bool flag) override;
    void ShrinkFlowOnOverflow() override;
    void FitFlowFrom(double share) override;
    void MeasureFlowAt(double pixelsPerUnit) override;
    void UnwrappedFlow() override;
    void FaceHeightFlowLines() override;
    void ShiftThinLines(bool on) override;
    void SnapFillEdges(bool on) override;
    // Cosmetic pens (width 0 or 1) drawn lines of this many target pixels
    // instead of one (a picture played smaller than its own pixels).
    void SetThinnestLine(double pixels) { m_thinnestLine = pixels; }
    void Arc(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye) override;
    // Closed through the centre, filled then outlined.
    void Pie(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
             int32_t ye) override;
    // Closed by its chord, filled then outlined.
    void Chord(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
               int32_t xe, int32_t ye) override;
    void ArcTo(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
               int32_t xe, int32_t ye, CsPoint<double>* current) override;
    void Polyline(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points) override;
    void PolyPolyline(MfGdiDeviceContext& dc, const ChVector<ChVector<CsPoint<double> > >& lines) override;
    void Polygon(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points) override;
    void PolyPolygon(MfGdiDeviceContext& dc, const ChVector<ChVector<CsPoint<double> > >& polygons) override;
    void MoveTo(MfGdiDeviceContext& dc, double x, double y) override;
    void LineTo(MfGdiDeviceContext& dc, double x, double y) override;
    using MfGdiIDeviceDriver::LineTo;
    using MfGdiIDeviceDriver::MoveTo;
    void CloseCurrentPath(MfGdiDeviceContext& dc, bool moveCurrent, CsPoint<double>& start) override;
    void Rectangle(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b) override;
    void ellipse(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b) override;
    void BezierTo(MfGdiDeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                  int32_t y3) override;
    // One cubic segment, stroked.
    void Bezier(MfGdiDeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t x3, int32_t y3) override;
    void RoundRect(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, double rx,
                   double ry) override;
    // A line to the arc's start, then the arc (degrees, counter-clockwise on
    // the page for a positive sweep); the end point is written back.
    void AngleArc(MfGdiDeviceContext& dc, int32_t cx, int32_t cy, uint32_t radius, double start, double sweep,
                  CsPoint<double>& current) override;
    void Comment(const CsString&) override {}
    void Description(const CsString&) override {}
    void StrokeAndFillPath(MfGdiDeviceContext& dc, bool stroke, bool fill) override;
    // PATCOPY fills with the brush, BLACKNESS and WHITENESS with black and
    // white; other raster operations draw nothing.
    void PatBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) override;
    void BitBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& bitmap,
                int32_t sx, int32_t sy, uint32_t rop, const CsMatrix2D<double>& m, uint32_t bk) override;
    void StretchBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h,
                    const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t rop,
                    const CsMatrix2D<double>& m, uint32_t bk) override;
    // The source as StretchBlt draws it; the mask is not applied, as raster
    // operations are not.
    void MaskBlt(MfGdiDeviceContext& dc, int32_t x, int32_t y, int32_t w, int32_t h, const MfGdiRasterBitmap& bitmap,
                 int32_t sx, int32_t sy, const MfGdiRasterBitmap& mask, int32_t mx, int32_t my, uint32_t rop,
                 const CsMatrix2D<double>& m, uint32_t bk) override;
    // The source rectangle mapped onto the parallelogram of the three points
    // (its upper-left, upper-right and lower-left corners); mask not applied.
    void PlgBlt(MfGdiDeviceContext& dc, const CsPoint<double>* points, const MfGdiRasterBitmap& bitmap, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, const MfGdiRasterBitmap& mask, int32_t mx, int32_t my,
                const CsMatrix2D<double>& m, uint32_t bk) override;
    void SetViewBox(MfGdiDeviceContext& dc, double l, double t, double r, double b) override;
    void SetFilledViewBox(MfGdiDeviceContext& dc, double l, double t, double r, double b) override;
    void Done(MfGdiDeviceContext&) override { m_emitted = false; }
    void ReleaseDC(MfGdiDeviceContext&) override {}
    void GradientRect(MfGdiDeviceContext&, const CsPoint<int32_t>&, const CsPoint<int32_t>&, const CsColour&,
                      const CsColour&) override
    {
    }
    void GradientTriangle(MfGdiDeviceContext&, const CsPoint<int32_t>&, const CsPoint<int32_t>&,
                          const CsPoint<int32_t>&, const CsColour&, const CsColour&, const CsColour&) override
    {
    }
    // A pattern of 8 x 8 cells: hatch lines in the colour, on a ground that is
    // transparent, or the background colour in opaque background mode.
    MfGdiBrush* CreateHatchBrush(const CsColour& colour, MfGdiBrush::HATCHSTYLE style) override;
    MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap, bool flag) override;
    MfGdiBrush* CreateTextureBrush(MfGdiDeviceContext& dc, const MfGdiRasterBitmap& bitmap, bool flag,
                                   CsMatrix2D<double>& transform, int32_t, int32_t, int32_t, int32_t) override;
    MfGdiBrush* CreateLinearGradientBrush(MfGdiDeviceContext& dc, const CsRect<double>& extent, const CsColour& start,
                                          const CsColour& end, MfGdiBrush::WRAPMODE wrap,
                                          const CsMatrix2D<double>& transform, bool flag,
                                          const ChVector<CsColour>& stops, const ChVector<double>& positions,
                                          const ChVector<double>& list1, const ChVector<double>& list2) override;
    MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& boundary,
                                        const CsColour& centreColour, const CsPoint<double>& centre,
                                        const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE wrap,
                                        const CsMatrix2D<double>& transform, bool flag,
                                        const ChVector<CsColour>& stops, const ChVector<double>& positions,
                                        const ChVector<double>& list1, const ChVector<double>& list2, double d1,
                                        double d2) override;
    MfGdiBrush* CreatePathGradientBrush(MfGdiDeviceContext& dc, const MfGdiSvg1Path& boundary,
                                        const CsColour& centreColour, const CsPoint<double>& centre,
                                        const ChVector<CsColour>& surround, MfGdiBrush::WRAPMODE wrap,
                                        const CsMatrix2D<double>& transform, bool flag,
                                        const ChVector<CsColour>& stops, const ChVector<double>& positions,
                                        const ChVector<double>& list1, const ChVector<double>& list2, double d1,
                                        double d2) override;
    MfGdiBrush* CreateSolidBrush(const CsColour& colour) override;
    MfGdiBrush* CreateNullBrush() override;
    MfGdiPen* CreatePen() override;
    MfGdiPen* CreatePen(uint32_t style, int32_t width, const CsColour& colour, const ChVector<double>& dashes) override;
    MfGdiFont* CreateFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                          bool italic, bool underline, bool strikeOut, CharSetEnums charSet,
                          MfGdiFont::OUT_PRECISION outPrecision, unsigned char clipPrecision,
                          MfGdiFont::QUALITY quality, MfGdiFont::PITCH pitch, MfGdiFont::FAMILY family,
                          const CsString& faceName, const CsString& fullName, const CsString& style,
                          uint32_t version, uint32_t styleSize, uint32_t match, uint32_t reserved, uint32_t vendorId,
                          uint32_t culture) override;
    MfGdiFont* CreateFont(MfGdiFont::STOCK_FONT stock) override;
    MfGdiPath* CreatePath() override;
    MfGdiRegion* CreateRegion() override;
    MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) override;
    MfGdiRegion* CreateRegion(MfGdiDeviceContext& dc, const MfGdiPath& path) override;
    MfGdiRasterBitmap* CreateDIBitmap(const unsigned char* header, uint32_t headerLength, const unsigned char* bits,
                                      uint32_t bitsLength, MfGdiRasterBitmap::DIBColourUsage usage,
                                      const MfGdiPalette& palette, bool flag1,
                                      MfGdiRasterBitmap::Orientation orientation, bool flag2) override;
    MfGdiRasterBitmap* CreateAlphaDIBitmap(const unsigned char* header, uint32_t headerLength,
                                           const unsigned char* bits, uint32_t bitsLength,
                                           const MfGdiPalette& palette) override;
    MfGdiRasterBitmap* CreateDDBitmap(int32_t width, int32_t height, int32_t planes, int32_t bitsPerPixel,
                                      const unsigned char* bits, uint32_t length, const MfGdiPalette& palette,
                                      MfGdiRasterBitmap::Orientation orientation) override;
    MfGdiRasterBitmap* CreateJPEGBitmap(const unsigned char* data, uint32_t length,
                                        MfGdiRasterBitmap::Orientation orientation) override;
    MfGdiRasterBitmap* CreatePNGBitmap(const unsigned char* data, uint32_t length,
                                       MfGdiRasterBitmap::Orientation orientation) override;
    MfGdiRasterBitmap* CreateMFBitmap(const unsigned char* data, uint32_t length, uint32_t uncompressedLength,
                                      uint32_t width, uint32_t height,
                                      MfGdiRasterBitmap::Orientation orientation) override;
    MfGdiRasterBitmap* CreatePICTBitmap(const unsigned char* data, uint32_t length, uint32_t uncompressedLength,
                                        uint32_t width, uint32_t height,
                                        MfGdiRasterBitmap::Orientation orientation) override;
    MfGdiCharacterRun* CreateCharacterRun(uint32_t count,
                                          const MfGdiCharacterRun::CHARACTER_FORMAT& format) override;
    MfGdiParagraphRun* CreateParagraphRun(uint32_t count,
                                          const MfGdiParagraphRun::PARAGRAPH_FORMAT& format) override;
    void InitBullet(MfGdiBullet& bullet) override { bullet.m_character = 0x2022; }
    bool EmittedGraphics() override { return m_emitted; }

    // Path drawing of a given path: stroke and/or fill under the context's
    // clip region.
    void StrokeAndFillPath(MfGdiDeviceContext& dc, iPhonePath& path, bool stroke, bool fill);
    // Fills the rectangles of a region (logical units of the context) with the
    // context's brush, under its transform, clip region and mix mode; as GDI
    // paints a region, no pen outlines it.
    void PaintRegion(MfGdiDeviceContext& dc, const iPhoneRectRegion& region);

private:
    // A picture cell for a transform that turns or mirrors the picture.
    MfGdiBrush* CreateTurnedTextureBrush(MfGdiDeviceContext& dc, const iPhoneBitmap* bitmap,
                                         const CsMatrix2D<double>& transform, int32_t cropLeft, int32_t cropTop,
                                         int32_t cropRight, int32_t cropBottom);
    MfiPhoneGdiDeviceDriver(const CsSize<double>& size, pg::Context* context, std::unique_ptr<pg::Context> owned);
    // Transform, pen and brush; false when the transform cannot be drawn with.
    bool ApplyContext(MfGdiDeviceContext& dc);
    bool ApplyTransform(MfGdiDeviceContext& dc);
    void ApplyPen(const MfGdiPen* pen);
    void ApplyBrush(const MfGdiDeviceContext& dc, const MfGdiBrush* brush);
    // Fills and outlines the context's current platform path as ellipse does.
    void FillThenOutline(MfGdiDeviceContext& dc);
    // The arc of Pie (closed through the centre) or Chord, filled and outlined.
    void ClosedArc(MfGdiDeviceContext& dc, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys,
                   int32_t xe, int32_t ye, bool throughCentre);
    void ApplyClipRegion(MfGdiDeviceContext& dc);
    // The view box (x1, y1)-(x2, y2) at the scales sx and sy onto the size.
    void setScreenBox(MfGdiDeviceContext& dc, double x1, double y1, double x2, double y2, double sx, double sy);
    void DrawPolyAsPath(MfGdiDeviceContext& dc, const ChVector<CsPoint<double> >& points, bool closed);
    iPhonePath* OpenPath(MfGdiDeviceContext& dc) const;
    // The image of the part (sx, sy, sw, sh) of the bitmap; null when none.
    static pg::ImageRef SourceImage(const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
    // For a metafile bitmap, the part (sx, sy, sw, sh) of the picture played
    // so that the part takes width x height target pixels; null for other
    // bitmaps and when the bitmap's own image has that size.
    static pg::ImageRef ShownImage(const MfGdiRasterBitmap& bitmap, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                   double width, double height);
    void DrawTextLine(MfGdiDeviceContext& dc, double x, double y, const CsString& text,
                      const ChVector<int32_t>& advances);

    pg::Context* m_context;
    std::unique_ptr<pg::Context> m_ownedContext;
    std::unique_ptr<iPhoneRegion> m_appliedClip;
    CsSize<double> m_size;
    CsRect<double> m_viewBox;
    bool m_emitted;
    bool m_thinLinesShifted = false;
    bool m_fillEdgesSnapped = false;
    // The width of a one-unit (cosmetic) pen's line in target pixels.
    double m_thinnestLine = 1.0;
    std::unique_ptr<iPhoneTextFlow> m_flow;
    std::unique_ptr<iPhoneTextRange> m_selection;
};
