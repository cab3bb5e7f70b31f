#pragma once
#include <cstdint>

#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRectAtom.h"

// The PowerPoint client records of a .ppt drawing. The object factory builds
// them with their default constructors and the reader fills them.

// A shape's rectangle on the slide (0xF010); visited as a rectangle atom.
class PptEshClientAnchor : public EshRectAtom
{
public:
    enum : uint16_t { RecordType = 0xF010 };

    PptEshClientAnchor() : EshRectAtom(RecordType, 0) {}
};

// The PowerPoint records attached to a shape (0xF011); visited as a
// container.
class PptEshClientData : public EshContainer
{
public:
    enum : uint16_t { RecordType = 0xF011 };

    PptEshClientData() : EshContainer(RecordType) {}
};

// A shape's text records (0xF00D). A PowerPoint visitor receives
// visit(PptEshClientTextBox&), any other visitor visit(EshContainer&).
class PptEshClientTextBox : public EshContainer
{
public:
    enum : uint16_t { RecordType = 0xF00D };

    PptEshClientTextBox() : EshContainer(RecordType) {}
    bool accept(EshVisitor& visitor) override;
};
