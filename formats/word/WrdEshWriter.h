#pragma once
// The OfficeArt writer of Word documents: writes the Word client records and
// knows which shapes and groups lie in a group.
#include "formats/officeart/EshBinaryWriter.h"

class WrdEshWriter : public EshBinaryWriter
{
public:
    void start(SsrwOOStream* stream) override;
    // Write what the owner holds; an owner that cannot hold the record
    // throws 0.
    void writeClientAnchor(EshContentBase& owner) override;
    void writeClientData(EshContentBase& owner) override;
    void writeClientTextBox(EshShape& owner) override;
    // In a Word drawing the drawing container and the top group container are
    // open around a top-level shape: more than that is a child.
    bool isChildShape() override;
    bool isChildGroup() override;
};
