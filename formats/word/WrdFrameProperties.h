#pragma once
// Frame properties: an opaque block that the document file record carries.
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdObject.h"

class WrdFrameProperties : public WrdObject
{
public:
    WrdFrameProperties() {}
    ~WrdFrameProperties() override;
    virtual WrdFrameProperties* clone() const;
    virtual bool operator==(const WrdFrameProperties& other) const { return data == other.data; }

    OcBinaryData data;

private:
    WrdFrameProperties(const WrdFrameProperties&) = delete;
    WrdFrameProperties& operator=(const WrdFrameProperties&) = delete;
};
