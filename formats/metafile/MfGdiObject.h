#pragma once
#include <cstdint>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/ChVector.h"
#include "foundation/geometry/CsMatrix2D.h"
#include "foundation/geometry/CsRect.h"

class MfGdiDeviceContext;
class MfGdiPath;

// Base of every object that an object table can hold and a device context can
// select: fonts, palettes, brushes, pens and regions. The kind is fixed by the
// concrete constructor.
class MfGdiObject : public ChAutoPointable
{
public:
    enum Kind : int32_t
    {
        KIND_FONT = 1,
        KIND_PALETTE = 2,
        KIND_BRUSH = 3,
        KIND_PEN = 4,
        KIND_REGION = 5,
    };

    explicit MfGdiObject(int32_t kind) : m_kind(kind) {}
    ~MfGdiObject() override {}

    // Makes this object the current one of its kind in the context.
    virtual void SelectInto(MfGdiDeviceContext& dc) const = 0;
    // Told the slot when the object is stored in an object table.
    virtual void AdviseObjectTableId(int32_t) {}

    int32_t GetKind() const { return m_kind; }

    int32_t m_kind;
};

// Holds the slot of an object whose record could not be read, so the objects
// after it keep their indices; selecting it changes nothing.
class MfGdiPlaceholder : public MfGdiObject
{
public:
    MfGdiPlaceholder() : MfGdiObject(0) {}
    void SelectInto(MfGdiDeviceContext&) const override {}
};

class MfGdiBrush : public MfGdiObject
{
public:
    enum BRUSHSTYLE : int32_t
    {
        BS_SOLID = 0,
        BS_NULL = 1,
        BS_HATCHED = 2,
        BS_PATTERN = 3,
    };
    // Hatch numbers as metafiles store them.
    enum HATCHSTYLE : int32_t
    {
        HS_HORIZONTAL = 0,
        HS_VERTICAL = 1,
        HS_FDIAGONAL = 2,
        HS_BDIAGONAL = 3,
        HS_CROSS = 4,
        HS_DIAGCROSS = 5,
    };
    // How a gradient continues outside the area that defines it.
    enum WRAPMODE : int32_t
    {
        WRAP_TILE = 0,
        WRAP_TILE_FLIP_X = 1,
        WRAP_TILE_FLIP_Y = 2,
        WRAP_TILE_FLIP_XY = 3,
        WRAP_CLAMP = 4,
    };

    MfGdiBrush() : MfGdiObject(KIND_BRUSH) {}
    virtual BRUSHSTYLE getStyle() const = 0;
    virtual MfGdiBrush* clone() const = 0;

    // A monochrome pattern brush of a metafile: it fills with the context's
    // background colour at the time it is used, as LibreOffice draws it.
    bool m_backgroundFill = false;
};

class MfGdiPen : public MfGdiObject
{
public:
    // A GDI pen style word: the low bits are the line style, the higher bits
    // end cap, join and the geometric flag. 9 to 14 are our own dash styles.
    enum PEN_STYLE : uint32_t
    {
        PS_SOLID = 0,
        PS_DASH = 1,
        PS_DOT = 2,
        PS_DASHDOT = 3,
        PS_DASHDOTDOT = 4,
        PS_NULL = 5,
        PS_INSIDEFRAME = 6,
        PS_USERSTYLE = 7,
        PS_ALTERNATE = 8,
        PS_STYLE_MASK = 0x0000000F,
        PS_ENDCAP_MASK = 0x00000F00,
        PS_JOIN_MASK = 0x0000F000,
        PS_GEOMETRIC = 0x00010000,
    };

    MfGdiPen() : MfGdiObject(KIND_PEN) {}
    virtual bool isNull() const = 0;
    virtual MfGdiPen* clone() const = 0;
};

class MfGdiRegion : public MfGdiObject
{
public:
    // Region combination numbers as metafiles store them.
    enum CombineMode : int32_t
    {
        RGN_AND = 1,
        RGN_OR = 2,
        RGN_XOR = 3,
        RGN_DIFF = 4,
        RGN_COPY = 5,
    };

    MfGdiRegion() : MfGdiObject(KIND_REGION) {}

    // The union of the rectangles.
    virtual void Init(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) = 0;
    // The inside of the path.
    virtual void Init(MfGdiDeviceContext& dc, const MfGdiPath& path) = 0;
    // An infinite region clips nothing.
    virtual bool IsInfinite() const = 0;
    virtual void SetInfinite() = 0;
    virtual bool operator==(const MfGdiRegion& other) const = 0;
    virtual bool operator!=(const MfGdiRegion& other) const { return !(*this == other); }
    virtual void Or(MfGdiDeviceContext& dc, const MfGdiRegion& other) = 0;
    virtual void And(MfGdiDeviceContext& dc, const MfGdiRegion& other) = 0;
    virtual void Xor(MfGdiDeviceContext& dc, const MfGdiRegion& other) = 0;
    // This minus the other.
    virtual void Diff(MfGdiDeviceContext& dc, const MfGdiRegion& other) = 0;
    // This becomes a copy of the other.
    virtual void Copy(MfGdiDeviceContext& dc, const MfGdiRegion& other) = 0;
    // Implementations dispatch through CombineByMode.
    virtual void Combine(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode) = 0;
    virtual void Exclude(MfGdiDeviceContext& dc, const CsRect<double>& rect) = 0;
    virtual void Exclude(MfGdiDeviceContext& dc, const ChVector<CsRect<double> >& rects) = 0;
    virtual void Intersect(MfGdiDeviceContext& dc, const CsRect<double>& rect) = 0;
    // The mapping of logical space changes from one transform to the other:
    // the region keeps its place on the device, as GDI keeps a clip where it
    // was set. Regions that cannot follow stay as they are.
    virtual void KeepInPlace(const CsMatrix2D<double>& before, const CsMatrix2D<double>& after)
    {
        (void)before;
        (void)after;
    }
    // Fills with the context's brush.
    virtual void Paint(MfGdiDeviceContext& dc) const = 0;
    virtual void Invert(MfGdiDeviceContext& dc) const = 0;
    virtual MfGdiRegion* clone() const = 0;

protected:
    // 1 And, 2 Or, 3 Xor, 4 Diff, 5 Copy; any other mode changes nothing.
    void CombineByMode(MfGdiDeviceContext& dc, const MfGdiRegion& other, CombineMode mode);
};

// The current path of a device context. Not an object-table object. While it
// is open, drawing operations add figures to it instead of drawing.
class MfGdiPath : public ChAutoPointable
{
public:
    virtual int32_t State() const = 0;
    // True between Begin and End.
    virtual bool IsOpen() const = 0;
    virtual void Begin(MfGdiDeviceContext& dc) = 0;
    virtual void End(MfGdiDeviceContext& dc) = 0;
    // Discards the path.
    virtual void Abort(MfGdiDeviceContext& dc) = 0;
    // Called on the current path right after the whole context was saved,
    // with the saved copy's path.
    virtual void Fork(MfGdiDeviceContext& dc, MfGdiPath& saved) = 0;
    // Called on the current path right after a saved context was restored.
    virtual void Resume(MfGdiDeviceContext& dc) = 0;
    virtual void WidenPath(MfGdiDeviceContext& dc) = 0;
    virtual void StrokeAndFill(MfGdiDeviceContext& dc, bool stroke, bool fill) = 0;
    virtual MfGdiPath* clone() const = 0;
    virtual void Reset() = 0;
};
