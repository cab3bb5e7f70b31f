#pragma once
#include "formats/officeart/EshBinaryReader.h"

// The OfficeArt reader of the .ppt reader. A shape's client records hold
// PowerPoint records: their headers go to the shape's client container and
// the bodies are read later through the PowerPoint cursor.
class PptEshReader : public EshBinaryReader
{
public:
    PptEshReader() {}
    ~PptEshReader() override;

    // Shapes and groups only (else CsException 7005).
    void readClientAnchor(EshContentBase& object, const EshHeader& header) override;
    // Shapes, groups and backgrounds (else 7005).
    void readClientData(EshContentBase& object, const EshHeader& header) override;
    void readClientTextBox(EshShape& shape, const EshHeader& header) override;
};
