#include "engines/wordprocessing/filters/WordDocFilterWriter.h"

#include "engines/wordprocessing/filters/WordNoteStories.h"
#include "engines/wordprocessing/filters/WordNoteStoryWriter.h"
#include "engines/wordprocessing/filters/WordShapeWriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/operations/SC_ParagraphRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_SingleCharReplacer.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdReader.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdWriter.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

const uint32_t kTextChunk = 4096;

WrdCharacterProperties* wordSet(SC_CharacterProperties* properties)
{
    return properties ? properties->getVeltrixObject() : nullptr;
}

} // namespace

std::unique_ptr<WrdCharacterProperties> WordDocFilterWriter::ShownTrackedSet(Scribent_DOM& document, Story_t story,
                                                                             const SC_AttributeRun& run)
{
    if (!run.IsTrackedPropertiesUsed())
        return nullptr;
    const WrdCharacterProperties* tracked = wordSet(SC_CharPropsRetriever::GetTrackedRef(document, story, run));
    if (!tracked)
        return nullptr;
    const WrdCharacterProperties* own = wordSet(SC_CharPropsRetriever::GetOrigRef(document, story, run));
    if (tracked->doRevisionsExist())
    {
        const WrdCharacterProperties::WrdCharacterPropertiesOverridden& t = tracked->getOverridden();
        if (t.RevisionMark || t.RevisionMarkDelete || t.RevisionEdit || t.RevisionListNumber)
            return nullptr;
        if (own)
        {
            WrdCharacterProperties::WrdCharacterPropertiesOverridden held = own->getOverridden();
            held.RevisionMark = false;
            held.IndexToAuthorIDOfRevisionEdit = false;
            held.RevisionEdit = false;
            held.RevisionMarkDelete = false;
            held.IndexToAuthorIDOfRevisionDelete = false;
            held.RevisionDelete = false;
            if (held.isAnythingOverridden())
                return nullptr;
        }
    }
    std::unique_ptr<WrdCharacterProperties> shown(tracked->clone());
    if (own)
        CopyRevisionMarks(*own, *shown);
    return shown;
}

void WordDocFilterWriter::CopyRevisionMarks(const WrdCharacterProperties& from, WrdCharacterProperties& to)
{
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& f = from.getOverridden();
    if (f.RevisionMark)
        to.setRevisionMark(from.getRevisionMark());
    if (f.IndexToAuthorIDOfRevisionEdit)
        to.setIndexToAuthorIDOfRevisionEdit(from.getIndexToAuthorIDOfRevisionEdit());
    if (f.RevisionEdit)
        to.getRevisionEditReference() = from.getRevisionEdit();
    if (f.RevisionMarkDelete)
        to.setRevisionMarkDelete(from.getRevisionMarkDelete());
    if (f.IndexToAuthorIDOfRevisionDelete)
        to.setIndexToAuthorIDOfRevisionDelete(from.getIndexToAuthorIDOfRevisionDelete());
    if (f.RevisionDelete)
        to.getRevisionDeleteReference() = from.getRevisionDelete();
}

namespace {

WrdParagraphProperties* wordSet(SC_ParagraphProperties* properties)
{
    return properties ? properties->getVeltrixObject() : nullptr;
}

WrdTableProperties* wordSet(SC_TableProperties* properties)
{
    return properties ? properties->getVeltrixObject() : nullptr;
}

// The set of a new table, as the engine makes it.
const WrdTableProperties& NewTableDefaults()
{
    static const SC_TableProperties* const made = new SC_TableProperties();
    return *made->getVeltrixObject();
}

bool sameSet(const WrdCharacterProperties* a, const WrdCharacterProperties* b)
{
    return a == b || (a && b && *a == *b);
}

// Whether a run is special characters over ordinary text alone (no picture,
// object, field mark or note reference): such characters each got a run of
// their own when read, and may share one again.
bool specialOverText(const SC_DocumentText& text, const WrdCharacterTextRun& run)
{
    if (!run.characterProperties || !run.characterProperties->isSpecialCharacter())
        return false;
    const uint32_t n = text.GetNumChars();
    for (uint32_t i = run.cp; i < run.cp + run.length; ++i)
        if (i >= n || text.GetChar(i) < 0x20)
            return false;
    return true;
}

// Writes the character runs of a story handed over one by one, joining a run
// of special characters over ordinary text to the one before it where both
// carry the same properties: the reader split them into one run a character,
// and LibreOffice reads formatting split so otherwise than the same
// formatting over the whole text (a paragraph whose text is all alike no
// longer takes that text's formatting for its mark).
class CharacterRunWriter
{
public:
    CharacterRunWriter(Scribent_DOM& document, WrdWriter& writer, Story_t story)
        : m_document(document), m_writer(writer), m_story(story), m_pending(eMainText, 0, nullptr, nullptr, false)
    {
    }

    void add(const SC_AttributeRun& run)
    {
        SC_CharacterProperties* stored = SC_CharPropsRetriever::GetOrigRef(m_document, m_story, run);
        WrdCharacterProperties* own = wordSet(stored);
        // The revision set goes only with a run that uses it: a package's
        // inserted or deleted run has the same set at both indexes, whose
        // marks would otherwise be written twice.
        WrdCharacterProperties* tracked =
            run.IsTrackedPropertiesUsed() ? wordSet(SC_CharPropsRetriever::GetTrackedRef(m_document, m_story, run))
                                          : nullptr;
        // A tracked change of formatting is written as the formatting shown.
        std::unique_ptr<WrdCharacterProperties> shown = WordDocFilterWriter::ShownTrackedSet(m_document, m_story, run);
        const WrdCharacterProperties* marks = own;
        if (shown)
        {
            stored = SC_CharPropsRetriever::GetTrackedRef(m_document, m_story, run);
            own = shown.get();
            tracked = nullptr;
        }
        // A change of formatting that keeps the formatting before it: that
        // goes first, the table style's gifts go with the formatting shown.
        const bool restating =
            !shown && own && tracked && tracked->getOverridden().RevisionProperties && tracked->getRevisionProperties();
        if (restating)
            stored = SC_CharPropsRetriever::GetTrackedRef(m_document, m_story, run);
        // The run piece by piece of each paragraph it covers, where the
        // table style of a cell it lies in gives its text anything.
        std::vector<std::pair<uint32_t, std::unique_ptr<WrdCharacterProperties>>> pieces;
        bool taken = false;
        const uint32_t end = run.Anchor() + run.NumChars();
        SC_ParagraphList& paragraphs = m_document.GetStory(m_story).ParagraphList();
        for (uint32_t at = run.Anchor(); stored && at < end;)
        {
            const Smart_ptr<SC_Paragraph> paragraph = paragraphs.GetParagraphFromTextOffset(at);
            const uint32_t next = paragraph && paragraph->EndPos() > at ? std::min(end, paragraph->EndPos()) : end;
            std::unique_ptr<WrdCharacterProperties> set;
            if (paragraph)
                set = withTableStyle(*stored, *paragraph, at);
            if (set && shown && marks)
                WordDocFilterWriter::CopyRevisionMarks(*marks, *set);
            taken = taken || set;
            pieces.emplace_back(next - at, std::move(set));
            at = next;
        }
        if (!taken)
        {
            addPiece(run.Anchor(), run.NumChars(), own, std::move(shown),
                     restating ? restated(run, *own, *tracked, tracked) : tracked);
            return;
        }
        uint32_t at = run.Anchor();
        for (auto& piece : pieces)
        {
            if (restating)
            {
                addPiece(at, piece.first, own, nullptr,
                         restated(run, *own, piece.second ? *piece.second : *tracked, tracked));
                at += piece.first;
                continue;
            }
            // A piece of the shown set holds a copy of its own: the pending
            // run keeps what it points at.
            if (!piece.second && shown)
                piece.second.reset(shown->clone());
            WrdCharacterProperties* set = piece.second ? piece.second.get() : own;
            addPiece(at, piece.first, set, std::move(piece.second), tracked);
            at += piece.first;
        }
    }

    void flush()
    {
        if (m_held)
            m_writer.write(m_pending);
        m_held = false;
    }

private:
    // A copy of the run's set holding what the table style of the cell at the
    // offset gives its text beyond the paragraph's own styles, where the
    // run does not set it: a .doc reader (LibreOffice) takes nothing from a
    // table style's text, which a package's (the white on a style's header
    // fill) needs. Null outside a table of such a style, or where it gives
    // nothing; a style read from a .doc is left to the reader, as read.
    std::unique_ptr<WrdCharacterProperties> withTableStyle(const SC_CharacterProperties& run,
                                                           const SC_Paragraph& paragraph, uint32_t offset) const
    {
        const SC_StyleTable* styles = m_document.GetStyleTable();
        const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
        const SC_ParagraphProperties* stored = SC_ParaPropsRetriever::GetProperties(m_document, m_story, paragraph);
        if (!sheet || !stored || !stored->IsInTable() || !run.getVeltrixObject())
            return nullptr;
        try
        {
            const uint32_t cell = SC_TablePropsRetriever::GetCellStyleAt(m_document, m_story, offset);
            const uint32_t table = cell & 0x0FFFu;
            if (table >= SC_StyleTable::kNoTableStyle || table >= sheet->getNumberOfStyles() ||
                !sheet->getStyle(static_cast<uint16_t>(table)).fixedPartAsRead.empty())
                return nullptr;
            const uint32_t paragraphStyle = stored->GetBaseStyleIndex();
            const uint32_t key = SC_StyleTable::CellStyleKey(paragraphStyle, cell);
            if (key == paragraphStyle)
                return nullptr;
            const Smart_ptr<SC_CharacterProperties> inTable = styles->Resolve(run, key);
            const Smart_ptr<SC_CharacterProperties> outside = styles->Resolve(run, paragraphStyle);
            if (!inTable || !outside || !inTable->getVeltrixObject() || !outside->getVeltrixObject())
                return nullptr;
            std::unique_ptr<WrdCharacterProperties> given(inTable->getVeltrixObject()->clone());
            given->clearSettingsEqualTo(*outside->getVeltrixObject());
            if (!given->isAnythingOverridden())
                return nullptr;
            std::unique_ptr<WrdCharacterProperties> out(run.getVeltrixObject()->clone());
            out->applyBaseProperties(*given);
            return out;
        }
        catch (const CsException&)
        {
            // A style the sheet cannot resolve gives nothing.
            return nullptr;
        }
    }

    // The formatting after a change whose former formatting goes first
    // (the properties before the change's mark): a reader that lays both
    // over each other (LibreOffice) would show what the former set makes
    // and the later one leaves open, so the later one states it too, as
    // the paragraph's style gives it. The document's own set (kept) when
    // after is that set and nothing is open, else a copy the writer keeps.
    WrdCharacterProperties* restated(const SC_AttributeRun& run, const WrdCharacterProperties& former,
                                     const WrdCharacterProperties& after, WrdCharacterProperties* kept)
    {
        const SC_StyleTable* styles = m_document.GetStyleTable();
        const SC_CharacterProperties* tracked = SC_CharPropsRetriever::GetTrackedRef(m_document, m_story, run);
        const Smart_ptr<SC_Paragraph> paragraph =
            m_document.GetStory(m_story).ParagraphList().GetParagraphFromTextOffset(run.Anchor());
        const SC_ParagraphProperties* stored =
            paragraph ? SC_ParaPropsRetriever::GetProperties(m_document, m_story, *paragraph) : nullptr;
        Smart_ptr<SC_CharacterProperties> resolved;
        try
        {
            if (styles && tracked && stored)
                resolved = styles->Resolve(*tracked, stored->GetBaseStyleIndex());
        }
        catch (const CsException&)
        {
            // A style the sheet cannot resolve: the set's own values then.
        }
        std::shared_ptr<WrdCharacterProperties> out(after.clone());
        out->restateOver(former, resolved && resolved->getVeltrixObject() ? *resolved->getVeltrixObject() : after);
        if (&after == kept && *out == after)
            return kept;
        m_restated.push_back(out);
        return out.get();
    }

    // set is owned (made for the piece) or the document's own.
    void addPiece(uint32_t cp, uint32_t length, WrdCharacterProperties* set, std::unique_ptr<WrdCharacterProperties> made,
                  WrdCharacterProperties* tracked)
    {
        WrdCharacterTextRun next(WordDocFilterWriter::TextTypeOf(m_story), cp, set, tracked, false);
        next.length = length;
        const SC_DocumentText& text = m_document.GetStory(m_story).GetDocText();
        if (m_held && m_pending.cp + m_pending.length == next.cp && specialOverText(text, m_pending) &&
            specialOverText(text, next) && sameSet(m_pending.characterProperties, next.characterProperties) &&
            sameSet(m_pending.characterRevisionProperties, next.characterRevisionProperties))
        {
            m_pending.length += next.length;
            return;
        }
        flush();
        // The sets are the document's own or made for the run: the pending
        // run points at them.
        m_pending.textType = next.textType;
        m_pending.cp = next.cp;
        m_pending.length = next.length;
        m_pending.characterProperties = next.characterProperties;
        m_pending.characterRevisionProperties = next.characterRevisionProperties;
        m_made = std::move(made);
        m_held = true;
    }

    Scribent_DOM& m_document;
    WrdWriter& m_writer;
    Story_t m_story;
    WrdCharacterTextRun m_pending;
    std::unique_ptr<WrdCharacterProperties> m_made;
    // The restated sets of the runs written so far (a pending run points at
    // the last).
    std::vector<std::shared_ptr<WrdCharacterProperties>> m_restated;
    bool m_held = false;
};

// The field type a code names by its first word (the numbers a .doc's field
// marks hold for them); unknown when none matches. Other readers take a
// field by its type: a field of a known code written as unknown loses its
// result there. Form fields carry their description beside the code; other
// fields that need data of their own (embedded and linked objects,
// controls, shapes) stay unknown: their result shows as it is.
FieldTypeEnums fieldTypeOfCode(const std::vector<unsigned short>& code)
{
    static const struct
    {
        const char* word;
        int32_t type;
    } kTypes[] = {
        {"REF", 3}, {"XE", 4}, {"FTNREF", 5}, {"SET", 6}, {"IF", 7}, {"INDEX", 8}, {"TC", 9}, {"STYLEREF", 10},
        {"RD", 11}, {"SEQ", 12}, {"TOC", 13}, {"INFO", 14}, {"TITLE", 15}, {"SUBJECT", 16}, {"AUTHOR", 17},
        {"KEYWORDS", 18}, {"COMMENTS", 19}, {"LASTSAVEDBY", 20}, {"CREATEDATE", 21}, {"SAVEDATE", 22},
        {"PRINTDATE", 23}, {"REVNUM", 24}, {"EDITTIME", 25}, {"NUMPAGES", 26}, {"NUMWORDS", 27}, {"NUMCHARS", 28},
        {"FILENAME", 29}, {"TEMPLATE", 30}, {"DATE", 31}, {"TIME", 32}, {"PAGE", 33}, {"QUOTE", 35}, {"PAGEREF", 37},
        {"ASK", 38}, {"FILLIN", 39}, {"DATA", 40}, {"NEXT", 41}, {"NEXTIF", 42}, {"SKIPIF", 43}, {"MERGEREC", 44},
        {"GLOSSARY", 47}, {"PRINT", 48}, {"EQ", 49}, {"GOTOBUTTON", 50}, {"MACROBUTTON", 51}, {"AUTONUMOUT", 52},
        {"AUTONUMLGL", 53}, {"AUTONUM", 54}, {"SYMBOL", 57}, {"MERGEFIELD", 59}, {"USERNAME", 60},
        {"USERINITIALS", 61}, {"USERADDRESS", 62}, {"BARCODE", 63}, {"DOCVARIABLE", 64}, {"SECTION", 65},
        {"SECTIONPAGES", 66}, {"FILESIZE", 69}, {"FORMTEXT", 70}, {"FORMCHECKBOX", 71}, {"NOTEREF", 72}, {"TOA", 73},
        {"TA", 74}, {"MERGESEQ", 75}, {"AUTOTEXT", 79}, {"COMPARE", 80}, {"ADDIN", 81}, {"FORMDROPDOWN", 83},
        {"ADVANCE", 84}, {"DOCPROPERTY", 85}, {"HYPERLINK", 88}, {"AUTOTEXTLIST", 89}, {"LISTNUM", 90},
        {"BIDIOUTLINE", 92}, {"ADDRESSBLOCK", 93}, {"GREETINGLINE", 94},
    };
    size_t i = 0;
    while (i < code.size() && code[i] == ' ')
        ++i;
    std::string word;
    // A formula's "=" stands alone, whatever follows it.
    if (i < code.size() && code[i] == '=')
        return static_cast<FieldTypeEnums>(34);
    for (; i < code.size() && code[i] > ' ' && word.size() < 16; ++i)
        word += code[i] < 0x80 ? static_cast<char>(code[i] >= 'a' && code[i] <= 'z' ? code[i] - 32 : code[i]) : '?';
    for (const auto& t : kTypes)
        if (word == t.word)
            return static_cast<FieldTypeEnums>(t.type);
    return eFieldUnknown;
}

// Where a paragraph stands in a table: the end of a row, of its table's
// first row, of its last.
const unsigned char kRowEnd = 1, kFirstRow = 2, kLastRow = 4;

// The place of each paragraph of the story (by index) among the rows of its
// table: a table of a level is the paragraphs of that level or deeper in a
// row, its rows end with the level's row-end paragraphs.
std::vector<unsigned char> RowPlaces(Scribent_DOM& document, Story_t story)
{
    // Deeper levels count as the deepest: the .doc reader refuses them.
    const uint32_t kDeepest = 64;
    const size_t kNone = static_cast<size_t>(-1);
    SC_ParagraphList& list = document.GetStory(story).ParagraphList();
    std::vector<unsigned char> places(list.size(), 0);
    // The last row end met of each level's table still open, by level - 1.
    std::vector<size_t> open;
    const auto close = [&](size_t level) {
        while (open.size() > level)
        {
            if (open.back() != kNone)
                places[open.back()] |= kLastRow;
            open.pop_back();
        }
    };
    size_t index = 0;
    for (const SC_BaseRunList::RunPtr& base : list)
    {
        const size_t i = index++;
        const WrdParagraphProperties* word =
            wordSet(SC_ParaPropsRetriever::GetOrigRef(document, story, static_cast<const SC_Paragraph&>(*base)));
        uint32_t level = 0;
        if (word && word->getParagraphInTable())
        {
            const int32_t stored = word->getTableNestingLevel();
            level = stored < 1 ? 1 : stored > static_cast<int32_t>(kDeepest) ? kDeepest : static_cast<uint32_t>(stored);
        }
        close(level);
        const bool rowEnd =
            level > 0 && (level == 1 ? word->getTableTrailerParagraph() : word->getInnerTableTrailerParagraph()) != 0;
        if (!rowEnd || i >= places.size())
            continue;
        if (open.size() < level)
            open.resize(level, kNone);
        places[i] |= kRowEnd;
        if (open[level - 1] == kNone)
            places[i] |= kFirstRow;
        open[level - 1] = i;
    }
    close(0);
    return places;
}

// A package's table style (read from no .doc) of the cell the offset lies
// in, GetCellStyleAt's, or 4095 (none; a style read from a .doc).
uint32_t PackageTableStyleAt(Scribent_DOM& document, Story_t story, uint32_t offset)
{
    const SC_StyleTable* styles = document.GetStyleTable();
    const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
    const uint32_t cell = SC_TablePropsRetriever::GetCellStyleAt(document, story, offset);
    const uint32_t table = cell & 0x0FFFu;
    if (!sheet || table >= SC_StyleTable::kNoTableStyle || table >= sheet->getNumberOfStyles() ||
        !sheet->getStyle(static_cast<uint16_t>(table)).fixedPartAsRead.empty())
        return SC_StyleTable::kNoTableStyle;
    return cell;
}

// The settings a cell paragraph's table style (and the parts of it that hold
// for the cell) gives it beyond what it resolves to outside the table: null
// where there are none or the style is not a package's.
std::unique_ptr<WrdParagraphProperties> TableStyleParagraphSettings(Scribent_DOM& document, Story_t story,
                                                                    const SC_Paragraph& paragraph)
{
    const SC_StyleTable* styles = document.GetStyleTable();
    const SC_ParagraphProperties* stored = SC_ParaPropsRetriever::GetProperties(document, story, paragraph);
    if (!styles || !stored)
        return nullptr;
    try
    {
        const uint32_t cell = PackageTableStyleAt(document, story, paragraph.Anchor());
        if (cell == SC_StyleTable::kNoTableStyle)
            return nullptr;
        const Smart_ptr<SC_ParagraphProperties> inTable = styles->Resolve(*stored, cell);
        const Smart_ptr<SC_ParagraphProperties> outside = styles->Resolve(*stored, SC_StyleTable::kNoTableStyle);
        if (!inTable || !outside || !inTable->getVeltrixObject() || !outside->getVeltrixObject())
            return nullptr;
        std::unique_ptr<WrdParagraphProperties> given(inTable->getVeltrixObject()->clone());
        given->clearSettingsEqualTo(*outside->getVeltrixObject());
        if (!given->isAnythingOverridden())
            return nullptr;
        return given;
    }
    catch (const CsException&)
    {
        // A style the sheet cannot resolve gives nothing.
        return nullptr;
    }
}

// The fill the table style gives each cell of the row that ends at the
// paragraph, by the cell's index in its row (a .doc's style keeps no cell
// fill: the cells carry it as their own shading, as Word and LibreOffice
// write it); unset where the style gives none.
std::vector<WrdStyle::CellFill> StyleFillsOfRow(Scribent_DOM& document, Story_t story, const SC_Paragraph& end)
{
    std::vector<WrdStyle::CellFill> fills;
    const SC_StyleTable* styles = document.GetStyleTable();
    if (!styles || end.NumChars() == 0)
        return fills;
    SC_Story& text = document.GetStory(story);
    // The innermost row the paragraph ends: its run ends with the row's
    // mark or just before it.
    std::vector<Smart_ptr<SC_TableRow>> rows;
    text.TableRowList().GetAllRowsFromTextOffset(end.Anchor() > 0 ? end.Anchor() - 1 : 0, rows);
    const SC_TableRow* row = nullptr;
    for (const Smart_ptr<SC_TableRow>& r : rows)
        if (r && (r->EndPos() == end.EndPos() || r->EndPos() == end.Anchor()) && (!row || r->Anchor() > row->Anchor()))
            row = r.get();
    if (!row)
        return fills;
    // Its cells one after the other: at each place the outermost cell that
    // lies inside the row (a nested table's cells lie inside it).
    for (uint32_t at = row->Anchor(); at < row->EndPos();)
    {
        std::vector<Smart_ptr<SC_TableCell>> cells;
        text.TableCellList().GetAllCellsFromTextOffset(at, cells);
        const SC_TableCell* cell = nullptr;
        for (const Smart_ptr<SC_TableCell>& c : cells)
            if (c && c->Anchor() >= row->Anchor() && c->EndPos() <= row->EndPos() && c->EndPos() > at &&
                (!cell || c->Anchor() < cell->Anchor()))
                cell = c.get();
        if (!cell)
        {
            // A mark between cells (the row before's, as a package's rows
            // start).
            ++at;
            continue;
        }
        const Smart_ptr<SC_TableCellDescriptor> d = cell->GetTableCellDesc();
        WrdShading fill;
        // The cell's own end mark stands in no nested table.
        if (d && styles->GetCellFill(SC_TablePropsRetriever::GetCellStyleAt(document, story, cell->EndPos() - 1), fill))
        {
            const size_t i = d->GetCellIndexInRow();
            if (fills.size() <= i)
                fills.resize(i + 1);
            fills[i].set = true;
            fills[i].shading = fill;
        }
        at = cell->EndPos();
    }
    return fills;
}

// A copy of the row's set with its borders in its cells (the table style's
// where the row has none of its own), for the row's place in its table, and
// the style's fills in the cells without a shading of their own.
WrdTableProperties* WithCellBorders(Scribent_DOM& document, const SC_TableProperties& row, bool firstRow, bool lastRow,
                                    const std::vector<WrdStyle::CellFill>& fills)
{
    std::unique_ptr<WrdTableProperties> out(row.getVeltrixObject()->clone());
    if (!out->isShadingOverridden())
    {
        const int16_t count = out->getNumberOfCells();
        const size_t cells = std::min<size_t>(count < 0 ? 0 : static_cast<size_t>(count),
                                              out->getTableCellDescriptors().m_count);
        for (size_t i = 0; i < fills.size() && i < cells; ++i)
        {
            WrdTableCellDescriptor& cell = out->getTableCellDescriptorReference(static_cast<uint16_t>(i));
            if (fills[i].set && !cell.isShadingOverridden())
                cell.getShadingReference() = fills[i].shading;
        }
    }
    // The table style's borders where the row sets none of its own.
    const SC_StyleTable* styles = document.GetStyleTable();
    Smart_ptr<SC_TableProperties> resolved;
    try
    {
        if (styles)
            resolved = styles->Resolve(row);
    }
    catch (const CsException&)
    {
        // A style the sheet cannot resolve gives nothing.
    }
    if (resolved && resolved->getVeltrixObject())
    {
        const WrdTableProperties& style = *resolved->getVeltrixObject();
#define ZV_STYLE_BORDER(Name)                                                                                          \
    if (!out->is##Name##Overridden() && style.is##Name##Overridden())                                                  \
        out->get##Name##Reference() = style.get##Name();
        ZV_STYLE_BORDER(TopBorder)
        ZV_STYLE_BORDER(LeftBorder)
        ZV_STYLE_BORDER(BottomBorder)
        ZV_STYLE_BORDER(RightBorder)
        ZV_STYLE_BORDER(InnerHorizontalBorder)
        ZV_STYLE_BORDER(InnerVerticalBorder)
#undef ZV_STYLE_BORDER
        // And its cell margins: a .doc reader such as LibreOffice takes them
        // from the row alone, and set the text at the cells' edges.
#define ZV_STYLE_PADDING(Side)                                                                                         \
    if (!out->isDefaultTable##Side##CellPaddingOverridden() && style.isDefaultTable##Side##CellPaddingOverridden())    \
    {                                                                                                                  \
        out->setDefaultTable##Side##CellPadding(style.getDefaultTable##Side##CellPadding());                           \
        out->setDefaultTable##Side##CellPaddingUnit(style.getDefaultTable##Side##CellPaddingUnit());                   \
    }
        ZV_STYLE_PADDING(Top)
        ZV_STYLE_PADDING(Left)
        ZV_STYLE_PADDING(Bottom)
        ZV_STYLE_PADDING(Right)
#undef ZV_STYLE_PADDING
    }
    // A row with edges of its own (a package's row exceptions) gives its
    // cells its top and bottom borders there, as a first and last row does.
    out->giveCellsTheTableBordersAndShading(firstRow || (row.OwnEdges() & SC_TableProperties::kEdgeTop) != 0,
                                            lastRow || (row.OwnEdges() & SC_TableProperties::kEdgeBottom) != 0);
    return out.release();
}

} // namespace

void WordDocFilterWriter::WriteText(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                                    const std::set<uint32_t>* shapeAnchors)
{
    const SC_DocumentText& text = document.GetStory(story).GetDocText();
    const uint32_t n = text.GetNumChars();
    std::vector<unsigned short> units;
    uint32_t offset = 0;
    while (offset < n)
    {
        const unsigned short* chunk = nullptr;
        uint32_t length = text.GetTextPtr(offset, chunk);
        if (length == 0 || !chunk)
            throw CsException(1);
        if (length > kTextChunk)
            length = kTextChunk;
        units.assign(chunk, chunk + length);
        for (unsigned short& u : units)
        {
            if (u == kLineSeparator)
                u = eLineBreak;
            else if (u == kParagraphSeparator)
                u = eParagraphMark;
        }
        if (shapeAnchors)
            for (auto it = shapeAnchors->lower_bound(offset); it != shapeAnchors->end() && *it < offset + length; ++it)
                units[*it - offset] = 8;
        WrdText out(TextTypeOf(story), offset, length);
        out.text.setBuffer(units.data(), length, CharacterEncoding_utf16);
        out.text.m_tag = static_cast<int32_t>(offset);
        out.text.m_length = length;
        writer.write(out);
        offset += length;
    }
}

void WordDocFilterWriter::WriteCharacterRuns(Scribent_DOM& document, WrdWriter& writer, Story_t story)
{
    uint32_t previousEnd = 0;
    CharacterRunWriter runs(document, writer, story);
    for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).RunList())
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(*base);
        if (run.Anchor() > previousEnd)
            runs.add(SC_AttributeRun(previousEnd, run.Anchor() - previousEnd));
        runs.add(run);
        previousEnd = run.Anchor() + run.NumChars();
    }
    runs.flush();
}

// A tracked change of a paragraph's formatting as a .doc keeps it: the
// formatting before the change (own) goes ahead of the change's mark, then
// the formatting after it (tracked), which states again, as its style gives
// it, what the former one sets and it leaves open (a reader lays both over
// each other). own becomes a copy without marks where it holds any (former
// keeps it); the set to write after the mark is tracked or after.
WrdParagraphProperties* WordDocFilterWriter::RestatedChange(Scribent_DOM& document, Story_t story,
                                                          const SC_Paragraph& paragraph, WrdParagraphProperties*& own,
                                                          std::unique_ptr<WrdParagraphProperties>& former,
                                                          WrdParagraphProperties& tracked,
                                                          std::unique_ptr<WrdParagraphProperties>& after)
{
    const WrdParagraphProperties::WrdParagraphPropertiesOverridden& marks = own->getOverridden();
    if (marks.RevisionMark || marks.AuthorIDForRevision || marks.DttmRevisionMark || marks.NumberRevisionMarkData)
    {
        former.reset(own->clone());
        former->clearAllRevisionAttributes();
        own = former.get();
    }
    const SC_ParagraphProperties* shown = SC_ParaPropsRetriever::GetTrackedRef(document, story, paragraph);
    const SC_StyleTable* styles = document.GetStyleTable();
    Smart_ptr<SC_ParagraphProperties> resolved;
    try
    {
        if (styles && shown)
            resolved = styles->Resolve(*shown);
    }
    catch (const CsException&)
    {
        // A style the sheet cannot resolve: the set's own values then.
    }
    after.reset(tracked.clone());
    after->restateOver(*own, resolved && resolved->getVeltrixObject() ? *resolved->getVeltrixObject() : tracked);
    // The style before the change is the one the paragraph names ahead of
    // the mark; the one after it, when another, is named after the mark.
    const uint16_t style = tracked.isParagraphStyleIndexOverridden() ? tracked.getParagraphStyleIndex() : 0;
    if (!tracked.isParagraphStyleIndexOverridden() &&
        (own->isParagraphStyleIndexOverridden() ? own->getParagraphStyleIndex() : 0) != style)
        after->setParagraphStyleIndex(style);
    if (*after == tracked)
    {
        after.reset();
        return &tracked;
    }
    return after.get();
}

void WordDocFilterWriter::WriteParagraphRuns(Scribent_DOM& document, WrdWriter& writer, Story_t story)
{
    const SC_Story& text = document.GetStory(story);
    const std::vector<unsigned char> places = RowPlaces(document, story);
    const uint32_t length = text.GetDocText().GetNumChars();
    // Cell paragraphs are looked at only where the written styles carry
    // paragraph defaults.
    SC_StyleTable* styles = document.GetStyleTable();
    const WrdStyleSheet* sheet = styles ? styles->getVeltrixObject() : nullptr;
    if (sheet)
    {
        std::unique_ptr<WrdParagraphProperties> defaults(sheet->getDefaultStyle().getPrimaryParaProps().clone());
        defaults->clearSettingsEqualTo(WrdParagraphProperties());
        if (!defaults->isAnythingOverridden())
            sheet = nullptr;
    }
    size_t index = 0;
    for (const SC_BaseRunList::RunPtr& base : text.ParagraphList())
    {
        const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(*base);
        const unsigned char place = index < places.size() ? places[index] : 0;
        ++index;
        SC_TableProperties* row = SC_TablePropsRetriever::GetOrigRef(document, story, paragraph);
        WrdTableProperties* table = wordSet(row);
        // A row whose borders are a table's (read from a package, made new)
        // is written with them in its cells, as Word keeps a row's borders.
        // Never the story's last paragraph, which the writer may hold on to.
        std::unique_ptr<WrdTableProperties> cells;
        if (table && (place & kRowEnd) && !table->isTableBordersGiven() && paragraph.EndPos() < length)
        {
            cells.reset(WithCellBorders(document, *row, (place & kFirstRow) != 0, (place & kLastRow) != 0,
                                        StyleFillsOfRow(document, story, paragraph)));
            table = cells.get();
        }
        // A cell paragraph keeps what its table's style gives it where the
        // document defaults, which the written styles carry, would hide it.
        WrdParagraphProperties* own = wordSet(SC_ParaPropsRetriever::GetOrigRef(document, story, paragraph));
        // The revision sets go only with a paragraph that uses them: one
        // read from a package without a change has none, and its tracked
        // index names another paragraph's set.
        WrdParagraphProperties* tracked =
            paragraph.IsTrackedPropertiesUsed() ? wordSet(SC_ParaPropsRetriever::GetTrackedRef(document, story, paragraph))
                                                : nullptr;
        std::unique_ptr<WrdParagraphProperties> former, after;
        if (own && tracked && tracked->doRevisionsExist())
            tracked = RestatedChange(document, story, paragraph, own, former, *tracked, after);
        // A paragraph outside a table whose set is a new table's defaults (a
        // package's paragraphs, a new document's) writes none: those are no
        // table's, and would make every paragraph's properties carry a
        // table's width, padding and borders.
        if (table && !cells && !(own && own->getParagraphInTable()) && *table == NewTableDefaults())
            table = nullptr;
        std::unique_ptr<WrdParagraphProperties> withTable;
        if (own && sheet && own->getParagraphInTable())
        {
            const uint32_t tableStyle = SC_TablePropsRetriever::GetTableStyleIndexAt(document, story, paragraph.Anchor());
            WrdParagraphProperties settings;
            if (tableStyle < SC_StyleTable::kNoTableStyle &&
                sheet->tableSettingsUnderFold(*own, static_cast<uint16_t>(tableStyle), settings))
            {
                withTable.reset(own->clone());
                withTable->applyBaseProperties(settings);
                own = withTable.get();
            }
        }
        // And what a package's table style gives it (its parts' too: a
        // band's alignment), which a .doc reader such as LibreOffice takes
        // from no table style.
        if (own && own->getParagraphInTable())
        {
            std::unique_ptr<WrdParagraphProperties> given =
                TableStyleParagraphSettings(document, story, paragraph);
            if (given)
            {
                if (!withTable)
                {
                    withTable.reset(own->clone());
                    own = withTable.get();
                }
                withTable->applyBaseProperties(*given);
            }
        }
        WrdParagraphTextRun out(
            TextTypeOf(story), paragraph.Anchor(), own, tracked,
            table,
            paragraph.IsTrackedTablePropertiesUsed()
                ? wordSet(SC_TablePropsRetriever::GetTrackedRef(document, story, paragraph))
                : nullptr,
            false);
        out.length = paragraph.NumChars();
        writer.write(out);
    }
}

WrdTableProperties* WordDocFilterWriter::RowEndTableProperties(Scribent_DOM& document, Story_t story,
                                                               const SC_TableRow& row,
                                                               std::unique_ptr<WrdTableProperties>& made)
{
    SC_TableProperties* set = SC_TablePropsRetriever::GetOrigRef(document, story, row);
    WrdTableProperties* table = wordSet(set);
    if (!table || table->isTableBordersGiven())
        return table;
    // Its place: first when no row of the story ends where it begins, last
    // when none begins where it ends.
    bool first = true, last = true;
    for (const SC_BaseRunList::RunPtr& other : document.GetStory(story).TableRowList())
    {
        if (other.get() == &row)
            continue;
        first = first && other->EndPos() != row.Anchor();
        last = last && other->Anchor() != row.EndPos();
    }
    made.reset(WithCellBorders(document, *set, first, last, StyleFillsOfRow(document, story, row)));
    return made.get();
}

void WordDocFilterWriter::WriteSectionRuns(Scribent_DOM& document, WrdWriter& writer)
{
    const ORX::PropertyTable<SC_SectionProperties>& table = document.SectionPropertyTable();
    for (const SC_BaseRunList::RunPtr& base : document.SectionList())
    {
        const SC_Section& section = static_cast<const SC_Section&>(*base);
        WrdSectionTextRun* run = section.getVeltrixObject();
        if (!run)
            continue;
        // The section's page, margins and columns are those of the document's
        // table: a .docx read keeps them there only, its run holding none. A
        // .doc's run holds what its table entry holds.
        const uint32_t index = section.OriginalPropertiesIndex();
        const SC_SectionProperties* properties = index != 0 && index < table.Count() ? table.Retrieve(index) : nullptr;
        const WrdSectionProperties* own = properties ? properties->getVeltrixObject() : nullptr;
        // A tracked change of the section's formatting: the formatting
        // before it (own) goes ahead of the change's mark, the formatting
        // after it states again what that one sets and it leaves open.
        const uint32_t trackedIndex = section.TrackedPropertiesIndex();
        const SC_SectionProperties* trackedSet =
            section.GetUseTrackedProps() && trackedIndex != 0 && trackedIndex < table.Count() && own &&
                    own != run->sectionProperties
                ? table.Retrieve(trackedIndex)
                : nullptr;
        const WrdSectionProperties* changed = trackedSet ? trackedSet->getVeltrixObject() : nullptr;
        if (!own || own == run->sectionProperties)
        {
            writer.write(*run);
            continue;
        }
        std::unique_ptr<WrdSectionTextRun> copy(run->clone());
        if (copy->sectionProperties)
            *copy->sectionProperties = *own;
        else
            copy->sectionProperties = own->clone();
        if (changed && changed->doRevisionsExist())
        {
            std::unique_ptr<WrdSectionProperties> after(changed->clone());
            after->restateOver(*own);
            if (copy->sectionRevisionProperties)
                *copy->sectionRevisionProperties = *after;
            else
                copy->sectionRevisionProperties = after.release();
        }
        writer.write(*copy);
    }
}

void WordDocFilterWriter::WriteStyleTable(Scribent_DOM& document, WrdWriter& writer)
{
    SC_StyleTable* styles = document.GetStyleTable();
    if (!styles || !styles->getVeltrixObject())
        return;
    // A .doc states no document defaults (a package's docDefaults): its
    // styles based on none carry them, the document's own sheet stays.
    std::unique_ptr<WrdStyleSheet> sheet(styles->getVeltrixObject()->clone());
    sheet->foldDefaultsIntoRootStyles();
    writer.write(*sheet);
}

void WordDocFilterWriter::WriteFontTable(Scribent_DOM& document, WrdWriter& writer)
{
    SC_FontTable* fonts = document.GetFontTable();
    if (fonts && fonts->getVeltrixObject())
        writer.write(*fonts->getVeltrixObject());
}

void WordDocFilterWriter::WriteListData(Scribent_DOM& document, WrdWriter& writer, WrdReader* source)
{
    WrdListFormatTable* formats = document.ListData().FormatTable().getVeltrixObject();
    WrdListFormatOverrideTable* overrides = document.ListData().Overrides().getVeltrixObject();
    if (formats && formats->count() != 0)
        writer.write(*formats);
    if (overrides && overrides->count() != 0)
        writer.write(*overrides);
    if (!source)
        return;
    WrdStringWithDataTypedTable names(eListNames, new WrdStringWithDataTable());
    source->read(names);
    if (names.table->numberOfStrings == 0)
        return;
    const uint32_t lists = formats ? formats->count() : 0;
    if (names.table->numberOfStrings < lists)
        names.table->appendEmptyStrings(lists - names.table->numberOfStrings);
    writer.write(names);
}

void WordDocFilterWriter::WriteRevisionAuthors(Scribent_DOM& document, WrdWriter& writer)
{
    const std::vector<ORX::zvstring>& names = document.RevisionAuthors();
    if (names.empty())
        return;
    WrdStringWithDataTypedTable authors(eRevisionAuthors, new WrdStringWithDataTable());
    authors.table->setNumberOfStrings(static_cast<uint32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        authors.table->getStringDataReference(static_cast<uint32_t>(i))
            .string.append(names[i].data(), static_cast<uint32_t>(names[i].size()));
    writer.write(authors);
}

void WordDocFilterWriter::WriteDocProperties(Scribent_DOM& document, WrdWriter& writer)
{
    Smart_ptr<SC_DocProperties> properties = document.GetDocumentProperties();
    if (properties && properties->getSchemaProps())
    {
        writer.write(*properties->getSchemaProps());
        return;
    }
    OcDocumentProperties defaults;
    defaults.version = eWord2003;
    defaults.language = 1033;
    writer.write(defaults);
}

void WordDocFilterWriter::WriteDocumentSettings(Scribent_DOM& document, WrdWriter& writer)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdDocumentProperties> dop(
        static_cast<WrdDocumentProperties*>(factory.createObject(eWrdDocumentProperties)));
    if (!dop)
        throw CsException(1004);
    Smart_ptr<SC_DocProperties> properties = document.GetDocumentProperties();
    if (properties && properties->getDefaultTabWidth() > 0)
        dop->dxaTab = properties->getDefaultTabWidth();
    // A document shown with its tracked changes accepted is shown and
    // printed so.
    if (properties && !properties->getShowsRevisions())
        dop->fRMView = dop->fRMPrint = false;
    // Even pages with headers and footers of their own.
    if (properties && properties->getFacingPages())
        dop->fFacingPages = true;
    // A paragraph's space after added to the next one's space before.
    if (properties && properties->getAddsParagraphSpacing())
        dop->setCopts2(WrdDocumentProperties::eDontUseHTMLParagraphAutoSpacing, true);
    // The settings a file of the other kind held.
    if (properties)
    {
        // How the notes are numbered where a section says nothing of it.
        const SC_DocProperties::NoteNumbering& footnotes = properties->getNoteNumbering(false);
        const SC_DocProperties::NoteNumbering& endnotes = properties->getNoteNumbering(true);
        dop->nfcFtnRef = footnotes.format;
        dop->nFtn = static_cast<uint16_t>(std::min<uint32_t>(std::max<uint32_t>(footnotes.start, 1), 0x3FFE));
        dop->rncFtn = footnotes.restartsEachPage ? 2 : footnotes.restartsEachSection ? 1 : 0;
        dop->fpc = footnotes.placed(false) == 2 ? 2 : 1;
        dop->epc = endnotes.placed(true) == 0 ? 0 : 3;
        dop->nfcEdnRef = endnotes.format;
        dop->nEdn = static_cast<uint16_t>(std::min<uint32_t>(std::max<uint32_t>(endnotes.start, 1), 0x3FFE));
        dop->rncEdn = endnotes.restartsEachSection ? 1 : 0;
        const SC_DocProperties::Settings& kept = properties->getSettings();
        dop->fRevMarking = kept.tracksRevisions;
        dop->fMirrorMargins = kept.mirrorMargins;
        dop->iGutterPos = kept.gutterAtTop ? 1 : 0;
        dop->fAutoHyphen = kept.autoHyphenation;
        if (kept.zoom >= 10 && kept.zoom <= 500)
            dop->pctWwdSaved = kept.zoom;
        if (kept.view != SC_DocProperties::Settings::kNoView)
            dop->wvkoSaved = kept.view;
        if (kept.protection <= 3)
        {
            // The newer record's kind, and the older flag where one stands
            // for it (read only has none).
            dop->fEnforceDocProt = true;
            dop->iDocProtCur = kept.protection;
            dop->fLockRev = kept.protection == 0;
            dop->fLockAtn = kept.protection == 1;
            dop->fProtEnabled = kept.protection == 2;
        }
    }
    // The revision number a package gave (a whole number), as the summary
    // set states it too.
    {
        const ORX::zvstring& text = document.FileProperties().revision;
        uint32_t revision = 0;
        bool digits = !text.empty() && text.size() <= 9;
        for (unsigned short u : text)
            if (u >= '0' && u <= '9')
                revision = revision * 10 + (u - '0');
            else
                digits = false;
        if (digits && revision > 0)
            dop->nRevision = static_cast<int16_t>(std::min<uint32_t>(revision, 0x7FFF));
    }
    // The pages show the background shape the drawing holds.
    if (properties)
        dop->fDispBkSpSaved = properties->getShownPageBackground() >= 0;
    writer.write(*dop);
}

void WordDocFilterWriter::WriteBookmarks(Scribent_DOM& document, WrdWriter& writer, WrdReader* source,
                                         const WordNoteStories* notes, const WordNoteStoryWriter* noteStories,
                                         const WordShapeWriter* shapes)
{
    WrdBookmarkTable table(eMainText);
    for (Story_t story = 0; story < 2; ++story)
    {
        for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).BookmarkList())
        {
            const WrdBookmark* bookmark = static_cast<const SC_BookmarkRun&>(*base).getVeltrixObject();
            if (bookmark)
                table.insert(bookmark->clone());
        }
    }
    if (source)
    {
        WrdBookmarkTable kept(eMainText);
        source->read(kept);
        for (uint32_t i = 0; i < kept.getNumberOfBookmarks(); ++i)
        {
            const WrdBookmark* bookmark = kept.getBookmark(i);
            if (bookmark->textType == eMainText || bookmark->textType == eHeaderText)
                continue;
            WrdBookmark* copy = bookmark->clone();
            if (notes && !notes->MapRange(copy->textType, copy->cpFirst, copy->cpLim))
            {
                delete copy;
                continue;
            }
            table.insert(copy);
        }
    }
    if (noteStories)
        noteStories->AddBookmarks(table);
    if (shapes)
        shapes->AddBookmarks(table);
    writer.write(table);
}

namespace {

// The document's picture access, or a temporary one over the source reader
// (kept in own).
SC_PictureAccessor* pictureAccess(Scribent_DOM& document, WrdReader* source,
                                  std::unique_ptr<SC_PictureAccessorSet>& own)
{
    if (!source)
        return document.pictureAccessor();
    own.reset(new SC_PictureAccessorSet(new SC_PictureAccessorW2003(*source)));
    return own.get();
}

} // namespace

namespace {

// A picture character to write: a picture run of the document, or a picture
// of an older kind (a plain picture character) kept from the source.
struct PictureToWrite
{
    uint32_t cp;
    const SC_PictureProperties* run;
    uint32_t sourceCP;
};

// The picture characters of the story that the import left plain (pictures
// of older kinds, such as a metafile or bitmap stored after its header):
// their properties still carry the source's data offset, which names the
// source character whose picture they are.
void addKeptPictures(Scribent_DOM& document, Story_t story, WrdBinaryReader& source,
                     std::vector<PictureToWrite>& pictures)
{
    const std::map<uint32_t, uint32_t>& locations = source.getPictureLocations(WordDocFilterWriter::TextTypeOf(story));
    if (locations.empty())
        return;
    std::map<uint32_t, uint32_t> byOffset;
    for (const auto& location : locations)
        byOffset.emplace(location.second, location.first);
    std::set<uint32_t> runs;
    for (const PictureToWrite& picture : pictures)
        runs.insert(picture.cp);
    const SC_DocumentText& text = document.GetStory(story).GetDocText();
    for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).RunList())
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(*base);
        const WrdCharacterProperties* orig = wordSet(SC_CharPropsRetriever::GetOrigRef(document, story, run));
        const WrdCharacterProperties* tracked = wordSet(SC_CharPropsRetriever::GetTrackedRef(document, story, run));
        const WrdCharacterProperties* chosen =
            orig && orig->isPicture() ? orig : tracked && tracked->isPicture() ? tracked : nullptr;
        if (!chosen)
            continue;
        const auto found = byOffset.find(static_cast<uint32_t>(chosen->getOffsetToPictureData()));
        if (found == byOffset.end())
            continue;
        const uint32_t end = std::min<uint32_t>(run.Anchor() + run.NumChars(), text.GetNumChars());
        for (uint32_t cp = run.Anchor(); cp < end; ++cp)
            if (text.GetChar(cp) == 1 && !runs.count(cp))
                pictures.push_back(PictureToWrite{cp, nullptr, found->second});
    }
}

} // namespace

void WordDocFilterWriter::WritePictures(Scribent_DOM& document, WrdWriter& writer, Story_t story, WrdReader* source,
                                        bool insertedOnly, const std::set<uint32_t>* drawn)
{
    std::unique_ptr<SC_PictureAccessorSet> own;
    SC_PictureAccessor* access = pictureAccess(document, source, own);
    std::vector<PictureToWrite> pictures;
    for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).PictureList())
    {
        const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(*base);
        if (insertedOnly && dynamic_cast<const SC_PictureAccessorKeyW2003*>(run.getKey()))
            continue;
        if (drawn && drawn->count(run.Anchor()))
            continue;
        if (run.getKey() && access)
            pictures.push_back(PictureToWrite{run.Anchor(), &run, 0});
    }
    // Over a source, pictures the document does not model come over from it
    // to their characters' present places.
    WrdBinaryReader* binarySource = dynamic_cast<WrdBinaryReader*>(source);
    WrdBinaryWriter* binaryWriter = dynamic_cast<WrdBinaryWriter*>(&writer);
    if (binarySource && binaryWriter && !insertedOnly)
        addKeptPictures(document, story, *binarySource, pictures);
    // In text order: each picture's data offset is the sizes of those before.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PictureToWrite& a, const PictureToWrite& b) { return a.cp < b.cp; });
    int64_t offset = 0;
    for (const PictureToWrite& entry : pictures)
    {
        if (offset > 0x7FFFFFFF)
            break;
        if (!entry.run)
        {
            try
            {
                const int32_t size =
                    WrdCopyPicture(*binarySource, *binaryWriter, TextTypeOf(story), entry.sourceCP, entry.cp, offset);
                offset += size > 0 ? size : 0;
            }
            catch (const CsException&)
            {
                // A source picture that cannot be read is left out, as at
                // the import; its character stays.
            }
            continue;
        }
        std::unique_ptr<WrdPicture> picture;
        try
        {
            picture = access->createWrdPicture(*entry.run->getKey(), true);
        }
        catch (const CsException&)
        {
            picture.reset();
        }
        if (!picture || !picture->getWrdPictureProperties() || !picture->getPictureGlobals() ||
            !picture->getPictureBlob())
            continue;
        // The name of a linked picture is not kept: the picture is written
        // with its blip, as an embedded one.
        if (picture->getWrdPictureProperties()->mappingMode == 102)
            picture->getWrdPictureProperties()->mappingMode = 100;
        picture->setCP(static_cast<int32_t>(entry.cp));
        picture->setTextType(TextTypeOf(story));
        picture->setOffset(static_cast<int32_t>(offset));
        writer.write(*picture);
        offset += picture->getSize() > 0 ? picture->getSize() : 0;
    }
}

void WordDocFilterWriter::UpdatePicturePositions(Scribent_DOM& document, WrdReader* source)
{
    std::unique_ptr<SC_PictureAccessorSet> own;
    SC_PictureAccessor* access = pictureAccess(document, source, own);
    if (!access)
        return;
    // The headers' pictures too: a floating one saved into the headers'
    // drawing is found there, not added again by the next save.
    for (Story_t story = 0; story < 2; ++story)
        for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).PictureList())
        {
            SC_PictureProperties& run = static_cast<SC_PictureProperties&>(*base);
            std::unique_ptr<SC_PictureAccessorKeyW2003> key(
                new SC_PictureAccessorKeyW2003(run.Anchor(), TextTypeOf(story)));
            if (access->isAcceptable(*key))
                run.setKey(key.release());
        }
}

void WordDocFilterWriter::WriteShapeAddressTable(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                                                 WrdFileShapeAddressTable* more)
{
    std::vector<WrdFileShapeAddress*> entries;
    struct Release
    {
        std::vector<WrdFileShapeAddress*>& entries;
        ~Release()
        {
            for (WrdFileShapeAddress* entry : entries)
                delete entry;
        }
    } release{entries};
    for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
            continue;
        const WordShapeAddress& shape = *static_cast<const WordShapeAddress*>(run.Data());
        const WrdFileShapeAddress* address = shape.GetSchemaAddress();
        // A package's own shape has no drawing in the file to name.
        if (!address || shape.GetOwnLook())
            continue;
        entries.push_back(address->clone());
        entries.back()->cp = run.Anchor();
    }
    for (uint32_t i = 0; more && i < more->getNumberOfEntries(); ++i)
        entries.push_back((*more)[i].clone());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const WrdFileShapeAddress* a, const WrdFileShapeAddress* b) { return a->cp < b->cp; });
    WrdFileShapeAddressTable table;
    table.textType = TextTypeOf(story);
    for (WrdFileShapeAddress*& entry : entries)
    {
        table.append(entry);
        entry = nullptr;
    }
    writer.write(table);
}

void WordDocFilterWriter::WriteHeadersAndFootersTable(Scribent_DOM& document, WrdWriter& writer)
{
    WrdCPTableHeaders& positions = document.HeadersAndFootersStory().PositionTable();
    if (positions.cps.m_count != 0)
        writer.write(positions);
}

void WordDocFilterWriter::WriteHeaderFieldTable(Scribent_DOM& document, WrdWriter& writer,
                                                const WrdFieldPositionTable* source)
{
    std::vector<const WrdFieldDescriptor*> descriptors;
    for (uint32_t i = 0; source && i < source->getNumberOfFieldPositions(); ++i)
        descriptors.push_back(source->getFieldPosition(i)->descriptor);
    WriteFieldTable(document, writer, 1, descriptors);
}

int32_t WordDocFilterWriter::FieldTypeOfCode(const std::vector<unsigned short>& code)
{
    return fieldTypeOfCode(code);
}

void WordDocFilterWriter::WriteFieldTable(Scribent_DOM& document, WrdWriter& writer, Story_t story,
                                          const std::vector<const WrdFieldDescriptor*>& source)
{
    const SC_DocumentText& text = document.GetStory(story).GetDocText();
    const uint32_t n = text.GetNumChars();
    struct Mark
    {
        uint32_t cp;
        unsigned short kind;
    };
    std::vector<Mark> marks;
    // Chunk by chunk: one look-up per chunk, not per character.
    for (uint32_t i = 0; i < n;)
    {
        const unsigned short* units = nullptr;
        const uint32_t run = text.GetTextPtr(i, units);
        if (run == 0)
            break;
        for (uint32_t k = 0; k < run; ++k)
            if (units[k] == 0x13 || units[k] == 0x14 || units[k] == 0x15)
                marks.push_back({i + k, units[k]});
        i += run;
    }
    const bool aligned = source.size() == marks.size();
    bool same = aligned;
    for (uint32_t i = 0; same && i < marks.size(); ++i)
        same = source[i] && source[i]->characterType == marks[i].kind;

    WrdFieldPositionTable table(TextTypeOf(story));
    // Open fields: the index of their begin mark and whether a separator
    // came; an unmatched separator or end is left out.
    struct Open
    {
        FieldTypeEnums type;
        bool separated;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < marks.size(); ++i)
    {
        std::unique_ptr<WrdFieldDescriptor> descriptor;
        if (same)
        {
            descriptor.reset(source[i]->clone());
        }
        else
        {
            descriptor.reset(new WrdFieldDescriptor());
            descriptor->characterType = marks[i].kind;
            if (marks[i].kind == 0x13)
            {
                std::vector<unsigned short> code;
                for (uint32_t c = marks[i].cp + 1; c < n && code.size() < 64; ++c)
                {
                    const unsigned short u = text.GetChar(c);
                    if (u == 0x13 || u == 0x14 || u == 0x15)
                        break;
                    code.push_back(u);
                }
                descriptor->setFieldType(fieldTypeOfCode(code));
                open.push_back({descriptor->getFieldType(), false});
            }
            else if (open.empty())
            {
                continue;
            }
            else if (marks[i].kind == 0x14)
            {
                descriptor->setFieldType(open.back().type);
                open.back().separated = true;
            }
            else
            {
                descriptor->setHasSeparator(open.back().separated ? 1 : 0);
                descriptor->setNested(open.size() > 1 ? 1 : 0);
                // A field the document holds as locked stays so.
                if (aligned && source[i] && source[i]->characterType == 0x15)
                    descriptor->setLocked(source[i]->getLocked());
                open.pop_back();
            }
        }
        WrdFieldPosition* position = new WrdFieldPosition(descriptor.release());
        position->cp = static_cast<int32_t>(marks[i].cp);
        table.append(position);
    }
    writer.write(table);
}

void WordDocFilterWriter::ExportTableRuns(Scribent_DOM& document, Story_t story)
{
    const unsigned short kCellMark = 0x0007;
    SC_Story& target = document.GetStory(story);
    const SC_DocumentText& text = target.GetDocText();
    // A nested cell ends with a paragraph mark flagged as the end of an inner
    // cell: only the outermost cells take the cell mark.
    for (const SC_BaseRunList::RunPtr& cell : target.TableCellList())
    {
        if (cell->NumChars() == 0 || cell->EndPos() > text.GetNumChars())
            continue;
        const uint32_t last = cell->EndPos() - 1;
        const Smart_ptr<SC_Paragraph> paragraph = target.ParagraphList().GetParagraphFromTextOffset(last);
        const WrdParagraphProperties* word =
            paragraph ? wordSet(SC_ParaPropsRetriever::GetOrigRef(document, story, *paragraph)) : nullptr;
        if (word && word->getInnerTableCell())
            continue;
        if (text.GetChar(last) != kCellMark)
            SC_SingleCharReplacer()(document, story, last, kCellMark);
    }
    // From the last row, so that the rows still to come keep their offsets;
    // a row's end is read when it is reached, after the insertions inside it.
    std::vector<Smart_ptr<SC_TableRow>> rows;
    for (SC_TableRowList::iterator it = target.TableRowList().begin(); it != target.TableRowList().end(); ++it)
        rows.push_back(target.TableRowList().RunAt(it));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const SC_TableRow& row = **it;
        const uint32_t end = row.EndPos();
        if (end > text.GetNumChars())
            continue;
        const SC_ParagraphProperties* properties = SC_ParaPropsRetriever::GetProperties(document, story, row);
        const bool inner = properties && properties->getVeltrixObject() &&
                           properties->getVeltrixObject()->getInnerTableTrailerParagraph();
        CsString mark;
        mark.append(inner ? static_cast<unsigned short>(kParagraphSeparator) : kCellMark);
        SC_TextInserterInParagraph()(document, story, mark, end);
        Smart_ptr<SC_Paragraph> rowEnd(static_cast<SC_Paragraph*>(row.Clone()));
        SC_ParagraphRunInserter()(document, story, end, rowEnd);
    }
    // The main text of a .doc ends with a paragraph outside any table, as
    // Word's own files do: a text ending with a row end (a package whose body
    // ends with a table) is no table to other readers. An empty paragraph of
    // the default properties follows such a last row.
    if (story == 0 && !rows.empty() && text.GetNumChars() != 0)
    {
        const Smart_ptr<SC_Paragraph> last = target.ParagraphList().GetParagraphFromTextOffset(text.GetNumChars() - 1);
        if (last && last->NumChars() == 1)
        {
            const SC_ParagraphProperties* properties = SC_ParaPropsRetriever::GetProperties(document, story, *last);
            if (properties && properties->getVeltrixObject() &&
                properties->getVeltrixObject()->getTableTrailerParagraph())
            {
                const uint32_t end = text.GetNumChars();
                CsString mark;
                mark.append(static_cast<unsigned short>(kParagraphSeparator));
                SC_TextInserterInParagraph()(document, story, mark, end);
                SC_ParagraphRunInserter()(document, story, end, Smart_ptr<SC_Paragraph>(new SC_Paragraph(end, 1)));
            }
        }
    }
}

void WordDocFilterWriter::RemoveSpecialCharRuns(Scribent_DOM& document, Story_t story,
                                                const std::set<uint32_t>* keep)
{
    SC_Story& target = document.GetStory(story);
    // Collected first: each deletion changes the run list. From the end, so
    // the offsets still to come stay valid.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (const SC_BaseRunList::RunPtr& base : target.RunList())
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(*base);
        const SC_CharacterProperties* properties = SC_CharPropsRetriever::GetOrig(document, story, run);
        if (!properties || properties->GetSpecialChar() == 0 || run.NumChars() == 0)
            continue;
        if (target.PictureList().GetRunIterAtTextOffset(run.Anchor()) != target.PictureList().end())
            continue;
        // The pieces of the run between the characters kept.
        uint32_t from = run.Anchor();
        const uint32_t end = run.Anchor() + run.NumChars();
        if (keep)
            for (auto it = keep->lower_bound(from); it != keep->end() && *it < end; ++it)
            {
                if (*it > from)
                    ranges.emplace_back(from, *it - from);
                from = *it + 1;
            }
        if (end > from)
            ranges.emplace_back(from, end - from);
    }
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
        SC_TextDeleter()(document, story, SC_CursorRange(it->first, it->first + it->second));
}

} // namespace SCEngine
} // namespace ORX
