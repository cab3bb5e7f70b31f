#include "openxml/docx/MarksForDoc.h"

#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/filters/WordNoteStoryWriter.h"
#include "engines/wordprocessing/filters/WordShapeWriter.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CharacterPropertiesTable.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_TableCellDescriptor.h"
#include "engines/wordprocessing/model/SC_TableProperties.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/undo/SC_Command.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "engines/wordprocessing/undo/SC_TextCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "formats/word/WrdBookmarkTable.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFormFieldDescription.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/FormFieldData.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/import/HyperlinkBuilders.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

namespace {

using namespace SCEngine;

const unsigned short kFieldBegin = 0x13;
const unsigned short kFieldSeparator = 0x14;

void append(std::vector<unsigned short>& out, const char* ascii)
{
    for (; *ascii; ++ascii)
        out.push_back(static_cast<unsigned char>(*ascii));
}

// A switch's argument in quotes; a quote or backslash inside it is escaped
// with a backslash, as field instructions read them.
void appendQuoted(std::vector<unsigned short>& out, const zvstring& text)
{
    out.push_back('"');
    for (unsigned short u : text)
    {
        if (u == '"' || u == '\\')
            out.push_back('\\');
        out.push_back(u);
    }
    out.push_back('"');
}

// The instruction of a HYPERLINK field for a hyperlink: its external target,
// its anchor (\l), its tooltip (\o) and its target frame (\t); none when it
// names neither a target nor an anchor.
// Whether a field's instruction names a SHAPE field: it stands for the
// drawing its result shows, which the .doc holds as its own picture in the
// line (LibreOffice shows no picture kept as such a field's result).
template <class Text>
bool namesShape(const Text& instruction)
{
    size_t i = 0;
    while (i < instruction.size() && instruction[i] == ' ')
        ++i;
    static const char kShape[] = "SHAPE";
    for (size_t k = 0; k < 5; ++k, ++i)
        if (i >= instruction.size() || (instruction[i] & ~0x20) != kShape[k])
            return false;
    return i == instruction.size() || instruction[i] == ' ';
}

std::vector<unsigned short> hyperlinkInstruction(const ZavO::WML::ZavoHyperlinkData& link)
{
    std::vector<unsigned short> out;
    if (link.target.empty() && link.anchor.empty())
        return out;
    append(out, " HYPERLINK ");
    if (!link.target.empty())
    {
        appendQuoted(out, link.target);
        out.push_back(' ');
    }
    if (!link.anchor.empty())
    {
        append(out, "\\l ");
        appendQuoted(out, link.anchor);
        out.push_back(' ');
    }
    if (!link.tooltip.empty())
    {
        append(out, "\\o ");
        appendQuoted(out, link.tooltip);
        out.push_back(' ');
    }
    if (!link.tgtFrame.empty())
    {
        append(out, "\\t ");
        appendQuoted(out, link.tgtFrame);
        out.push_back(' ');
    }
    return out;
}

Smart_ptr<SC_BaseRun> addRun(Scribent_DOM& document, SC_BaseRunList& list, SC_BaseRun* run)
{
    Smart_ptr<SC_BaseRun> added(run);
    document.GetTransactionManager().AddCommand(Smart_ptr<SC_Command>(new SC_InsertRunCommand(list, added)));
    return added;
}

// The fields added, by the offset their result starts at (the outer first).
typedef std::multimap<uint32_t, WordFieldData*> AddedFields;

// The properties of a field's marks: those of the text the field starts at
// (its result, or what follows), as the special characters a .doc reader
// takes field marks for; none when those properties have no .doc form.
bool markProperties(SC_Story& story, uint32_t at, uint32_t& text, uint32_t& marks)
{
    SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
    text = 0;
    const Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(at);
    if (run && run->Anchor() <= at && run->EndPos() > at)
        text = run->OriginalPropertiesIndex();
    // A placeholder's properties would take the field's characters out with
    // it: plain ones then.
    if (table.Retrieve(text)->GetSpecialChar() != 0)
        text = 0;
    const SC_CharacterProperties* base = table.Retrieve(text);
    if (!base->getVeltrixObject())
        return false;
    std::unique_ptr<SC_CharacterProperties> special(base->Clone());
    if (!special->getVeltrixObject())
        return false;
    special->getVeltrixObject()->setSpecialCharacter(1);
    marks = table.Attach(*special);
    return true;
}

// The properties of a form field's data character (in its code, before the
// separator): a special character linking the field's block in "Data",
// hidden with the code. The save gives it the block's place.
uint32_t formDataProperties(SC_Story& story, uint32_t marks)
{
    SC_CharacterPropertiesTable& table = story.CharacterPropertiesTable();
    std::unique_ptr<SC_CharacterProperties> data(table.Retrieve(marks)->Clone());
    WrdCharacterProperties* word = data->getVeltrixObject();
    word->setData(1);
    word->setFieldVanish(WrdCharacterProperties::eOn);
    word->setOffsetToPictureData(0);
    word->setOffsetToFormFieldData(0);
    return table.Attach(*data);
}

// Where the code of a complex field goes when fields inside it are shown
// in the text before its result: from each (code offset, distance from the
// field's start) on, after the inner field shown there. Empty for a code
// that goes whole at the start, or whose pieces do not add up to it.
std::vector<std::pair<uint32_t, uint32_t>> codeParts(const SC_OpaqueRun& over, const std::vector<unsigned short>& code)
{
    static const unsigned int fldChar = LocalNameCode("fldChar"), instrText = LocalNameCode("instrText"),
                              fldCharType = LocalNameCode("fldCharType");
    std::vector<std::pair<uint32_t, uint32_t>> parts;
    const ZavO::WML::ZavoComplexFieldData* field = ZavO::WML::ComplexFieldOf(over);
    if (!field)
        return parts;
    // After the begin mark: the instruction, then the separator, the last.
    uint32_t offset = 1, distance = 0;
    bool separated = false;
    for (const ZavO::WML::ZavoComplexFieldData::Piece& piece : field->code)
    {
        if (!piece.run || separated)
            continue;
        const uint32_t place = ZavO::WML::ComplexFieldPiecePlace(over, piece) - over.Anchor();
        for (const NamedNode& c : piece.run->second.Children())
        {
            if (!IsWml(c.first))
                continue;
            const unsigned int local = c.first.GetLocalName();
            const bool separator = local == fldChar && [&] {
                const zvstring* type = WmlAttribute(c.second, fldCharType);
                return type && TextIs(*type, "separate");
            }();
            if (local != instrText && !separator)
                continue;
            const uint32_t at = separator ? static_cast<uint32_t>(code.size() - 1) : offset;
            if (place > distance && at < code.size())
            {
                parts.emplace_back(at, place);
                distance = place;
            }
            if (separator)
            {
                separated = true;
                break;
            }
            offset += static_cast<uint32_t>(c.second.Text().size());
        }
    }
    // The instruction read must be the code's, else the code stays whole.
    if (!separated || offset != 1 + field->instruction.size())
        parts.clear();
    return parts;
}

// A field over the run's text: its code is the instruction between the
// begin mark and the separator; a field read without separator and showing
// nothing keeps none. A locked field's end mark says so.
// A form field's code ends with the character that links its data block
// (given in form).
void addField(Scribent_DOM& document, SC_Story& story, const SC_OpaqueRun& over,
              const std::vector<unsigned short>& instruction, bool separated, bool locked, AddedFields& added,
              std::vector<unsigned char>&& form = std::vector<unsigned char>())
{
    Smart_ptr<WordFieldData> data(new WordFieldData());
    data->code.push_back(kFieldBegin);
    data->code.insert(data->code.end(), instruction.begin(), instruction.end());
    uint32_t text = 0, marks = 0;
    const bool properties = markProperties(story, over.Anchor(), text, marks);
    // Without properties of its own the character would be plain text.
    const bool formMark = properties && !form.empty();
    if (formMark)
    {
        data->code.push_back(0x01);
        data->formData = std::move(form);
    }
    const bool separator = separated || over.NumChars() != 0;
    if (separator)
        data->code.push_back(kFieldSeparator);
    if (properties)
    {
        const uint32_t n = static_cast<uint32_t>(data->code.size());
        data->codeRuns.push_back(WordFieldData::Piece{0, 1, marks, marks, false, false});
        if (!instruction.empty())
            data->codeRuns.push_back(WordFieldData::Piece{1, static_cast<uint32_t>(instruction.size()), text, text,
                                                          false, false});
        if (formMark)
        {
            const uint32_t at = static_cast<uint32_t>(1 + instruction.size());
            const uint32_t linked = formDataProperties(story, marks);
            data->codeRuns.push_back(WordFieldData::Piece{at, 1, linked, linked, false, false});
        }
        if (separator)
            data->codeRuns.push_back(WordFieldData::Piece{n - 1, 1, marks, marks, false, false});
        data->endRun = WordFieldData::Piece{0, 1, marks, marks, false, false};
    }
    // One descriptor a mark, in the order the save collects them: none but
    // a locked field's end, the rest made from the text.
    data->codeDescriptors.emplace_back();
    if (separator)
        data->codeDescriptors.emplace_back();
    if (locked)
    {
        data->endDescriptor.reset(new WrdFieldDescriptor());
        data->endDescriptor->characterType = 0x15;
        data->endDescriptor->setLocked(1);
    }
    if (separator)
        data->codeParts = codeParts(over, data->code);
    SC_OpaqueRun* run = new SC_OpaqueRun(eOpaqueDocField);
    run->SetTextOffsets2(over.Anchor(), over.NumChars());
    run->SetData(data.get());
    added.emplace(over.Anchor(), data.get());
    addRun(document, story.OpaqueList(), run);
}

// Whether a complex field's begin mark (w:fldChar in the first run of its
// code) says it is locked.
bool complexFieldLocked(const ZavO::WML::ZavoComplexFieldData& field)
{
    static const unsigned int fldChar = LocalNameCode("fldChar");
    static const unsigned int fldLock = LocalNameCode("fldLock");
    if (field.code.empty() || !field.code.front().run)
        return false;
    for (const OfficeOpenXML::XmlNode::Child& child : field.code.front().run->second.Children())
    {
        if (child.first.GetLocalName() != fldChar)
            continue;
        const zvstring* lock = WmlAttribute(child.second, fldLock);
        if (!lock)
            return false;
        const std::string value(lock->begin(), lock->end());
        return value == "true" || value == "1" || value == "on";
    }
    return false;
}

// The data block a .doc keeps of a complex field's form field: the
// w:ffData of its begin mark, when its instruction names a form field.
std::vector<unsigned char> formFieldBlock(const ZavO::WML::ZavoComplexFieldData& field)
{
    static const unsigned int fldChar = LocalNameCode("fldChar"), ffData = LocalNameCode("ffData");
    static const char kForm[] = "FORM";
    size_t i = 0;
    while (i < field.instruction.size() && field.instruction[i] == ' ')
        ++i;
    for (size_t k = 0; k < 4; ++k, ++i)
        if (i >= field.instruction.size() || field.instruction[i] != static_cast<unsigned char>(kForm[k]))
            return std::vector<unsigned char>();
    if (field.code.empty() || !field.code.front().run)
        return std::vector<unsigned char>();
    for (const OfficeOpenXML::XmlNode::Child& child : field.code.front().run->second.Children())
    {
        if (child.first.GetLocalName() != fldChar || !IsWml(child.first))
            continue;
        for (const OfficeOpenXML::XmlNode::Child& data : child.second.Children())
        {
            WrdFormFieldDescription form;
            if (data.first.GetLocalName() == ffData && IsWml(data.first) && FormFieldFromFfData(data.second, form))
                return form.write();
        }
        break;
    }
    return std::vector<unsigned char>();
}

// A bookmark over [first, lim) of the story (0 the main text, 1 the headers,
// the notes' story, whose bookmarks the save gives the story of the note
// they lie in) named name; none past the 65535 a .doc holds or without a
// name.
Smart_ptr<SC_BaseRun> addBookmark(Scribent_DOM& document, Story_t story, const zvstring* name, uint32_t first,
                                  uint32_t lim, uint32_t& count)
{
    if (!name || name->empty() || count >= 0xFFFFu)
        return Smart_ptr<SC_BaseRun>();
    WrdBookmark* bookmark = new WrdBookmark();
    bookmark->name.append(name->data(), static_cast<uint32_t>(name->size()));
    bookmark->cpFirst = static_cast<int32_t>(first);
    bookmark->cpLim = static_cast<int32_t>(lim);
    bookmark->textType = story == 0 ? eMainText : story == 1 ? eHeaderText : eFootnoteText;
    ++count;
    return addRun(document, document.GetStory(story).BookmarkList(), new SC_BookmarkRun(bookmark));
}

// The bookmarks whose markers were both kept as read rather than read as
// one range: those between the blocks of a content control whose content
// became text, and a start left open inside a paragraph of such a control
// whose end stands between its blocks. An end closes the latest kept start
// of its id, as the reader pairs them. A start kept between blocks stands
// before the paragraph's content: before a field that starts it too.
void keptBookmarks(Scribent_DOM& document, Story_t story, const std::vector<const SC_OpaqueRun*>& runs,
                   uint32_t length, const AddedFields& fields, uint32_t& count)
{
    static const unsigned int bookmarkStart = LocalNameCode("bookmarkStart"), idCode = LocalNameCode("id"),
                              nameCode = LocalNameCode("name");
    std::map<zvstring, std::vector<const SC_OpaqueRun*>> open;
    for (const SC_OpaqueRun* run : runs)
    {
        if (run->DataTypeId() != eOpaqueDocxKept || run->Anchor() > length)
            continue;
        const KeptElement* kept = KeptElementOf(*run);
        if (!kept || !IsBookmarkMarker(*kept))
            continue;
        const zvstring* id = WmlAttribute(kept->element.second, idCode);
        if (!id)
            continue;
        if (kept->element.first.GetLocalName() == bookmarkStart)
        {
            open[*id].push_back(run);
            continue;
        }
        const auto found = open.find(*id);
        if (found == open.end() || found->second.empty())
            continue;
        const SC_OpaqueRun* start = found->second.back();
        found->second.pop_back();
        const KeptElement* startKept = KeptElementOf(*start);
        if (!startKept || start->Anchor() > run->Anchor())
            continue;
        const Smart_ptr<SC_BaseRun> added =
            addBookmark(document, story, WmlAttribute(startKept->element.second, nameCode), start->Anchor(),
                        run->Anchor(), count);
        const auto field = fields.find(start->Anchor());
        if (added && !startKept->inParagraph && field != fields.end())
            field->second->startAtBegin.push_back(added);
    }
}

// The character a .doc holds for an element a .docx records on its own
// placeholder: a symbol (its character, in its font), a non-breaking or an
// optional hyphen (the .doc's own marks 0x1E and 0x1F), an absolute tab (a
// tab); 0 for any other. font is set for a symbol that names one.
uint16_t docCharacterOf(const KeptElement& kept, const zvstring*& font)
{
    static const unsigned int noBreakHyphen = LocalNameCode("noBreakHyphen"),
                              softHyphen = LocalNameCode("softHyphen"), ptab = LocalNameCode("ptab");
    font = nullptr;
    if (!IsWml(kept.element.first))
        return 0;
    const unsigned int local = kept.element.first.GetLocalName();
    if (local == noBreakHyphen)
        return 0x1E;
    if (local == softHyphen)
        return 0x1F;
    if (local == ptab)
        return 0x09;
    return SymbolOf(kept, font);
}

// Each such placeholder of the story becomes its .doc character, with the
// text's properties (the symbol's font over them, by its place in fonts,
// the table the .doc names fonts by), and its recorded element goes.
void recordedCharactersForDoc(Scribent_DOM& document, Story_t index, SC_FontTable* fonts)
{
    SC_Story& story = document.GetStory(index);
    const uint32_t length = story.GetDocText().GetNumChars();
    std::vector<Smart_ptr<SC_BaseRun>> runs;
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        runs.push_back(*it);
    for (const Smart_ptr<SC_BaseRun>& base : runs)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.DataTypeId() != eOpaqueDocxRecorded || run.NumChars() != 1 || run.EndPos() > length)
            continue;
        const KeptElement* kept = KeptElementOf(run);
        const zvstring* font = nullptr;
        const uint16_t character = kept ? docCharacterOf(*kept, font) : 0;
        if (!character)
            continue;
        const uint32_t at = run.Anchor();
        SC_CharUpdateProps props;
        props.SetSpecialChar(0);
        if (font && fonts)
        {
            CsString name;
            name.append(font->c_str(), static_cast<uint32_t>(font->size()));
            int32_t face = fonts->FontIndex(name);
            if (face < 0)
                face = static_cast<int32_t>(fonts->AddFont(name));
            props.SetFontTableIndex(static_cast<uint32_t>(face));
        }
        SC_TransactionManager& transactions = document.GetTransactionManager();
        transactions.AddCommand(Smart_ptr<SC_Command>(new SC_RemoveRunCommand(story.OpaqueList(), base, nullptr)));
        transactions.AddCommand(Smart_ptr<SC_Command>(new SC_ReplaceSingleCharCommand(index, at, character)));
        SC_AttrRunInserter()(document, index, SC_CursorRange(at, at + 1), props);
    }
}

// The story's recorded characters, bookmarks, fields and hyperlinks in
// their .doc form (bookmarks counted on from bookmarks; fonts: the table
// the .doc names fonts by).
void storyMarksForDoc(Scribent_DOM& document, Story_t index, SC_FontTable* fonts, uint32_t& bookmarks)
{
    recordedCharactersForDoc(document, index, fonts);
    SC_Story& story = document.GetStory(index);
    // Collected first: the additions change the list walked.
    std::vector<const SC_OpaqueRun*> runs;
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        runs.push_back(static_cast<const SC_OpaqueRun*>(it->get()));
    const uint32_t length = story.GetDocText().GetNumChars();
    AddedFields fields;
    for (const SC_OpaqueRun* run : runs)
    {
        if (run->EndPos() > length)
            continue;
        switch (run->DataTypeId())
        {
        case eOpaqueDocxBookmark:
        {
            const ZavO::WML::ZavoMarkupRangeData* range = ZavO::WML::MarkupRangeOf(*run);
            if (!range || !range->start)
                break;
            static const unsigned int nameCode = LocalNameCode("name");
            addBookmark(document, index, WmlAttribute(range->start->second, nameCode), run->Anchor(),
                        run->EndPos(), bookmarks);
            break;
        }
        case eOpaqueDocxSimpleField:
            if (const ZavO::WML::ZavoSimpleFieldData* field = ZavO::WML::SimpleFieldOf(*run))
                if (!namesShape(field->instruction))
                    addField(document, story, *run,
                             std::vector<unsigned short>(field->instruction.begin(), field->instruction.end()),
                             true, field->fldLock, fields);
            break;
        case eOpaqueDocxComplexField:
            if (const ZavO::WML::ZavoComplexFieldData* field = ZavO::WML::ComplexFieldOf(*run))
                if (!namesShape(field->instruction))
                    addField(document, story, *run,
                             std::vector<unsigned short>(field->instruction.begin(), field->instruction.end()),
                             field->separated, complexFieldLocked(*field), fields, formFieldBlock(*field));
            break;
        case eOpaqueDocxHyperlink:
            if (const ZavO::WML::ZavoHyperlinkData* link = ZavO::WML::HyperlinkOf(*run))
            {
                const std::vector<unsigned short> instruction = hyperlinkInstruction(*link);
                if (!instruction.empty())
                    addField(document, story, *run, instruction, true, false, fields);
            }
            break;
        default:
            break;
        }
    }
    keptBookmarks(document, index, runs, length, fields, bookmarks);
}

// Rolls back the transaction a text-box document holds open for a .doc save
// when the save's own transaction is rolled back.
class BoxesRollback : public SC_Command
{
public:
    explicit BoxesRollback(const std::shared_ptr<Scribent_DOM>& boxes) : m_boxes(boxes) {}
    void Apply(Scribent_DOM&) override {}
    void Undo(Scribent_DOM&) override
    {
        if (m_boxes->GetTransactionManager().HasOpenTransaction())
            m_boxes->GetTransactionManager().RollbackTransaction();
    }
    void Redo(Scribent_DOM&) override {}

private:
    std::shared_ptr<Scribent_DOM> m_boxes;
};

// The documents holding the text of the boxes anchored in the document's
// stories (one a package's boxes share), each once.
std::vector<std::shared_ptr<Scribent_DOM>> boxDocuments(Scribent_DOM& document)
{
    std::vector<std::shared_ptr<Scribent_DOM>> found;
    for (Story_t index : {Story_t(0), Story_t(1), Scribent_DOM::kNotesStory})
        for (const SC_BaseRunList::RunPtr& base : document.GetStory(index).OpaqueList())
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
            if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
                continue;
            const std::shared_ptr<Scribent_DOM>& boxes =
                static_cast<const WordShapeAddress*>(run.Data())->TextBoxDocument();
            if (boxes && boxes.get() != &document && std::find(found.begin(), found.end(), boxes) == found.end())
                found.push_back(boxes);
        }
    return found;
}

// A run kept as read that holds no content, only its properties (as
// LibreOffice writes one before a comment's end): nothing another format
// could hold.
bool isEmptyRun(const KeptElement& kept)
{
    static const unsigned int r = LocalNameCode("r"), rPr = LocalNameCode("rPr");
    if (!IsWml(kept.element.first) || kept.element.first.GetLocalName() != r)
        return false;
    for (const OfficeOpenXML::XmlNode::Child& child : kept.element.second.Children())
        if (!IsWml(child.first) || child.first.GetLocalName() != rPr)
            return false;
    return true;
}

} // namespace

bool IsRecordedDocCharacter(const KeptElement& kept)
{
    const zvstring* font = nullptr;
    return docCharacterOf(kept, font) != 0;
}

bool IsBookmarkMarker(const KeptElement& kept)
{
    static const unsigned int bookmarkStart = LocalNameCode("bookmarkStart"),
                              bookmarkEnd = LocalNameCode("bookmarkEnd");
    const unsigned int local = kept.element.first.GetLocalName();
    return (local == bookmarkStart || local == bookmarkEnd) && IsWml(kept.element.first);
}

void MarksForDoc(Scribent_DOM& document)
{
    if (!DocxRecordOf(document))
        return;
    SC_FontTable* fonts = document.GetFontTable();
    // A .doc holds at most 65535 bookmarks, in one table for all stories:
    // those past them are left out.
    uint32_t bookmarks = 0;
    for (Story_t index : {Story_t(0), Story_t(1), Scribent_DOM::kNotesStory})
        storyMarksForDoc(document, index, fonts, bookmarks);
    // The boxes' text, in a document of its own, changes in a transaction
    // of that document, which the save's rollback rolls back.
    SC_TransactionManager& transactions = document.GetTransactionManager();
    if (!transactions.HasOpenTransaction())
        return;
    for (const std::shared_ptr<Scribent_DOM>& boxes : boxDocuments(document))
    {
        SC_TransactionManager& own = boxes->GetTransactionManager();
        if (own.HasOpenTransaction())
            continue;
        own.OpenTransaction(Smart_ptr<SC_EditContext>());
        transactions.AddCommand(Smart_ptr<SC_Command>(new BoxesRollback(boxes)));
        storyMarksForDoc(*boxes, 0, fonts, bookmarks);
    }
}

uint32_t PackageOnlyTableChanges(SCEngine::Scribent_DOM& document)
{
    using namespace SCEngine;
    if (!DocxRecordOf(document))
        return 0;
    static const unsigned int tblPrChange = LocalNameCode("tblPrChange"), trPrChange = LocalNameCode("trPrChange"),
                              tcPrChange = LocalNameCode("tcPrChange");
    const auto holds = [](const SC_KeptXml& kept, unsigned int local) {
        for (const OfficeOpenXML::XmlNode::Child& c : kept.Children())
            if (c.first.GetLocalName() == local && IsWml(c.first))
                return true;
        return false;
    };
    uint32_t count = 0;
    for (Story_t index : {0, 1})
    {
        SC_Story& story = document.GetStory(index);
        // A table's change is kept with each of its rows: counted once.
        std::set<uint32_t> tables;
        for (const SC_BaseRunList::RunPtr& base : story.TableRowList())
        {
            const SC_TableRow& row = static_cast<const SC_TableRow&>(*base);
            const SC_TableProperties* properties = nullptr;
            try
            {
                properties = story.TablePropertiesTable().Retrieve(row.TablePropertiesIndex());
            }
            catch (const CsException&)
            {
                continue;
            }
            if (!properties)
                continue;
            const SC_TableProperties::KeptXml& kept = properties->GetKeptXml();
            if (holds(kept.tablePr, tblPrChange) && tables.insert(kept.table).second)
                ++count;
            if (holds(kept.rowPr, trPrChange))
                ++count;
        }
        for (const SC_BaseRunList::RunPtr& base : story.TableCellList())
        {
            const ORX::Smart_ptr<SC_TableCellDescriptor> cell =
                static_cast<const SC_TableCell&>(*base).GetTableCellDesc();
            if (cell && holds(cell->GetKeptXml(), tcPrChange))
                ++count;
        }
    }
    return count;
}

uint32_t PackageOnlyContent(SCEngine::Scribent_DOM& document, bool doc)
{
    using namespace SCEngine;
    if (!DocxRecordOf(document))
        return 0;
    WordShapeWriter shapes(document);
    // A .doc keeps the footnotes, endnotes and comments whose paragraphs
    // were read.
    std::set<uint32_t> notes;
    if (doc)
    {
        shapes.Collect();
        notes = WordNoteStoryWriter(document).References();
    }
    uint32_t count = 0;
    for (Story_t index : {0, 1})
    {
        SC_Story& story = document.GetStory(index);
        for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
        {
            const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
            if (shapes.Anchors(index).count(run.Anchor()) && run.DataTypeId() == eOpaqueDocxRecorded)
                continue;
            switch (run.DataTypeId())
            {
            case eOpaqueDocxKept:
            {
                // A content control whose content the text holds is no loss
                // but its own properties; a bookmark's kept marker goes to
                // the .doc with its bookmark; an empty run holds nothing.
                const KeptElement* kept = KeptElementOf(run);
                if (!kept || (!kept->covered && !IsBookmarkMarker(*kept) && !isEmptyRun(*kept)))
                    ++count;
                break;
            }
            case eOpaqueDocxFootnoteReference:
            case eOpaqueDocxEndnoteReference:
            case eOpaqueDocxMarkup:
                if (index != 0 || !notes.count(run.Anchor()))
                    ++count;
                break;
            case eOpaqueDocxRecorded:
            {
                // Symbols, hyphens and absolute tabs have a .doc character.
                const KeptElement* kept = KeptElementOf(run);
                if (!doc || !kept || !IsRecordedDocCharacter(*kept))
                    ++count;
                break;
            }
            case eOpaqueDocxObject:
                ++count;
                break;
            default:
                break;
            }
        }
    }
    return count;
}

} } // namespace ORX::ZavOFilter
