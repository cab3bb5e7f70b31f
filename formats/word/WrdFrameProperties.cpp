/*
 * Clones by assigning the data block to a new object that the caller owns.
 */
#include "formats/word/WrdFrameProperties.h"

WrdFrameProperties::~WrdFrameProperties() {}

WrdFrameProperties* WrdFrameProperties::clone() const
{
    WrdFrameProperties* copy = new WrdFrameProperties();
    copy->data = data;
    return copy;
}
