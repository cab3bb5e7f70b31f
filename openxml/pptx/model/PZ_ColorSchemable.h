#pragma once
#include <cstdint>

#include "openxml/pptx/model/PZ_ColorTransform.h"
#include "openxml/pptx/model/PZ_UtilsRefCountedList.h"
#include "openxml/pptx/model/ZV_Color.h"

namespace ORX {
namespace PZ_Utils {

typedef RefCountedList<PZ_ColorTransform, 5> PZ_ColorTransformList;

// The engine form of a colour: an RGB colour or a scheme slot, with the
// transforms still to apply. Copies share the transform list.
class PZ_ColorSchemable
{
public:
    enum Kind { RgbColor = 0, SchemeColor = 1 };
    enum SchemeColorVal {
        lt1, lt2, dk1, dk2, accent1, accent2, accent3, accent4, accent5, accent6, phClr, bg1, bg2, folHlink,
        hlink, tx1, tx2
    };

    PZ_ColorSchemable() : m_kind(RgbColor), m_color{255, 0, 0, 0} {}
    PZ_ColorSchemable(const ZV_Color& color) : m_kind(RgbColor), m_color(color) {}
    PZ_ColorSchemable(const ZV_PackedRgb& rgb) : m_kind(RgbColor), m_color(rgb.GetColor()) {}
    PZ_ColorSchemable(SchemeColorVal val) : m_kind(SchemeColor), m_scheme(val) {}

    int32_t GetKind() const { return m_kind; }
    ZV_Color GetColor() const { return m_color; }
    SchemeColorVal GetSchemeColor() const { return m_scheme; }
    const PZ_ColorTransformList& GetTransforms() const { return m_transforms; }
    PZ_ColorTransformList& GetTransforms() { return m_transforms; }
    void SetTransforms(const PZ_ColorTransformList& list) { m_transforms = list; }

private:
    int32_t m_kind;
    PZ_ColorTransformList m_transforms;
    union {
        ZV_Color m_color;
        SchemeColorVal m_scheme;
    };
};

} // namespace PZ_Utils
} // namespace ORX
