#pragma once
// Workbook, sheet, range and file protection: the flag and verifier
// records, FILEPASS, the protection feature header and protected ranges,
// and the three objects that gather the settings.
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"
#include "formats/storage/OcText.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

ZV_XL_VALUE_RECORD(XlProtect, XlFlagRecord, 0x0012, 0)
ZV_XL_VALUE_RECORD(XlWindowProtect, XlFlagRecord, 0x0019, 0)
ZV_XL_VALUE_RECORD(XlObjProtect, XlFlagRecord, 0x0063, 0)
ZV_XL_VALUE_RECORD(XlScenProtect, XlFlagRecord, 0x00DD, 0)
ZV_XL_VALUE_RECORD(XlProt4Rev, XlFlagRecord, 0x01AF, 0)
// Password verifiers; 0 means no password.
ZV_XL_VALUE_RECORD(XlPassword, XlWordRecord, 0x0013, 0)
ZV_XL_VALUE_RECORD(XlProt4RevPass, XlWordRecord, 0x01BC, 0)

class XlWriteProt : public XlRecord
{
public:
    XlWriteProt() : XlRecord(0x0086, 0, 9) {}
    explicit XlWriteProt(XlHeader& header) : XlRecord(header) {}
    ~XlWriteProt() override {}
    bool accept(XlDataModelVisitor& visitor) override;
};

// FILEPASS: XOR obfuscation key and verifier, or the RC4 encryption header
// kept as read (the reader sets the deciphering up from it).
class XlFilePass : public XlRecord
{
public:
    explicit XlFilePass(XlHeader& header);
    ~XlFilePass() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Frees the previous bytes and owns p (array new) of n bytes.
    void takeEncryptionHeader(unsigned char* p, uint32_t n);

    uint16_t encryptionType; // 0 XOR obfuscation, 1 RC4
    uint16_t key;
    uint16_t verifier;
    // RC4: the major and minor version and everything after them.
    uint16_t majorVersion;
    uint16_t minorVersion;
    unsigned char* encryptionHeader;
    uint32_t encryptionHeaderLength;
    // RC4 (major 1): salt, encrypted verifier and its hash.
    unsigned char salt[16];
    unsigned char encryptedVerifier[16];
    unsigned char encryptedVerifierHash[16];

private:
    XlFilePass(const XlFilePass&) = delete;
    XlFilePass& operator=(const XlFilePass&) = delete;
};

// The fifteen actions a protected sheet still allows, bits 0 to 14.
struct XlAllowedActions
{
    uint8_t flags[15];

    enum
    {
        kSelectLockedCells = 10,
        kSelectUnlockedCells = 14
    };
    void setDefault();
    bool isDefault() const;
    uint16_t getWord() const;
    void setWord(uint16_t w);
};

// FEATHDR of the protection kind. A header of another kind is held raw and
// written back unchanged.
class XlSheetProtection : public XlRecord
{
public:
    XlSheetProtection();
    explicit XlSheetProtection(XlHeader& header);
    ~XlSheetProtection() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Frees the previous raw body and owns p (array new) of n bytes.
    void takeRaw(unsigned char* p, uint32_t n);

    XlAllowedActions actions;
    unsigned char* raw;
    uint32_t rawLength;

private:
    XlSheetProtection(const XlSheetProtection&) = delete;
    XlSheetProtection& operator=(const XlSheetProtection&) = delete;
};

// FEAT of the protection kind: a protected range with its own password.
// A body without the expected layout is held raw and written back as read.
class XlRangeProtection : public XlRecord
{
public:
    explicit XlRangeProtection(XlHeader& header);
    ~XlRangeProtection() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setRangeTitle(XlString* s);
    // Null throws 1003; past the count 1005.
    void appendRange(XlRef* r);
    XlRef* getRange(unsigned long i);
    void clearRanges();
    // Frees the old bytes; keeps bytes, their length and the flags.
    void takePermissionContent(unsigned char* p, unsigned short n, unsigned short flags);

    XlString* rangeTitle;
    ChVector<XlRef*> ranges;
    uint16_t passwordVerifier;
    uint16_t protectionFlags;
    unsigned char* permissionContent;
    uint16_t permissionLength;
    uint8_t understood;

private:
    XlRangeProtection(const XlRangeProtection&) = delete;
    XlRangeProtection& operator=(const XlRangeProtection&) = delete;
};

class XlRangeProtectionTable : public XlCollection
{
};

class XlDocumentProtection : public XlObject
{
public:
    XlDocumentProtection() { setDefault(); }
    ~XlDocumentProtection() override {}

    void setDefault();
    XlDocumentProtection& operator=(const XlDocumentProtection& other);

    uint8_t structureLocked;
    uint8_t windowsLocked;
    uint8_t revisionsLocked;
    uint16_t passwordVerifier;
    uint16_t revisionPasswordVerifier;

private:
    XlDocumentProtection(const XlDocumentProtection&) = delete;
};

class XlWorksheetProtection : public XlObject
{
public:
    XlWorksheetProtection() { setDefault(); }
    ~XlWorksheetProtection() override {}

    void setDefault();
    bool isDefault() const;
    XlWorksheetProtection& operator=(const XlWorksheetProtection& other);

    uint8_t sheetLocked;
    uint8_t scenariosLocked;
    uint8_t objectsLocked;
    XlAllowedActions actions;
    uint16_t passwordVerifier;

private:
    XlWorksheetProtection(const XlWorksheetProtection&) = delete;
};

class XlFileProtection : public XlObject
{
public:
    XlFileProtection() { setDefault(); }
    ~XlFileProtection() override {}

    // Clears the settings and names the default last author.
    void setDefault();
    // The last author does not count.
    bool isDefault() const;
    XlFileProtection& operator=(const XlFileProtection& other);

    static const char kDefaultLastAuthor[];

    int32_t state;
    uint8_t writeReserved;
    uint8_t readOnlyRecommended;
    int16_t reservationVerifier;
    OcText reservationUser;
    OcText lastAuthor;

private:
    XlFileProtection(const XlFileProtection&) = delete;
};
