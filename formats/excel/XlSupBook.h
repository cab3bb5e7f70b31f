#pragma once
// The external reference records: one SUPBOOK per supporting book, its
// EXTERNNAME records and the XCT/CRN groups that cache cells of its sheets,
// the EXTERNCOUNT of older files, and the EXTERNSHEET whose entries map a
// 3-D reference index to a supporting book and a range of its sheets.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlString;

// One EXTERNSHEET entry.
class XlXti
{
public:
    XlXti() : supBook(0), firstSheet(0), lastSheet(0) {}
    XlXti(short book, short first, short last) : supBook(book), firstSheet(first), lastSheet(last) {}
    virtual ~XlXti() {}

    int16_t supBook;
    int16_t firstSheet;
    int16_t lastSheet;
};

// One cached value: a type byte and eight value bytes in the file.
class XlOper
{
public:
    enum Type
    {
        kNil = 0,
        kNumber = 1,
        kString = 2,
        kBoolean = 4,
        kFiller = 8,
        kError = 16
    };

    XlOper() : type(0), number(0), string(nullptr), boolean(0), error(0) {}
    virtual ~XlOper();

    // Owns s; the previous string is deleted.
    void setString(XlString* s);
    // Bytes of the file form: a string's stream size + 1 (4 without a
    // string); 9 for every other type.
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

class XlSupBook : public XlRecord
{
public:
    enum Kind
    {
        kNone = 0,
        kExternalBook = 1,
        kSelf = 2,
        kDdeOle = 3,
        kAddIn = 4
    };

    XlSupBook();
    explicit XlSupBook(XlHeader& header);
    ~XlSupBook() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Deletes the previous name when the record owns it.
    void setEncodedName(XlString* name);
    void appendTabName(XlString* name);
    XlString* getTabName(unsigned long i) const;
    void clearTabNames();
    uint32_t getTabNameCount() const { return sheetNames.m_count; }
    // 4 for kinds 2 and 4; else 2 + the encoded name's and each sheet name's
    // stream size.
    unsigned short getPersistLength() const;

    XlString* encodedName;
    ChVector<XlString*> sheetNames;
    int32_t kind;
    int16_t sheetCount;
    uint8_t ownsSheetNames;
    uint8_t ownsEncodedName;
};

class XlExternName : public XlRecord
{
public:
    // Content kinds.
    enum
    {
        kDefinedName = 0,
        kDdeLink = 1,
        kOleLink = 2,
        kOther = 3
    };

    explicit XlExternName(XlHeader& header);
    ~XlExternName() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* name);
    void setNameDefinition(unsigned char* bytes, unsigned short length);
    void appendOperand(XlOper* value);
    XlOper* getOperand(unsigned long i) const;
    void clearOperands();
    uint32_t getOperandCount() const { return values.m_count; }

    int getContentType() const;
    void setContentType(int kind);
    unsigned short getPersistLength() const;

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
    ChVector<XlOper*> values;
};

class XlXct : public XlRecord
{
public:
    explicit XlXct(XlHeader& header) : XlRecord(header), crnCount(0), sheetIndex(0) {}
    ~XlXct() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t crnCount;
    int16_t sheetIndex;
};

class XlCrn : public XlRecord
{
public:
    explicit XlCrn(XlHeader& header);
    ~XlCrn() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void appendOperand(XlOper* value);
    XlOper* getOperand(unsigned long i) const;
    void clearOperands();
    uint32_t getOperandCount() const { return values.m_count; }

    uint8_t lastColumn;
    uint8_t firstColumn;
    uint16_t row;
    ChVector<XlOper*> values;
};

class XlExternCount : public XlRecord
{
public:
    explicit XlExternCount(XlHeader& header) : XlRecord(header), count(0) {}
    ~XlExternCount() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint16_t count;
};

class XlExternSheet : public XlRecord
{
public:
    XlExternSheet();
    explicit XlExternSheet(XlHeader& header);
    ~XlExternSheet() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void appendExternRef(XlXti* entry);
    XlXti* getExternRef(unsigned long i) const;
    void clearExternRefTable();
    uint32_t getExternRefCount() const { return entries.m_count; }

    uint8_t ownsEntries;
    ChVector<XlXti*> entries;
};
