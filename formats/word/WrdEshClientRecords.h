#pragma once
// The records that OfficeArt leaves to Word: the client anchor, client data
// and client text box of a shape, group or background. Each is built with
// record version 0 whatever version is asked for.
#include "formats/officeart/EshAtom.h"

#include <cstdint>

class WrdEshClientAnchor : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF010 };
    WrdEshClientAnchor() : EshAtom(RecordType, 0), anchor(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t anchor;
};

class WrdEshClientData : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF011 };
    WrdEshClientData() : EshAtom(RecordType, 0), clientData(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t clientData;
};

class WrdEshClientTextBox : public EshAtom
{
public:
    enum : uint16_t { RecordType = 0xF00D };
    WrdEshClientTextBox() : EshAtom(RecordType, 0), lowWord(0), highWord(0) {}
    bool accept(EshVisitor& visitor) override;

    uint16_t lowWord;
    uint16_t highWord;
};
