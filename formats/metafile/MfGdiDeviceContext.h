#pragma once
#include <cstdint>

#include "formats/metafile/MfGdiPalette.h"
#include "formats/metafile/MfGdiTransform.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsPoint.h"

class MfGdiIDeviceDriver;
class MfGdiFont;
class MfGdiPen;
class MfGdiBrush;
class MfGdiRegion;
class MfGdiPath;

// The drawing state passed with every call of a drawing device: current
// objects, GDI colours and modes, clip regions, the current path and position
// and the transform. The context owns the objects it points to.
class MfGdiDeviceContext
{
public:
    enum CURVE_DIRECTION : int32_t
    {
        AD_COUNTERCLOCKWISE = 1,
        AD_CLOCKWISE = 2,
    };
    enum POLY_FILLMODE : int32_t
    {
        ALTERNATE = 1,
        WINDING = 2,
    };
    enum TEXT_HORIZONTAL_ALIGN : int32_t
    {
        TA_LEFT = 0,
        TA_RIGHT = 2,
        TA_CENTER = 6,
    };
    enum TEXT_VERTICAL_ALIGN : int32_t
    {
        TA_TOP = 0,
        TA_BOTTOM = 8,
        TA_BASELINE = 24,
    };
    enum TEXT_DIRECTION : int32_t
    {
        TA_LTR = 0,
        TA_RTLREADING = 0x100,
    };
    enum BACKGROUND_MODE : int32_t
    {
        TRANSPARENT = 1,
        OPAQUE = 2,
    };
    enum STRETCH_MODE : int32_t
    {
        BLACKONWHITE = 1,
        WHITEONBLACK = 2,
        COLORONCOLOR = 3,
        HALFTONE = 4,
    };
    // The binary raster operation that copies the pen.
    enum : int32_t
    {
        R2_COPYPEN = 13,
    };

    MfGdiDeviceContext();
    MfGdiDeviceContext(const MfGdiDeviceContext&) = delete;
    virtual ~MfGdiDeviceContext();

    // For a fresh context: the default palette, then the driver's objects in
    // this order: clip, meta and combined regions, path, stock font 14, pen,
    // null brush.
    void Init(MfGdiIDeviceDriver& driver);

    // Take ownership; the held object is deleted unless it is the same one.
    void TakePen(MfGdiPen* pen);
    void TakeBrush(MfGdiBrush* brush);
    // A clone of the argument replaces the held object.
    void SetPen(const MfGdiPen& pen);
    void SetBrush(const MfGdiBrush& brush);
    void SetFont(const MfGdiFont& font);
    // Clip := copy of region; combined := clip intersected with meta.
    void SetClipRegion(const MfGdiRegion& region);
    // Meta := combined; clip := infinite.
    void SetMetaRegion();

    MfGdiDeviceContext* clone() const;
    MfGdiDeviceContext& operator=(const MfGdiDeviceContext& other);

    double m_miterLimit;
    MfGdiFont* m_font;
    CsColour m_textColour;
    int32_t m_breakExtra;
    int32_t m_breakCount;
    int32_t m_charExtra;
    CsColour m_bkColour;
    CsPoint<double> m_brushOrigin;
    CsPoint<double> m_currentPosition;
    CURVE_DIRECTION m_arcDirection;
    POLY_FILLMODE m_polyFillMode;
    MfGdiTransform m_transform;
    MfGdiPen* m_pen;
    MfGdiBrush* m_brush;
    MfGdiPalette m_palette;
    int32_t m_rop2;
    MfGdiRegion* m_clipRegion;
    MfGdiRegion* m_metaRegion;
    MfGdiRegion* m_combinedClipRegion;
    MfGdiPath* m_path;
    TEXT_HORIZONTAL_ALIGN m_textHorizontalAlign;
    TEXT_VERTICAL_ALIGN m_textVerticalAlign;
    TEXT_DIRECTION m_textDirection;
    BACKGROUND_MODE m_bkMode;
    STRETCH_MODE m_stretchMode;
    bool m_updateCurrentPosition;
};
