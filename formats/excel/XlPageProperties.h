#pragma once
// A worksheet's print page setup: header and footer texts, margins,
// centring, the SETUP values and the print size, with their records.
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"

class OcText;
class XlString;

// The fields SETUP carries, shared by the record and the page properties.
struct XlSetupFields
{
    int16_t paperSize;
    int16_t scale;
    int16_t firstPageNumber;
    int16_t fitWidth;
    int16_t fitHeight;
    uint8_t leftToRight;
    uint32_t portrait;
    uint8_t noPrinterData;
    uint8_t blackAndWhite;
    uint8_t draft;
    uint8_t printNotes;
    uint8_t noOrientation;
    uint8_t useFirstPageNumber;
    int16_t horizontalResolution;
    int16_t verticalResolution;
    int16_t copies;
    double headerMargin;
    double footerMargin;

    // Defaults with the given scale (the record and the properties differ).
    void setDefault(int16_t defaultScale);
    // Option bits 0 to 7.
    uint16_t getOptions() const;
    void setOptions(uint16_t w);
};

class XlPageProperties : public XlObject
{
public:
    XlPageProperties();
    ~XlPageProperties() override;

    // Empties existing texts (keeping the objects), every other field to
    // its default.
    void setDefault();
    // The text, made empty first when there is none.
    OcText* getHeaderString();
    OcText* getFooterString();
    void setHeaderString(OcText& t);
    void setFooterString(OcText& t);
    XlPageProperties& operator=(const XlPageProperties& other);

    double bottomMargin;
    double topMargin;
    double leftMargin;
    double rightMargin;
    OcText* headerText;
    OcText* footerText;
    uint8_t centreHorizontally;
    uint8_t centreVertically;
    XlSetupFields setup;
    int16_t printSize;

private:
    XlPageProperties(const XlPageProperties&) = delete;
};

// HEADER and FOOTER: a text, or an empty body without one.
class XlHeaderFooterRecord : public XlRecord
{
public:
    explicit XlHeaderFooterRecord(short type) : XlRecord(type, 0, 9), text(nullptr) {}
    explicit XlHeaderFooterRecord(XlHeader& header) : XlRecord(header), text(nullptr) {}
    ~XlHeaderFooterRecord() override;

    void setText(XlString* s);
    // The text's stream size, 0 without text.
    unsigned short getPersistLength() const;

    XlString* text;

private:
    XlHeaderFooterRecord(const XlHeaderFooterRecord&) = delete;
    XlHeaderFooterRecord& operator=(const XlHeaderFooterRecord&) = delete;
};

class XlHdr : public XlHeaderFooterRecord
{
public:
    XlHdr() : XlHeaderFooterRecord(0x0014) {}
    explicit XlHdr(XlHeader& header) : XlHeaderFooterRecord(header) {}
    bool accept(XlDataModelVisitor& visitor) override;
    void setHdrString(XlString* s) { setText(s); }
};

class XlFooter : public XlHeaderFooterRecord
{
public:
    XlFooter() : XlHeaderFooterRecord(0x0015) {}
    explicit XlFooter(XlHeader& header) : XlHeaderFooterRecord(header) {}
    bool accept(XlDataModelVisitor& visitor) override;
    void setFooterString(XlString* s) { setText(s); }
};

ZV_XL_VALUE_RECORD(XlLeftMargin, XlDoubleRecord, 0x0026, 0.0)
ZV_XL_VALUE_RECORD(XlRightMargin, XlDoubleRecord, 0x0027, 0.0)
ZV_XL_VALUE_RECORD(XlTopMargin, XlDoubleRecord, 0x0028, 0.0)
ZV_XL_VALUE_RECORD(XlBottomMargin, XlDoubleRecord, 0x0029, 0.0)
ZV_XL_VALUE_RECORD(XlHCenter, XlFlagRecord, 0x0083, 0)
ZV_XL_VALUE_RECORD(XlVCenter, XlFlagRecord, 0x0084, 0)

class XlSetup : public XlRecord
{
public:
    XlSetup() : XlRecord(0x00A1, 34, 9) { fields.setDefault(315); }
    explicit XlSetup(XlHeader& header) : XlRecord(header) { fields.setDefault(315); }
    ~XlSetup() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    XlSetupFields fields;
};
