#include "formats/excel/XlDocumentProperties.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"

#include <memory>

namespace {

void replace(XlString*& field, XlString* s)
{
    if (field != s)
        delete field;
    field = s;
}

// History flags 1 to 8 and the BOF history bits they stand for.
const unsigned kHistoryBits[8] = {0, 1, 2, 3, 4, 5, 8, 6};

} // namespace

XlDocumentProperties::XlDocumentProperties()
    : dateBase(1900), codePage(1200), country(1), excel9File(0), usesElfs(0), fullPrecision(1), refreshAll(0),
      noExternalSave(0), hasEnvelope(0), envelopeVisible(0), hasMacroProject(0), calculationBuild(0x58787858),
      tabIdCount(0), tabIdTable(nullptr), hideObjects(0)
{
}

XlDocumentProperties::~XlDocumentProperties()
{
    delete[] tabIdTable;
}

void XlDocumentProperties::setDefault()
{
    dateBase = 1900;
    codePage = 1200;
    country = 1;
    excel9File = 0;
    usesElfs = 0;
    fullPrecision = 1;
    refreshAll = 0;
    noExternalSave = 0;
    hasEnvelope = 0;
    envelopeVisible = 0;
    hasMacroProject = 0;
    calculationBuild = 0x58787858;
    hideObjects = 0;
    short* one = new short[1];
    one[0] = 1;
    takeTabIdTable(one, 1);
    codeName.removeBuffer();
    codeName.m_length = 0;
}

void XlDocumentProperties::takeTabIdTable(short* table, short count)
{
    if (tabIdTable != table)
        delete[] tabIdTable;
    tabIdTable = table;
    tabIdCount = count;
}

XlDocumentProperties& XlDocumentProperties::operator=(const XlDocumentProperties& other)
{
    if (this == &other)
        return *this;
    short* table = nullptr;
    if (other.tabIdCount > 0 && other.tabIdTable)
    {
        table = new short[other.tabIdCount];
        for (short i = 0; i < other.tabIdCount; ++i)
            table[i] = other.tabIdTable[i];
    }
    takeTabIdTable(table, table ? other.tabIdCount : 0);
    dateBase = other.dateBase;
    codePage = other.codePage;
    country = other.country;
    excel9File = other.excel9File;
    usesElfs = other.usesElfs;
    fullPrecision = other.fullPrecision;
    refreshAll = other.refreshAll;
    noExternalSave = other.noExternalSave;
    hasEnvelope = other.hasEnvelope;
    envelopeVisible = other.envelopeVisible;
    hasMacroProject = other.hasMacroProject;
    calculationBuild = other.calculationBuild;
    codeName = other.codeName;
    hideObjects = other.hideObjects;
    return *this;
}

void XlDocumentInfo::setDefault()
{
    build = 7902;
    year = 1997;
    versionWord = 0x0206;
    for (uint8_t& f : historyFlags)
        f = 0;
    historyFlags[0] = 1;
}

uint32_t XlDocumentInfo::applyHistory(uint32_t word) const
{
    for (unsigned i = 0; i < 8; ++i)
    {
        const uint32_t bit = 1u << kHistoryBits[i];
        word = historyFlags[i] ? word | bit : word & ~bit;
    }
    return word;
}

void XlDocumentInfo::takeHistory(uint32_t word)
{
    for (unsigned i = 0; i < 8; ++i)
        historyFlags[i] = (word >> kHistoryBits[i]) & 1;
}

void XlInterfaceTable::setDefault()
{
    records.clear();
    append(new XlInterfaceHdr());
    append(new XlMms());
    append(new XlInterfaceEnd());
}

bool XlCodePage::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool Xl1904::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlCountry::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlDsf::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

XlTabId::~XlTabId()
{
    setTabIdTable(nullptr, 0);
}

bool XlTabId::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlTabId::setTabIdTable(short* t, short n)
{
    if (ownsTable && table != t)
        delete[] table;
    table = t;
    count = n;
    ownsTable = 1;
}

bool XlTabIdConf::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

XlWriteAccess::~XlWriteAccess()
{
    setUserName(nullptr);
}

bool XlWriteAccess::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlWriteAccess::setUserName(XlString* s)
{
    replace(userName, s);
}

XlFileSharing::~XlFileSharing()
{
    setUserName(nullptr);
}

bool XlFileSharing::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlFileSharing::setUserName(XlString* s)
{
    replace(userName, s);
}

unsigned short XlFileSharing::getPersistLength() const
{
    return static_cast<unsigned short>(userName ? userName->getSizeInStream() + 4 : 6);
}

bool XlFileSharing2::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlInterfaceHdr::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlMms::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlInterfaceEnd::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlExcel9::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlUsesElfs::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlBookBool::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlHideObj::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlBackup::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlRefreshAll::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlFnGroupCount::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

XlCodeName::~XlCodeName()
{
    setName(nullptr);
}

bool XlCodeName::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlCodeName::setName(XlString* s)
{
    replace(name, s);
}

unsigned short XlCodeName::getPersistLength() const
{
    return static_cast<unsigned short>(name ? name->getSizeInStream() : 0);
}
