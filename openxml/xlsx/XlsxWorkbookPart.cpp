#include "openxml/xlsx/XlsxWorkbookPart.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "engines/spreadsheet/workbook/IWorkbookStrings.h"
#include "engines/spreadsheet/workbook/SheetFeatures.h"
#include "engines/spreadsheet/workbook/TCellRange.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/Opaque.h"
#include "openxml/spreadsheetml/SmlBuilders.h"
#include "openxml/spreadsheetml/SmlGenerators.h"
#include "openxml/xlsx/XlsxEscapedText.h"
#include "openxml/xlsx/XlsxRecords.h"
#include "openxml/xlsx/XlsxSheetFeatures.h"
#include "openxml/xlsx/XlsxValues.h"

#include <algorithm>
#include <cwctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX { namespace XlsXFilter {

using ::ORX::OfficeOpenXML::OpaqueBuilder;
using ::ORX::OfficeOpenXML::OpaqueGenerator;
using ::ORX::OfficeOpenXML::XmlName;
using ::ORX::OfficeOpenXML::XmlNode;
using namespace ::XlsX::SML;

XmlName PlainName(const char16_t* name)
{
    return XmlName::FromParser(reinterpret_cast<const unsigned short*>(name));
}

const zvstring* FindAttribute(const XmlNode& node, const char16_t* name)
{
    // Only compared: an attribute that is there had its name recorded when
    // it was read, so the name is not recorded again (a locked registry
    // look-up for every formula of a sheet).
    const XmlName wanted(reinterpret_cast<const unsigned short*>(name));
    for (const auto& attribute : node.Attributes())
        if (attribute.first == wanted)
            return &attribute.second;
    return nullptr;
}

void SetAttribute(XmlNode& node, const char16_t* name, const zvstring& value)
{
    const XmlName wanted = PlainName(name);
    for (auto& attribute : node.Attributes())
        if (attribute.first == wanted)
        {
            attribute.second = value;
            return;
        }
    node.Attributes().emplace_back(wanted, value);
}

void RemoveAttribute(XmlNode& node, const char16_t* name)
{
    const XmlName wanted = PlainName(name);
    auto& attributes = node.Attributes();
    for (auto it = attributes.begin(); it != attributes.end();)
        it = it->first == wanted ? attributes.erase(it) : it + 1;
}

bool UnsignedText(const zvstring& text, uint32_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (unsigned short c : text)
    {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > 0xFFFFFFFFu)
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

namespace {

zvstring DecimalText(uint64_t value)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(value));
    zvstring text;
    for (const char* p = digits; *p; ++p)
        text.push_back(static_cast<unsigned short>(*p));
    return text;
}

// A builder that has its element kept whole and, once it is read, lets the
// engine take what it models from the kept copy.
template <class B>
class KeptBuilder : public OpaqueBuilder<B>
{
public:
    typedef void (*Take)(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData& record);
    KeptBuilder(XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData& record, Take take)
        : OpaqueBuilder<B>(node), m_node(node), m_workbook(workbook), m_record(record), m_take(take) {}
    void FinishChildren(const XmlName&) override
    {
        if (m_take)
            m_take(m_node, m_workbook, m_record);
    }

private:
    XmlNode& m_node;
    ORX::TB_Engine::CWorkbook& m_workbook;
    BookOpaqueFilterData& m_record;
    Take m_take;
};

// Four hexadecimal digits (eight when the value needs them), as the
// password verifiers are written; false for anything else.
bool HexValue(const zvstring& text, uint32_t& value)
{
    if (text.empty() || text.size() > 8)
        return false;
    uint64_t v = 0;
    for (unsigned short c : text)
    {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        v = v * 16 + static_cast<uint64_t>(digit);
    }
    value = static_cast<uint32_t>(v);
    return true;
}

void TakeFileSharing(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData&)
{
    ORX::TB_Engine::CWorkbook::FileSharing& sharing = workbook.Sharing();
    if (const zvstring* user = FindAttribute(node, u"userName"))
        sharing.userName = *user;
    uint32_t verifier = 0;
    if (const zvstring* text = FindAttribute(node, u"reservationPassword"))
        if (HexValue(*text, verifier))
            sharing.reservationPassword = verifier;
    if (const zvstring* recommended = FindAttribute(node, u"readOnlyRecommended"))
        sharing.readOnlyRecommended = TrueText(*recommended);
}

// The locks and the older 16-bit password verifier, for a save as .xls (a
// password kept only as a newer hash cannot go there: the locks go alone).
void TakeWorkbookProtection(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData&)
{
    ORX::TB_Engine::CWorkbook::BookProtection& protection = workbook.Protection();
    protection = ORX::TB_Engine::CWorkbook::BookProtection();
    if (const zvstring* locked = FindAttribute(node, u"lockStructure"))
        protection.structure = TrueText(*locked);
    if (const zvstring* locked = FindAttribute(node, u"lockWindows"))
        protection.windows = TrueText(*locked);
    uint32_t verifier = 0;
    if (const zvstring* text = FindAttribute(node, u"workbookPassword"))
        if (HexValue(*text, verifier) && verifier <= 0xFFFFu)
            protection.passwordVerifier = static_cast<uint16_t>(verifier);
}

// A finite decimal number that is the whole text, else false.
bool DecimalValue(const zvstring& text, double& value)
{
    if (text.empty() || text.size() > 64)
        return false;
    std::string ascii;
    for (unsigned short c : text)
    {
        if (c > 0x7F || c <= 0x20)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    const double v = std::strtod(ascii.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// How the workbook asks to be calculated, for a save as .xls (which holds
// the step count in 16 bits).
void TakeCalcPr(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData&)
{
    ORX::TB_Engine::CWorkbook::Calculation& form = workbook.CalculationSettings();
    form = ORX::TB_Engine::CWorkbook::Calculation();
    if (const zvstring* mode = FindAttribute(node, u"calcMode"))
        form.manual = *mode == zvstring(L"manual");
    if (const zvstring* iterate = FindAttribute(node, u"iterate"))
        form.iterate = TrueText(*iterate);
    uint32_t count = 0;
    if (const zvstring* text = FindAttribute(node, u"iterateCount"))
        if (UnsignedText(*text, count))
            form.iterateCount = static_cast<uint16_t>(std::min<uint32_t>(count, 0x7FFF));
    double delta = 0;
    if (const zvstring* text = FindAttribute(node, u"iterateDelta"))
        if (DecimalValue(*text, delta))
            form.iterateDelta = delta;
    if (const zvstring* full = FindAttribute(node, u"fullPrecision"))
        form.fullPrecision = TrueText(*full);
}

void TakeWorkbookPr(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData&)
{
    if (const zvstring* date1904 = FindAttribute(node, u"date1904"))
        workbook.SetDateSystem(TrueText(*date1904) ? 1904 : 1900);
}

void TakeBookViews(const XmlNode& node, ORX::TB_Engine::CWorkbook& workbook, BookOpaqueFilterData&)
{
    // The last window that names an active sheet wins; the index is kept to
    // 16 bits as the engine holds it.
    const XmlName window = PlainName(u"workbookView");
    for (const XmlNode::Child& child : node.Children())
    {
        if (child.first.GetLocalName() != window.GetLocalName())
            continue;
        uint32_t tab = 0;
        if (const zvstring* text = FindAttribute(child.second, u"activeTab"))
            if (UnsignedText(*text, tab))
                workbook.SetActiveSheetIndex(static_cast<short>(static_cast<uint16_t>(tab)));
    }
}

class SheetBuilder : public iCT_Sheet_Builder
{
public:
    explicit SheetBuilder(std::list<SheetInfo>& sheets) : m_sheets(sheets) {}
    // A sheet's name is an escaped string: "_xHHHH_" stands for a unit
    // XML cannot carry, as LibreOffice reads it.
    void set_name_Attribute(const zvstring& value) override
    {
        m_info.name = value;
        ORX::XlsXFilter::UnescapeXstring(m_info.name);
    }
    void set_sheetId_Attribute(unsigned int value) override { m_info.sheetId = value; }
    void set_state_Attribute(ST_SheetState::Values value) override { m_info.state = static_cast<uint32_t>(value); }
    void set_r_id_Attribute(const zvstring& value) override { m_info.relationshipId = value; }
    void FinishAttributes() override { m_sheets.push_back(m_info); }

private:
    std::list<SheetInfo>& m_sheets;
    SheetInfo m_info;
};

class SheetsBuilder : public iCT_Sheets_Builder
{
public:
    explicit SheetsBuilder(std::list<SheetInfo>& sheets) : m_sheets(sheets) {}
    iCT_Sheet_Builder* GetsheetBuilder() override { return new SheetBuilder(m_sheets); }

private:
    std::list<SheetInfo>& m_sheets;
};

class WorkbookBuilder : public iCT_Workbook_Builder
{
public:
    WorkbookBuilder(ORX::TB_Engine::CWorkbook& workbook, std::list<SheetInfo>& sheets, BookOpaqueFilterData* record)
        : m_workbook(workbook), m_sheets(sheets), m_record(record) {}

    void set_mc_Ignorable_Attribute(const zvstring& value) override
    {
        if (m_record)
            m_record->ignorable = value;
    }
    iCT_FileVersion_Builder* GetfileVersionBuilder() override { return keep<iCT_FileVersion_Builder_Default>(kBookFileVersion); }
    iCT_FileSharing_Builder* GetfileSharingBuilder() override
    {
        return keep<iCT_FileSharing_Builder_Default>(kBookFileSharing, TakeFileSharing);
    }
    iCT_WorkbookPr_Builder* GetworkbookPrBuilder() override
    {
        return keep<iCT_WorkbookPr_Builder_Default>(kBookWorkbookPr, TakeWorkbookPr);
    }
    iCT_WorkbookProtection_Builder* GetworkbookProtectionBuilder() override
    {
        return keep<iCT_WorkbookProtection_Builder_Default>(kBookWorkbookProtection, TakeWorkbookProtection);
    }
    iCT_BookViews_Builder* GetbookViewsBuilder() override
    {
        return keep<iCT_BookViews_Builder_Default>(kBookBookViews, TakeBookViews);
    }
    iCT_Sheets_Builder* GetsheetsBuilder() override
    {
        m_after = kBookSheets;
        return new SheetsBuilder(m_sheets);
    }
    iCT_FunctionGroups_Builder* GetfunctionGroupsBuilder() override
    {
        return keep<iCT_FunctionGroups_Builder_Default>(kBookFunctionGroups);
    }
    iCT_ExternalReferences_Builder* GetexternalReferencesBuilder() override
    {
        return keep<iCT_ExternalReferences_Builder_Default>(kBookExternalReferences);
    }
    iCT_DefinedNames_Builder* GetdefinedNamesBuilder() override
    {
        return keep<iCT_DefinedNames_Builder_Default>(kBookDefinedNames);
    }
    iCT_CalcPr_Builder* GetcalcPrBuilder() override
    {
        return keep<iCT_CalcPr_Builder_Default>(kBookCalcPr, TakeCalcPr);
    }
    iCT_OleSize_Builder* GetoleSizeBuilder() override { return keep<iCT_OleSize_Builder_Default>(kBookOleSize); }
    iCT_CustomWorkbookViews_Builder* GetcustomWorkbookViewsBuilder() override
    {
        return keep<iCT_CustomWorkbookViews_Builder_Default>(kBookCustomWorkbookViews);
    }
    iCT_PivotCaches_Builder* GetpivotCachesBuilder() override
    {
        return keep<iCT_PivotCaches_Builder_Default>(kBookPivotCaches);
    }
    iCT_SmartTagPr_Builder* GetsmartTagPrBuilder() override
    {
        return keep<iCT_SmartTagPr_Builder_Default>(kBookSmartTagPr);
    }
    iCT_SmartTagTypes_Builder* GetsmartTagTypesBuilder() override
    {
        return keep<iCT_SmartTagTypes_Builder_Default>(kBookSmartTagTypes);
    }
    iCT_WebPublishing_Builder* GetwebPublishingBuilder() override
    {
        return keep<iCT_WebPublishing_Builder_Default>(kBookWebPublishing);
    }
    iCT_FileRecoveryPr_Builder* GetfileRecoveryPrBuilder() override
    {
        m_after = kBookFileRecoveryPr;
        if (!m_record)
            return nullptr;
        m_record->fileRecovery.emplace_back();
        return new OpaqueBuilder<iCT_FileRecoveryPr_Builder_Default>(m_record->fileRecovery.back());
    }
    iCT_WebPublishObjects_Builder* GetwebPublishObjectsBuilder() override
    {
        return keep<iCT_WebPublishObjects_Builder_Default>(kBookWebPublishObjects);
    }
    iCT_ExtensionList_Builder* GetextLstBuilder() override { return keep<iCT_ExtensionList_Builder_Default>(kBookExtLst); }
    // An element the binding does not know is kept whole, with the place it
    // had among the known ones.
    XmlNode* GetUnknownChildNode(const XmlName& name) override
    {
        if (!m_record)
            return nullptr;
        m_record->unknown.push_back({m_after, XmlNode::Child(name, XmlNode())});
        return &m_record->unknown.back().element.second;
    }

private:
    // A new empty node in the slot (an earlier one is dropped: the last
    // occurrence is kept) and the builder that records into it; null, which
    // skips the element, when there is no record.
    template <class B>
    B* keep(BookSlot slot, typename KeptBuilder<B>::Take take = nullptr)
    {
        m_after = slot;
        if (!m_record)
            return nullptr;
        m_record->book[slot].reset(new XmlNode);
        return new KeptBuilder<B>(*m_record->book[slot], m_workbook, *m_record, take);
    }

    ORX::TB_Engine::CWorkbook& m_workbook;
    std::list<SheetInfo>& m_sheets;
    BookOpaqueFilterData* m_record;
    uint32_t m_after = kBookSlotCount;
};

class WorkbookRootBuilder : public iworkbook_Builder
{
public:
    WorkbookRootBuilder(ORX::TB_Engine::CWorkbook& workbook, std::list<SheetInfo>& sheets,
                        BookOpaqueFilterData* record)
        : m_workbook(workbook), m_sheets(sheets), m_record(record) {}
    iCT_Workbook_Builder* GetworkbookBuilder() override { return new WorkbookBuilder(m_workbook, m_sheets, m_record); }

private:
    ORX::TB_Engine::CWorkbook& m_workbook;
    std::list<SheetInfo>& m_sheets;
    BookOpaqueFilterData* m_record;
};

// ---- writing ----

class FileVersionGenerator : public iCT_FileVersion_Generator
{
public:
    ORX::ObjectOrNothing<zvstring> Get_appName_Attribute() override { return text(L"xl"); }
    ORX::ObjectOrNothing<zvstring> Get_lastEdited_Attribute() override { return text(L"4"); }
    ORX::ObjectOrNothing<zvstring> Get_lowestEdited_Attribute() override { return text(L"4"); }
    ORX::ObjectOrNothing<zvstring> Get_rupBuild_Attribute() override { return text(L"4505"); }

private:
    static ORX::ObjectOrNothing<zvstring> text(const wchar_t* value)
    {
        ORX::ObjectOrNothing<zvstring> v;
        v.set(zvstring(value));
        return v;
    }
};

// fileSharing from the workbook's settings (the verifier as it was stored).
class FileSharingGenerator : public iCT_FileSharing_Generator
{
public:
    explicit FileSharingGenerator(const ORX::TB_Engine::CWorkbook::FileSharing& sharing) : m_sharing(sharing) {}
    ORX::ObjectOrNothing<bool> Get_readOnlyRecommended_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_sharing.readOnlyRecommended)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<zvstring> Get_userName_Attribute() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        if (!m_sharing.userName.empty())
            v.set(m_sharing.userName);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_reservationPassword_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_sharing.reservationPassword != ORX::TB_Engine::CWorkbook::FileSharing::kNoPassword)
            v.set(m_sharing.reservationPassword);
        return v;
    }

private:
    const ORX::TB_Engine::CWorkbook::FileSharing& m_sharing;
};

class WorkbookProtectionGenerator : public iCT_WorkbookProtection_Generator
{
public:
    explicit WorkbookProtectionGenerator(const ORX::TB_Engine::CWorkbook::BookProtection& protection)
        : m_protection(protection) {}
    ORX::ObjectOrNothing<unsigned int> Get_workbookPassword_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_protection.passwordVerifier != 0)
            v.set(m_protection.passwordVerifier);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_lockStructure_Attribute() override { return SomeWhenSet(m_protection.structure); }
    ORX::ObjectOrNothing<bool> Get_lockWindows_Attribute() override { return SomeWhenSet(m_protection.windows); }

private:
    const ORX::TB_Engine::CWorkbook::BookProtection& m_protection;
};

// Only what differs from the defaults is written.
class CalcPrGenerator : public iCT_CalcPr_Generator
{
public:
    explicit CalcPrGenerator(const ORX::TB_Engine::CWorkbook::Calculation& form) : m_form(form) {}
    ORX::ObjectOrNothing<ST_CalcMode::Values> Get_calcMode_Attribute() override
    {
        ORX::ObjectOrNothing<ST_CalcMode::Values> v;
        if (m_form.manual)
            v.set(ST_CalcMode::manual);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_iterate_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (m_form.iterate)
            v.set(true);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_iterateCount_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_form.iterateCount != 100)
            v.set(m_form.iterateCount);
        return v;
    }
    ORX::ObjectOrNothing<double> Get_iterateDelta_Attribute() override
    {
        ORX::ObjectOrNothing<double> v;
        if (m_form.iterateDelta != 0.001)
            v.set(m_form.iterateDelta);
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_fullPrecision_Attribute() override
    {
        ORX::ObjectOrNothing<bool> v;
        if (!m_form.fullPrecision)
            v.set(false);
        return v;
    }

private:
    const ORX::TB_Engine::CWorkbook::Calculation& m_form;
};

class WorkbookViewGenerator : public iCT_WorkbookView_Generator
{
public:
    explicit WorkbookViewGenerator(unsigned int active) : m_active(active) {}
    ORX::ObjectOrNothing<unsigned int> Get_activeTab_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        v.set(m_active);
        return v;
    }

private:
    unsigned int m_active;
};

class BookViewsGenerator : public iCT_BookViews_Generator
{
public:
    explicit BookViewsGenerator(unsigned int active) : m_active(active) {}
    iCT_WorkbookView_Generator* Get_workbookView_Generator() override
    {
        if (m_done)
            return nullptr;
        m_done = true;
        return new WorkbookViewGenerator(m_active);
    }

private:
    unsigned int m_active;
    bool m_done = false;
};

class SheetGenerator : public iCT_Sheet_Generator
{
public:
    explicit SheetGenerator(const SheetInfo& info) : m_info(info) {}
    ORX::ObjectOrNothing<zvstring> Get_name_Attribute() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        zvstring name = m_info.name;
        ORX::XlsXFilter::EscapeXstring(name);
        v.set(name);
        return v;
    }
    ORX::ObjectOrNothing<unsigned int> Get_sheetId_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        v.set(m_info.sheetId);
        return v;
    }
    ORX::ObjectOrNothing<ST_SheetState::Values> Get_state_Attribute() override
    {
        ORX::ObjectOrNothing<ST_SheetState::Values> v;
        if (m_info.state == 1 || m_info.state == 2)
            v.set(static_cast<ST_SheetState::Values>(m_info.state));
        return v;
    }
    ORX::ObjectOrNothing<zvstring> Get_r_id_Attribute() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        v.set(m_info.relationshipId);
        return v;
    }

private:
    SheetInfo m_info;
};

class SheetsGenerator : public iCT_Sheets_Generator
{
public:
    explicit SheetsGenerator(const std::list<SheetInfo>& sheets) : m_sheets(sheets), m_next(sheets.begin()) {}
    bool ForceStart() override { return true; }
    iCT_Sheet_Generator* Get_sheet_Generator() override
    {
        if (m_next == m_sheets.end())
            return nullptr;
        return new SheetGenerator(*m_next++);
    }

private:
    const std::list<SheetInfo>& m_sheets;
    std::list<SheetInfo>::const_iterator m_next;
};

// One defined name of the engine's name table (a workbook read from an
// .xls) as a definedName element holds it.
struct EngineName
{
    zvstring name, formula;
    zvstring customMenu, description, help, statusBar, shortcutKey;
    int32_t scope = -1; // the sheet of a local name, -1 for the workbook
    uint32_t functionGroup = 0;
    bool hidden = false, function = false, vbProcedure = false, xlm = false;
    bool builtIn = false;
};

// Whether two names are one to a reader: names match whatever the case of
// their letters.
bool SameName(const zvstring& a, const zvstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// Whether a sheet's _FilterDatabase text, moved by the sheet's edits, lost
// the area it named.
bool FilterNameGone(const zvstring& text)
{
    return text.find(zvstring(L"#REF!")) != zvstring::npos;
}

// One name per text and scope, as a package must hold them. An .xls may
// hold a built-in name beside a plain one written "_xlnm.NAME" (LibreOffice
// writes both for a print area): the plain one goes when it says the same,
// else it takes the "_xlnm_NAME" form LibreOffice reads it as. Of two other
// names alike the first stays.
void OneNamePerScope(std::vector<EngineName>& names)
{
    std::vector<size_t> kept;
    const auto clash = [&](const EngineName& e) {
        for (size_t k : kept)
            if (names[k].scope == e.scope && SameName(names[k].name, e.name))
                return &names[k];
        return static_cast<EngineName*>(nullptr);
    };
    std::vector<bool> keep(names.size(), false);
    // The built-in names first, whatever their order in the file.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < names.size(); ++i)
        {
            EngineName& entry = names[i];
            if (entry.builtIn != (pass == 0))
                continue;
            if (const EngineName* other = clash(entry))
            {
                if (entry.builtIn || other->formula == entry.formula || entry.name.size() < 7 ||
                    !SameName(entry.name.substr(0, 6), zvstring(L"_xlnm.")))
                    continue;
                entry.name[5] = '_';
                if (clash(entry))
                    continue;
            }
            keep[i] = true;
            kept.push_back(i);
        }
    std::vector<EngineName> out;
    for (size_t i = 0; i < names.size(); ++i)
        if (keep[i])
            out.push_back(std::move(names[i]));
    names.swap(out);
}

zvstring FromCsString(const CsString& text)
{
    return zvstring(text.m_pBuffer ? text.m_pBuffer : nullptr, text.m_pBuffer ? text.m_ulCount : 0);
}

zvstring FromXlString(const XlString* text)
{
    if (!text)
        return zvstring();
    CsString converted;
    ORX::TB_Engine::NameLinkTable::createCsStringFromOcText(text->text, converted);
    return FromCsString(converted);
}

// A name's formula text with each deleted reference as #REF! alone, without
// the sheet before it ("Sheet1!#REF!", "'A b'!#REF!"): the form a
// definedName holds, which other suites read as the error (with the sheet
// they read a name). Quoted texts stay as they are.
zvstring BareDeletedReferences(const zvstring& text)
{
    static const char16_t kLost[] = u"!#REF!";
    zvstring out;
    size_t sheetAt = zvstring::npos; // where the sheet before the current position began
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned short c = text[i];
        if (c == '"')
        {
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == zvstring::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop - 1;
            sheetAt = zvstring::npos;
            continue;
        }
        if (c == '\'')
        {
            if (!quoted && sheetAt == zvstring::npos)
                sheetAt = out.size();
            quoted = !quoted;
            out += c;
            continue;
        }
        if (!quoted && c == '!' && sheetAt != zvstring::npos && text.compare(i, 6, zvstring(kLost, kLost + 6)) == 0)
        {
            out.erase(sheetAt);
            out += zvstring(kLost + 1, kLost + 6);
            i += 5;
            sheetAt = zvstring::npos;
            continue;
        }
        const bool nameUnit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '.' || c > 0x7F;
        if (!quoted && !nameUnit && c != '\'')
            sheetAt = zvstring::npos;
        else if (!quoted && nameUnit && sheetAt == zvstring::npos)
            sheetAt = out.size();
        out += c;
    }
    return out;
}

// The names of the engine's table with their definitions as formula text
// (relative references taken from A1 of the name's sheet, the first sheet
// for a workbook name). A built-in name gets the "_xlnm." prefix the file
// format gives it; a local name the place of its sheet in the written sheet
// list. A name whose text, sheet or definition cannot be put into a
// definedName element is left out: its text would not read back. So are the
// names a removed sheet left behind, kept in the table only because formulas
// hold names by their place there.
std::vector<EngineName> EngineNames(const ORX::TB_Engine::CWorkbook& workbook, const std::list<SheetInfo>& sheets)
{
    using ORX::TB_Engine::Formula;
    std::vector<EngineName> names;
    const XlNameTable& table = workbook.NameTable().Table();
    if (workbook.SheetCount() < 1)
        return names;
    zvstring unsupported;
    if (const ORX::TB_Engine::IWorkbookStrings* strings = workbook.StringProvider())
    {
        std::unique_ptr<CsString> text(strings->CreateWorkbookString(ORX::TB_Engine::IWorkbookStrings::EUnsupported));
        if (text)
            unsupported = FromCsString(*text);
    }
    for (uint32_t i = 0; i < table.records.count(); ++i)
    {
        const XlName* record = dynamic_cast<const XlName*>(table.records.at(i));
        if (!record || workbook.NameTable().IsRetired(i + 1))
            continue;
        EngineName entry;
        try
        {
            std::unique_ptr<CsString> text(workbook.NameTable().getDisplayText(i + 1));
            entry.name = FromCsString(*text);
        }
        catch (const CsException&)
        {
            continue;
        }
        if (entry.name.empty())
            continue;
        if (record->builtIn)
            entry.name = zvstring(L"_xlnm.") + entry.name;
        int engineSheet = 0;
        if (record->sheet > 0)
        {
            engineSheet = record->sheet - 1;
            int32_t place = 0;
            for (const SheetInfo& info : sheets)
            {
                if (info.engineIndex == engineSheet)
                {
                    entry.scope = place;
                    break;
                }
                ++place;
            }
            if (entry.scope < 0 || engineSheet >= workbook.SheetCount())
                continue;
        }
        if (record->cce <= 0 || !record->formula || record->formulaLength < record->cce)
            continue;
        const std::vector<unsigned char> tokens(record->formula, record->formula + record->cce);
        const std::vector<unsigned char> extra(record->formula + record->cce, record->formula + record->formulaLength);
        const Formula definition(tokens, extra);
        CsString text;
        const ORX::TB_Engine::TCellRef origin(0, 0);
        definition.BuildStringForDisplayPurposes(*workbook.Sheet(engineSheet), origin, text);
        entry.formula = FromCsString(text);
        if (!entry.formula.empty() && entry.formula[0] == '=')
            entry.formula.erase(0, 1);
        if (entry.formula.empty() || entry.formula == unsupported)
            continue;
        entry.formula = BareDeletedReferences(entry.formula);
        // A sheet's _FilterDatabase as read moves with its autofilter.
        const ORX::TB_Engine::ISpreadSheet* own = workbook.Sheet(engineSheet);
        if (record->builtIn && record->builtInIndex == 13 && record->sheet > 0 && own && !own->Features().edits.empty())
        {
            XlsxSheetFeatures::MoveFilterName(entry.formula, own->Features().edits, FromCsString(own->Name()));
            // It goes with a filter whose rows or columns were all deleted.
            if (!own->Features().hasAutoFilter && FilterNameGone(entry.formula))
                continue;
        }
        entry.hidden = record->hidden != 0;
        entry.function = record->function != 0;
        entry.vbProcedure = record->macro != 0;
        entry.xlm = record->procedure != 0;
        entry.functionGroup = record->functionGroup;
        if (record->shortcut)
            entry.shortcutKey = zvstring(1, static_cast<unsigned short>(record->shortcut));
        entry.customMenu = FromXlString(record->customMenu);
        entry.description = FromXlString(record->description);
        entry.help = FromXlString(record->helpTopic);
        entry.statusBar = FromXlString(record->statusText);
        entry.builtIn = record->builtIn != 0;
        names.push_back(entry);
    }
    OneNamePerScope(names);
    return names;
}

// The engine's text of the formula of the name called text that was loaded
// local to the engine sheet now at loadedSheet (-1: a name of the
// workbook), when its name table holds one such name: the text names the
// sheets as they are now (a removed one as #REF!). The table keeps each
// local name on its sheet's place now.
bool LoadedNameFormula(const ORX::TB_Engine::CWorkbook& workbook, const zvstring& text, int loadedSheet,
                       zvstring& formula)
{
    using ORX::TB_Engine::Formula;
    const XlNameTable& table = workbook.NameTable().Table();
    if (workbook.SheetCount() < 1)
        return false;
    zvstring unsupported;
    if (const ORX::TB_Engine::IWorkbookStrings* strings = workbook.StringProvider())
    {
        std::unique_ptr<CsString> lost(strings->CreateWorkbookString(ORX::TB_Engine::IWorkbookStrings::EUnsupported));
        if (lost)
            unsupported = FromCsString(*lost);
    }
    size_t found = 0;
    for (uint32_t i = 0; i < table.records.count(); ++i)
    {
        const XlName* record = dynamic_cast<const XlName*>(table.records.at(i));
        if (!record || record->sheet != loadedSheet + 1)
            continue;
        zvstring name;
        try
        {
            std::unique_ptr<CsString> display(workbook.NameTable().getDisplayText(i + 1));
            name = FromCsString(*display);
        }
        catch (const CsException&)
        {
            continue;
        }
        if (record->builtIn)
            name = zvstring(L"_xlnm.") + name;
        if (name != text)
            continue;
        if (++found > 1 || record->cce <= 0 || !record->formula || record->formulaLength < record->cce)
            return false;
        const std::vector<unsigned char> tokens(record->formula, record->formula + record->cce);
        const std::vector<unsigned char> extra(record->formula + record->cce, record->formula + record->formulaLength);
        const Formula definition(tokens, extra);
        CsString shown;
        definition.BuildStringForDisplayPurposes(*workbook.Sheet(0), ORX::TB_Engine::TCellRef(0, 0), shown);
        formula = FromCsString(shown);
        if (!formula.empty() && formula[0] == '=')
            formula.erase(0, 1);
        if (formula.empty() || formula == unsupported)
            return false;
        formula = BareDeletedReferences(formula);
    }
    return found == 1;
}

class DefinedNameGenerator : public iCT_DefinedName_Generator
{
public:
    explicit DefinedNameGenerator(const EngineName& name) : m_name(name) {}
    ORX::ObjectOrNothing<zvstring> Get_ST_Formula_CharData() override { return text(m_name.formula); }
    ORX::ObjectOrNothing<zvstring> Get_name_Attribute() override { return text(m_name.name); }
    ORX::ObjectOrNothing<zvstring> Get_customMenu_Attribute() override { return text(m_name.customMenu); }
    ORX::ObjectOrNothing<zvstring> Get_description_Attribute() override { return text(m_name.description); }
    ORX::ObjectOrNothing<zvstring> Get_help_Attribute() override { return text(m_name.help); }
    ORX::ObjectOrNothing<zvstring> Get_statusBar_Attribute() override { return text(m_name.statusBar); }
    ORX::ObjectOrNothing<unsigned int> Get_localSheetId_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_name.scope >= 0)
            v.set(static_cast<unsigned int>(m_name.scope));
        return v;
    }
    ORX::ObjectOrNothing<bool> Get_hidden_Attribute() override { return SomeWhenSet(m_name.hidden); }
    ORX::ObjectOrNothing<bool> Get_function_Attribute() override { return SomeWhenSet(m_name.function); }
    ORX::ObjectOrNothing<bool> Get_vbProcedure_Attribute() override { return SomeWhenSet(m_name.vbProcedure); }
    ORX::ObjectOrNothing<bool> Get_xlm_Attribute() override { return SomeWhenSet(m_name.xlm); }
    ORX::ObjectOrNothing<unsigned int> Get_functionGroupId_Attribute() override
    {
        ORX::ObjectOrNothing<unsigned int> v;
        if (m_name.functionGroup)
            v.set(m_name.functionGroup);
        return v;
    }
    ORX::ObjectOrNothing<zvstring> Get_shortcutKey_Attribute() override { return text(m_name.shortcutKey); }

private:
    // Only what the name has: a false flag or an empty text is not written.
    static ORX::ObjectOrNothing<zvstring> text(const zvstring& value)
    {
        ORX::ObjectOrNothing<zvstring> v;
        if (!value.empty())
            v.set(value);
        return v;
    }

    EngineName m_name;
};

class DefinedNamesGenerator : public iCT_DefinedNames_Generator
{
public:
    explicit DefinedNamesGenerator(const std::vector<EngineName>& names) : m_names(names) {}
    iCT_DefinedName_Generator* Get_definedName_Generator() override
    {
        return m_next < m_names.size() ? new DefinedNameGenerator(m_names[m_next++]) : nullptr;
    }

private:
    const std::vector<EngineName>& m_names;
    size_t m_next = 0;
};

class WorkbookGenerator : public iCT_Workbook_Generator
{
public:
    WorkbookGenerator(const ORX::TB_Engine::CWorkbook& workbook, const std::list<SheetInfo>& sheets,
                      const BookOpaqueFilterData* record, bool linked, const XmlNode* references,
                      const XmlNode* pivotCaches)
        : m_workbook(workbook), m_sheets(sheets), m_record(record), m_linked(linked), m_references(references),
          m_pivotCaches(pivotCaches), m_active(static_cast<unsigned int>(workbook.GetActiveSheetIndex()))
    {
        // workbookPr carries the date system; the rest of it as read.
        const bool is1904 = workbook.GetDateSystem() == ORX::TB_Engine::CWorkbook::E1904;
        if (const XmlNode* kept = node(kBookWorkbookPr))
            m_workbookPr.reset(new XmlNode(*kept));
        else if (is1904)
            m_workbookPr.reset(new XmlNode);
        if (m_workbookPr)
        {
            if (is1904)
                SetAttribute(*m_workbookPr, u"date1904", zvstring(L"1"));
            else
                RemoveAttribute(*m_workbookPr, u"date1904");
        }
        m_declarations.push_back(
            {zvstring(L"r"), zvstring(L"http://schemas.openxmlformats.org/officeDocument/2006/relationships")});
        if (m_record && !m_record->ignorable.empty())
            keepIgnorable();
        // The kept windows with the active sheet in the last one.
        if (const XmlNode* kept = node(kBookBookViews))
        {
            const XmlName window = PlainName(u"workbookView");
            XmlNode* last = nullptr;
            std::unique_ptr<XmlNode> views(new XmlNode(*kept));
            for (XmlNode::Child& child : views->Children())
                if (child.first.GetLocalName() == window.GetLocalName())
                    last = &child.second;
            if (last)
            {
                if (m_active != 0 || FindAttribute(*last, u"activeTab"))
                    SetAttribute(*last, u"activeTab", DecimalText(m_active));
                placeFirstSheets(*views);
                m_bookViews = std::move(views);
            }
        }
    }

    // r first; then, when the kept ignorable list names any, mc and the
    // prefixes it names.
    ORX::ObjectOrNothing<::ORX::OfficeOpenXML::NamespaceDecl> getNamespaceDecl() override
    {
        ORX::ObjectOrNothing<::ORX::OfficeOpenXML::NamespaceDecl> decl;
        if (m_declared < m_declarations.size())
        {
            const auto& d = m_declarations[m_declared++];
            decl.set(::ORX::OfficeOpenXML::NamespaceDecl(d.first.c_str(), d.second.c_str()));
        }
        return decl;
    }
    ORX::ObjectOrNothing<zvstring> Get_mc_Ignorable_Attribute() override
    {
        ORX::ObjectOrNothing<zvstring> v;
        if (!m_ignorable.empty())
            v.set(m_ignorable);
        return v;
    }

    iCT_FileVersion_Generator* Get_fileVersion_Generator() override
    {
        if (const XmlNode* kept = node(kBookFileVersion))
            return new OpaqueGenerator<iCT_FileVersion_Generator>(*kept);
        return new FileVersionGenerator;
    }
    // The element as read; from a file of the other kind, the settings it
    // read.
    iCT_FileSharing_Generator* Get_fileSharing_Generator() override
    {
        const XmlNode* kept = node(kBookFileSharing);
        if (kept)
            return !kept->Attributes().empty() ? new OpaqueGenerator<iCT_FileSharing_Generator>(*kept) : nullptr;
        return m_workbook.Sharing().any() ? new FileSharingGenerator(m_workbook.Sharing()) : nullptr;
    }
    iCT_WorkbookPr_Generator* Get_workbookPr_Generator() override
    {
        return m_workbookPr ? new OpaqueGenerator<iCT_WorkbookPr_Generator>(*m_workbookPr) : nullptr;
    }
    // The element as read; from a file of the other kind, the protection
    // it read.
    iCT_WorkbookProtection_Generator* Get_workbookProtection_Generator() override
    {
        if (const XmlNode* read = node(kBookWorkbookProtection))
            return new OpaqueGenerator<iCT_WorkbookProtection_Generator>(*read);
        return m_workbook.Protection().any() ? new WorkbookProtectionGenerator(m_workbook.Protection()) : nullptr;
    }
    iCT_BookViews_Generator* Get_bookViews_Generator() override
    {
        if (m_bookViews)
            return new OpaqueGenerator<iCT_BookViews_Generator>(*m_bookViews);
        return m_active != 0 ? new BookViewsGenerator(m_active) : nullptr;
    }
    iCT_Sheets_Generator* Get_sheets_Generator() override { return new SheetsGenerator(m_sheets); }
    iCT_FunctionGroups_Generator* Get_functionGroups_Generator() override
    {
        return kept<iCT_FunctionGroups_Generator>(kBookFunctionGroups);
    }
    iCT_ExternalReferences_Generator* Get_externalReferences_Generator() override
    {
        if (m_references)
            return new OpaqueGenerator<iCT_ExternalReferences_Generator>(*m_references);
        return m_linked ? kept<iCT_ExternalReferences_Generator>(kBookExternalReferences) : nullptr;
    }
    // The names read with the package as they were; without them (a
    // workbook read from an .xls) the engine's name table.
    iCT_DefinedNames_Generator* Get_definedNames_Generator() override
    {
        if (const XmlNode* names = node(kBookDefinedNames))
        {
            m_movedNames = movedNames(*names);
            if (std::unique_ptr<XmlNode> placed = placedNames(m_movedNames ? *m_movedNames : *names))
                m_movedNames = std::move(placed);
            return new OpaqueGenerator<iCT_DefinedNames_Generator>(m_movedNames ? *m_movedNames : *names);
        }
        m_engineNames = EngineNames(m_workbook, m_sheets);
        return m_engineNames.empty() ? nullptr : new DefinedNamesGenerator(m_engineNames);
    }
    // The element as read; from a file of the other kind, how it asked to
    // be calculated.
    iCT_CalcPr_Generator* Get_calcPr_Generator() override
    {
        if (const XmlNode* read = node(kBookCalcPr))
            return new OpaqueGenerator<iCT_CalcPr_Generator>(*read);
        return m_workbook.CalculationSettings().any() ? new CalcPrGenerator(m_workbook.CalculationSettings()) : nullptr;
    }
    iCT_OleSize_Generator* Get_oleSize_Generator() override { return kept<iCT_OleSize_Generator>(kBookOleSize); }
    iCT_CustomWorkbookViews_Generator* Get_customWorkbookViews_Generator() override
    {
        return kept<iCT_CustomWorkbookViews_Generator>(kBookCustomWorkbookViews);
    }
    iCT_PivotCaches_Generator* Get_pivotCaches_Generator() override
    {
        if (m_pivotCaches)
            return new OpaqueGenerator<iCT_PivotCaches_Generator>(*m_pivotCaches);
        return m_linked ? kept<iCT_PivotCaches_Generator>(kBookPivotCaches) : nullptr;
    }
    iCT_SmartTagPr_Generator* Get_smartTagPr_Generator() override
    {
        return kept<iCT_SmartTagPr_Generator>(kBookSmartTagPr);
    }
    iCT_SmartTagTypes_Generator* Get_smartTagTypes_Generator() override
    {
        return kept<iCT_SmartTagTypes_Generator>(kBookSmartTagTypes);
    }
    iCT_WebPublishing_Generator* Get_webPublishing_Generator() override
    {
        return kept<iCT_WebPublishing_Generator>(kBookWebPublishing);
    }
    iCT_FileRecoveryPr_Generator* Get_fileRecoveryPr_Generator() override
    {
        if (!m_record || m_recovery >= m_record->fileRecovery.size())
            return nullptr;
        return new OpaqueGenerator<iCT_FileRecoveryPr_Generator>(m_record->fileRecovery[m_recovery++]);
    }
    iCT_WebPublishObjects_Generator* Get_webPublishObjects_Generator() override
    {
        return kept<iCT_WebPublishObjects_Generator>(kBookWebPublishObjects);
    }
    iCT_ExtensionList_Generator* Get_extLst_Generator() override { return kept<iCT_ExtensionList_Generator>(kBookExtLst); }
    // The kept unknown elements, each after the child it followed (-1:
    // before the first), in document order.
    const ::ORX::OfficeOpenXML::NamedNode* Get_unknown_Node(int after) override
    {
        if (!m_record)
            return nullptr;
        const uint32_t place = after < 0 ? static_cast<uint32_t>(kBookSlotCount) : static_cast<uint32_t>(after);
        if (place != m_unknownPlace)
        {
            m_unknownPlace = place;
            m_unknownNext = 0;
        }
        while (m_unknownNext < m_record->unknown.size())
        {
            const BookOpaqueFilterData::Unknown& u = m_record->unknown[m_unknownNext++];
            if (u.after == place)
                return &u.element;
        }
        return nullptr;
    }

private:
    // A copy of the names read with their references moved by the rows and
    // columns inserted and deleted since the load: each sheet's
    // _xlnm._FilterDatabase as the sheet's autofilter moved, every other
    // name's references to an edited sheet as the cells moved (those to a
    // table or table column the edits took as #REF!); null when
    // no sheet was edited.
    std::unique_ptr<XmlNode> movedNames(const XmlNode& names) const
    {
        std::unique_ptr<XmlNode> moved;
        std::vector<const SheetInfo*> written(m_sheets.size());
        std::vector<const SheetInfo*> edited;
        size_t at = 0;
        for (const SheetInfo& info : m_sheets)
        {
            written[at++] = &info;
            const ORX::TB_Engine::ISpreadSheet* sheet = info.engineIndex >= 0 ? m_workbook.Sheet(info.engineIndex) : nullptr;
            if (sheet && !sheet->Features().edits.empty())
                edited.push_back(&info);
        }
        if (edited.empty())
            return moved;
        const std::vector<XlsxNotes::TableLoss> losses = XlsxSheetFeatures::TableLosses(m_workbook);
        std::vector<size_t> gone;
        for (size_t i = 0; i < names.Children().size(); ++i)
        {
            const XmlNode& element = names.Children()[i].second;
            const zvstring* name = FindAttribute(element, u"name");
            const zvstring* local = FindAttribute(element, u"localSheetId");
            if (!name)
                continue;
            if (*name != zvstring(L"_xlnm._FilterDatabase"))
            {
                zvstring text = element.Text();
                // A reference to a table or table column the edits took
                // names nothing any more.
                bool changed = XlsxNotes::BreakTableReferences(text, losses);
                for (const SheetInfo* info : edited)
                    changed = XlsxSheetFeatures::MoveNameFormula(
                                  text, m_workbook.Sheet(info->engineIndex)->Features().edits, info->name) ||
                              changed;
                if (!changed)
                    continue;
                if (!moved)
                    moved.reset(new XmlNode(names));
                moved->Children()[i].second.Text() = BareDeletedReferences(text);
                continue;
            }
            if (!local || local->empty() || local->size() > 5)
                continue;
            size_t index = 0;
            for (const unsigned short c : *local)
                index = c >= '0' && c <= '9' ? index * 10 + (c - '0') : written.size();
            // The sheet the name was local to when read, and the name its
            // text gives it: sheets added, moved or renamed since leave
            // both where they were.
            const ORX::TB_Engine::ISpreadSheet* sheet = nullptr;
            zvstring named;
            if (m_record && !m_record->readSheets.empty())
            {
                if (index < m_record->readSheets.size())
                {
                    sheet = sheetReadAs(m_record->readSheets[index].relationshipId);
                    named = m_record->readSheets[index].name;
                }
            }
            else if (index < written.size() && written[index]->engineIndex >= 0)
            {
                sheet = m_workbook.Sheet(written[index]->engineIndex);
                named = written[index]->name;
            }
            if (!sheet || sheet->Features().edits.empty())
                continue;
            if (!moved)
                moved.reset(new XmlNode(names));
            zvstring& text = moved->Children()[i].second.Text();
            XlsxSheetFeatures::MoveFilterName(text, sheet->Features().edits, named);
            // The name goes with the filter whose rows or columns were all
            // deleted, as it does in Excel and LibreOffice.
            if (!sheet->Features().hasAutoFilter && FilterNameGone(text))
                gone.push_back(i);
        }
        for (auto i = gone.rbegin(); i != gone.rend(); ++i)
            moved->Children().erase(moved->Children().begin() + static_cast<std::ptrdiff_t>(*i));
        return moved;
    }

    // Each sheet read (the record's list): its place in the list written,
    // -1 when gone. An engine sheet is found by the entry its record was
    // loaded from, an entry the engine never held (a dialog sheet) by its
    // relationship.
    std::vector<int32_t> readSheetPlaces() const
    {
        std::vector<int32_t> now;
        if (!m_record)
            return now;
        const std::vector<BookOpaqueFilterData::ReadSheet>& read = m_record->readSheets;
        now.assign(read.size(), -1);
        for (size_t k = 0; k < read.size(); ++k)
        {
            int32_t at = 0;
            for (const SheetInfo& info : m_sheets)
            {
                const ORX::TB_Engine::ISpreadSheet* sheet =
                    info.engineIndex >= 0 ? m_workbook.Sheet(info.engineIndex) : nullptr;
                const SheetOpaqueFilterData* own =
                    sheet ? dynamic_cast<const SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0)) : nullptr;
                if (sheet ? own && own->relationshipId == read[k].relationshipId
                          : info.relationshipId == read[k].relationshipId)
                {
                    now[k] = at;
                    break;
                }
                ++at;
            }
        }
        return now;
    }

    // Each kept window's first tab (firstSheet, 0 when absent) follows its
    // sheet through removals and moves and stays on a visible sheet.
    void placeFirstSheets(XmlNode& views) const
    {
        std::vector<int> placeNow;
        for (int32_t p : readSheetPlaces())
            placeNow.push_back(p);
        std::vector<bool> shown;
        for (const SheetInfo& info : m_sheets)
            shown.push_back(info.state == 0);
        const XmlName window = PlainName(u"workbookView");
        for (XmlNode::Child& child : views.Children())
        {
            if (child.first.GetLocalName() != window.GetLocalName())
                continue;
            uint32_t read = 0;
            const zvstring* text = FindAttribute(child.second, u"firstSheet");
            if (text && !UnsignedText(*text, read))
                continue;
            const int first =
                ORX::TB_Engine::FirstShownTab(read > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(read), placeNow, shown);
            if (static_cast<uint32_t>(first) != read)
                SetAttribute(child.second, u"firstSheet", DecimalText(static_cast<unsigned int>(first)));
        }
    }

    // The engine sheet loaded from the workbook's entry with the
    // relationship id; null when none was.
    const ORX::TB_Engine::ISpreadSheet* sheetReadAs(const zvstring& relationshipId) const
    {
        for (const SheetInfo& info : m_sheets)
        {
            const ORX::TB_Engine::ISpreadSheet* sheet = info.engineIndex >= 0 ? m_workbook.Sheet(info.engineIndex) : nullptr;
            const SheetOpaqueFilterData* own =
                sheet ? dynamic_cast<const SheetOpaqueFilterData*>(sheet->GetOpaqueFilterData(0)) : nullptr;
            if (own && own->relationshipId == relationshipId)
                return sheet;
        }
        return nullptr;
    }

    // A copy of the names with their sheets' new places in localSheetId
    // when sheets were added, moved, renamed or removed since the load (the
    // record's list of the sheets read): a name local to a sheet no longer
    // there goes, and where a sheet was renamed or removed, a name the
    // engine holds (of the same text and sheet) takes the engine's text of
    // its formula, which names the sheets as they are now; null when the
    // places and names are those read.
    std::unique_ptr<XmlNode> placedNames(const XmlNode& names) const
    {
        std::unique_ptr<XmlNode> placed;
        if (!m_record || m_record->readSheets.empty())
            return placed;
        const std::vector<BookOpaqueFilterData::ReadSheet>& read = m_record->readSheets;
        const std::vector<int32_t> now = readSheetPlaces();
        bool moved = m_sheets.size() != read.size();
        for (size_t k = 0; k < read.size(); ++k)
            moved = moved || now[k] != static_cast<int32_t>(k);
        bool renamed = false;
        for (size_t k = 0; k < now.size(); ++k)
        {
            if (now[k] < 0)
            {
                renamed = true; // a sheet gone: references to it are no more
                continue;
            }
            auto info = m_sheets.begin();
            std::advance(info, now[k]);
            renamed = renamed || info->name != read[k].name;
        }
        if (!moved && !renamed)
            return placed;
        placed.reset(new XmlNode(names));
        XmlNode::ChildList& children = placed->Children();
        for (size_t i = 0; i < children.size();)
        {
            XmlNode& element = children[i].second;
            int loaded = -1; // the engine sheet the name is local to, where it stands now
            if (const zvstring* local = FindAttribute(element, u"localSheetId"))
            {
                uint32_t k = 0;
                if (UnsignedText(*local, k) && k < now.size())
                {
                    if (now[k] < 0)
                    {
                        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
                        continue;
                    }
                    SetAttribute(element, u"localSheetId", DecimalText(static_cast<unsigned int>(now[k])));
                    auto info = m_sheets.begin();
                    std::advance(info, now[k]);
                    loaded = info->engineIndex;
                }
                else
                    loaded = -2; // no sheet read: nothing to look up
            }
            zvstring formula;
            if (const zvstring* name = renamed && loaded != -2 ? FindAttribute(element, u"name") : nullptr)
                if (LoadedNameFormula(m_workbook, *name, loaded, formula))
                {
                    // The engine leaves a sheet's _FilterDatabase as read:
                    // it moves here with the sheet's autofilter, as
                    // movedNames moves it.
                    const ORX::TB_Engine::ISpreadSheet* sheet = loaded >= 0 ? m_workbook.Sheet(loaded) : nullptr;
                    if (sheet && *name == zvstring(L"_xlnm._FilterDatabase") && !sheet->Features().edits.empty())
                        XlsxSheetFeatures::MoveFilterName(formula, sheet->Features().edits, FromCsString(sheet->Name()));
                    element.Text() = formula;
                }
            ++i;
        }
        if (FindAttribute(*placed, u"count"))
            SetAttribute(*placed, u"count", DecimalText(static_cast<unsigned int>(children.size())));
        return placed;
    }

    // The prefixes of the ignorable list that kept elements use, with their
    // namespaces (from the kept names); prefixes nothing kept uses any more
    // are left out of the list, since nothing written declares them.
    void keepIgnorable()
    {
        std::map<zvstring, zvstring> used;
        std::function<void(const XmlName&)> note = [&](const XmlName& name) {
            if (!name.GetPrefix() || !name.GetNamespace())
                return;
            try
            {
                used.insert({zvstring(ORX::OfficeOpenXML::Literals::CrcToString(name.GetPrefix())),
                             zvstring(ORX::OfficeOpenXML::Literals::CrcToString(name.GetNamespace()))});
            }
            catch (const CsException&)
            {
            }
        };
        std::function<void(const XmlNode&)> walk = [&](const XmlNode& node) {
            for (const auto& a : node.Attributes())
                note(a.first);
            for (const XmlNode::Child& c : node.Children())
            {
                note(c.first);
                walk(c.second);
            }
        };
        for (const BookOpaqueFilterData::Unknown& u : m_record->unknown)
        {
            note(u.element.first);
            walk(u.element.second);
        }
        for (const auto& slot : m_record->book)
            if (slot)
                walk(*slot);
        for (const XmlNode& n : m_record->fileRecovery)
            walk(n);
        const zvstring& list = m_record->ignorable;
        size_t start = 0;
        while (start < list.size())
        {
            size_t end = start;
            while (end < list.size() && list[end] != ' ' && list[end] != '\t' && list[end] != '\n' && list[end] != '\r')
                ++end;
            const zvstring token = list.substr(start, end - start);
            const auto found = used.find(token);
            if (!token.empty() && found != used.end() && token != zvstring(L"r") && token != zvstring(L"mc"))
            {
                if (!m_ignorable.empty())
                    m_ignorable.push_back(' ');
                m_ignorable += token;
                m_declarations.push_back(*found);
            }
            start = end + 1;
        }
        if (!m_ignorable.empty())
            m_declarations.insert(m_declarations.begin() + 1,
                                  {zvstring(L"mc"), zvstring(L"http://schemas.openxmlformats.org/markup-compatibility/2006")});
    }

    const XmlNode* node(BookSlot slot) const { return m_record ? m_record->book[slot].get() : nullptr; }
    template <class G>
    G* kept(BookSlot slot)
    {
        const XmlNode* n = node(slot);
        return n ? new OpaqueGenerator<G>(*n) : nullptr;
    }

    const ORX::TB_Engine::CWorkbook& m_workbook;
    const std::list<SheetInfo>& m_sheets;
    const BookOpaqueFilterData* m_record;
    bool m_linked;
    const XmlNode* m_references;
    const XmlNode* m_pivotCaches;
    unsigned int m_active;
    std::vector<EngineName> m_engineNames;
    std::unique_ptr<XmlNode> m_movedNames;
    std::unique_ptr<XmlNode> m_workbookPr;
    std::unique_ptr<XmlNode> m_bookViews;
    std::vector<std::pair<zvstring, zvstring>> m_declarations;
    size_t m_declared = 0;
    zvstring m_ignorable;
    size_t m_recovery = 0;
    uint32_t m_unknownPlace = 0xFFFFFFFFu;
    size_t m_unknownNext = 0;
};

class WorkbookRootGenerator : public iworkbook_Generator
{
public:
    WorkbookRootGenerator(const ORX::TB_Engine::CWorkbook& workbook, const std::list<SheetInfo>& sheets,
                          const BookOpaqueFilterData* record, bool linked, const XmlNode* references,
                          const XmlNode* pivotCaches)
        : m_workbook(workbook), m_sheets(sheets), m_record(record), m_linked(linked), m_references(references),
          m_pivotCaches(pivotCaches)
    {
    }
    iCT_Workbook_Generator* Get_workbook_Generator() override
    {
        return new WorkbookGenerator(m_workbook, m_sheets, m_record, m_linked, m_references, m_pivotCaches);
    }

private:
    const ORX::TB_Engine::CWorkbook& m_workbook;
    const std::list<SheetInfo>& m_sheets;
    const BookOpaqueFilterData* m_record;
    bool m_linked;
    const XmlNode* m_references;
    const XmlNode* m_pivotCaches;
};

} // namespace

iworkbook_Builder* NewWorkbookRootBuilder(ORX::TB_Engine::CWorkbook& workbook, std::list<SheetInfo>& sheets,
                                          BookOpaqueFilterData* record)
{
    return new WorkbookRootBuilder(workbook, sheets, record);
}

iworkbook_Generator* NewWorkbookRootGenerator(const ORX::TB_Engine::CWorkbook& workbook,
                                              const std::list<SheetInfo>& sheets,
                                              const BookOpaqueFilterData* record, bool linked,
                                              const XmlNode* references, const XmlNode* pivotCaches)
{
    return new WorkbookRootGenerator(workbook, sheets, record, linked, references, pivotCaches);
}

} } // namespace ORX::XlsXFilter
