#pragma once
#include <cstdint>
#include <memory>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class WrdPictureProperties;

namespace ORX {
namespace SCEngine {

class SC_Border;
class SC_PictureAccessor;

// The layout description of one picture: its Word picture properties (goal
// size, scaling, borders) and the fraction of the uncropped picture cut off
// each side. Sizes are twips.
class SC_Picture : public ChAutoPointable
{
public:
    SC_Picture();
    ~SC_Picture() override;
    SC_Picture(const SC_Picture&) = delete;
    SC_Picture& operator=(const SC_Picture&) = delete;

    void setCropping(double left, double top, double right, double bottom);
    double getCroppingLeft() const { return m_cropLeft; }
    double getCroppingTop() const { return m_cropTop; }
    double getCroppingRight() const { return m_cropRight; }
    double getCroppingBottom() const { return m_cropBottom; }
    // Takes ownership, deleting the properties held before.
    void setPictureProperties(WrdPictureProperties* properties);
    WrdPictureProperties* getPictureProperties() const { return m_properties.get(); }

    // The goal size; 0 without properties.
    int32_t getWidthInTwips() const;
    int32_t getHeightInTwips() const;
    // Scaling (thousandths; 1000 without properties) × goal size ÷ 1000.
    int32_t getFinalWidthInTwips() const;
    int32_t getFinalHeightInTwips() const;
    // The final size before cropping. Opposite croppings that cut off the
    // whole picture or more show it uncropped: the final size.
    int32_t getUncroppedWidthInTwips() const;
    int32_t getUncroppedHeightInTwips() const;
    // The crop edges measured from the uncropped left or top side (0 and the
    // whole size when the croppings cut off everything).
    int32_t getCroppingLeftInTwips() const;
    int32_t getCroppingRightInTwips() const;
    int32_t getCroppingTopInTwips() const;
    int32_t getCroppingBottomInTwips() const;

    // Copies of the properties' borders; empty without properties.
    ORX::Smart_ptr<SC_Border> GetBorderLeft() const;
    ORX::Smart_ptr<SC_Border> GetBorderTop() const;
    ORX::Smart_ptr<SC_Border> GetBorderRight() const;
    ORX::Smart_ptr<SC_Border> GetBorderBottom() const;

private:
    bool croppedAway(double first, double second) const { return first + second >= 1.0; }
    ORX::Smart_ptr<SC_Border> border(int32_t side) const;

    double m_cropLeft;
    double m_cropTop;
    double m_cropRight;
    double m_cropBottom;
    std::unique_ptr<WrdPictureProperties> m_properties;
};

// A picture of the opened file, with the accessor that made it.
class SC_PictureEmbedded : public SC_Picture
{
public:
    explicit SC_PictureEmbedded(SC_PictureAccessor& accessor) : m_accessor(accessor) {}
    SC_PictureAccessor& Accessor() const { return m_accessor; }

private:
    SC_PictureAccessor& m_accessor;
};

// A picture the user inserted.
class SC_PictureExternal : public SC_Picture
{
};

} // namespace SCEngine
} // namespace ORX
