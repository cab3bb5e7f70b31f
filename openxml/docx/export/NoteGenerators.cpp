/*
 * Turns the footnotes, endnotes and comments kept from a .doc into reference runs, range markers,
 * part contents and numbering properties of a .docx. PlanNotes has to run first: it gives the ids,
 * puts the references into the main story's content and fills the NotePlan that the rest works
 * from. AddNoteStoryMarks then handles the mark at the head of each note's own text. The
 * generators are pulled one element at a time until they return null. They refer to the plan's
 * vectors, so the plan has to stay alive and unchanged until the parts are written.
 */
#include "openxml/docx/export/NoteGenerators.h"

#include "engines/wordprocessing/filters/WordFootnoteData.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdSectionProperties.h"
#include "foundation/xml/BindingTableWriter.h"
#include "openxml/docx/BorderLine.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/export/FieldGenerators.h"
#include "openxml/docx/export/HeaderGenerators.h"
#include "openxml/docx/export/TableGenerators.h"
#include "openxml/docx/import/NumberingBuilders.h"
#include "openxml/wordprocessingml/WmlChoice.h"
#include "openxml/wordprocessingml/WmlGenerators.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::NamedNode;
using OfficeOpenXML::XmlNode;
using namespace ORX::SCEngine;
using namespace ZavO::WML;

namespace {

typedef OfficeOpenXML::RecordedChoice<EG_BlockLevelElts_Choice, EG_BlockLevelElts_Visitor> NoteBlockChoice;

// The reference characters of the notes and comments.
const unsigned short kAutoNoteMark = 2;
// Stands both at a comment's reference in the main text and at the head of the comment's own text;
// both places are checked for it before an element replaces the character.
const unsigned short kCommentMark = 5;

ORX::zvstring NumberText(int value)
{
    return TextOf(std::to_string(value).c_str());
}

// An element of the main namespace with a w:id.
NamedNode IdElement(const char* local, int id)
{
    NamedNode out(WmlName(local), XmlNode());
    out.second.Attributes().emplace_back(WmlName("id"), NumberText(id));
    return out;
}

// A w:r holding one element.
NamedNode RunOf(NamedNode&& child)
{
    NamedNode run(WmlName("r"), XmlNode());
    run.second.Children().push_back(std::move(child));
    return run;
}

// An entry the content walk writes at the offset: a run (with the
// properties of the character there) or a marker; at one offset by rank.
struct Added
{
    uint32_t offset;
    // 0 for a comment's end, 1 for a reference or note mark, 2 for a comment's start. With one
    // comment ending at 14, its reference at 14 and another comment starting there, the order is
    // end, reference, start.
    int rank;
    const NamedNode* node;
    bool run;
};

// Adds the entries into the content's list, each after what stood at its
// offset before, at one offset by rank.
void MergeEntries(std::vector<Added>& added, StoryContent& content)
{
    // The sort is stable, so entries with the same offset and rank keep the order they were added
    // in, such as two comments that start at one character.
    std::stable_sort(added.begin(), added.end(), [](const Added& a, const Added& b) {
        return a.offset < b.offset || (a.offset == b.offset && a.rank < b.rank);
    });
    std::vector<InlineEntry> entries;
    entries.reserve(added.size());
    for (const Added& a : added)
    {
        InlineEntry entry{};
        entry.offset = a.offset;
        entry.node = a.node;
        entry.inside = nullptr;
        entry.done = false;
        entry.fieldRun = a.run;
        entry.propertiesAt = a.offset;
        entries.push_back(entry);
    }
    MergeInlineEntries(entries, content);
}

// A note's blocks: its paragraphs as the body writes them; an empty one
// when the note has none, as every note holds a paragraph.
class NoteBlocks
{
public:
    NoteBlocks(const ExportContext& context, uint32_t start, uint32_t end)
    {
        // An empty range makes no walk, so Next falls through to a single empty paragraph.
        if (end > start)
            m_walk = BlockWalk::Range(context, start, end);
    }
    explicit NoteBlocks(const char* separator)
    {
        // The separator notes: a paragraph holding the line.
        m_own.reset(new NamedNode(WmlName("p"), XmlNode()));
        NamedNode run(WmlName("r"), XmlNode());
        run.second.Children().emplace_back(WmlName(separator), XmlNode());
        m_own->second.Children().push_back(std::move(run));
    }
    // Gives the blocks one by one as new objects, then null. The walk's blocks come first, and the
    // own paragraph follows only if the walk gave none. Without a walk it is the only block: the
    // separator line if the constructor made one, else an empty paragraph.
    EG_BlockLevelElts_Choice* Next()
    {
        if (m_walk)
            if (EG_BlockLevelElts_Choice* block = m_walk->Next())
            {
                m_any = true;
                return block;
            }
        if (m_any || m_ownDone)
            return nullptr;
        m_ownDone = true;
        if (!m_own)
            m_own.reset(new NamedNode(WmlName("p"), XmlNode()));
        return new NoteBlockChoice(*m_own);
    }

private:
    std::unique_ptr<BlockWalk> m_walk;
    std::unique_ptr<NamedNode> m_own;
    bool m_any = false;
    bool m_ownDone = false;
};

// A footnote or endnote: the separator (-1), the continuation separator (0)
// or a note of the story.
class NoteGenerator : public iCT_FtnEdn_Generator
{
public:
    NoteGenerator(const ExportContext& context, const NoteOut& note)
        : m_id(note.id), m_blocks(context, note.start, note.end) {}
    NoteGenerator(int id, const char* type, const char* separator) : m_id(id), m_type(type), m_blocks(separator) {}
    ORX::ObjectOrNothing<ORX::zvstring> Get_type_Attribute() override
    {
        // Only the two separators are made with a type; an ordinary note leaves the attribute out.
        if (!m_type)
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return TextOf(m_type);
    }
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_id; }
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_blocks.Next(); }

private:
    int m_id;
    const char* m_type = nullptr;
    NoteBlocks m_blocks;
};

// The notes of a part in order, after the two separators.
class NoteSequence
{
public:
    NoteSequence(const ExportContext& context, const std::vector<NoteOut>& notes) : m_context(context), m_notes(notes) {}
    iCT_FtnEdn_Generator* Next()
    {
        // Positions 0 and 1 are the separators and position 2 is notes[0]. With three notes, five
        // calls give an element and the sixth returns null.
        const size_t at = m_at++;
        if (at == 0)
            return new NoteGenerator(-1, "separator", "separator");
        if (at == 1)
            return new NoteGenerator(0, "continuationSeparator", "continuationSeparator");
        if (at - 2 < m_notes.size())
            return new NoteGenerator(m_context, m_notes[at - 2]);
        return nullptr;
    }

private:
    const ExportContext& m_context;
    const std::vector<NoteOut>& m_notes;
    size_t m_at = 0;
};

// Hands out the next footnote on each call and null at the end. The position is kept in m_notes,
// so one object serves one pass over the part.
class FootnotesElement : public PartDeclarations<iCT_Footnotes_Generator>
{
public:
    FootnotesElement(const ExportContext& context, const std::vector<NoteOut>& notes) : m_notes(context, notes) {}
    iCT_FtnEdn_Generator* Get_footnote_Generator() override { return m_notes.Next(); }

private:
    NoteSequence m_notes;
};

class EndnotesElement : public PartDeclarations<iCT_Endnotes_Generator>
{
public:
    EndnotesElement(const ExportContext& context, const std::vector<NoteOut>& notes) : m_notes(context, notes) {}
    iCT_FtnEdn_Generator* Get_endnote_Generator() override { return m_notes.Next(); }

private:
    NoteSequence m_notes;
};

// Keeps a reference to its NoteOut, so the vector must not grow or be freed while the comment is
// written. An empty date or empty initials leave their attribute out, while the author goes out
// even when empty.
class CommentGenerator : public iCT_Comment_Generator
{
public:
    CommentGenerator(const ExportContext& context, const NoteOut& comment)
        : m_comment(comment), m_blocks(context, comment.start, comment.end) {}
    ORX::ObjectOrNothing<int> Get_id_Attribute() override { return m_comment.id; }
    // Word and LibreOffice read a comment without an author as one of an
    // unknown author; the attribute is required.
    ORX::ObjectOrNothing<ORX::zvstring> Get_author_Attribute() override { return m_comment.author; }
    ORX::ObjectOrNothing<ORX::zvstring> Get_date_Attribute() override
    {
        if (m_comment.date.empty())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return m_comment.date;
    }
    ORX::ObjectOrNothing<ORX::zvstring> Get_initials_Attribute() override
    {
        if (m_comment.initials.empty())
            return ORX::ObjectOrNothing<ORX::zvstring>();
        return m_comment.initials;
    }
    EG_BlockLevelElts_Choice* Get_EG_BlockLevelElts_Choice_Generator() override { return m_blocks.Next(); }

private:
    const NoteOut& m_comment;
    NoteBlocks m_blocks;
};

class CommentsElement : public PartDeclarations<iCT_Comments_Generator>
{
public:
    CommentsElement(const ExportContext& context, const std::vector<NoteOut>& comments)
        : m_context(context), m_comments(comments) {}
    iCT_Comment_Generator* Get_comment_Generator() override
    {
        return m_at < m_comments.size() ? new CommentGenerator(m_context, m_comments[m_at++]) : nullptr;
    }

private:
    const ExportContext& m_context;
    const std::vector<NoteOut>& m_comments;
    size_t m_at = 0;
};

// What a notes or comments part's root writer takes: the context its walks
// refer to (kept here) and the notes.
class NotesStretch
{
public:
    NotesStretch(const ExportContext& context, const std::vector<NoteOut>& notes) : m_context(context), m_notes(notes) {}

protected:
    // A copy, while the notes are only referenced: the vector has to outlive the root generator.
    // The element a root returns refers to this copy, so the root in turn has to outlive its
    // element.
    ExportContext m_context;
    const std::vector<NoteOut>& m_notes;
};

class FootnotesRoot : public ifootnotes_Generator, private NotesStretch
{
public:
    using NotesStretch::NotesStretch;
    iCT_Footnotes_Generator* Get_footnotes_Generator() override { return new FootnotesElement(m_context, m_notes); }
};

class EndnotesRoot : public iendnotes_Generator, private NotesStretch
{
public:
    using NotesStretch::NotesStretch;
    iCT_Endnotes_Generator* Get_endnotes_Generator() override { return new EndnotesElement(m_context, m_notes); }
};

class CommentsRoot : public icomments_Generator, private NotesStretch
{
public:
    using NotesStretch::NotesStretch;
    iCT_Comments_Generator* Get_comments_Generator() override { return new CommentsElement(m_context, m_notes); }
};

} // namespace

// Works in two passes over the opaque runs. The first writes the references and records which
// comments got an id. The second writes range markers for those comments only, and has to wait
// because a range can come before its reference in the list.
void PlanNotes(SC_Story& story, const WordNoteTexts& texts, StoryContent& content, NotePlan& plan)
{
    const SC_DocumentText& text = story.GetDocText();
    const uint32_t length = text.GetNumChars();
    std::vector<Added> added;
    // The comments written, by the tag of the range they mark.
    std::map<int32_t, int> commentOfTag;
    int next[3] = {1, 1, 0};
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() != eOpaqueDocNote || run.NumChars() != 1 || run.Anchor() >= length)
            continue;
        const WordFootnoteData* data = dynamic_cast<const WordFootnoteData*>(run.Data());
        if (!data)
            continue;
        // Every type other than footnote and endnote is taken as a comment. The number also
        // indexes texts.stories, plan.notes and next.
        const int kind = data->Type() == WordFootnoteData::eFootnoteNote  ? 0
                         : data->Type() == WordFootnoteData::eEndnoteNote ? 1
                                                                          : 2;
        const WordNoteTexts::Story& source = texts.stories[kind];
        if (!source.document || data->sourceIndex >= source.notes.size())
            continue;
        const WordNoteTexts::Range range = source.notes[data->sourceIndex];
        const uint32_t at = run.Anchor();
        const unsigned short c = text.GetChar(at);
        // A reference whose character is no longer its own (an edit typed
        // over it) keeps its text: the note is left out.
        if (kind == 2 && c != kCommentMark)
            continue;
        // A footnote or endnote without its WrdNote counts as one with a mark of its own; a
        // comment is always automatic.
        const WrdNote* note = data->WrdFootnote();
        const bool automatic = kind == 2 || (note && note->autoNumbered != 0);
        if (automatic && kind < 2 && c != kAutoNoteMark)
            continue;
        // The id is taken only after all checks have passed, so the ids have no gaps: if the
        // second of three footnotes is left out, the third gets id 2.
        NoteOut out{next[kind]++, range.start, range.end, ORX::zvstring(), ORX::zvstring(), ORX::zvstring()};
        NamedNode reference = IdElement(
            kind == 0 ? "footnoteReference" : kind == 1 ? "endnoteReference" : "commentReference", out.id);
        // Put at the front of the list, so it goes before the w:id that IdElement set.
        if (!automatic)
            // A mark of its own: the characters at the reference are its text.
            reference.second.Attributes().insert(reference.second.Attributes().begin(),
                                                 std::make_pair(WmlName("customMarkFollows"), TextOf("1")));
        // The content keeps the address of this node. Adding at the end of a deque leaves the
        // addresses of the elements already in it valid, which a growing vector would not.
        plan.nodes.push_back(RunOf(std::move(reference)));
        added.push_back(Added{at, 1, &plan.nodes.back(), true});
        // Marks of a note's own stay out of this set, so their characters still go out as text
        // after the reference.
        if (automatic)
            plan.marks.insert(at);
        // The index serves both the comment story's notes and texts.comments. A comment past the
        // end of the latter still goes out, with empty author, initials and date.
        if (kind == 2 && data->sourceIndex < texts.comments.size())
        {
            const WordNoteTexts::Comment& comment = texts.comments[data->sourceIndex];
            out.author = comment.author;
            out.initials = comment.initials;
            out.date = RevisionDateText(comment.date);
            // A comment with tag -1 gets a reference but no range markers. If a tag comes twice,
            // emplace keeps the first comment.
            if (comment.tag != -1)
                commentOfTag.emplace(comment.tag, out.id);
        }
        plan.notes[kind].push_back(std::move(out));
    }
    // The ranges of the comments written: the start before the text, the end
    // after it (before a reference standing there).
    for (SC_BaseRunList::iterator it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() != eOpaqueDocAnnotationBookmark || run.EndPos() > length)
            continue;
        const WordAnnotationBookmark* data = dynamic_cast<const WordAnnotationBookmark*>(run.Data());
        const auto found = data ? commentOfTag.find(data->Tag()) : commentOfTag.end();
        if (found == commentOfTag.end())
            continue;
        // For a comment from 10 to 14 with its reference at 14, the entries are the start at 10,
        // the end at 14 with rank 0 and the reference at 14 with rank 1.
        plan.nodes.push_back(IdElement("commentRangeStart", found->second));
        added.push_back(Added{run.Anchor(), 2, &plan.nodes.back(), false});
        plan.nodes.push_back(IdElement("commentRangeEnd", found->second));
        added.push_back(Added{run.EndPos(), 0, &plan.nodes.back(), false});
        // A comment gets one pair of markers at most; a second range with the same tag finds
        // nothing.
        commentOfTag.erase(found);
    }
    MergeEntries(added, content);
}

// Replaces the mark character at the start of each written note's text. The offsets are those of
// this kind's note story and not of the main text, so out.marks fits only the content of that
// story.
void AddNoteStoryMarks(SC_Story& story, int kind, const std::vector<NoteOut>& notes, StoryContent& content,
                       NotePlan& out)
{
    const SC_DocumentText& text = story.GetDocText();
    std::vector<Added> added;
    for (const NoteOut& note : notes)
    {
        if (note.start >= note.end || note.start >= text.GetNumChars())
            continue;
        const unsigned short c = text.GetChar(note.start);
        // Only the first character is looked at. A note that starts with anything else, such as a
        // mark of its own, keeps it as text.
        if (c != (kind == 2 ? kCommentMark : kAutoNoteMark))
            continue;
        const char* mark = kind == 0 ? "footnoteRef" : kind == 1 ? "endnoteRef" : "annotationRef";
        out.nodes.push_back(RunOf(NamedNode(WmlName(mark), XmlNode())));
        added.push_back(Added{note.start, 1, &out.nodes.back(), true});
        out.marks.insert(note.start);
    }
    MergeEntries(added, content);
}

namespace {

// The w:pos, w:numFmt, w:numStart and w:numRestart values of a .doc's
// numbering of the kind (0 footnotes, 1 endnotes), in schema order; the
// places Word takes where none is written (a page's bottom, the document's
// end) are not written, nor a first number of 1 and continuous numbering,
// but where a section gives them of its own over the document's.
struct NumberingGiven
{
    // Set where the section states the value itself, which makes NumberingRows write even a
    // default. The format needs no flag, as it is written whenever it has a name.
    bool place = false, start = false, restart = false;
};
// For footnotes with position 1, start 1 and restart 0, only the format is written. If the section
// gives start and restart itself, numStart 1 and numRestart continuous follow it.
std::vector<std::pair<const char*, std::string>> NumberingRows(int kind, const WordNoteTexts::Numbering& n,
                                                               const NumberingGiven& given = NumberingGiven())
{
    std::vector<std::pair<const char*, std::string>> rows;
    if (kind == 0 && (n.position == 2 || (given.place && n.position == 1)))
        rows.emplace_back("pos", n.position == 2 ? "beneathText" : "pageBottom");
    else if (kind == 1 && n.position == 0)
        rows.emplace_back("pos", "sectEnd");
    // The formats notes take; a list's others by their names.
    const char* format = n.format == 9 ? "chicago" : NumberFormatName(n.format);
    if (format)
        rows.emplace_back("numFmt", format);
    // A given start of 0 goes out as 1, the lowest number written.
    if (n.start > 1 || given.start)
        rows.emplace_back("numStart", std::to_string(std::max<int>(1, n.start)));
    // Endnotes restart at a section at most.
    if (n.restart == 1 || (n.restart == 2 && kind == 0))
        rows.emplace_back("numRestart", n.restart == 1 ? "eachSect" : "eachPage");
    else if (given.restart)
        rows.emplace_back("numRestart", "continuous");
    return rows;
}

// The .doc's numbering of the kind; none when it was not read.
std::vector<std::pair<const char*, std::string>> NumberingRows(int kind, const WordNoteTexts& texts)
{
    if (!texts.numberingRead || kind < 0 || kind > 1)
        return {};
    return NumberingRows(kind, texts.numbering[kind]);
}

} // namespace

// Builds the element as text, the numbering rows first and the two separators after them, as the
// schema orders them. When no numbering was read, only the separators are listed. Their ids have
// to match the ones NoteSequence gives.
std::string NoteProperties(int kind, const WordNoteTexts& texts)
{
    const std::string element = kind == 0 ? "footnote" : "endnote";
    std::string out = "<w:" + element + "Pr>";
    for (const auto& row : NumberingRows(kind, texts))
        out += std::string("<w:") + row.first + " w:val=\"" + row.second + "\"/>";
    out += "<w:" + element + " w:id=\"-1\"/><w:" + element + " w:id=\"0\"/></w:" + element + "Pr>";
    return out;
}

// Lays the section's own values over a copy of the document's, footnotes first and then endnotes.
// A kind gives no element when the plan holds no notes of it or when no row comes out.
std::vector<NamedNode> SectionNoteProperties(const WordNoteTexts& texts, const NotePlan& plan,
                                             const WrdSectionProperties* section)
{
    std::vector<NamedNode> out;
    if (!texts.numberingRead)
        return out;
    for (int kind = 0; kind < 2; ++kind)
    {
        // The document's numbering, where the section has none of its own.
        WordNoteTexts::Numbering n = texts.numbering[kind];
        NumberingGiven given;
        if (section && kind == 0)
        {
            // The single equals sign is an assignment: it records that the section gives the value
            // and tests it in one step. The start and restart checks below work the same way.
            if ((given.place = section->isFootnotePositionOverridden()))
                n.position = section->getFootnotePosition();
            if (section->isFootnoteNumberFormatOverridden())
                n.format = section->getFootnoteNumberFormat();
            if ((given.start = section->isFootnoteStartNumberOverridden()))
                n.start = section->getFootnoteStartNumber();
            if ((given.restart = section->isFootnoteNumberingRestartOverridden()))
                n.restart = section->getFootnoteNumberingRestart();
        }
        else if (section)
        {
            // No position is asked of the section for endnotes, so the document's stays and
            // given.place is false.
            if (section->isEndnoteNumberFormatOverridden())
                n.format = section->getEndnoteNumberFormat();
            if ((given.start = section->isEndnoteStartNumberOverridden()))
                n.start = section->getEndnoteStartNumber();
            if ((given.restart = section->isEndnoteNumberingRestartOverridden()))
                n.restart = section->getEndnoteNumberingRestart();
        }
        const auto rows = NumberingRows(kind, n, given);
        if (plan.notes[kind].empty() || rows.empty())
            continue;
        NamedNode element(WmlName(kind == 0 ? "footnotePr" : "endnotePr"), XmlNode());
        for (const auto& row : rows)
        {
            NamedNode leaf(WmlName(row.first), XmlNode());
            leaf.second.Attributes().emplace_back(WmlName("val"), TextOf(row.second.c_str()));
            element.second.Children().push_back(std::move(leaf));
        }
        out.push_back(std::move(element));
    }
    return out;
}

void AddSectionNoteProperties(const std::vector<NamedNode>& elements, XmlNode& section)
{
    static const unsigned int header = WmlName("headerReference").GetLocalName(),
                              footer = WmlName("footerReference").GetLocalName(),
                              footnotes = WmlName("footnotePr").GetLocalName(),
                              endnotes = WmlName("endnotePr").GetLocalName();
    // One footnotePr or endnotePr already there is enough to leave the section unchanged, even if
    // only the other kind would be new.
    auto& children = section.Children();
    for (const NamedNode& c : children)
        if (c.first.GetLocalName() == footnotes || c.first.GetLocalName() == endnotes)
            return;
    // After the header and footer references, as the schema orders them.
    auto at = children.begin();
    // Stops at the first child that is not a reference. With two header references followed by
    // w:type, the new elements go in at index 2, before w:type.
    while (at != children.end() && (at->first.GetLocalName() == header || at->first.GetLocalName() == footer))
        ++at;
    children.insert(at, elements.begin(), elements.end());
}

// Each call gives a new generator that starts at the first separator. It keeps notes by reference,
// so the vector must live until the part is written.
ifootnotes_Generator* NewFootnotesGenerator(const ExportContext& context, const std::vector<NoteOut>& notes)
{
    return new FootnotesRoot(context, notes);
}

iendnotes_Generator* NewEndnotesGenerator(const ExportContext& context, const std::vector<NoteOut>& notes)
{
    return new EndnotesRoot(context, notes);
}

icomments_Generator* NewCommentsGenerator(const ExportContext& context, const std::vector<NoteOut>& notes)
{
    return new CommentsRoot(context, notes);
}

} } // namespace ORX::ZavOFilter
