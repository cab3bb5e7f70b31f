/*
 * Holds the workbook-wide settings and version data with their defaults, and implements the
 * ownership rules of the small records that carry them. XlDocumentProperties owns its tab id
 * array, which changes hands in takeTabIdTable, while XlTabId and XlNamedRecord own theirs through
 * similar setters. The persist-length methods derive a body size from the user name.
 */
#include "formats/excel/XlDocumentProperties.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

#include <cstring>

// Leaves the tab id table empty until setDefault or a caller installs one. Sharing setValues with
// setDefault keeps the plain defaults the same in both.
XlDocumentProperties::XlDocumentProperties() : tabIdCount(0), tabIds(nullptr)
{
    setValues();
}

XlDocumentProperties::~XlDocumentProperties()
{
    delete[] tabIds;
}

void XlDocumentProperties::setValues()
{
    dateBase = 1900;
    codePage = 1200;
    country = 1;
    excel9 = 0;
    usesElfs = 0;
    fullPrecision = 1;
    refreshAll = 0;
    noExternalSave = 0;
    hasEnvelope = 0;
    envelopeVisible = 0;
    hasMacroProject = 0;
    calculationBuild = 0x58787858;
    hideObjects = 0;
}

void XlDocumentProperties::setDefault()
{
    setValues();
    takeTabIdTable(new short[1]{1}, 1);
    codeName.removeBuffer();
}

void XlDocumentProperties::takeTabIdTable(short* table, short n)
{
    // The table must come from new[]. Passing the one already held changes just the count.
    if (tabIds != table)
        delete[] tabIds;
    tabIds = table;
    tabIdCount = n;
}

XlDocumentProperties& XlDocumentProperties::operator=(const XlDocumentProperties& other)
{
    if (this == &other)
        return *this;
    dateBase = other.dateBase;
    codePage = other.codePage;
    country = other.country;
    excel9 = other.excel9;
    usesElfs = other.usesElfs;
    fullPrecision = other.fullPrecision;
    refreshAll = other.refreshAll;
    noExternalSave = other.noExternalSave;
    hasEnvelope = other.hasEnvelope;
    envelopeVisible = other.envelopeVisible;
    hasMacroProject = other.hasMacroProject;
    calculationBuild = other.calculationBuild;
    hideObjects = other.hideObjects;
    // The ids go into an array of their own before takeTabIdTable frees the old one. A count of 0
    // or less, or a null source, leaves null and 0.
    short* copy = nullptr;
    if (other.tabIdCount > 0 && other.tabIds)
    {
        copy = new short[other.tabIdCount];
        std::memcpy(copy, other.tabIds, sizeof(short) * static_cast<size_t>(other.tabIdCount));
    }
    takeTabIdTable(copy, copy ? other.tabIdCount : 0);
    codeName = other.codeName;
    return *this;
}

void XlDocumentInfo::setDefault()
{
    build = 7902;
    year = 1997;
    versionWord = 0x0206;
    std::memset(history, 0, sizeof history);
    history[0] = 1;
}

uint32_t XlDocumentInfo::historyBits(uint32_t bof) const
{
    // The last two flags break the sequence: history[6] goes to bit 8 and history[7] to bit 6, so
    // bit 7 passes through. With the defaults, 0xC0 becomes 0x81: bit 0 is set, bit 6 cleared and
    // bit 7 kept.
    static const int bits[8] = {0, 1, 2, 3, 4, 5, 8, 6};
    for (int i = 0; i < 8; ++i)
    {
        const uint32_t mask = 1u << bits[i];
        bof = history[i] ? (bof | mask) : (bof & ~mask);
    }
    return bof;
}

void XlInterfaceTable::setDefault()
{
    // Emptied first, or a second call would add the three records again.
    records.clear();
    append(new XlInterfaceHdr());
    append(new XlMms());
    append(new XlInterfaceEnd());
}

ZV_XL_ACCEPT(XlCodePage)
ZV_XL_ACCEPT(Xl1904)
ZV_XL_ACCEPT(XlCountry)
ZV_XL_ACCEPT(XlDsf)
ZV_XL_ACCEPT(XlTabIdConf)
ZV_XL_ACCEPT(XlInterfaceHdr)
ZV_XL_ACCEPT(XlMms)
ZV_XL_ACCEPT(XlInterfaceEnd)
ZV_XL_ACCEPT(XlExcel9)
ZV_XL_ACCEPT(XlUsesElfs)
ZV_XL_ACCEPT(XlBookBool)
ZV_XL_ACCEPT(XlHideObj)
ZV_XL_ACCEPT(XlBackup)
ZV_XL_ACCEPT(XlRefreshAll)
ZV_XL_ACCEPT(XlFnGroupCount)
ZV_XL_ACCEPT(XlTabId)
ZV_XL_ACCEPT(XlWriteAccess)
ZV_XL_ACCEPT(XlFileSharing)
ZV_XL_ACCEPT(XlFileSharing2)
ZV_XL_ACCEPT(XlCodeName)


void XlTabId::setTabIdTable(short* t, short n)
{
    // A table held with ownsTable at 0 is let go without being deleted; after this call the record
    // owns whatever it was given.
    if (ownsTable && table != t)
        delete[] table;
    table = t;
    count = n;
    ownsTable = 1;
}

void XlNamedRecord::setUserName(XlString* s)
{
    if (userName != s)
        delete userName;
    userName = s;
}

unsigned short XlFileSharing::getPersistLength() const
{
    return userName ? static_cast<unsigned short>(userName->getSizeInStream() + 4) : 6;
}

unsigned short XlCodeName::getPersistLength() const
{
    // The name is the whole body here, with no 4 bytes added as in XlFileSharing.
    return userName ? static_cast<unsigned short>(userName->getSizeInStream()) : 0;
}
