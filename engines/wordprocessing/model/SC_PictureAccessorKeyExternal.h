#pragma once
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"

namespace ORX {
namespace SCEngine {

// The key of a picture the user inserted: it carries the picture's data and
// the scale it is shown at, in thousandths of its natural size across and
// down (a picture wider than its text column is shown at the column's
// width).
class SC_PictureAccessorKeyExternal : public SC_PictureAccessorKey
{
public:
    explicit SC_PictureAccessorKeyExternal(const ORX::Smart_ptr<SC_PictureData>& data, int32_t scaleX = 1000,
                                           int32_t scaleY = 1000)
        : m_data(data), m_scaleX(scaleX), m_scaleY(scaleY)
    {
    }
    bool isValid() const override { return true; }
    bool visit(const SC_PictureAccessorKeyVisitor& visitor) const override { return visitor.visitExternal(*this); }
    const ORX::Smart_ptr<SC_PictureData>& getData() const { return m_data; }
    int32_t getScaleX() const { return m_scaleX; }
    int32_t getScaleY() const { return m_scaleY; }
    // The fractions of the picture cut off each side (left, top, right,
    // bottom; none unless set): the scaled picture is what they leave.
    void setCropping(double left, double top, double right, double bottom)
    {
        m_crop[0] = left;
        m_crop[1] = top;
        m_crop[2] = right;
        m_crop[3] = bottom;
    }
    const double* getCropping() const { return m_crop; }
    bool isCropped() const { return m_crop[0] != 0 || m_crop[1] != 0 || m_crop[2] != 0 || m_crop[3] != 0; }

private:
    ORX::Smart_ptr<SC_PictureData> m_data;
    int32_t m_scaleX;
    int32_t m_scaleY;
    double m_crop[4] = {0, 0, 0, 0};
};

} // namespace SCEngine
} // namespace ORX
