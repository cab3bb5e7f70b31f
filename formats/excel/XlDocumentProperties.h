#pragma once
// Workbook settings: the options of the globals (code page, date system,
// country, tab ids, flags), the version data of every BOF, the interface
// records, and the small records that carry them.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

class XlDocumentProperties : public XlObject
{
public:
    XlDocumentProperties();
    ~XlDocumentProperties() override;
    // The defaults, with the one-entry tab id table {1}.
    void setDefault();
    void setDateBase(unsigned short base) { dateBase = base; }
    void setCodePage(short cp) { codePage = cp; }
    void takeTabIdTable(short* table, short n);
    XlDocumentProperties& operator=(const XlDocumentProperties& other);

    uint16_t dateBase;
    int16_t codePage;
    int32_t country;
    uint8_t excel9;
    uint8_t usesElfs;
    uint8_t fullPrecision;
    uint8_t refreshAll;
    uint8_t noExternalSave;
    uint8_t hasEnvelope;
    uint8_t envelopeVisible;
    uint8_t hasMacroProject;
    int32_t calculationBuild;
    int16_t tabIdCount;
    short* tabIds;
    OcText codeName;
    int32_t hideObjects;

private:
    XlDocumentProperties(const XlDocumentProperties&) = delete;
    void setValues();
};

class XlDocumentInfo : public XlObject
{
public:
    XlDocumentInfo() { setDefault(); }
    ~XlDocumentInfo() override {}
    void setDefault();
    XlDocumentInfo& operator=(const XlDocumentInfo& other) = default;
    // The history word with bits 0-5, 8 and 6 from the eight flags and
    // the other bits from bof.
    uint32_t historyBits(uint32_t bof) const;

    uint16_t build;
    uint16_t year;
    uint32_t versionWord;
    uint8_t history[8];
};

class XlInterfaceTable : public XlCollection
{
public:
    ~XlInterfaceTable() override {}
    // INTERFACEHDR, MMS and INTERFACEEND with their defaults.
    void setDefault();
};

// The small records: one class each.
#define ZV_XL_SIMPLE_RECORD_BEGIN(Name, id, length)                                                                 \
    class Name : public XlRecord                                                                                      \
    {                                                                                                                 \
    public:                                                                                                           \
        Name() : XlRecord(id, length, 9) {}                                                                           \
        explicit Name(XlHeader& h) : XlRecord(h) {}                                                                   \
        bool accept(XlDataModelVisitor& visitor) override;

ZV_XL_SIMPLE_RECORD_BEGIN(XlCodePage, 0x0042, 2)
int16_t codePage = 1200;
};
ZV_XL_SIMPLE_RECORD_BEGIN(Xl1904, 0x0022, 2)
uint8_t flag = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlCountry, 0x008C, 4)
int32_t defaultCountry = 1;
int32_t systemCountry = 1;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlDsf, 0x0161, 2)
uint8_t flag = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlTabIdConf, 0x00EA, 2)
int16_t value = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlInterfaceHdr, 0x00E1, 2)
uint16_t codePage = 1200;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlMms, 0x00C1, 2)
uint8_t added = 0;
uint8_t deleted = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlInterfaceEnd, 0x00E2, 0)
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlExcel9, 0x01C0, 0)
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlUsesElfs, 0x0160, 2)
uint8_t flag = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlBookBool, 0x00DA, 2)
uint8_t noExternalSave = 0;
uint8_t hasEnvelope = 0;
uint8_t envelopeVisible = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlHideObj, 0x008D, 2)
int32_t hide = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlBackup, 0x0040, 2)
uint8_t flag = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlRefreshAll, 0x01B7, 2)
uint8_t flag = 0;
};
ZV_XL_SIMPLE_RECORD_BEGIN(XlFnGroupCount, 0x009C, 2)
int16_t count = 14;
};

#undef ZV_XL_SIMPLE_RECORD_BEGIN

// TABID (0x013D): sheet tab ids in sheet order.
class XlTabId : public XlRecord
{
public:
    XlTabId() : XlRecord(0x013D, 0, 9), ownsTable(1), count(0), table(nullptr) {}
    explicit XlTabId(XlHeader& h) : XlRecord(h), ownsTable(1), count(0), table(nullptr) {}
    ~XlTabId() override { setTabIdTable(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setTabIdTable(short* t, short n);

    uint8_t ownsTable;
    int16_t count;
    short* table;
};

// A record whose body is a user name (WRITEACCESS, FILESHARING, CODENAME).
class XlNamedRecord : public XlRecord
{
public:
    XlNamedRecord(short id, short length) : XlRecord(id, length, 9), userName(nullptr) {}
    explicit XlNamedRecord(XlHeader& h) : XlRecord(h), userName(nullptr) {}
    ~XlNamedRecord() override { setUserName(nullptr); }
    void setUserName(XlString* s);
    void setName(XlString* s) { setUserName(s); }

    XlString* userName;
};

// WRITEACCESS (0x005C): the user name padded with spaces to 112 bytes.
class XlWriteAccess : public XlNamedRecord
{
public:
    XlWriteAccess() : XlNamedRecord(0x005C, 112) {}
    explicit XlWriteAccess(XlHeader& h) : XlNamedRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

// FILESHARING (0x005B).
class XlFileSharing : public XlNamedRecord
{
public:
    XlFileSharing() : XlNamedRecord(0x005B, 6), readOnly(0), hash(0), word(0) {}
    explicit XlFileSharing(XlHeader& h) : XlNamedRecord(h), readOnly(0), hash(0), word(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    // The user name's stream size + 4, or 6 without one.
    unsigned short getPersistLength() const;

    uint8_t readOnly;
    uint16_t hash;
    uint16_t word;
};

// FILESHARING2 (0x01A5), the same body.
class XlFileSharing2 : public XlFileSharing
{
public:
    explicit XlFileSharing2(XlHeader& h) : XlFileSharing(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

// CODENAME (0x01BA).
class XlCodeName : public XlNamedRecord
{
public:
    XlCodeName() : XlNamedRecord(0x01BA, 2) {}
    explicit XlCodeName(XlHeader& h) : XlNamedRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
    unsigned short getPersistLength() const;
};
