#pragma once
// The "Data" block of a form-field data character. A hyperlink object is
// taken apart into its strings and moniker; any other block (the form-field
// descriptions among them) is kept as its raw bytes, header included, so that
// it is written back unchanged.
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/OcText.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>

class WrdFormFieldBinaryData : public WrdObject
{
public:
    WrdFormFieldBinaryData();
    ~WrdFormFieldBinaryData() override;
    virtual WrdFormFieldBinaryData* clone() const;

    // For the raw block of a check-box form field: whether it is checked
    // (its result, else its default) and its size in half-points when it has
    // one of its own (0: the size of the text around it). False when the
    // block is no check box's description, or is cut short.
    bool checkBox(bool& checked, uint16_t& halfPoints) const;

    // The class ids of the hyperlink object and of the monikers it holds, as
    // they are stored.
    static const unsigned char s_hyperlinkClassId[16];
    static const unsigned char s_urlMonikerClassId[16];
    static const unsigned char s_fileMonikerClassId[16];

    TextTypeEnums textType;
    uint32_t cp;
    OcBinaryData rawData;
    bool isRaw;
    bool absolute;
    bool leadByteIs8;
    OcText filePath;    // code page 1252
    CsString frameName;
    CsString location;
    CsString displayName;
    CsString address;
    OcText unicodePath; // UTF-16
    OcText ansiText;    // code page 1252
    OcBinaryData extraData;

private:
    WrdFormFieldBinaryData(const WrdFormFieldBinaryData&) = delete;
    WrdFormFieldBinaryData& operator=(const WrdFormFieldBinaryData&) = delete;
};
