#pragma once
// A cell's gradient fill, which stands in place of its pattern: a linear
// shade at an angle or a path shade toward a rectangle, through colour
// stops. Cell formats name one by its key in the workbook's gradient table,
// so that a format stays a plain value.
#include "engines/spreadsheet/workbook/TB_Color.h"

#include <cstdint>
#include <vector>

namespace ORX {
namespace TB_Engine {

class TCellGradient
{
public:
    enum Kind
    {
        ELinear = 0,
        EPath = 1
    };
    struct Stop
    {
        double position = 0; // 0 to 1
        TB_Color color;
        bool operator==(const Stop& o) const { return position == o.position && color == o.color; }
    };

    bool operator==(const TCellGradient& o) const
    {
        return kind == o.kind && degree == o.degree && left == o.left && right == o.right && top == o.top &&
               bottom == o.bottom && stops == o.stops;
    }

    Kind kind = ELinear;
    // Linear: the angle in degrees, clockwise from left to right.
    double degree = 0;
    // Path: the rectangle the shade runs toward, as fractions of the cell.
    double left = 0, right = 0, top = 0, bottom = 0;
    std::vector<Stop> stops;
};

// The gradients the workbook's cell formats name: keys count from 1 (0 is
// none) and never change, as the formats that name them are values.
class TCellGradientTable
{
public:
    // The key of an equal gradient, else of the one added.
    uint32_t Add(const TCellGradient& gradient)
    {
        for (size_t i = 0; i < m_gradients.size(); ++i)
            if (m_gradients[i] == gradient)
                return static_cast<uint32_t>(i + 1);
        m_gradients.push_back(gradient);
        return static_cast<uint32_t>(m_gradients.size());
    }
    // Null for 0 and for a key the table does not hold.
    const TCellGradient* Get(uint32_t key) const
    {
        return key == 0 || key > m_gradients.size() ? nullptr : &m_gradients[key - 1];
    }
    void Reset() { m_gradients.clear(); }

private:
    std::vector<TCellGradient> m_gradients;
};

} // namespace TB_Engine
} // namespace ORX
