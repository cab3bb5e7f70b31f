#pragma once
#include <vector>

namespace ORX {
namespace TB_Engine {

class TCellRange;
namespace Chart {
class CChart;
}

// The charts of one sheet, owned, in descending order of their order key (a
// new chart goes before those with the same key).
class TB_Charts
{
public:
    TB_Charts() {}
    TB_Charts(const TB_Charts&) = delete;
    TB_Charts& operator=(const TB_Charts&) = delete;
    virtual ~TB_Charts();

    // Takes the chart over; null is ignored.
    virtual void Add(Chart::CChart* chart);
    // The charts whose anchor shares at least one cell with the range.
    virtual std::vector<Chart::CChart*> Get(const TCellRange& range) const;
    virtual std::vector<Chart::CChart*> Get() const { return m_charts; }
    virtual int Count() const { return static_cast<int>(m_charts.size()); }

private:
    std::vector<Chart::CChart*> m_charts;
};

} // namespace TB_Engine
} // namespace ORX
