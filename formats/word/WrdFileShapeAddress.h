#pragma once
// The file shape address (FSPA) that anchors a floating shape to a CP of a
// story, and its table per story.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdFileShapeAddress : public WrdObject
{
public:
    // The size of one address on disk.
    static const uint32_t kSize = 26;

    WrdFileShapeAddress();
    WrdFileShapeAddress(const WrdFileShapeAddress& other) = default;
    WrdFileShapeAddress& operator=(const WrdFileShapeAddress& other) = default;
    virtual WrdFileShapeAddress* clone() const { return new WrdFileShapeAddress(*this); }

    // Reads the 26 bytes (the flag word's bit 0 is not kept); false, and
    // nothing changed, when fewer are given.
    bool parse(const unsigned char* bytes, uint32_t size);
    // Writes the 26 bytes (bit 0 of the flag word written 0).
    void write(unsigned char* out) const;

    uint32_t cp;
    uint32_t shapeId;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint32_t horizontalRelation; // 2 bits
    uint32_t verticalRelation;   // 2 bits
    uint32_t wrapMode;           // 4 bits
    uint32_t wrapKind;           // 4 bits
    bool rcaSimple;
    bool belowText;
    bool anchorLock;
    uint32_t textBoxCount;
};

class WrdFileShapeAddressTable : public WrdObject
{
public:
    WrdFileShapeAddressTable() : textType(eMainText), m_entries(10) {}
    WrdFileShapeAddressTable(const WrdFileShapeAddressTable& other);
    ~WrdFileShapeAddressTable() override;
    WrdFileShapeAddressTable& operator=(const WrdFileShapeAddressTable& other);
    virtual WrdFileShapeAddressTable* clone() const { return new WrdFileShapeAddressTable(*this); }

    // The table owns the entry (null is refused with 1004).
    void append(WrdFileShapeAddress* entry);
    void clear();
    uint32_t getNumberOfEntries() const { return m_entries.m_count; }
    // 1005 past the end.
    WrdFileShapeAddress& operator[](uint32_t index) { return *m_entries.at(index); }
    const WrdFileShapeAddress& operator[](uint32_t index) const { return *m_entries.at(index); }

    TextTypeEnums textType;

private:
    ChVector<WrdFileShapeAddress*> m_entries;
};
