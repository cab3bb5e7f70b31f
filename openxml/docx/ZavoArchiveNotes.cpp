// The notes and comments parts of a package written from a .doc's note
// texts (ZavoArchive::writeNotes).
#include "openxml/docx/ZavoArchive.h"

#include <deque>

#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/xml/BaseWriter.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/export/FieldGenerators.h"
#include "openxml/docx/export/NoteGenerators.h"
#include "openxml/docx/pictures/PictureGenerators.h"
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlWriters.h"

namespace ORX { namespace OfficeOpenXML {

namespace {

// Each kind's part: its member name beside the main part, relationship type
// and content type.
const struct
{
    // The array's order is the note kind used in writeNotes: 0 footnotes, 1 endnotes, 2 comments.
    // plan.notes, texts.stories and kStems are indexed the same way, so a reordering has to be
    // made in all of them. The name also serves as the target of a new relationship.
    const wchar_t* name;
    const wchar_t* relationship;
    const wchar_t* contentType;
} kNoteParts[] = {
    {L"footnotes.xml", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes",
     L"application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml"},
    {L"endnotes.xml", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes",
     L"application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml"},
    {L"comments.xml", L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments",
     L"application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"},
};

} // namespace

// Writes one part for each note kind that has both planned notes and a story, along with its
// picture relationships and content type. Returns true only if a relationship was added to
// m_documentRelationships; writing over a part already related leaves that list as it was and does
// not count.
bool ZavoArchive::writeNotes(const zvstring& mainPart, SCEngine::WordNoteTexts& texts, ZavOFilter::NotePlan& plan,
                             ZavOFilter::ExportNotes& notes)
{
    using namespace ORX::ZavOFilter;
    // The folder keeps its slash: word/document.xml gives word/ and so word/footnotes.xml, while a
    // main part without a slash gives an empty folder.
    const size_t slash = mainPart.rfind('/');
    const zvstring folder = slash == zvstring::npos ? zvstring() : mainPart.substr(0, slash + 1);
    bool added = false;
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::vector<NoteOut>& written = plan.notes[kind];
        SCEngine::Scribent_DOM* document = texts.stories[kind].document.get();
        // A kind with nothing to write is passed over before the lookup below, so its relationship
        // and content type entry, if the package has them, stay untouched.
        if (written.empty() || !document)
            continue;
        SCEngine::SC_Story& story = document->MainTextStory();
        const std::map<uint32_t, const SCEngine::SC_OpaqueRun*> placeholders = FindPlaceholders(story);
        StoryContent content = CollectStoryContent(story);
        // The .doc's bookmarks in the notes, numbered on from those of the
        // other parts: a REF field of the main text finds them here.
        std::deque<NamedNode> bookmarks;
        // The bookmarks are held in a deque because the content refers to its markers by pointer,
        // and a deque's elements keep their addresses as more are appended. It has to live until
        // the part is written.
        AddDocBookmarks(story, content, bookmarks, m_bookmarkIds);
        const TextFieldMarks fields = FindTextFieldMarks(story);
        NotePlan marks;
        AddNoteStoryMarks(story, kind, written, content, marks);
        ExportContext context{document, &story, m_newDocument, nullptr, &notes, &placeholders, &content};
        context.textFields = &fields;
        context.noteMarks = &marks.marks;
        if (!m_styleIds.empty())
            context.styleIds = &m_styleIds;
        // A package saved before (the document's own .docx) has the part
        // already: it is written over.
        zvstring part;
        bool related = false;
        // The first internal relationship of this type decides the part's name, whatever that name
        // is; type and target are tested for null before they are read.
        for (const MsoxRelationshipPtr& r : m_documentRelationships)
            if (!related && r->getTargetMode() == MsoxRelationship::Internal && r->getType() && r->getTarget() &&
                *r->getType() == zvstring(kNoteParts[kind].relationship))
            {
                part = ResolveTarget(mainPart, *r->getTarget());
                related = true;
            }
        if (!related)
            part = folder + zvstring(kNoteParts[kind].name);
        const zvstring full = m_workingFolder + part;
        ensurePathExists(full);
        // The notes' pictures: parts of their own, named by this part's
        // relationships.
        MsoxRelationshipList own;
        std::map<uint32_t, PictureOut> pictures;
        static const wchar_t* const kStems[] = {L"media/footnotes-image-", L"media/endnotes-image-",
                                                L"media/comments-image-"};
        // Has to come before the writing, since the generators find the pictures through
        // context.pictures. The range 0 to UINT32_MAX takes in the whole story, and the
        // relationships gathered in own go to the part's relationships file further down.
        AssignPictureIds(story, 0, UINT32_MAX, part, own, zvstring(kStems[kind]), false, pictures);
        context.pictures = &pictures;
        context.pictureAccess = m_document.pictureAccessor();
        context.drawingIds = 0;
        if (kind == 0)
        {
            ZavO::WML::footnotes_Writer writer(NewFootnotesGenerator(context, written));
            XmlBaseWriter(full).Write(writer);
        }
        else if (kind == 1)
        {
            ZavO::WML::endnotes_Writer writer(NewEndnotesGenerator(context, written));
            XmlBaseWriter(full).Write(writer);
        }
        else
        {
            ZavO::WML::comments_Writer writer(NewCommentsGenerator(context, written));
            XmlBaseWriter(full).Write(writer);
        }
        UpdateTempFile(full);
        context.pictures = nullptr;
        if (!own.empty())
            WriteRelsFile(m_workingFolder + RelationshipsPartOf(part), own);
        if (kind < 2)
            m_noteSettings += NoteProperties(kind, texts);
        // Set for new and existing parts alike, under the part's name with a leading slash, as in
        // /word/footnotes.xml.
        m_contentTypes.overrides[zvstring(L"/") + part] = zvstring(kNoteParts[kind].contentType);
        if (!related)
        {
            // The target is the bare name, as a new part lies in the main part's own folder and
            // relationship targets are resolved against the source part.
            m_documentRelationships.AddRelationship(zvstring(kNoteParts[kind].relationship),
                                                    zvstring(kNoteParts[kind].name));
            added = true;
        }
    }
    return added;
}

} } // namespace ORX::OfficeOpenXML
