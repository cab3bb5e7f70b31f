/*
 * Collects the headers of PowerPoint client records, as the OfficeArt reader meets them, in the
 * list of the object they belong to. The object's type number selects the PowerPoint class to cast
 * to, so the object must have been created as that class. The bodies are not read here.
 */
#include "formats/powerpoint/PptEshReader.h"

#include "formats/powerpoint/PptEshShape.h"
#include "foundation/base/CsException.h"

namespace {

enum : uint16_t
{
    kGroup = 6,
    kShape = 7,
    kBackground = 12,
};

PptEshClientContainer& clientsOf(EshObject& object)
{
    PptEshClientContainer* clients = nullptr;
    switch (object.getType())
    {
    case kShape: clients = dynamic_cast<PptEshShape*>(&object); break;
    case kGroup: clients = dynamic_cast<PptEshGroup*>(&object); break;
    case kBackground: clients = dynamic_cast<PptEshBackground*>(&object); break;
    default: break;
    }
    // Null for any other type, and also for a plain OfficeArt object, whose class has no client
    // list.
    if (!clients)
        throw CsException(7005);
    return *clients;
}

} // namespace

PptEshReader::~PptEshReader()
{
    finish();
}

void PptEshReader::readClientAnchor(EshContentBase& object, const EshHeader& header)
{
    // clientsOf alone would also accept a background, which cannot have an anchor.
    if (object.getType() != kShape && object.getType() != kGroup)
        throw CsException(7005);
    clientsOf(object).addChild(header);
}

void PptEshReader::readClientData(EshContentBase& object, const EshHeader& header)
{
    clientsOf(object).addChild(header);
}

void PptEshReader::readClientTextBox(EshShape& shape, const EshHeader& header)
{
    clientsOf(shape).addChild(header);
}
