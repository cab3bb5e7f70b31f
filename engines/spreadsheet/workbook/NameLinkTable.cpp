/*
 * Keeps its own deep copy of a workbook's defined names and answers which name a text means and
 * what a name evaluates to. Names are known by their 1-based place in the table, so records are
 * changed in place and not dropped or moved. Beside the table stands an index of folded texts and
 * decoded references: a changed text or definition must be followed by reindex(), while a changed
 * sheet scope needs none, since find() reads it from the record. Evaluating a name can lead back
 * into visitResolvedLink() for names inside it, which two per-thread counters bound.
 */
#include "engines/spreadsheet/workbook/NameLinkTable.h"

#include "engines/spreadsheet/formula/Formula.h"
#include "engines/spreadsheet/formula/FormulaByteCodeParser.h"
#include "engines/spreadsheet/formula/FormulaEvaluator.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "engines/spreadsheet/formula/OperandTokens.h"
#include "engines/spreadsheet/workbook/BookLinkTable.h"
#include "engines/spreadsheet/workbook/CWorkbook.h"
#include "engines/spreadsheet/workbook/ISpreadSheet.h"
#include "formats/excel/XlName.h"
#include "formats/excel/XlString.h"
#include "formats/storage/OcText.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace TB_Engine {

namespace {

// How deep names are being resolved on this thread, and how many were
// resolved since the outermost one began.
thread_local int g_nesting = 0;
thread_local int g_resolutions = 0;

// Counts one level for as long as it lives, so a throw out of an evaluation brings g_nesting back
// down too. Left too high, it would keep g_resolutions from being reset and make later formulas on
// this thread read name errors.
struct NestingGuard
{
    NestingGuard() { ++g_nesting; }
    ~NestingGuard() { --g_nesting; }
};

// Null stays null, so an absent text is absent in the copy as well; the caller owns the result.
XlString* duplicateXlString(const XlString* string)
{
    if (!string)
        return nullptr;
    std::unique_ptr<XlString> copy(new XlString());
    *copy = *string;
    return copy.release();
}

XlName* duplicateNameRec(const XlName& name)
{
    XlHeader header(*name.getHeader());
    std::unique_ptr<XlName> copy(new XlName(header));
    copy->setName(duplicateXlString(name.name));
    copy->setCustomMenu(duplicateXlString(name.customMenu));
    copy->setDescription(duplicateXlString(name.description));
    copy->setHelpTopic(duplicateXlString(name.helpTopic));
    copy->setStatusText(duplicateXlString(name.statusText));
    // formulaLength covers the tokens and the data after them, cce the tokens alone: with 20 and
    // 12, 20 bytes are copied and the last 8 are the following data. That is why cce is carried
    // over separately below.
    if (name.formula && name.formulaLength > 0)
    {
        unsigned char* bytes = new unsigned char[name.formulaLength];
        std::memcpy(bytes, name.formula, static_cast<size_t>(name.formulaLength));
        copy->setFormula(bytes, name.formulaLength);
    }
    copy->cce = name.cce;
    copy->reserved = name.reserved;
    copy->sheet = name.sheet;
    copy->shortcut = name.shortcut;
    copy->functionGroup = name.functionGroup;
    copy->hidden = name.hidden;
    copy->function = name.function;
    copy->macro = name.macro;
    copy->procedure = name.procedure;
    copy->calcOnLoad = name.calcOnLoad;
    copy->builtIn = name.builtIn;
    copy->binaryData = name.binaryData;
    copy->builtInIndex = name.builtInIndex;
    return copy.release();
}

} // namespace

// The names by their lower-cased text, each with its 1-based index; a
// text held by several names (local names of different sheets) has an
// entry for each.
struct NameLinkTable::Index
{
    std::multimap<std::u16string, unsigned> byText;
    // By index - 1: the definition's one token when it is a single 3-D
    // reference or area (a named cell or table), decoded once. A workbook
    // may name its lookup tables in thousands of formulas, and decoding the
    // definition again for every use cost more than reading the table.
    std::vector<std::unique_ptr<FormulaEvaluation::ReferenceToken3d>> references;
};

namespace {

// The definition's token when it is one 3-D reference or area, decoded as
// the formula decoder decodes it; null for any other definition.
FormulaEvaluation::ReferenceToken3d* singleReference(const XlName& name)
{
    using namespace FormulaEvaluation;
    // The buffer must hold at least cce bytes, or the copy of the tokens below would read past its
    // end.
    if (!name.formula || name.cce < 1 || name.formulaLength < name.cce)
        return nullptr;
    const int type = name.formula[0];
    if (type < 0x20 || type >= 0x80)
        return nullptr;
    const ByteVector bytes(name.formula, name.formula + name.cce);
    unsigned position = 1;
    // The mask lets 0x3A, 0x5A and 0x7A all pass as 0x1A. The exact cce shows that nothing follows
    // the one token: a reference with an operator after it is longer and goes to full evaluation.
    if ((type & 0x1F) == 0x1A && name.cce == 7)
        return new tRef3d(type, bytes, position);
    if ((type & 0x1F) == 0x1B && name.cce == 11)
        return new tArea3d(type, bytes, position);
    return nullptr;
}

// Stored and searched texts are folded alike here, which makes lookups ignore case; a text of no
// length gives the empty key.
std::u16string LowerKey(const unsigned short* text, unsigned length)
{
    CsString folded;
    if (length)
        folded.append(text, length);
    LowerCase(folded);
    return std::u16string(reinterpret_cast<const char16_t*>(folded.m_pBuffer ? folded.m_pBuffer : nullptr),
                          folded.m_pBuffer ? folded.m_ulCount : 0);
}

} // namespace

NameLinkTable::NameLinkTable() : m_table(new XlNameTable()), m_index(new Index) {}

NameLinkTable::~NameLinkTable()
{
    delete m_index;
    delete m_table;
}

// Builds the new index aside and swaps it in last, so a throw on the way leaves the old one in
// use. Without this call after a change, find() would miss a new text and visitResolvedLink()
// would go on using the old decoded reference.
void NameLinkTable::reindex()
{
    std::unique_ptr<Index> index(new Index);
    // One slot for each record, usable or not, so that slot i always belongs to index i + 1; a
    // name that is not a single reference keeps a null slot.
    index->references.resize(m_table->records.count());
    for (uint32_t i = 0; i < m_table->records.count(); ++i)
    {
        const XlName* name = dynamic_cast<const XlName*>(m_table->records.at(i));
        if (!name)
            continue;
        index->references[i].reset(singleReference(*name));
        CsString text;
        if (name->builtIn)
        {
            const char* standard = XlNameTable::builtInName(name->builtInIndex);
            if (!standard)
                continue;
            text.append(standard);
            const std::u16string key = LowerKey(text.m_pBuffer, text.m_ulCount);
            index->byText.emplace(key, i + 1);
            // A built-in name is found with or without the prefix, so it gets two entries with one
            // index. The prefix is written in lower case because the keys are folded.
            index->byText.emplace(u"_xlnm." + key, i + 1);
            continue;
        }
        if (!name->name)
            continue;
        createCsStringFromOcText(name->name->text, text);
        if (text.m_ulCount)
            index->byText.emplace(LowerKey(text.m_pBuffer, text.m_ulCount), i + 1);
    }
    delete m_index;
    m_index = index.release();
}

// Returns the 1-based index, or 0 for no match. A name of the asked sheet wins over a workbook
// name of the same text. sheet counts from 0 and name->sheet from 1, so sheet 2 matches a stored
// 3; a sheet of -1 finds workbook names only.
unsigned NameLinkTable::find(const unsigned short* text, unsigned length, int sheet) const
{
    if (!text || !length)
        return 0;
    const auto range = m_index->byText.equal_range(LowerKey(text, length));
    unsigned workbookName = 0;
    for (auto it = range.first; it != range.second; ++it)
    {
        const XlName* name = dynamic_cast<const XlName*>(m_table->records.at(it->second - 1));
        if (!name)
            continue;
        if (name->sheet > 0 && name->sheet == sheet + 1)
            return it->second;
        // Not returned at once, as a later entry may belong to the sheet itself. Of several
        // workbook names, the first in the table is kept.
        if (name->sheet == 0 && !workbookName)
            workbookName = it->second;
    }
    return workbookName;
}

XlNameTable* NameLinkTable::duplicateNameTable(const XlNameTable& source)
{
    std::unique_ptr<XlNameTable> copy(new XlNameTable());
    for (uint32_t i = 0; i < source.records.count(); ++i)
    {
        const XlName* name = dynamic_cast<const XlName*>(source.records.at(i));
        // Skipping the record would shift the later names to other indexes, so the whole copy is
        // refused.
        if (!name)
            throw CsException(1003);
        copy->append(duplicateNameRec(*name));
    }
    return copy.release();
}

void NameLinkTable::populate(const XlNameTable& source)
{
    // Copied before the old table is deleted, so a refused source changes nothing. The retired
    // indexes belong to the old table and are forgotten with it.
    XlNameTable* copy = duplicateNameTable(source);
    delete m_table;
    m_table = copy;
    m_retired.clear();
    reindex();
}

XlNameTable* NameLinkTable::generateXlNameTableCopy() const
{
    return duplicateNameTable(*m_table);
}

// Hands rewrite copies of each definition's tokens and of the bytes after them. The stored formula
// is replaced only when rewrite returns true, some tokens are left and both parts together stay
// within 0x7FFF bytes, the most a signed 16-bit length can hold. Returns whether any definition
// was replaced.
bool NameLinkTable::rewriteDefinitions(const DefinitionRewrite& rewrite)
{
    bool changed = false;
    for (uint32_t i = 0; i < m_table->records.count(); ++i)
    {
        XlName* name = dynamic_cast<XlName*>(m_table->records.at(i));
        if (!name || !name->formula || name->cce <= 0 || name->formulaLength < name->cce)
            continue;
        std::vector<unsigned char> tokens(name->formula, name->formula + name->cce);
        std::vector<unsigned char> extra(name->formula + name->cce, name->formula + name->formulaLength);
        if (!rewrite(*name, tokens, extra) || tokens.empty() || tokens.size() + extra.size() > 0x7FFF)
            continue;
        const size_t size = tokens.size() + extra.size();
        unsigned char* bytes = new unsigned char[size];
        std::copy(tokens.begin(), tokens.end(), bytes);
        std::copy(extra.begin(), extra.end(), bytes + tokens.size());
        name->setFormula(bytes, static_cast<short>(size));
        // setFormula is given the length of both parts, so the length of the tokens is recorded on
        // its own.
        name->cce = static_cast<int16_t>(tokens.size());
        changed = true;
    }
    if (changed)
        reindex();
    return changed;
}

// position maps an old 0-based sheet position to the new one. Stored scopes are 1-based, with 0
// for the whole workbook, hence the -1, the +1 and the skipping of 0.
template <class F>
void NameLinkTable::moveSheetScopes(F position)
{
    for (uint32_t i = 0; i < m_table->records.count(); ++i)
    {
        XlName* name = dynamic_cast<XlName*>(m_table->records.at(i));
        if (name && name->sheet > 0)
            name->sheet = static_cast<int16_t>(position(name->sheet - 1) + 1);
    }
}

void NameLinkTable::HandleSheetInsertion(int index)
{
    // Inserting at 2 moves sheet 2 to 3 (stored scope 3 to 4), while sheets 0 and 1 stay.
    moveSheetScopes([index](int sheet) { return sheet >= index ? sheet + 1 : sheet; });
}

void NameLinkTable::HandleSheetRemoval(int index)
{
    // The removed sheet's own names go with it, as they do in other suites:
    // left on its position they would become the next sheet's names, giving
    // it a print area, a filter range or a second name of one text that it
    // never had. Their records stay, since formulas and other names hold
    // names by their place in the table: each becomes a hidden workbook
    // name of a text no other name has, defined as #REF!, so what still
    // uses it reads #REF!.
    for (uint32_t i = 0; i < m_table->records.count(); ++i)
    {
        XlName* name = dynamic_cast<XlName*>(m_table->records.at(i));
        if (!name || name->sheet != index + 1)
            continue;
        CsString was;
        if (name->builtIn)
        {
            if (const char* standard = XlNameTable::builtInName(name->builtInIndex))
                was.append(standard);
        }
        else if (name->name)
            createCsStringFromOcText(name->name->text, was);
        // Characters other than ASCII letters, digits, underscore and full stop become
        // underscores: Tax% gives _Removed_Tax_, or _Removed_Tax__2 if that is taken, then
        // _Removed_Tax__3.
        std::string text = "_Removed_";
        for (unsigned k = 0; k < was.m_ulCount; ++k)
        {
            const unsigned short c = was.m_pBuffer[k];
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                               c == '_' || c == '.';
            text += plain ? static_cast<char>(c) : '_';
        }
        const std::string stem = text;
        for (unsigned n = 2;; ++n)
        {
            const std::vector<unsigned short> units(text.begin(), text.end());
            if (!m_index->byText.count(LowerKey(units.data(), static_cast<unsigned>(units.size()))))
                break;
            text = stem + "_" + std::to_string(n);
        }
        std::unique_ptr<XlString> replacement(new XlString);
        replacement->setString(text.c_str());
        name->setName(replacement.release());
        name->builtIn = 0;
        name->builtInIndex = 0;
        name->hidden = 1;
        name->function = 0;
        name->macro = 0;
        name->procedure = 0;
        name->sheet = 0;
        unsigned char* bytes = new unsigned char[2]{0x1C, 0x17}; // #REF!
        name->setFormula(bytes, 2);
        name->cce = 2;
        m_retired.push_back(i + 1);
        // Done inside the loop, so that the next name retired finds this text taken; it also drops
        // the decoded reference to the old cells.
        reindex();
    }
    // Must follow the retiring: moved down first, the next sheet's names would carry the removed
    // sheet's position and be retired too. The retired names have scope 0 by now and are passed
    // over.
    moveSheetScopes([index](int sheet) { return sheet > index ? sheet - 1 : sheet; });
}

// Takes the same 1-based index that find() returns.
bool NameLinkTable::IsRetired(unsigned index) const
{
    return std::find(m_retired.begin(), m_retired.end(), index) != m_retired.end();
}

void NameLinkTable::HandleSheetReordering(int from, int to)
{
    // Moving 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1 to 2 and 2 to
    // 3.
    moveSheetScopes([from, to](int sheet) {
        if (sheet == from)
            return to;
        if (from < to && sheet > from && sheet <= to)
            return sheet - 1;
        if (to < from && sheet >= to && sheet < from)
            return sheet + 1;
        return sheet;
    });
}

void NameLinkTable::createCsStringFromOcText(const OcText& text, CsString& string)
{
    string.clear();
    string.setCount(0);
    if (text.m_encoding == 1)
    {
        for (uint32_t i = 0; i < text.m_length; ++i)
            string.append(text.getCharacter(i));
    }
    else if (text.m_encoding == 2)
    {
        for (uint32_t i = 0; i < text.m_length; ++i)
            string.append(static_cast<unsigned short>(text.getCharacter(i) & 0xFF));
    }
    else
    {
        // The source is const, so any other encoding is converted in a copy, to the one the first
        // branch reads unchanged.
        OcText copy;
        copy = text;
        copy.convert(static_cast<CharacterEncodingEnums>(1));
        for (uint32_t i = 0; i < copy.m_length; ++i)
            string.append(copy.getCharacter(i));
    }
}

CsString* NameLinkTable::getDisplayText(unsigned index) const
{
    std::unique_ptr<CsString> text(new CsString);
    createCsStringFromOcText(*m_table->getName(index), *text);
    return text.release();
}

void NameLinkTable::visitResolvedLink(unsigned index, FormulaEvaluation::TokenVisitor& visitor,
                                      const FormulaInfoProvider& provider) const
{
    using namespace FormulaEvaluation;
    // An index of 0 wraps to the largest unsigned value and fails the bound, just as one past the
    // end does.
    const ReferenceToken3d* const reference =
        index - 1 < m_index->references.size() ? m_index->references[index - 1].get() : nullptr;
    const int16_t length = reference ? 1 : m_table->getDefinitionLength(index);
    // Only an outermost call starts the count again; nested calls add to its total.
    if (g_nesting == 0)
        g_resolutions = 0;
    // kMaxNesting ends names that lead back to themselves, kMaxResolutions names that fan out:
    // with 20 names each using the next twice, the last would be resolved 2^19 = 524288 times.
    // Past either limit, or with an empty definition, the visitor gets a name error as an ordinary
    // value and nothing is thrown.
    if (length < 1 || g_nesting >= kMaxNesting || ++g_resolutions > kMaxResolutions)
    {
        const tErr name(kErrName);
        visitor.visit(name);
        return;
    }
    if (reference)
    {
        // As the evaluation of the definition would: a reference into
        // another workbook refuses the formula, any other is the result.
        const BookLinkTable& links = provider.sheet.Workbook().LinkTable();
        if (links.IsValid(reference->getExternalLinkRef()) && !links.IsInternalToBook(reference->getExternalLinkRef()))
            throw CsException(22540);
        NestingGuard guard;
        reference->accept(visitor);
        return;
    }
    const int16_t following = m_table->getFollowingDataLength(index);
    const unsigned char* definition = m_table->getDefinition(index);
    if (!definition || following < 0)
        throw CsException(22541);
    const unsigned char* data = m_table->getFollowingData(index);
    const ByteSpan tokens(definition, static_cast<size_t>(length));
    const ByteSpan extra(following > 0 && data ? data : nullptr, following > 0 && data ? static_cast<size_t>(following) : 0);
    NestingGuard guard;
    FormulaEvaluatorVisitor evaluator(provider);
    FormulaByteCodeParser::visitByteCode(tokens, extra, evaluator, provider.sheet.Workbook().Functions());
    // A definition that cannot be evaluated here refuses the formula that
    // names it.
    if (evaluator.Refused())
        throw CsException(22540);
    // The visitor sees the finished result as one token, not the tokens of the definition.
    evaluator.getTokenResult().accept(visitor);
}

} // namespace TB_Engine
} // namespace ORX
