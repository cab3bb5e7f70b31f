#pragma once
// Workbook-wide settings: the options aggregate the reader fills from the
// small globals records and the writer emits them from, the version data
// every BOF carries, the interface records, and the record classes of that
// family (code page, date system, country, tab ids, last user, file sharing,
// interface records and option flags).
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "formats/storage/OcText.h"

class XlString;

class XlDocumentProperties : public XlObject
{
public:
    XlDocumentProperties();
    ~XlDocumentProperties() override;

    // The defaults, with a one-entry tab id table holding 1 and no code name.
    void setDefault();
    void setDateBase(unsigned short base) { dateBase = base; }
    void setCodePage(short page) { codePage = page; }
    // Owns table (array new) of count entries; the previous one is deleted.
    void takeTabIdTable(short* table, short count);
    XlDocumentProperties& operator=(const XlDocumentProperties& other);

    uint16_t dateBase;
    int16_t codePage;
    int32_t country;
    uint8_t excel9File;
    uint8_t usesElfs;
    uint8_t fullPrecision;
    uint8_t refreshAll;
    uint8_t noExternalSave;
    uint8_t hasEnvelope;
    uint8_t envelopeVisible;
    uint8_t hasMacroProject;
    uint32_t calculationBuild;
    int16_t tabIdCount;
    int16_t* tabIdTable;
    OcText codeName;
    int32_t hideObjects;

private:
    XlDocumentProperties(const XlDocumentProperties&) = delete;
};

// The version data written into each BOF.
class XlDocumentInfo : public XlObject
{
public:
    XlDocumentInfo() { setDefault(); }
    ~XlDocumentInfo() override {}

    void setDefault();
    XlDocumentInfo& operator=(const XlDocumentInfo& other) = default;

    // The BOF history word with the eight flags' bits set or cleared (flags
    // 1-6 are bits 0-5, flag 7 bit 8, flag 8 bit 6); other bits stay.
    uint32_t applyHistory(uint32_t word) const;
    // The eight flags from a BOF history word.
    void takeHistory(uint32_t word);

    uint16_t build;
    uint16_t year;
    int32_t versionWord;
    uint8_t historyFlags[8];
};

// The interface records of the globals, in stream order.
class XlInterfaceTable : public XlCollection
{
public:
    XlInterfaceTable() {}
    ~XlInterfaceTable() override {}

    // INTERFACEHDR, MMS and INTERFACEEND with their defaults.
    void setDefault();
};

class XlCodePage : public XlRecord
{
public:
    XlCodePage() : XlRecord(0x0042, 2, 9), codePage(1200) {}
    explicit XlCodePage(XlHeader& h) : XlRecord(h), codePage(1200) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t codePage;
};

class Xl1904 : public XlRecord
{
public:
    Xl1904() : XlRecord(0x0022, 2, 9), flag(0) {}
    explicit Xl1904(XlHeader& h) : XlRecord(h), flag(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t flag;
};

class XlCountry : public XlRecord
{
public:
    XlCountry() : XlRecord(0x008C, 4, 9), userCountry(1), systemCountry(1) {}
    explicit XlCountry(XlHeader& h) : XlRecord(h), userCountry(1), systemCountry(1) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int32_t userCountry;
    int32_t systemCountry;
};

class XlDsf : public XlRecord
{
public:
    XlDsf() : XlRecord(0x0161, 2, 9), flag(0) {}
    explicit XlDsf(XlHeader& h) : XlRecord(h), flag(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t flag;
};

class XlTabId : public XlRecord
{
public:
    XlTabId() : XlRecord(0x013D, 0, 9), ownsTable(1), count(0), table(nullptr) {}
    explicit XlTabId(XlHeader& h) : XlRecord(h), ownsTable(1), count(0), table(nullptr) {}
    ~XlTabId() override;
    bool accept(XlDataModelVisitor& visitor) override;
    // Owns t (array new) of n entries; the previous owned table is deleted.
    void setTabIdTable(short* t, short n);
    unsigned short getPersistLength() const { return static_cast<unsigned short>(2 * (count > 0 ? count : 0)); }

    uint8_t ownsTable;
    int16_t count;
    int16_t* table;
};

class XlTabIdConf : public XlRecord
{
public:
    explicit XlTabIdConf(XlHeader& h) : XlRecord(h), value(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t value;
};

class XlWriteAccess : public XlRecord
{
public:
    XlWriteAccess() : XlRecord(0x005C, 112, 9), userName(nullptr) {}
    explicit XlWriteAccess(XlHeader& h) : XlRecord(h), userName(nullptr) {}
    ~XlWriteAccess() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setUserName(XlString* s);
    XlString* userName;
};

class XlFileSharing : public XlRecord
{
public:
    XlFileSharing() : XlRecord(0x005B, 6, 9), readOnly(0), passwordHash(0), word(0), userName(nullptr) {}
    explicit XlFileSharing(XlHeader& h) : XlRecord(h), readOnly(0), passwordHash(0), word(0), userName(nullptr) {}
    ~XlFileSharing() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setUserName(XlString* s);
    // The user name's stream size + 4, or 6 without a user name.
    unsigned short getPersistLength() const;

    uint8_t readOnly;
    uint16_t passwordHash;
    uint16_t word;
    XlString* userName;
};

// The same settings under the id of the newer record; only read.
class XlFileSharing2 : public XlFileSharing
{
public:
    explicit XlFileSharing2(XlHeader& h) : XlFileSharing(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlInterfaceHdr : public XlRecord
{
public:
    XlInterfaceHdr() : XlRecord(0x00E1, 2, 9), codePage(1200) {}
    explicit XlInterfaceHdr(XlHeader& h) : XlRecord(h), codePage(1200) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint16_t codePage;
};

class XlMms : public XlRecord
{
public:
    XlMms() : XlRecord(0x00C1, 2, 9), addedMenus(0), deletedMenus(0) {}
    explicit XlMms(XlHeader& h) : XlRecord(h), addedMenus(0), deletedMenus(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t addedMenus;
    uint8_t deletedMenus;
};

class XlInterfaceEnd : public XlRecord
{
public:
    XlInterfaceEnd() : XlRecord(0x00E2, 0, 9) {}
    explicit XlInterfaceEnd(XlHeader& h) : XlRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlExcel9 : public XlRecord
{
public:
    XlExcel9() : XlRecord(0x01C0, 0, 9) {}
    explicit XlExcel9(XlHeader& h) : XlRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlUsesElfs : public XlRecord
{
public:
    XlUsesElfs() : XlRecord(0x0160, 2, 9), flag(0) {}
    explicit XlUsesElfs(XlHeader& h) : XlRecord(h), flag(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t flag;
};

class XlBookBool : public XlRecord
{
public:
    XlBookBool() : XlRecord(0x00DA, 2, 9), noExternalSave(0), hasEnvelope(0), envelopeVisible(0) {}
    explicit XlBookBool(XlHeader& h) : XlRecord(h), noExternalSave(0), hasEnvelope(0), envelopeVisible(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t noExternalSave;
    uint8_t hasEnvelope;
    uint8_t envelopeVisible;
};

class XlHideObj : public XlRecord
{
public:
    XlHideObj() : XlRecord(0x008D, 2, 9), hideObjects(0) {}
    explicit XlHideObj(XlHeader& h) : XlRecord(h), hideObjects(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int32_t hideObjects;
};

class XlBackup : public XlRecord
{
public:
    XlBackup() : XlRecord(0x0040, 2, 9), flag(0) {}
    explicit XlBackup(XlHeader& h) : XlRecord(h), flag(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t flag;
};

class XlRefreshAll : public XlRecord
{
public:
    XlRefreshAll() : XlRecord(0x01B7, 2, 9), flag(0) {}
    explicit XlRefreshAll(XlHeader& h) : XlRecord(h), flag(0) {}
    bool accept(XlDataModelVisitor& visitor) override;
    uint8_t flag;
};

class XlFnGroupCount : public XlRecord
{
public:
    XlFnGroupCount() : XlRecord(0x009C, 2, 9), count(14) {}
    explicit XlFnGroupCount(XlHeader& h) : XlRecord(h), count(14) {}
    bool accept(XlDataModelVisitor& visitor) override;
    int16_t count;
};

class XlCodeName : public XlRecord
{
public:
    XlCodeName() : XlRecord(0x01BA, 2, 9), name(nullptr) {}
    explicit XlCodeName(XlHeader& h) : XlRecord(h), name(nullptr) {}
    ~XlCodeName() override;
    bool accept(XlDataModelVisitor& visitor) override;
    void setName(XlString* s);
    // The name's stream size (0 without a name).
    unsigned short getPersistLength() const;
    XlString* name;
};
