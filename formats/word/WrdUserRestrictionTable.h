#pragma once
// Protection ranges: the ranges of text a given user may still change in a
// document whose editing is restricted.
#include "formats/word/WrdObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class WrdUserRestriction : public WrdObject
{
public:
    WrdUserRestriction() {}
    ~WrdUserRestriction() override;
    virtual WrdUserRestriction* clone() const { return new WrdUserRestriction(*this); }

    int16_t userIndex = -1;
    int32_t startCP = 0;
    int32_t endCP = 0;
};

// The user index of each range, as stored; used only while reading and writing.
class WrdUserRestrictionMap : public ChAutoPointable
{
public:
    ~WrdUserRestrictionMap() override;
    std::vector<int16_t> userIndexes;
};

class WrdUserRestrictionTable : public WrdObject
{
public:
    WrdUserRestrictionTable() {}
    ~WrdUserRestrictionTable() override;
    WrdUserRestrictionTable& operator=(const WrdUserRestrictionTable& other);
    virtual WrdUserRestrictionTable* clone() const;

    // The table takes ownership.
    void append(WrdUserRestriction* r) { m_ranges.emplace_back(r); }
    // 1005 past the end.
    WrdUserRestriction* getUserRestriction(uint32_t i) const;
    uint32_t getNumberOfUserRestrictions() const { return static_cast<uint32_t>(m_ranges.size()); }
    void clear();

    // Closes both position tables of the stored record.
    int32_t lastCP = 0;

private:
    WrdUserRestrictionTable(const WrdUserRestrictionTable&) = delete;
    std::vector<std::unique_ptr<WrdUserRestriction>> m_ranges;
};
