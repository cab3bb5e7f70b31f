#pragma once
// Where the field characters of one story are: each position's CP counts
// from the start of its story and owns the descriptor of that character.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdFieldDescriptor;

class WrdFieldPosition : public WrdObject
{
public:
    // Takes the descriptor, which must not be null.
    explicit WrdFieldPosition(WrdFieldDescriptor* descriptor);
    ~WrdFieldPosition() override;
    WrdFieldPosition& operator=(const WrdFieldPosition& other);
    virtual WrdFieldPosition* clone() const;

    int32_t cp;
    WrdFieldDescriptor* descriptor;

private:
    WrdFieldPosition(const WrdFieldPosition&) = delete;
};

class WrdFieldPositionTable : public WrdObject
{
public:
    explicit WrdFieldPositionTable(TextTypeEnums story) : textType(story), m_positions(10) {}
    ~WrdFieldPositionTable() override;
    WrdFieldPositionTable& operator=(const WrdFieldPositionTable& other);
    virtual WrdFieldPositionTable* clone() const;

    // 1005 at or past the end.
    WrdFieldPosition* getFieldPosition(uint32_t i) const { return m_positions.at(i); }
    uint32_t getNumberOfFieldPositions() const { return m_positions.m_count; }
    // The table takes the position: at the end, or (insert) before the
    // first entry whose CP is not smaller.
    void append(WrdFieldPosition* position);
    void insert(WrdFieldPosition* position);
    void clear();

    TextTypeEnums textType;

private:
    WrdFieldPositionTable(const WrdFieldPositionTable&) = delete;
    ChVector<WrdFieldPosition*> m_positions;
};
