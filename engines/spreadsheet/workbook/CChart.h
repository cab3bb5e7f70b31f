#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/base/CsString.h"

namespace ORX {
namespace TB_Engine {
namespace Chart {

// What a chart owns beside its series; released through Release().
class CChartObject
{
public:
    virtual void Release() { delete this; }

protected:
    virtual ~CChartObject() {}
};

// A chart placed on a sheet. The engine only stores, orders and finds
// charts; their content is the business of whoever made them.
class CChart
{
public:
    // The anchor rectangle (inclusive) and the key that orders charts.
    struct Location
    {
        int32_t firstCol;
        int32_t firstRow;
        int32_t lastCol;
        int32_t lastRow;
        int32_t orderKey;
    };

    class Series
    {
    public:
        class DataPoint
        {
        public:
            CsString text;
        };

        CsString name;
        CsString values;
        std::vector<std::unique_ptr<DataPoint>> dataPoints;
    };

    CChart() : m_location{0, 0, 0, 0, 0}, m_object(nullptr) {}
    explicit CChart(const Location& location) : m_location(location), m_object(nullptr) {}
    CChart(const CChart&) = delete;
    CChart& operator=(const CChart&) = delete;
    virtual ~CChart();

    Location& GetLocation() { return m_location; }
    const Location& GetLocation() const { return m_location; }
    std::vector<std::unique_ptr<Series>>& GetSeries() { return m_series; }
    // Takes the object over; the one held before is released.
    void SetObject(CChartObject* object);
    CChartObject* GetObject() const { return m_object; }

private:
    Location m_location;
    std::vector<std::unique_ptr<Series>> m_series;
    CChartObject* m_object;
};

} // namespace Chart
} // namespace TB_Engine
} // namespace ORX
