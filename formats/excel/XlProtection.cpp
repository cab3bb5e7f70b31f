#include "formats/excel/XlProtection.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <cstring>

const char XlFileProtection::kDefaultLastAuthor[] = "Veltrix";

XlFilePass::XlFilePass(XlHeader& header)
    : XlRecord(header), encryptionType(0xFFFF), key(0xFFFF), verifier(0xFFFF), majorVersion(0), minorVersion(0),
      encryptionHeader(nullptr), encryptionHeaderLength(0), salt{}, encryptedVerifier{}, encryptedVerifierHash{}
{
}

XlFilePass::~XlFilePass()
{
    takeEncryptionHeader(nullptr, 0);
}

void XlFilePass::takeEncryptionHeader(unsigned char* p, uint32_t n)
{
    if (encryptionHeader != p)
        delete[] encryptionHeader;
    encryptionHeader = p;
    encryptionHeaderLength = p ? n : 0;
}

void XlAllowedActions::setDefault()
{
    std::memset(flags, 0, sizeof flags);
    flags[kSelectLockedCells] = 1;
    flags[kSelectUnlockedCells] = 1;
}

bool XlAllowedActions::isDefault() const
{
    for (unsigned i = 0; i < 15; ++i)
    {
        const bool expected = i == kSelectLockedCells || i == kSelectUnlockedCells;
        if ((flags[i] != 0) != expected)
            return false;
    }
    return true;
}

uint16_t XlAllowedActions::getWord() const
{
    uint16_t w = 0;
    for (unsigned i = 0; i < 15; ++i)
        if (flags[i])
            w = static_cast<uint16_t>(w | (1u << i));
    return w;
}

void XlAllowedActions::setWord(uint16_t w)
{
    for (unsigned i = 0; i < 15; ++i)
        flags[i] = (w >> i) & 1u;
}

XlSheetProtection::XlSheetProtection() : XlRecord(0x0867, 23, 9), raw(nullptr), rawLength(0)
{
    actions.setDefault();
}

XlSheetProtection::XlSheetProtection(XlHeader& header) : XlRecord(header), raw(nullptr), rawLength(0)
{
    actions.setDefault();
}

XlSheetProtection::~XlSheetProtection()
{
    takeRaw(nullptr, 0);
}

void XlSheetProtection::takeRaw(unsigned char* p, uint32_t n)
{
    if (raw != p)
        delete[] raw;
    raw = p;
    rawLength = p ? n : 0;
}

XlRangeProtection::XlRangeProtection(XlHeader& header)
    : XlRecord(header), rangeTitle(nullptr), ranges(10), passwordVerifier(0), protectionFlags(0),
      permissionContent(nullptr), permissionLength(0), understood(0)
{
}

XlRangeProtection::~XlRangeProtection()
{
    clearRanges();
    delete rangeTitle;
    delete[] permissionContent;
}

void XlRangeProtection::setRangeTitle(XlString* s)
{
    if (rangeTitle != s)
        delete rangeTitle;
    rangeTitle = s;
}

void XlRangeProtection::appendRange(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    ranges.push_back(r);
}

XlRef* XlRangeProtection::getRange(unsigned long i)
{
    if (i >= ranges.m_count)
        throw CsException(1005);
    return ranges.at(static_cast<uint32_t>(i));
}

void XlRangeProtection::clearRanges()
{
    for (uint32_t i = 0; i < ranges.m_count; ++i)
        delete ranges.at(i);
    ranges.resize(0);
}

void XlRangeProtection::takePermissionContent(unsigned char* p, unsigned short n, unsigned short flags)
{
    if (permissionContent != p)
        delete[] permissionContent;
    permissionContent = p;
    permissionLength = p ? n : 0;
    protectionFlags = flags;
}

void XlDocumentProtection::setDefault()
{
    structureLocked = windowsLocked = revisionsLocked = 0;
    passwordVerifier = revisionPasswordVerifier = 0;
}

XlDocumentProtection& XlDocumentProtection::operator=(const XlDocumentProtection& o)
{
    if (this != &o)
    {
        structureLocked = o.structureLocked;
        windowsLocked = o.windowsLocked;
        revisionsLocked = o.revisionsLocked;
        passwordVerifier = o.passwordVerifier;
        revisionPasswordVerifier = o.revisionPasswordVerifier;
    }
    return *this;
}

void XlWorksheetProtection::setDefault()
{
    sheetLocked = scenariosLocked = objectsLocked = 0;
    actions.setDefault();
    passwordVerifier = 0;
}

bool XlWorksheetProtection::isDefault() const
{
    return !sheetLocked && !scenariosLocked && !objectsLocked && passwordVerifier == 0 && actions.isDefault();
}

XlWorksheetProtection& XlWorksheetProtection::operator=(const XlWorksheetProtection& o)
{
    if (this != &o)
    {
        sheetLocked = o.sheetLocked;
        scenariosLocked = o.scenariosLocked;
        objectsLocked = o.objectsLocked;
        actions = o.actions;
        passwordVerifier = o.passwordVerifier;
    }
    return *this;
}

void XlFileProtection::setDefault()
{
    state = 0;
    writeReserved = 0;
    readOnlyRecommended = 0;
    reservationVerifier = 0;
    reservationUser.clearBuffer();
    reservationUser.m_length = 0;
    const uint32_t n = static_cast<uint32_t>(sizeof kDefaultLastAuthor);
    lastAuthor.copyBuffer(reinterpret_cast<const unsigned char*>(kDefaultLastAuthor), n);
    lastAuthor.m_length = n - 1;
    lastAuthor.m_encoding = static_cast<CharacterEncodingEnums>(2);
}

bool XlFileProtection::isDefault() const
{
    return state == 0 && !writeReserved && !readOnlyRecommended && reservationVerifier == 0 &&
           reservationUser.m_length == 0;
}

XlFileProtection& XlFileProtection::operator=(const XlFileProtection& o)
{
    if (this != &o)
    {
        state = o.state;
        writeReserved = o.writeReserved;
        readOnlyRecommended = o.readOnlyRecommended;
        reservationVerifier = o.reservationVerifier;
        reservationUser = o.reservationUser;
        lastAuthor = o.lastAuthor;
    }
    return *this;
}

ZV_XL_ACCEPT(XlProtect)
ZV_XL_ACCEPT(XlWindowProtect)
ZV_XL_ACCEPT(XlObjProtect)
ZV_XL_ACCEPT(XlScenProtect)
ZV_XL_ACCEPT(XlProt4Rev)
ZV_XL_ACCEPT(XlPassword)
ZV_XL_ACCEPT(XlProt4RevPass)
ZV_XL_ACCEPT(XlWriteProt)
ZV_XL_ACCEPT(XlFilePass)
ZV_XL_ACCEPT(XlSheetProtection)
ZV_XL_ACCEPT(XlRangeProtection)
