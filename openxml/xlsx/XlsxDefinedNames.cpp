#include "openxml/xlsx/XlsxDefinedNames.h"

#include "engines/spreadsheet/formula/ControlTokens.h"
#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "engines/spreadsheet/formula/FormulaDeStringifier.h"
#include "engines/spreadsheet/formula/TokenVisitor.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/NameLinkTable.h"
#include "engines/spreadsheet/xls/TblFilter.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/xlsx/XlsxValues.h"
#include "openxml/xlsx/XlsxWorkbookPart.h"

#include <memory>
#include <set>
#include <utility>

namespace ORX { namespace XlsXFilter {

using ::ORX::OfficeOpenXML::XmlNode;

namespace {

// What a name record holds at most: 255 characters of text, 63 function
// groups, a one-byte shortcut key, a definition of 32,767 token bytes.
const size_t kMaxNameText = 255;
const uint32_t kMaxFunctionGroup = 63;
const size_t kMaxDefinitionBytes = 0x7FFF;
// A round reads every definition, leaves out those that do not read and
// the names that use them, and the next reads the rest again against the
// smaller table; the second normally succeeds. A file still failing after
// this many rounds loads no names at all.
const int kMaxRounds = 4;

// One definedName element as the engine will hold it.
struct NameEntry
{
    zvstring text;      // a user-defined name's text
    int builtIn = -1;   // the built-in code, -1 for a user-defined name
    int16_t sheet = 0;  // the engine sheet + 1 of a local name, 0 for the workbook
    zvstring definition;
    zvstring customMenu, description, help, statusBar;
    uint8_t hidden = 0, function = 0, vbProcedure = 0, xlm = 0, functionGroup = 0, shortcut = 0;
};

// The texts compared without letter case.
bool SameText(const zvstring& a, const char* b)
{
    size_t i = 0;
    for (; b[i]; ++i)
        if (i >= a.size() || ORX::TB_Engine::ToUpper(a[i]) != ORX::TB_Engine::ToUpper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size();
}

zvstring Folded(const zvstring& text)
{
    CsString lower;
    lower.append(text.data(), static_cast<uint32_t>(text.size()));
    ORX::TB_Engine::LowerCase(lower);
    return zvstring(lower.m_pBuffer ? lower.m_pBuffer : nullptr, lower.m_pBuffer ? lower.m_ulCount : 0);
}

// The entry for one element; false for a name the engine cannot hold.
bool ReadEntry(const XmlNode& element, const std::vector<int>& engineSheets, NameEntry& entry)
{
    const zvstring* name = FindAttribute(element, u"name");
    if (!name || name->empty())
        return false;
    static const char16_t kPrefix[] = u"_xlnm.";
    const size_t prefix = sizeof kPrefix / sizeof kPrefix[0] - 1;
    if (name->size() > prefix && SameText(name->substr(0, prefix), "_xlnm."))
    {
        const zvstring rest = name->substr(prefix);
        for (int code = 0; XlNameTable::builtInName(code); ++code)
            if (SameText(rest, XlNameTable::builtInName(code)))
                entry.builtIn = code;
        if (entry.builtIn < 0)
            return false;
    }
    else if (name->size() > kMaxNameText)
        return false;
    else
        entry.text = *name;
    if (const zvstring* local = FindAttribute(element, u"localSheetId"))
    {
        uint32_t place = 0;
        if (!UnsignedText(*local, place) || place >= engineSheets.size() || engineSheets[place] < 0 ||
            engineSheets[place] >= 0x7FFF)
            return false;
        entry.sheet = static_cast<int16_t>(engineSheets[place] + 1);
    }
    auto flag = [&element](const char16_t* attribute) -> uint8_t {
        const zvstring* value = FindAttribute(element, attribute);
        return value && TrueText(*value) ? 1 : 0;
    };
    entry.hidden = flag(u"hidden");
    entry.function = flag(u"function");
    entry.vbProcedure = flag(u"vbProcedure");
    entry.xlm = flag(u"xlm");
    if (const zvstring* group = FindAttribute(element, u"functionGroupId"))
    {
        uint32_t value = 0;
        if (!UnsignedText(*group, value) || value > kMaxFunctionGroup)
            return false;
        entry.functionGroup = static_cast<uint8_t>(value);
    }
    if (const zvstring* key = FindAttribute(element, u"shortcutKey"))
    {
        if (key->size() > 1 || (!key->empty() && (*key)[0] > 0xFF))
            return false;
        entry.shortcut = key->empty() ? 0 : static_cast<uint8_t>((*key)[0]);
    }
    struct Text
    {
        const char16_t* attribute;
        zvstring* target;
    };
    for (const Text& t : {Text{u"customMenu", &entry.customMenu}, Text{u"description", &entry.description},
                          Text{u"help", &entry.help}, Text{u"statusBar", &entry.statusBar}})
        if (const zvstring* value = FindAttribute(element, t.attribute))
        {
            if (value->size() > kMaxNameText)
                return false;
            *t.target = *value;
        }
    entry.definition = element.Text();
    return !entry.definition.empty();
}

// The defined names a definition uses.
class NameUses : public ORX::TB_Engine::FormulaEvaluation::IgnoringTokenVisitor
{
public:
    using IgnoringTokenVisitor::visit;
    void visit(const ORX::TB_Engine::FormulaEvaluation::tName& token) override { indices.push_back(token.index()); }
    std::vector<unsigned> indices;
};

XlString* TextOf(const zvstring& text)
{
    return ORX::XlsFilter::CreateNonReferenceXlStringFromUnicodeBuffer(text.data(),
                                                                       static_cast<unsigned>(text.size()));
}

XlName* RecordOf(const NameEntry& entry)
{
    XlHeader header(0x18, 0, 0);
    std::unique_ptr<XlName> record(new XlName(header));
    if (entry.builtIn >= 0)
    {
        record->builtIn = 1;
        record->builtInIndex = entry.builtIn;
    }
    else
        record->setName(TextOf(entry.text));
    record->sheet = entry.sheet;
    record->hidden = entry.hidden;
    record->function = entry.function;
    record->macro = entry.vbProcedure;
    record->procedure = entry.xlm;
    record->functionGroup = entry.functionGroup;
    record->shortcut = entry.shortcut;
    if (!entry.customMenu.empty())
        record->setCustomMenu(TextOf(entry.customMenu));
    if (!entry.description.empty())
        record->setDescription(TextOf(entry.description));
    if (!entry.help.empty())
        record->setHelpTopic(TextOf(entry.help));
    if (!entry.statusBar.empty())
        record->setStatusText(TextOf(entry.statusBar));
    return record.release();
}

} // namespace

uint32_t LoadDefinedNames(const XmlNode& definedNames, const std::vector<int>& engineSheets,
                          ORX::TB_Engine::CWorkbook& workbook)
{
    using ORX::TB_Engine::ISpreadSheet;
    uint32_t leftOut = 0;
    std::vector<NameEntry> entries;
    std::set<std::pair<zvstring, int>> seen;
    const auto element = PlainName(u"definedName").GetLocalName();
    for (const XmlNode::Child& child : definedNames.Children())
    {
        if (child.first.GetLocalName() != element)
            continue;
        NameEntry entry;
        if (!ReadEntry(child.second, engineSheets, entry))
        {
            ++leftOut;
            continue;
        }
        // One name of a text on each sheet and one for the workbook.
        const zvstring key = entry.builtIn >= 0 ? zvstring(1, static_cast<unsigned short>(entry.builtIn))
                                                : Folded(entry.text) + zvstring(1, 0xFFFF);
        if (!seen.insert({key, entry.sheet}).second)
        {
            ++leftOut;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    if (entries.empty() || workbook.SheetCount() < 1)
        return leftOut + static_cast<uint32_t>(entries.size());

    for (int round = 0; round < kMaxRounds; ++round)
    {
        // Every name is in the table while the definitions are read, so that
        // one name's definition can use another.
        XlNameTable table;
        for (const NameEntry& entry : entries)
            table.append(RecordOf(entry));
        workbook.NameTable().populate(table);
        const size_t n = entries.size();
        std::vector<std::vector<unsigned char>> definitions(n);
        std::vector<bool> bad(n, false);
        // users[i]: the names whose definitions use name i.
        std::vector<std::vector<size_t>> users(n);
        for (size_t i = 0; i < n; ++i)
        {
            ISpreadSheet* sheet = workbook.Sheet(entries[i].sheet > 0 ? entries[i].sheet - 1 : 0);
            CsString text;
            text.append(entries[i].definition.data(), static_cast<uint32_t>(entries[i].definition.size()));
            try
            {
                if (!sheet)
                    throw CsException(22538);
                ORX::TB_Engine::ParseNameDefinition(text, *sheet, definitions[i]);
                NameUses uses;
                const std::vector<unsigned char> none;
                ORX::TB_Engine::FormulaEvaluation::FormulaByteCodeParser::visitByteCode(definitions[i], none, uses,
                                                                                      workbook.Functions());
                for (unsigned used : uses.indices)
                    if (used >= 1 && used <= n)
                        users[used - 1].push_back(i);
            }
            catch (const CsException&)
            {
                bad[i] = true;
            }
            if (definitions[i].empty() || definitions[i].size() > kMaxDefinitionBytes)
                bad[i] = true;
        }
        // A name that uses a name left out is left out too.
        std::vector<size_t> pending;
        for (size_t i = 0; i < n; ++i)
            if (bad[i])
                pending.push_back(i);
        if (pending.empty())
        {
            for (size_t i = 0; i < n; ++i)
            {
                XlName* record = dynamic_cast<XlName*>(table.records.at(static_cast<uint32_t>(i)));
                const std::vector<unsigned char>& bytes = definitions[i];
                unsigned char* copy = new unsigned char[bytes.size()];
                std::copy(bytes.begin(), bytes.end(), copy);
                record->setFormula(copy, static_cast<short>(bytes.size()));
                record->cce = static_cast<int16_t>(bytes.size());
            }
            workbook.NameTable().populate(table);
            return leftOut;
        }
        while (!pending.empty())
        {
            const size_t i = pending.back();
            pending.pop_back();
            for (size_t user : users[i])
                if (!bad[user])
                {
                    bad[user] = true;
                    pending.push_back(user);
                }
        }
        // The rest read again with the names left out gone from the table:
        // the indices of the names they use change.
        std::vector<NameEntry> kept;
        for (size_t i = 0; i < n; ++i)
            if (!bad[i])
                kept.push_back(std::move(entries[i]));
        leftOut += static_cast<uint32_t>(n - kept.size());
        entries.swap(kept);
        if (entries.empty())
            break;
    }
    // Still failing after that many rounds: no names rather than names whose
    // uses point at the wrong ones.
    leftOut += static_cast<uint32_t>(entries.size());
    workbook.NameTable().populate(XlNameTable());
    return leftOut;
}

} } // namespace ORX::XlsXFilter
