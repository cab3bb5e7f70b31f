#pragma once
// External reference records: SUPBOOK, EXTERNNAME, XCT, CRN, EXTERNCOUNT and
// EXTERNSHEET, with the XTI entry and the cached value they carry.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlString;

// One EXTERNSHEET entry: a supporting book and a range of its sheets.
class XlXti
{
public:
    XlXti() : book(0), firstSheet(0), lastSheet(0) {}
    XlXti(int16_t b, int16_t first, int16_t last) : book(b), firstSheet(first), lastSheet(last) {}
    virtual ~XlXti() {}

    int16_t book;
    int16_t firstSheet;
    int16_t lastSheet;
};

// A cached value: a type byte and 8 bytes in the file.
class XlOper
{
public:
    enum Type : int32_t
    {
        kNil = 0,
        kNumber = 1,
        kString = 2,
        kBoolean = 4,
        kFiller = 8,
        kError = 16
    };

    XlOper() : type(kNil), number(0.0), string(nullptr), boolean(0), error(0) {}
    virtual ~XlOper() { setString(nullptr); }
    void setString(XlString* s);
    // Bytes in the file: 9, or for a string its stream size + 1 (4 without).
    unsigned long getDataSize() const;

    int32_t type;
    double number;
    XlString* string;
    uint8_t boolean;
    int16_t error;

private:
    XlOper(const XlOper&) = delete;
    XlOper& operator=(const XlOper&) = delete;
};

// Owns its values; append of null 1003, get past the end 1005.
class XlOperList
{
public:
    XlOperList() : values(10) {}
    ~XlOperList() { clearOperands(); }
    void appendOperand(XlOper* v);
    XlOper* getOperand(unsigned long i) const;
    void clearOperands();
    uint32_t getOperandCount() const { return values.m_count; }

    ChVector<XlOper*> values;
};

// SUPBOOK (0x01AE).
class XlSupBook : public XlRecord
{
public:
    enum Kind : int32_t
    {
        kNone = 0,
        kExternal = 1,
        kSelf = 2,
        kDdeOrOle = 3,
        kAddIn = 4
    };

    XlSupBook() : XlRecord(0x01AE, 2, 9) { setDefaults(); }
    explicit XlSupBook(XlHeader& h) : XlRecord(h) { setDefaults(); }
    ~XlSupBook() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setEncodedName(XlString* s);
    // null throws 1003.
    void appendTabName(XlString* s);
    // 1005 past the end.
    XlString* getTabName(unsigned long i) const;
    void clearTabNames();
    unsigned short getPersistLength() const;

    XlString* encodedName;
    ChVector<XlString*> tabNames;
    int32_t kind;
    int16_t sheetCount;
    uint8_t ownsTabNames;
    uint8_t ownsEncodedName;

private:
    void setDefaults();
};

// EXTERNNAME (0x0023, and 0x0223).
class XlExternName : public XlRecord, public XlOperList
{
public:
    enum XlExternNameTypeEnum : int32_t
    {
        kDefinedName = 0,
        kDde = 1,
        kOle = 2,
        kOther = 3
    };

    explicit XlExternName(XlHeader& h);
    ~XlExternName() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);
    void setNameDefinition(unsigned char* bytes, unsigned short n);
    int32_t getContentType() const;
    void setContentType(XlExternNameTypeEnum kind);
    unsigned short getPersistLength() const;
    // A DDE name carries its value array only when one was read or set; a
    // name without one is written without the array's size fields.
    bool hasValueArray() const;

    uint8_t builtIn;
    uint8_t wantAdvise;
    uint8_t wantPicture;
    uint8_t ole;
    uint8_t oleLink;
    int16_t clipboardFormat;
    uint32_t reserved;
    uint8_t nameLength;
    XlString* name;
    uint16_t definitionLength;
    unsigned char* definition;
    uint16_t columns;
    uint16_t rows;
};

// XCT (0x0059): the CRN count and sheet of a cached external sheet.
class XlXct : public XlRecord
{
public:
    explicit XlXct(XlHeader& h) : XlRecord(h), crnCount(0), sheet(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t crnCount;
    int16_t sheet;
};

// CRN (0x005A): cached values of one row of an external sheet.
class XlCrn : public XlRecord, public XlOperList
{
public:
    explicit XlCrn(XlHeader& h) : XlRecord(h), lastColumn(0), firstColumn(0), row(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint8_t lastColumn;
    uint8_t firstColumn;
    uint16_t row;
};

// EXTERNCOUNT (0x0016).
class XlExternCount : public XlRecord
{
public:
    explicit XlExternCount(XlHeader& h) : XlRecord(h), count(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t count;
};

// EXTERNSHEET (0x0017).
class XlExternSheet : public XlRecord
{
public:
    XlExternSheet() : XlRecord(0x0017, 2, 9), ownsEntries(1), entries(10) {}
    explicit XlExternSheet(XlHeader& h) : XlRecord(h), ownsEntries(1), entries(10) {}
    ~XlExternSheet() override { clearExternRefTable(); }
    bool accept(XlDataModelVisitor& visitor) override;
    // null throws 1003.
    void appendExternRef(XlXti* x);
    // 1005 past the end.
    XlXti* getExternRef(unsigned long i) const;
    void clearExternRefTable();

    uint8_t ownsEntries;
    ChVector<XlXti*> entries;
};
