#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/containers/ChVector.h"

class PptTab;

// The ruler of a text block (type 4006): tab stops, the default tab size and
// the left and first-line indents of the five indent levels; the mask says
// which of them the record defines.
class PptTextRulerAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FA6 };
    enum : uint32_t { LevelCount = 5, DefaultTabPresent = 0x1, TabStopsPresent = 0x4 };

    PptTextRulerAtom();
    explicit PptTextRulerAtom(const EshHeader& header);
    PptTextRulerAtom(const PptTextRulerAtom&) = delete;
    ~PptTextRulerAtom() override;
    bool accept(EshVisitor& visitor) override;
    // Deep copies of the stops, the indents, the mask and the default tab.
    virtual PptTextRulerAtom& operator=(const PptTextRulerAtom& other);

    // Every indent to 0.
    void init();
    // The left or first-line indent of a level (0 to 4) with its mask bit
    // (level + 3, level + 8); another level changes nothing.
    void setIndent(int16_t level, uint16_t value);
    void setFirstLine(int16_t level, uint16_t value);

    uint32_t getTabCount() const { return m_tabs.m_count; }
    // Stop i, or null when i is not below the count.
    PptTab* getTab(int16_t index) const;
    // Appends a copy of the stop.
    void addTab(const PptTab& tab);
    void clearTabs();

    uint16_t m_leftIndent[LevelCount];
    uint16_t m_firstLine[LevelCount];
    uint32_t m_mask;
    uint16_t m_defaultTab;

private:
    ChVector<PptTab*> m_tabs;
};
