#include "engines/wordprocessing/filters/WordSubStories.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engines/wordprocessing/filters/WordDocFilterWriter.h"
#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/filters/WordTextSeparators.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FieldsCommandList.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdWriter.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace SCEngine {

namespace {

// The character Word numbers a note by, in its reference and before its text.
const unsigned short kPieceNoteNumber = 0x02;

// One character of a piece as the file holds it: its unit, the piece's
// offset whose formatting it takes, and what it is.
struct PieceUnit
{
    enum Kind : uint8_t
    {
        kText,
        // A field's mark or code, put around its result.
        kFieldMark,
        kFieldCode,
        // A picture in the text, written into the file's pictures.
        kPicture,
        // A note's own number.
        kNoteMark,
        // The story's closing mark.
        kClosing,
        // The mark closing a table row, after its last cell's.
        kRowEnd
    };
    unsigned short unit;
    uint32_t source;
    Kind kind;
    // The row a row mark closes.
    const SC_TableRow* row = nullptr;
    // The field whose begin or end mark this is, for a field the document
    // holds with its code (none for a page number field).
    const WordFieldData* field = nullptr;
};

const unsigned short kPieceCellMark = 0x07;

// The tables of the piece as the file's tables: the last paragraph mark of
// each cell of an outermost table (a cell mark in the file; a nested cell
// keeps its paragraph mark, flagged as an inner cell's end), and the row
// closing at each offset (its last cell's mark; the file's row mark follows
// it: a cell mark for an outermost row, a paragraph mark for a nested one).
// None (the cells' paragraphs written as plain ones) when a table runs past
// either end of the piece, or two rows end at one place.
bool PieceTables(const WordSubStoryPiece& piece, std::set<uint32_t>& cellEnds,
                 std::map<uint32_t, const SC_TableRow*>& rowEnds)
{
    SC_Story& story = piece.document->GetStory(piece.story);
    const SC_DocumentText& text = story.GetDocText();
    for (const SC_BaseRunList::RunPtr& base : story.TableRowList())
    {
        const SC_TableRow& row = static_cast<const SC_TableRow&>(*base);
        if (row.EndPos() <= piece.start || row.Anchor() >= piece.end)
            continue;
        if (row.Anchor() < piece.start || row.EndPos() > piece.end || row.NumChars() == 0 ||
            !rowEnds.emplace(row.EndPos() - 1, &row).second)
            return false;
    }
    std::set<uint32_t> innerEnds;
    for (const SC_BaseRunList::RunPtr& cell : story.TableCellList())
    {
        if (cell->EndPos() <= piece.start || cell->Anchor() >= piece.end)
            continue;
        const uint32_t last = cell->EndPos() - 1;
        if (cell->Anchor() < piece.start || cell->EndPos() > piece.end || cell->NumChars() == 0 ||
            text.GetChar(last) != kParagraphSeparator)
            return false;
        const Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(last);
        const SC_ParagraphProperties* set =
            paragraph ? SC_ParaPropsRetriever::GetOrigRef(*piece.document, piece.story, *paragraph) : nullptr;
        const WrdParagraphProperties* own = set ? set->getVeltrixObject() : nullptr;
        (own && own->getInnerTableCell() ? innerEnds : cellEnds).insert(last);
    }
    // Every row ends with a cell.
    for (const auto& row : rowEnds)
        if (!cellEnds.count(row.first) && !innerEnds.count(row.first))
            return false;
    return true;
}

// Whether the row is a nested table's: its closing mark is a paragraph mark
// flagged as an inner row's end.
bool NestedRow(Scribent_DOM& document, Story_t story, const SC_TableRow& row)
{
    const SC_ParagraphProperties* set = SC_ParaPropsRetriever::GetOrigRef(document, story, row);
    const WrdParagraphProperties* own = set ? set->getVeltrixObject() : nullptr;
    return own && own->getParagraphInTable() &&
           (own->getInnerTableTrailerParagraph() || own->getTableNestingLevel() > 1);
}

const unsigned short kPieceFieldBegin = 0x13;
const unsigned short kPieceFieldSeparator = 0x14;
const unsigned short kPieceFieldEnd = 0x15;

WrdCharacterProperties* setOf(SC_CharacterProperties* properties)
{
    return properties ? properties->getVeltrixObject() : nullptr;
}

WrdParagraphProperties* setOf(SC_ParagraphProperties* properties)
{
    return properties ? properties->getVeltrixObject() : nullptr;
}

// The picture in a piece's text at cp that a save writes: a picture run of
// its own character, in the text (not floating), with a key.
const SC_PictureProperties* PiecePicture(SC_Story& story, uint32_t cp)
{
    Smart_ptr<SC_PictureProperties> run = story.PictureList().GetPictureFromTextOffset(cp);
    return run && run->Anchor() == cp && run->NumChars() == 1 && run->getKey() && !run->getFloating() ? run.get()
                                                                                                     : nullptr;
}

// Whether the piece's range lies in its story.
bool Readable(const WordSubStoryPiece& piece)
{
    return piece.document && piece.start < piece.end &&
           piece.end <= piece.document->GetStory(piece.story).GetDocText().GetNumChars();
}

// The fields of a piece that the document holds with their codes (a
// package's, given the .doc form): each one's code goes before the
// character at an offset, in pieces where fields shown before its result
// interrupt it, and its end mark after the last character of its result
// (right after its code for a field showing nothing).
struct PieceFields
{
    struct Code
    {
        const WordFieldData* field;
        uint32_t from, to;
        // The field's end mark follows this part of its code.
        bool closes;
    };
    std::map<uint32_t, std::vector<Code>> before;
    // The fields ending after each offset, the innermost first.
    std::map<uint32_t, std::vector<const WordFieldData*>> after;
    // The offsets and lengths of their results.
    std::set<std::pair<uint32_t, uint32_t>> results;
};

PieceFields CollectPieceFields(SC_Story& story, uint32_t start, uint32_t end)
{
    struct Found
    {
        uint32_t anchor, length;
        const WordFieldData* data;
    };
    std::vector<Found> found;
    for (const SC_BaseRunList::RunPtr& base : story.OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.DataTypeId() != eOpaqueDocField || run.Anchor() < start || run.Anchor() >= end ||
            run.EndPos() > end)
            continue;
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(run.Data());
        if (!data || data->code.empty() || data->code.front() != kPieceFieldBegin)
            continue;
        found.push_back({run.Anchor(), run.NumChars(), data});
    }
    // The outer of two fields starting together first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.anchor != b.anchor ? a.anchor < b.anchor : a.length > b.length;
    });
    PieceFields fields;
    for (const Found& f : found)
    {
        const std::vector<unsigned short>& code = f.data->code;
        const uint32_t size = static_cast<uint32_t>(code.size());
        // The parts of the code: whole at the start unless each part falls
        // inside the field, after the one before.
        std::vector<std::pair<uint32_t, uint32_t>> parts{{0, f.anchor}};
        bool split = true;
        for (const auto& part : f.data->codeParts)
        {
            const uint32_t at = f.anchor + part.second;
            if (part.first <= parts.back().first || part.first >= size || at <= parts.back().second ||
                at >= f.anchor + f.length)
            {
                split = false;
                break;
            }
            parts.emplace_back(part.first, at);
        }
        if (!split)
            parts.assign(1, {0, f.anchor});
        for (size_t k = 0; k < parts.size(); ++k)
        {
            const uint32_t to = k + 1 < parts.size() ? parts[k + 1].first : size;
            const bool closes = f.length == 0 && k + 1 == parts.size();
            fields.before[parts[k].second].push_back({f.data, parts[k].first, to, closes});
        }
        if (f.length != 0)
        {
            std::vector<const WordFieldData*>& ends = fields.after[f.anchor + f.length - 1];
            ends.insert(ends.begin(), f.data);
        }
        fields.results.emplace(f.anchor, f.length);
    }
    return fields;
}

// The characters of a piece: the character it leads with (a comment's
// mark), its paragraphs, each field the document holds with its code and
// marks around its result, each page number field (a header box's, which
// numbers each page) with its code and marks around its result, its
// pictures in the text as picture characters, a note's own mark as the
// auto-number character, its other special characters (a floating
// picture's, an element kept from a package, which have nothing of theirs
// in the new file) as spaces, and a paragraph mark closing it where its text
// has none. The closing piece is one paragraph mark.
std::vector<PieceUnit> PieceUnits(const WordSubStoryPiece& piece)
{
    std::vector<PieceUnit> units;
    if (!piece.document)
    {
        units.push_back({eParagraphMark, 0, PieceUnit::kClosing});
        return units;
    }
    if (!Readable(piece))
        return units;
    Scribent_DOM& document = *piece.document;
    const uint32_t start = piece.start, end = piece.end;
    SC_Story& story = document.GetStory(piece.story);
    const SC_DocumentText& text = story.GetDocText();
    std::set<uint32_t> special;
    for (const SC_BaseRunList::RunPtr& base : story.RunList())
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(*base);
        if (run.Anchor() >= end || run.Anchor() + run.NumChars() <= start)
            continue;
        const WrdCharacterProperties* own = setOf(SC_CharPropsRetriever::GetOrigRef(document, piece.story, run));
        if (own && own->isSpecialCharacter())
            for (uint32_t cp = run.Anchor(); cp < run.Anchor() + run.NumChars(); ++cp)
                special.insert(cp);
    }
    const PieceFields held = CollectPieceFields(story, start, end);
    // Page number fields by their results' first offsets: PAGE (1) or
    // NUMPAGES (2), and the result's end; none where a field held with its
    // code stands (the page number's own).
    std::map<uint32_t, std::pair<int32_t, uint32_t>> fields;
    for (const SC_BaseRunList::RunPtr& base : story.CommandList())
    {
        const SC_FieldsCommand& command = static_cast<const SC_FieldsCommand&>(*base);
        if (held.results.count({command.Anchor(), command.NumChars()}))
            continue;
        if (command.Anchor() >= start && command.NumChars() != 0 && command.Anchor() + command.NumChars() <= end &&
            (command.GetCommandID() == 1 || command.GetCommandID() == 2) &&
            (fields.empty() || fields.rbegin()->second.second <= command.Anchor()))
            fields[command.Anchor()] = {command.GetCommandID(), command.Anchor() + command.NumChars()};
    }
    std::set<uint32_t> cellEnds;
    std::map<uint32_t, const SC_TableRow*> rowEnds;
    if (!PieceTables(piece, cellEnds, rowEnds))
    {
        cellEnds.clear();
        rowEnds.clear();
    }
    if (piece.lead && (piece.mark < start || piece.mark >= end))
        units.push_back({piece.lead, start, PieceUnit::kNoteMark});
    uint32_t fieldEnd = 0xFFFFFFFFu;
    for (uint32_t cp = start; cp < end; ++cp)
    {
        const auto codes = held.before.find(cp);
        if (codes != held.before.end())
            for (const PieceFields::Code& code : codes->second)
            {
                for (uint32_t k = code.from; k < code.to; ++k)
                {
                    const unsigned short c = code.field->code[k];
                    // A form field's data character has no data block here.
                    if (c == 0x01)
                        continue;
                    const bool mark = c == kPieceFieldBegin || c == kPieceFieldSeparator;
                    PieceUnit unit{c, cp, mark ? PieceUnit::kFieldMark : PieceUnit::kFieldCode};
                    if (c == kPieceFieldBegin && k == 0)
                        unit.field = code.field;
                    units.push_back(unit);
                }
                if (code.closes)
                {
                    PieceUnit unit{kPieceFieldEnd, cp, PieceUnit::kFieldMark};
                    unit.field = code.field;
                    units.push_back(unit);
                }
            }
        const auto field = fields.find(cp);
        if (field != fields.end())
        {
            units.push_back({kPieceFieldBegin, cp, PieceUnit::kFieldMark});
            for (const char c : std::string(field->second.first == 1 ? " PAGE " : " NUMPAGES "))
                units.push_back({static_cast<unsigned short>(c), cp, PieceUnit::kFieldCode});
            units.push_back({kPieceFieldSeparator, cp, PieceUnit::kFieldMark});
            fieldEnd = field->second.second;
        }
        unsigned short u = text.GetChar(cp);
        PieceUnit::Kind kind = PieceUnit::kText;
        if (cp == piece.mark)
        {
            u = piece.lead ? piece.lead : kPieceNoteNumber;
            kind = PieceUnit::kNoteMark;
        }
        else if (u == 1 && PiecePicture(story, cp))
            kind = PieceUnit::kPicture;
        else if (special.count(cp) && u != kParagraphSeparator)
            u = ' ';
        else if (u == kLineSeparator)
            u = eLineBreak;
        else if (u == kParagraphSeparator)
            u = cellEnds.count(cp) ? kPieceCellMark : eParagraphMark;
        units.push_back({u, cp, kind});
        const auto row = rowEnds.find(cp);
        if (row != rowEnds.end())
            units.push_back({NestedRow(*piece.document, piece.story, *row->second)
                                 ? static_cast<unsigned short>(eParagraphMark)
                                 : kPieceCellMark,
                             cp, PieceUnit::kRowEnd, row->second});
        if (cp + 1 == fieldEnd)
        {
            units.push_back({kPieceFieldEnd, cp, PieceUnit::kFieldMark});
            fieldEnd = 0xFFFFFFFFu;
        }
        const auto ends = held.after.find(cp);
        if (ends != held.after.end())
            for (const WordFieldData* data : ends->second)
            {
                PieceUnit unit{kPieceFieldEnd, cp, PieceUnit::kFieldMark};
                unit.field = data;
                units.push_back(unit);
            }
    }
    if (!units.empty() && text.GetChar(end - 1) != kParagraphSeparator)
        units.push_back({eParagraphMark, end - 1, PieceUnit::kText});
    return units;
}

} // namespace

std::vector<uint32_t> WordSubStoryLengths(const std::vector<WordSubStoryPiece>& pieces)
{
    std::vector<uint32_t> lengths;
    for (const WordSubStoryPiece& piece : pieces)
        lengths.push_back(static_cast<uint32_t>(PieceUnits(piece).size()));
    return lengths;
}

void WriteSubStoryText(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces)
{
    uint32_t at = 0;
    std::vector<unsigned short> units;
    const auto put = [&]() {
        if (units.empty())
            return;
        WrdText out(type, at, static_cast<uint32_t>(units.size()));
        out.text.setBuffer(units.data(), static_cast<uint32_t>(units.size()), CharacterEncoding_utf16);
        out.text.m_tag = static_cast<int32_t>(at);
        out.text.m_length = static_cast<uint32_t>(units.size());
        writer.write(out);
        at += static_cast<uint32_t>(units.size());
        units.clear();
    };
    for (const WordSubStoryPiece& piece : pieces)
        for (const PieceUnit& unit : PieceUnits(piece))
        {
            units.push_back(unit.unit);
            if (units.size() >= 4096)
                put();
        }
    put();
}

void WriteSubStoryCharacterRuns(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces)
{
    uint32_t at = 0;
    for (const WordSubStoryPiece& piece : pieces)
    {
        const std::vector<PieceUnit> units = PieceUnits(piece);
        if (!piece.document || units.empty())
        {
            at += static_cast<uint32_t>(units.size());
            continue;
        }
        Scribent_DOM& document = *piece.document;
        SC_Story& text = document.GetStory(piece.story);
        // One run for each stretch of characters taking the same run's
        // formatting as the same kind of character.
        for (size_t i = 0; i < units.size();)
        {
            const SC_BaseRunList::iterator found = text.RunList().GetRunIterAtTextOffset(units[i].source);
            const SC_AttributeRun* run =
                found != text.RunList().end() ? static_cast<const SC_AttributeRun*>(found->get()) : nullptr;
            size_t next = i + 1;
            const auto sameRun = [&](uint32_t source) {
                return run ? run->Contains(source)
                           : text.RunList().GetRunIterAtTextOffset(source) == text.RunList().end();
            };
            while (next < units.size() && units[next].kind == units[i].kind && sameRun(units[next].source))
                ++next;
            WrdCharacterProperties* own =
                run ? setOf(SC_CharPropsRetriever::GetOrigRef(document, piece.story, *run)) : nullptr;
            WrdCharacterProperties* revision =
                run ? setOf(SC_CharPropsRetriever::GetTrackedRef(document, piece.story, *run)) : nullptr;
            // A note's number without formatting of its own is still
            // Word's special character.
            std::unique_ptr<WrdCharacterProperties> set;
            if (run)
                if ((set = WordDocFilterWriter::ShownTrackedSet(document, piece.story, *run)))
                {
                    own = set.get();
                    revision = nullptr;
                }
            if (!own && units[i].kind == PieceUnit::kNoteMark)
            {
                set.reset(new WrdCharacterProperties());
                own = set.get();
            }
            if (own)
            {
                // Only a field's marks, pictures and a note's number are
                // special characters here.
                const bool mark = units[i].kind == PieceUnit::kFieldMark || units[i].kind == PieceUnit::kPicture ||
                                  units[i].kind == PieceUnit::kNoteMark;
                if (own->isSpecialCharacter() != mark)
                {
                    if (!set)
                    {
                        set.reset(own->clone());
                        own = set.get();
                    }
                    set->setSpecialCharacter(mark ? 1 : 0);
                }
                WrdCharacterTextRun out(type, at + static_cast<uint32_t>(i), own, revision, false);
                out.length = static_cast<uint32_t>(next - i);
                writer.write(out);
            }
            i = next;
        }
        at += static_cast<uint32_t>(units.size());
    }
}

void WriteSubStoryParagraphRuns(WrdWriter& writer, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces)
{
    uint32_t at = 0;
    for (const WordSubStoryPiece& piece : pieces)
    {
        const std::vector<PieceUnit> units = PieceUnits(piece);
        if (!piece.document || units.empty())
        {
            at += static_cast<uint32_t>(units.size());
            continue;
        }
        Scribent_DOM& document = *piece.document;
        SC_Story& text = document.GetStory(piece.story);
        const bool tables = std::any_of(units.begin(), units.end(),
                                        [](const PieceUnit& u) { return u.kind == PieceUnit::kRowEnd; });
        size_t i = 0;
        for (const SC_BaseRunList::RunPtr& base : text.ParagraphList())
        {
            const SC_Paragraph& paragraph = static_cast<const SC_Paragraph&>(*base);
            if (paragraph.Anchor() + paragraph.NumChars() <= piece.start || paragraph.Anchor() >= piece.end)
                continue;
            // The units taken from the paragraph (the closing mark a piece
            // without one gets belongs to its last paragraph).
            const size_t first = i;
            while (i < units.size() && units[i].source < paragraph.Anchor() + paragraph.NumChars())
                ++i;
            if (paragraph.Anchor() + paragraph.NumChars() >= piece.end)
                i = units.size();
            if (i == first)
                continue;
            WrdParagraphProperties* own = setOf(SC_ParaPropsRetriever::GetOrigRef(document, piece.story, paragraph));
            if (!own)
                continue;
            // The cells of a table the piece keeps as one are the file's;
            // any other cell paragraph is written as a plain one.
            const bool rowEnd = units[i - 1].kind == PieceUnit::kRowEnd;
            std::unique_ptr<WrdParagraphProperties> plain;
            if (own->getParagraphInTable() && !tables)
            {
                plain.reset(own->clone());
                plain->setParagraphInTable(false);
                own = plain.get();
            }
            const size_t last = rowEnd ? i - 1 : i;
            if (last > first)
            {
                WrdParagraphTextRun out(type, at + static_cast<uint32_t>(first), own,
                                        setOf(SC_ParaPropsRetriever::GetTrackedRef(document, piece.story, paragraph)),
                                        nullptr, nullptr, false);
                out.length = static_cast<uint32_t>(last - first);
                writer.write(out);
            }
            if (!rowEnd)
                continue;
            // The row's mark: a paragraph of the table closing the row, with
            // the row's table properties (a nested row's at its level, as an
            // inner row's end).
            const SC_TableRow& row = *units[i - 1].row;
            WrdParagraphProperties* rowSet = setOf(SC_ParaPropsRetriever::GetOrigRef(document, piece.story, row));
            std::unique_ptr<WrdParagraphProperties> closing(rowSet ? rowSet->clone() : own->clone());
            closing->setParagraphInTable(1);
            if (units[i - 1].unit == kPieceCellMark)
                closing->setTableTrailerParagraph(1);
            else
                closing->setInnerTableTrailerParagraph(1);
            std::unique_ptr<WrdTableProperties> made;
            WrdTableProperties* table = WordDocFilterWriter::RowEndTableProperties(document, piece.story, row, made);
            WrdParagraphTextRun out(type, at + static_cast<uint32_t>(last), closing.get(), nullptr, table, nullptr,
                                    false);
            out.length = 1;
            writer.write(out);
        }
        at += static_cast<uint32_t>(units.size());
    }
}

void WriteSubStoryPictures(WrdWriter& writer, Scribent_DOM& accessOwner, TextTypeEnums type,
                           const std::vector<WordSubStoryPiece>& pieces)
{
    SC_PictureAccessorSet* access = accessOwner.pictureAccessor();
    if (!access)
        return;
    uint32_t at = 0;
    int64_t offset = 0;
    for (const WordSubStoryPiece& piece : pieces)
    {
        const std::vector<PieceUnit> units = PieceUnits(piece);
        for (size_t i = 0; piece.document && i < units.size() && offset <= 0x7FFFFFFF; ++i)
        {
            if (units[i].kind != PieceUnit::kPicture)
                continue;
            const SC_PictureProperties* run = PiecePicture(piece.document->GetStory(piece.story), units[i].source);
            std::unique_ptr<WrdPicture> picture;
            try
            {
                // The pieces' pictures are read through the document's own
                // access: the same package or file holds them.
                picture = access->createWrdPicture(*run->getKey(), true);
            }
            catch (const CsException&)
            {
                picture.reset();
            }
            if (!picture || !picture->getWrdPictureProperties() || !picture->getPictureGlobals() ||
                !picture->getPictureBlob())
                continue;
            if (picture->getWrdPictureProperties()->mappingMode == 102)
                picture->getWrdPictureProperties()->mappingMode = 100;
            picture->setCP(static_cast<int32_t>(at + i));
            picture->setTextType(type);
            picture->setOffset(static_cast<int32_t>(offset));
            writer.write(*picture);
            offset += picture->getSize() > 0 ? picture->getSize() : 0;
        }
        at += static_cast<uint32_t>(units.size());
    }
}

void WriteSubStoryFields(WrdWriter& writer, TextTypeEnums textType, const std::vector<WordSubStoryPiece>& pieces)
{
    WrdFieldPositionTable table(textType);
    uint32_t at = 0;
    for (const WordSubStoryPiece& piece : pieces)
    {
        const std::vector<PieceUnit> units = PieceUnits(piece);
        // The fields open at each mark: their type and whether their result
        // began; an unmatched separator or end is left out.
        struct Open
        {
            int32_t type;
            bool separated;
        };
        std::vector<Open> open;
        for (size_t i = 0; i < units.size(); ++i)
        {
            if (units[i].kind != PieceUnit::kFieldMark)
                continue;
            std::unique_ptr<WrdFieldDescriptor> descriptor(new WrdFieldDescriptor());
            descriptor->characterType = units[i].unit;
            if (units[i].unit == kPieceFieldBegin)
            {
                // The type its code names by its first word: the field's own
                // code, else the code written after the mark.
                std::vector<unsigned short> code;
                if (units[i].field)
                {
                    for (size_t k = 1; k < units[i].field->code.size(); ++k)
                    {
                        const unsigned short c = units[i].field->code[k];
                        if (c == kPieceFieldBegin || c == kPieceFieldSeparator || c == kPieceFieldEnd)
                            break;
                        code.push_back(c);
                    }
                }
                else
                    for (size_t k = i + 1; k < units.size() && units[k].kind == PieceUnit::kFieldCode; ++k)
                        code.push_back(units[k].unit);
                open.push_back({WordDocFilterWriter::FieldTypeOfCode(code), false});
                descriptor->setFieldType(static_cast<FieldTypeEnums>(open.back().type));
            }
            else if (open.empty())
                continue;
            else if (units[i].unit == kPieceFieldSeparator)
            {
                descriptor->setFieldType(static_cast<FieldTypeEnums>(open.back().type));
                open.back().separated = true;
            }
            else
            {
                descriptor->setHasSeparator(open.back().separated ? 1 : 0);
                descriptor->setNested(open.size() > 1 ? 1 : 0);
                // A field held as locked stays so.
                if (units[i].field && units[i].field->endDescriptor && units[i].field->endDescriptor->getLocked())
                    descriptor->setLocked(1);
                open.pop_back();
            }
            WrdFieldPosition* position = new WrdFieldPosition(descriptor.release());
            position->cp = static_cast<int32_t>(at + i);
            table.append(position);
        }
        at += static_cast<uint32_t>(units.size());
    }
    if (table.getNumberOfFieldPositions() != 0)
        writer.write(table);
}

void AddSubStoryBookmarks(WrdBookmarkTable& table, TextTypeEnums type, const std::vector<WordSubStoryPiece>& pieces)
{
    uint32_t at = 0;
    for (const WordSubStoryPiece& piece : pieces)
    {
        const std::vector<PieceUnit> units = PieceUnits(piece);
        if (!piece.document || units.empty())
        {
            at += static_cast<uint32_t>(units.size());
            continue;
        }
        // The file's place of a story offset: before the first character
        // taken from there on (a field's marks and code at an offset stand
        // before its text; a comment's mark written before the text is none
        // of it).
        const auto place = [&](uint32_t cp) {
            for (size_t i = 0; i < units.size(); ++i)
                if (units[i].source >= cp && (units[i].kind != PieceUnit::kNoteMark || units[i].source == piece.mark))
                    return at + static_cast<uint32_t>(i);
            return at + static_cast<uint32_t>(units.size());
        };
        for (const SC_BaseRunList::RunPtr& base : piece.document->GetStory(piece.story).BookmarkList())
        {
            const SC_BookmarkRun& run = static_cast<const SC_BookmarkRun&>(*base);
            const WrdBookmark* own = run.getVeltrixObject();
            if (!own || run.Anchor() < piece.start || run.Anchor() >= piece.end || run.EndPos() > piece.end)
                continue;
            WrdBookmark* bookmark = own->clone();
            bookmark->textType = type;
            bookmark->cpFirst = static_cast<int32_t>(place(run.Anchor()));
            bookmark->cpLim = static_cast<int32_t>(place(run.EndPos()));
            table.insert(bookmark);
        }
        at += static_cast<uint32_t>(units.size());
    }
}

} // namespace SCEngine
} // namespace ORX
