/*
 * Builds, copies and frees the drawing state that travels with the drawing calls. A new context
 * holds plain defaults and null pointers, and Init then fills the pointers from the driver. After
 * that, setters either take over a passed object or store a clone of it, so no two contexts share
 * an owned object. SaveDC and RestoreDC of the graphics device rest on this, as they copy whole
 * contexts through clone and operator=.
 */
#include "formats/metafile/MfGdiDeviceContext.h"

#include "formats/metafile/MfGdiFont.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "formats/metafile/MfGdiObject.h"

namespace {

// Replaces an owned object by a clone of the source's, or by null.
template <class T>
void replaceByClone(T*& held, const T* source)
{
    // Cloning comes before the delete, so a throwing clone leaves the held object in place, and a
    // source that is the held object itself is still alive while it is copied.
    T* copy = source ? source->clone() : nullptr;
    delete held;
    held = copy;
}

} // namespace

MfGdiDeviceContext::MfGdiDeviceContext()
    : m_miterLimit(10.0), m_font(nullptr), m_textColour(0x000000u), m_breakExtra(0), m_breakCount(0),
      m_charExtra(0), m_bkColour(0xFFFFFFu), m_brushOrigin(0, 0), m_currentPosition(0, 0),
      m_arcDirection(AD_COUNTERCLOCKWISE), m_polyFillMode(ALTERNATE), m_pen(nullptr), m_brush(nullptr),
      m_rop2(R2_COPYPEN), m_clipRegion(nullptr), m_metaRegion(nullptr), m_combinedClipRegion(nullptr),
      m_path(nullptr), m_textHorizontalAlign(TA_LEFT), m_textVerticalAlign(TA_TOP), m_textDirection(TA_LTR),
      m_bkMode(OPAQUE), m_stretchMode(BLACKONWHITE), m_updateCurrentPosition(false)
{
}

MfGdiDeviceContext::~MfGdiDeviceContext()
{
    delete m_path;
    delete m_clipRegion;
    delete m_metaRegion;
    delete m_combinedClipRegion;
    delete m_font;
    delete m_pen;
    delete m_brush;
}

// The owned pointers are overwritten without a delete, so they must still be null here.
void MfGdiDeviceContext::Init(MfGdiIDeviceDriver& driver)
{
    m_palette.SystemDefaultPalette();
    m_clipRegion = driver.CreateRegion();
    m_metaRegion = driver.CreateRegion();
    m_combinedClipRegion = driver.CreateRegion();
    m_path = driver.CreatePath();
    m_font = driver.CreateFont(MfGdiFont::DEVICE_DEFAULT_FONT);
    m_pen = driver.CreatePen();
    m_brush = driver.CreateNullBrush();
}

void MfGdiDeviceContext::TakePen(MfGdiPen* pen)
{
    // Deleting first would leave the context pointing at a freed pen when the same one is passed
    // again.
    if (pen == m_pen)
        return;
    delete m_pen;
    m_pen = pen;
}

void MfGdiDeviceContext::TakeBrush(MfGdiBrush* brush)
{
    if (brush == m_brush)
        return;
    delete m_brush;
    m_brush = brush;
}

void MfGdiDeviceContext::SetPen(const MfGdiPen& pen)
{
    replaceByClone(m_pen, &pen);
}

void MfGdiDeviceContext::SetBrush(const MfGdiBrush& brush)
{
    replaceByClone(m_brush, &brush);
}

void MfGdiDeviceContext::SetFont(const MfGdiFont& font)
{
    replaceByClone(m_font, &font);
}

void MfGdiDeviceContext::SetClipRegion(const MfGdiRegion& region)
{
    if (!m_clipRegion || !m_combinedClipRegion)
        return;
    // Without a meta region, the combined region is just the new clip.
    m_clipRegion->Copy(*this, region);
    m_combinedClipRegion->Copy(*this, region);
    if (m_metaRegion)
        m_combinedClipRegion->And(*this, *m_metaRegion);
}

// The combined region needs no update: an infinite clip intersected with the new meta region gives
// the same area again.
void MfGdiDeviceContext::SetMetaRegion()
{
    if (!m_metaRegion || !m_combinedClipRegion || !m_clipRegion)
        return;
    m_metaRegion->Copy(*this, *m_combinedClipRegion);
    m_clipRegion->SetInfinite();
}

MfGdiDeviceContext* MfGdiDeviceContext::clone() const
{
    MfGdiDeviceContext* c = new MfGdiDeviceContext;
    try
    {
        *c = *this;
    }
    catch (...)
    {
        // Frees the objects cloned before the failure, as the destructor copes with pointers that
        // are still null.
        delete c;
        throw;
    }
    return c;
}

MfGdiDeviceContext& MfGdiDeviceContext::operator=(const MfGdiDeviceContext& o)
{
    if (this == &o)
        return *this;
    m_miterLimit = o.m_miterLimit;
    m_textColour = o.m_textColour;
    m_breakExtra = o.m_breakExtra;
    m_breakCount = o.m_breakCount;
    m_charExtra = o.m_charExtra;
    m_bkColour = o.m_bkColour;
    m_brushOrigin = o.m_brushOrigin;
    m_currentPosition = o.m_currentPosition;
    m_arcDirection = o.m_arcDirection;
    m_polyFillMode = o.m_polyFillMode;
    m_transform = o.m_transform;
    m_palette = o.m_palette;
    m_rop2 = o.m_rop2;
    m_textHorizontalAlign = o.m_textHorizontalAlign;
    m_textVerticalAlign = o.m_textVerticalAlign;
    m_textDirection = o.m_textDirection;
    m_bkMode = o.m_bkMode;
    m_stretchMode = o.m_stretchMode;
    m_updateCurrentPosition = o.m_updateCurrentPosition;
    // A null pointer in the source also clears the object here. If a clone throws midway, the
    // context is a mix of old and new state, but its pointers all remain valid to delete.
    replaceByClone(m_path, o.m_path);
    replaceByClone(m_clipRegion, o.m_clipRegion);
    replaceByClone(m_metaRegion, o.m_metaRegion);
    replaceByClone(m_combinedClipRegion, o.m_combinedClipRegion);
    replaceByClone(m_font, o.m_font);
    replaceByClone(m_pen, o.m_pen);
    replaceByClone(m_brush, o.m_brush);
    return *this;
}
