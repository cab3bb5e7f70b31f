#pragma once
// Cell hyperlinks: HLINK (a hyperlink object with a URL or file moniker, a
// moniker saved as a string, or a place in the workbook) and HLINKTOOLTIP.
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlRef;
class XlString;

enum XlHLinkTypeEnum : int32_t
{
    kXlHLinkUrl = 0,
    kXlHLinkFile = 1,
    kXlHLinkString = 2,
    kXlHLinkNone = 3
};

class XlHLink : public XlRecord
{
public:
    explicit XlHLink(XlHeader& header);
    ~XlHLink() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setHyperlinkArea(XlRef* r);
    void setTextMark(XlString* s);
    void setDescription(XlString* s);
    void setTargetFrame(XlString* s);
    void setPath(XlString* s);
    void setPathDOS(XlString* s);
    // Sets the type and drops the type's own part.
    void setType(XlHLinkTypeEnum t);
    // Deletes path and short path, up-level count 0.
    void resetExtendedContent();
    // Frees the previous bytes and owns p (array new) of n bytes: a body
    // that is written back as it was read.
    void takeRaw(unsigned char* p, uint32_t n);

    // The option word the fields give.
    uint32_t getOptions() const;

    XlRef* area;
    XlHLinkTypeEnum type;
    uint8_t absolute;
    uint8_t savedAsString;
    XlString* textMark;
    XlString* description;
    XlString* targetFrame;
    XlString* path;
    XlString* shortPath;
    uint16_t upLevelCount;
    unsigned char* raw;
    uint32_t rawLength;

private:
    XlHLink(const XlHLink&) = delete;
    XlHLink& operator=(const XlHLink&) = delete;
};

class XlHLinkToolTip : public XlRecord
{
public:
    explicit XlHLinkToolTip(XlHeader& header) : XlRecord(header), area(nullptr), text(nullptr) {}
    ~XlHLinkToolTip() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setToolTipArea(XlRef* r);
    void setToolTipText(XlString* s);

    XlRef* area;
    XlString* text;

private:
    XlHLinkToolTip(const XlHLinkToolTip&) = delete;
    XlHLinkToolTip& operator=(const XlHLinkToolTip&) = delete;
};

// A sheet's HLINK and HLINKTOOLTIP records in stream order.
class XlHyperlinkTable : public XlCollection
{
};

// The class identifiers of a hyperlink object (StdLink) and of its URL and
// file monikers, as the record stores them.
namespace XlHLinkGuid
{
const unsigned char kStdLink[16] = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                    0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
const unsigned char kUrlMoniker[16] = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                       0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
const unsigned char kFileMoniker[16] = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
} // namespace XlHLinkGuid
