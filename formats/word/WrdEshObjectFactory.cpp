/*
 * Maps a record type to a newly allocated object that the caller owns, and hands types without a
 * Word form to the base factory.
 */
#include "formats/word/WrdEshObjectFactory.h"

#include "formats/word/WrdEshClientRecords.h"
#include "formats/word/WrdEshShape.h"

#include <memory>

EshObject* WrdEshObjectFactory::createObject(uint16_t type, uint8_t version) const
{
    switch (type) {
    case EshGroup::Type: {
        // The unique_ptr deletes the group if init() throws; it is released only once it is set
        // up.
        std::unique_ptr<WrdEshGroup> group(new WrdEshGroup());
        group->init();
        return group.release();
    }
    case EshShape::Type:
        return new WrdEshShape();
    case EshBackground::Type:
        return new WrdEshBackground();
    case WrdEshClientAnchor::RecordType:
        return new WrdEshClientAnchor();
    case WrdEshClientData::RecordType:
        return new WrdEshClientData();
    case WrdEshClientTextBox::RecordType:
        return new WrdEshClientTextBox();
    default:
        return EshObjectFactory::createObject(type, version);
    }
}
