#pragma once
// The OfficeArt reader of Word documents: it reads the Word client records
// of each shape, group and background into their owners.
#include "formats/officeart/EshBinaryReader.h"

class WrdEshReader : public EshBinaryReader
{
public:
    // Starts the OfficeArt reader and installs the client record parser.
    void start(SsrwOOStream* stream) override;
    // A shape or group takes the anchor, a shape, group or background the
    // client data; any other owner throws 0 (the record is deleted).
    void readClientAnchor(EshContentBase& owner, const EshHeader& header) override;
    void readClientData(EshContentBase& owner, const EshHeader& header) override;
    // Only a Word shape takes it; any other shape throws 0.
    void readClientTextBox(EshShape& owner, const EshHeader& header) override;
};
