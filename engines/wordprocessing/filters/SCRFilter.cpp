#include "engines/wordprocessing/filters/SCRFilter.h"

#include <memory>
#include <vector>

#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/filters/WordDocFilterWriter.h"
#include "engines/wordprocessing/filters/WordShapeWriter.h"
#include "engines/wordprocessing/filters/WordNoteStories.h"
#include "engines/wordprocessing/filters/WordNoteStoryWriter.h"
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcSummary.h"
#include "formats/common/OcSummaryProperties.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryWriter.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "formats/word/WrdSaveOver.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

using ORX::SCEngine::Scribent_DOM;
using ORX::SCEngine::WordDocFilterReader;
using ORX::SCEngine::WordDocFilterReaderProgress;
using ORX::SCEngine::WordDocFilterWriter;

namespace ORX {
namespace WrdFilter {

namespace {

// Opens the file from its start with the filter's password.
int startReader(WrdBinaryReader& reader, FILE* file, const unsigned short* password)
{
    if (file)
        std::fseek(file, 0, SEEK_SET);
    return reader.start(file, password);
}

// The document properties as the protection tests need them. A record that
// cannot be read (2001, as the load absorbs it) leaves the defaults with the
// write reservation and the read-only recommendation of the file
// information block, where the record's reading takes them from too: the
// document still opens.
std::unique_ptr<WrdDocumentProperties> readDocumentProperties(WrdBinaryReader& reader)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdDocumentProperties> properties(
        makeWrdObject<WrdDocumentProperties>(&factory, eWrdDocumentProperties));
    try
    {
        reader.read(*properties);
    }
    catch (const CsException& e)
    {
        if (e.m_code != 2001)
            throw;
        properties.reset(makeWrdObject<WrdDocumentProperties>(&factory, eWrdDocumentProperties));
        const WrdFileInformationBlock& fib = reader.getFib();
        properties->fWriteReservation = fib.fWriteReservation;
        properties->fReadOnlyRecommended = fib.fReadOnlyRecommended;
    }
    return properties;
}

// The headers story is written when its position table lists a section:
// without one the file has no header text.
bool hasHeaderStory(Scribent_DOM& document)
{
    return document.HeadersAndFootersStory().PositionTable().cps.m_count != 0;
}

// The tables of both stories back in Word's form, before anything is
// written.
void exportTables(Scribent_DOM& document)
{
    WordDocFilterWriter::ExportTableRuns(document, 0);
    if (hasHeaderStory(document))
        WordDocFilterWriter::ExportTableRuns(document, 1);
}

// True when the source's main text equals the document's (paragraph marks
// and line breaks as the document keeps them): the source's pictures of
// the main text then still stand at their characters.
bool mainTextUnchanged(Scribent_DOM& document, WrdBinaryReader& source)
{
    const SCEngine::SC_DocumentText& text = document.MainTextStory().GetDocText();
    const uint32_t n = text.GetNumChars();
    if (source.getFib().getNumberOfCharInText(eMainText) != static_cast<int32_t>(n))
        return false;
    WrdText piece(eMainText, 0, 0);
    piece.text.m_tag = 0;
    piece.text.allocBuffer(8192, true);
    uint32_t cp = 0;
    while (cp < n)
    {
        piece.text.m_length = 0;
        source.read(piece);
        const uint32_t length = piece.text.m_length;
        if (length == 0 || length > n - cp)
            return false;
        if (piece.text.m_encoding != CharacterEncoding_utf16)
            piece.text.convert(CharacterEncoding_utf16);
        const unsigned short* units = reinterpret_cast<const unsigned short*>(piece.text.m_pBuffer);
        for (uint32_t i = 0; i < length; ++i)
        {
            unsigned short u = units[i];
            if (u == eLineBreak)
                u = 0x2028;
            else if (u == eParagraphMark)
                u = 0x2029;
            if (text.GetChar(cp + i) != u)
                return false;
        }
        cp += length;
        piece.text.m_tag = static_cast<int32_t>(cp);
    }
    return true;
}

// True when every picture run of the main text is the source's picture at
// its own place. A picture inserted over a deleted one leaves the text as
// it was but is not in the source.
bool mainPicturesFromSource(Scribent_DOM& document)
{
    for (const SCEngine::SC_BaseRunList::RunPtr& base : document.MainTextStory().PictureList())
    {
        const auto& run = static_cast<const SCEngine::SC_PictureProperties&>(*base);
        if (!run.getKey())
            continue;
        const auto* key = dynamic_cast<const SCEngine::SC_PictureAccessorKeyW2003*>(run.getKey());
        if (!key || key->getTextType() != eMainText || key->getCP() != run.Anchor())
            return false;
    }
    return true;
}

// What the document models, written from it over the source; the rest
// comes from the source.
class DocumentParts : public WrdSaveOverParts
{
public:
    DocumentParts(Scribent_DOM& document, Scribent_Symbian::iSCRFilter::iSCRFilterProgress& progress)
        : m_document(document), m_progress(progress), m_headers(hasHeaderStory(document)), m_shapes(document)
    {
    }

    void addedShapes(std::vector<WrdAddedShape>& shapes) override
    {
        // The main text's shapes that no drawing of the source holds: its
        // pictures floating since they were pasted or put back, taken at
        // their offsets in the text about to be written.
        m_shapes.Collect(m_headers);
        shapes = m_shapes.AddedShapes(0);
    }
    void addedHeaderShapes(std::vector<WrdAddedShape>& shapes) override
    {
        // The headers' floating pictures alike, for the headers' drawing
        // (collected with the main text's).
        if (m_headers)
            shapes = m_shapes.AddedShapes(1);
    }

    void format(WrdBinaryReader&, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteDocProperties(m_document, writer);
    }
    uint32_t text(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        if (story == eMainText)
            m_notes.Init(m_document, source);
        if (m_notes.Trimmed(story))
            return m_notes.WriteText(story, source, writer);
        const int own = ownStory(story);
        if (own < 0)
            return WrdSaveOverParts::text(story, source, writer);
        if (own == 1 && !m_headers)
            return 0;
        WordDocFilterWriter::WriteText(m_document, writer, own, &m_shapes.Anchors(own));
        return m_document.GetStory(own).GetDocText().GetNumChars();
    }
    void styles(WrdBinaryReader&, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteStyleTable(m_document, writer);
    }
    void pictures(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        // An unchanged main text that holds only the source's pictures keeps
        // them where they were: they are copied as they are, whatever kind
        // they are. Otherwise each picture run is written at its place.
        if (mainTextUnchanged(m_document, source) && mainPicturesFromSource(m_document))
            WrdSaveOverParts::pictures(source, writer);
        else
            WordDocFilterWriter::WritePictures(m_document, writer, 0, &source, false, &m_shapes.Anchors(0));
        // The headers' pictures of the source come over with their data
        // blocks; those inserted since are written here.
        if (m_headers)
            WordDocFilterWriter::WritePictures(m_document, writer, 1, &source, true, &m_shapes.Anchors(1));
    }
    void sections(WrdBinaryReader&, WrdBinaryWriter& writer, uint32_t) override
    {
        WordDocFilterWriter::WriteSectionRuns(m_document, writer);
    }
    void headerPositions(WrdBinaryReader&, WrdBinaryWriter& writer) override
    {
        if (m_headers)
            WordDocFilterWriter::WriteHeadersAndFootersTable(m_document, writer);
    }
    void characterRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length) override
    {
        const int own = ownStory(story);
        if (m_notes.Trimmed(story))
            m_notes.WriteCharacterRuns(story, source, writer);
        else if (own < 0)
            WrdSaveOverParts::characterRuns(story, source, writer, length);
        else if (length != 0)
            WordDocFilterWriter::WriteCharacterRuns(m_document, writer, own);
    }
    void paragraphRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length) override
    {
        const int own = ownStory(story);
        if (m_notes.Trimmed(story))
            m_notes.WriteParagraphRuns(story, source, writer);
        else if (own < 0)
            WrdSaveOverParts::paragraphRuns(story, source, writer, length);
        else if (length != 0)
            WordDocFilterWriter::WriteParagraphRuns(m_document, writer, own);
    }
    void fields(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        if (story == eMainText)
        {
            WordDocFilterWriter::WriteFieldTable(m_document, writer, 0, m_fieldDescriptors);
            return;
        }
        if (m_notes.Trimmed(story))
        {
            m_notes.WriteFields(story, source, writer);
            return;
        }
        if (story != eHeaderText)
        {
            WrdSaveOverParts::fields(story, source, writer);
            return;
        }
        if (!m_headers)
            return;
        WrdFieldPositionTable kept(eHeaderText);
        source.read(kept);
        WordDocFilterWriter::WriteHeaderFieldTable(m_document, writer, &kept);
    }
    void shapeAnchors(int story, WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        const int own = ownStory(story);
        if (own < 0 || (own == 1 && !m_headers))
            return;
        // The floating pictures an earlier save put among the source's
        // shapes keep the anchors it gave them, at their offsets now.
        WrdFileShapeAddressTable kept;
        const std::vector<std::pair<uint32_t, uint32_t>> saved = m_shapes.SavedShapes(own);
        if (!saved.empty())
        {
            WrdFileShapeAddressTable read;
            read.textType = own == 0 ? eMainText : eHeaderText;
            source.read(read);
            for (const auto& shape : saved)
                for (uint32_t i = 0; i < read.getNumberOfEntries(); ++i)
                    if (read[i].cp == shape.second)
                    {
                        kept.append(read[i].clone());
                        kept[kept.getNumberOfEntries() - 1].cp = shape.first;
                        break;
                    }
        }
        WordDocFilterWriter::WriteShapeAddressTable(m_document, writer, own, &kept);
    }
    void bookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteBookmarks(m_document, writer, &source, &m_notes);
    }
    void notes(int type, WrdBinaryReader&, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteNotesTable(m_document, writer, type == 1 ? eEndnote : eFootnote, &m_notes);
    }
    void annotations(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteAnnotationTable(m_document, writer, source, &m_notes);
    }
    void annotationBookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteAnnotationBookmarks(m_document, writer, &source, &m_notes);
    }
    void xmlElements(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteXmlElementTable(m_document, writer, source, &m_notes);
    }
    void subdocuments(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteSubdocuments(m_document, writer, source, source.getFib(), writer.getFib(),
                                               &m_notes);
    }
    void protectionRanges(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteProtectionRanges(m_document, writer, source, source.getFib(), writer.getFib(),
                                                   &m_notes);
    }
    void lists(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteListData(m_document, writer, &source);
    }
    void fonts(WrdBinaryReader&, WrdBinaryWriter& writer) override
    {
        WordDocFilterWriter::WriteFontTable(m_document, writer);
    }
    void progress(uint32_t percent) override { m_progress.Update(percent); }
    void warn(const std::string& message) override
    {
        CsString line;
        line.append(message.c_str());
        m_progress.Warn(line);
    }

    // The descriptors of the main text's field marks, in text order.
    std::vector<const WrdFieldDescriptor*> m_fieldDescriptors;

private:
    // The document's story of a Word text type, or -1 for a story copied
    // from the source.
    static int ownStory(int story) { return story == eMainText ? 0 : story == eHeaderText ? 1 : -1; }

    Scribent_DOM& m_document;
    Scribent_Symbian::iSCRFilter::iSCRFilterProgress& m_progress;
    bool m_headers;
    SCEngine::WordShapeWriter m_shapes;
    SCEngine::WordNoteStories m_notes;
};

} // namespace

void SCRFilter::LoadFile(FILE* file, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    // Maps a pass's percentage into the filter's range [start, end].
    class Progress : public WordDocFilterReaderProgress
    {
    public:
        Progress(iSCRFilterProgress& sink, uint32_t start, uint32_t end) : m_sink(sink), m_start(start), m_end(end)
        {
        }
        void Update(uint32_t percent) override { m_sink.Update(m_start + (m_end - m_start) * percent / 100u); }

    private:
        iSCRFilterProgress& m_sink;
        uint32_t m_start;
        uint32_t m_end;
    };

    std::unique_ptr<WrdOptimizedBinaryReader> reader(new WrdOptimizedBinaryReader());
    if (startReader(*reader, file, OpenPasswordUnits()) != 0)
        throw CsException(1);
    WordDocFilterReader bridge;
    bridge.Init(*reader);
    bridge.ReadDocProperties(document, *reader);
    // The title, author and the rest, for a save in another format; summary
    // sets that cannot be read never stop the document opening.
    try
    {
        OcSummary summary;
        reader->read(summary);
        document.FileProperties() = OcPropertiesOfSummary(summary);
    }
    catch (const CsException&)
    {
        document.FileProperties() = ORX::DocumentProperties();
    }
    // The user-defined properties too, as unfailing.
    try
    {
        OcCustomProperties custom;
        reader->read(custom);
        document.FileProperties().custom = OcCustomPropertiesOf(custom);
    }
    catch (const CsException&)
    {
        document.FileProperties().custom.clear();
    }
    bridge.ReadText(document, *reader);
    progress.Update(1);
    bridge.ReadFontTable(document, *reader);
    bridge.ReadStyleTable(document, *reader);
    progress.Update(2);
    bridge.ReadSectionRuns(document, *reader);
    {
        Progress step(progress, 3, 13);
        bridge.ReadParagraphRuns(document, *reader, &step);
    }
    progress.Update(13);
    {
        Progress step(progress, 13, 23);
        bridge.ReadCharacterRuns(document, *reader, true, &step);
    }
    progress.Update(23);
    bridge.ReadBookmarks(document, *reader);
    bridge.ReadFileShapeTable(document, *reader);
    progress.Update(24);
    bridge.ReadAnnotationBookmarks(document, *reader);
    bridge.ReadFootnotesAndEndnotes(document, *reader);
    bridge.ReadAnnotations(document, *reader);
    bridge.ReadXmlElementRanges(document, *reader);
    bridge.ReadProtectionRanges(document, *reader);
    bridge.ReadSubdocuments(document, *reader);
    progress.Update(25);
    bridge.RemoveFieldText(document, reader.get());
    progress.Update(30);
    {
        Progress step(progress, 30, 98);
        bridge.ImportTableRuns(document, &step);
    }
    progress.Update(98);
    bridge.ReadHeadersAndFooters(document, *reader);
    progress.Update(99);
    bridge.ReadListData(document, *reader);
    bridge.ReadRevisionAuthors(document, *reader);
    // The note texts serve only a save as another format, which then leaves
    // the notes out: a file whose note stories cannot be read still opens.
    try
    {
        bridge.ReadNoteTexts(document, *reader);
    }
    catch (const CsException&)
    {
        // Nothing is kept: the save counts the notes as left out.
    }
    // The text boxes' texts only serve their showing: a file whose text-box
    // stories cannot be read opens with its boxes empty.
    try
    {
        bridge.ReadTextBoxes(document, *reader);
    }
    catch (const CsException&)
    {
    }
    WordDocFilterReader::RepairRuns(document);
    reader->finish();
    progress.Update(100);
}

void SCRFilter::WriteFile(FILE* output, FILE* source, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    if (!output || !source)
        throw CsException(1004);
    exportTables(document);
    DocumentParts parts(document, progress);
    WordDocFilterWriter::InsertFieldText(document, parts.m_fieldDescriptors);
    std::fseek(source, 0, SEEK_SET);
    if (WrdSaveOver(source, OpenPasswordUnits(), output, parts) != 0)
        throw CsException(1);
    WordDocFilterWriter::UpdatePicturePositions(document, nullptr);
    progress.Update(100);
}

void SCRFilter::WriteFile(FILE* output, Scribent_DOM& document, iSCRFilterProgress& progress)
{
    if (!output)
        throw CsException(1004);
    WrdBinaryWriter writer;
    writer.start(output);
    // A new .doc file (a new document, or one of another format): its
    // summary information says when it was made.
    writer.setStampSaveTimes(true);
    // A document of another format keeps its title, author and the rest.
    writer.setSummaryProperties(document.FileProperties());
    if (!document.FileProperties().custom.empty())
    {
        OcCustomProperties custom;
        OcSetCustomProperties(document.FileProperties().custom, custom);
        writer.write(custom);
    }
    exportTables(document);
    // The floating shapes of a document of another format (a package's
    // text boxes and floating pictures) keep their anchor characters.
    const bool headers = hasHeaderStory(document);
    SCEngine::WordShapeWriter shapes(document);
    shapes.Collect(headers);
    // The footnotes, endnotes and comments whose paragraphs the document
    // holds keep their references.
    SCEngine::WordNoteStoryWriter notes(document);
    std::set<uint32_t> mainKept = shapes.Anchors(0);
    const std::set<uint32_t> references = notes.References();
    mainKept.insert(references.begin(), references.end());
    const std::set<uint32_t> headerAnchors = shapes.Anchors(1);
    WordDocFilterWriter::RemoveSpecialCharRuns(document, 0, &mainKept);
    // Fields the document holds (a package's, given the .doc form) get their
    // codes and end marks back before anything is written; after the special
    // characters went, since the field marks are special characters too.
    std::vector<const WrdFieldDescriptor*> fieldDescriptors;
    SCEngine::FormFieldBlocks formFields, headerFormFields;
    WordDocFilterWriter::InsertFieldText(document, fieldDescriptors, 0, &formFields);
    std::vector<const WrdFieldDescriptor*> headerFieldDescriptors;
    if (headers)
    {
        WordDocFilterWriter::RemoveSpecialCharRuns(document, 1, &headerAnchors);
        WordDocFilterWriter::InsertFieldText(document, headerFieldDescriptors, 1, &headerFormFields);
    }
    notes.Place();
    // The anchors at their places in the text the file holds.
    shapes.Collect(headers);
    WordDocFilterWriter::WriteDocProperties(document, writer);
    progress.Update(12);
    WordDocFilterWriter::WriteText(document, writer, 0, &shapes.Anchors(0));
    notes.WriteText(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    if (headers)
        WordDocFilterWriter::WriteText(document, writer, 1, &shapes.Anchors(1));
    notes.WriteText(writer, SCEngine::WordNoteStoryWriter::eComments);
    notes.WriteText(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    shapes.WriteTextBoxText(writer, 0);
    if (headers)
        shapes.WriteTextBoxText(writer, 1);
    WordDocFilterWriter::WriteFormFields(writer, 0, formFields);
    WordDocFilterWriter::WriteFormFields(writer, 1, headerFormFields);
    progress.Update(25);
    WordDocFilterWriter::WritePictures(document, writer, 0, nullptr, false, &shapes.Anchors(0));
    if (headers)
        WordDocFilterWriter::WritePictures(document, writer, 1, nullptr, false, &shapes.Anchors(1));
    shapes.WriteTextBoxPictures(writer, 0);
    if (headers)
        shapes.WriteTextBoxPictures(writer, 1);
    notes.WritePictures(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    notes.WritePictures(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    notes.WritePictures(writer, SCEngine::WordNoteStoryWriter::eComments);
    progress.Update(31);
    WordDocFilterWriter::WriteStyleTable(document, writer);
    notes.WriteNoteTable(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    notes.WriteNoteTable(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    shapes.WriteTextBoxStories(writer, 0);
    if (headers)
        shapes.WriteTextBoxStories(writer, 1);
    notes.WriteCommentOwners(writer);
    notes.WriteCommentTable(writer);
    progress.Update(37);
    WordDocFilterWriter::WriteSectionRuns(document, writer);
    if (headers)
        WordDocFilterWriter::WriteHeadersAndFootersTable(document, writer);
    progress.Update(50);
    WordDocFilterWriter::WriteCharacterRuns(document, writer, 0);
    notes.WriteCharacterRuns(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    if (headers)
        WordDocFilterWriter::WriteCharacterRuns(document, writer, 1);
    notes.WriteCharacterRuns(writer, SCEngine::WordNoteStoryWriter::eComments);
    notes.WriteCharacterRuns(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    shapes.WriteTextBoxCharacterRuns(writer, 0);
    if (headers)
        shapes.WriteTextBoxCharacterRuns(writer, 1);
    progress.Update(62);
    WordDocFilterWriter::WriteParagraphRuns(document, writer, 0);
    notes.WriteParagraphRuns(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    if (headers)
        WordDocFilterWriter::WriteParagraphRuns(document, writer, 1);
    notes.WriteParagraphRuns(writer, SCEngine::WordNoteStoryWriter::eComments);
    notes.WriteParagraphRuns(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    shapes.WriteTextBoxParagraphRuns(writer, 0);
    if (headers)
        shapes.WriteTextBoxParagraphRuns(writer, 1);
    progress.Update(75);
    WordDocFilterWriter::WriteRevisionAuthors(document, writer);
    WordDocFilterWriter::WriteFieldTable(document, writer, 0, fieldDescriptors);
    if (headers)
        WordDocFilterWriter::WriteFieldTable(document, writer, 1, headerFieldDescriptors);
    notes.WriteFields(writer, SCEngine::WordNoteStoryWriter::eFootnotes);
    notes.WriteFields(writer, SCEngine::WordNoteStoryWriter::eComments);
    notes.WriteFields(writer, SCEngine::WordNoteStoryWriter::eEndnotes);
    shapes.WriteTextBoxFields(writer, 0);
    if (headers)
        shapes.WriteTextBoxFields(writer, 1);
    shapes.WriteDrawing(writer);
    shapes.WriteShapeAddresses(writer, 0);
    if (headers)
        shapes.WriteShapeAddresses(writer, 1);
    WordDocFilterWriter::WriteBookmarks(document, writer, nullptr, nullptr, &notes, &shapes);
    notes.WriteCommentRanges(writer);
    progress.Update(87);
    WordDocFilterWriter::WriteListData(document, writer, nullptr);
    progress.Update(95);
    WordDocFilterWriter::WriteFontTable(document, writer);
    WordDocFilterWriter::WriteDocumentSettings(document, writer);
    progress.Update(100);
    writer.finish();
    WordDocFilterWriter::UpdatePicturePositions(document, nullptr);
}

int SCRFilter::CheckRestrictions(FILE** file, bool& writeReservation, bool& readOnlyRecommended)
{
    writeReservation = false;
    readOnlyRecommended = false;
    WrdBinaryReader reader;
    const int result = startReader(reader, file ? *file : nullptr, OpenPasswordUnits());
    if (result == 0)
    {
        std::unique_ptr<WrdDocumentProperties> properties = readDocumentProperties(reader);
        writeReservation = properties->fWriteReservation;
        readOnlyRecommended = properties->fReadOnlyRecommended;
        reader.finish();
    }
    return result;
}

bool SCRFilter::ModifyAllowed(FILE* file, const ORX::zvstring& password)
{
    WrdBinaryReader reader;
    if (startReader(reader, file, OpenPasswordUnits()) != 0)
        return false;
    std::unique_ptr<WrdDocumentProperties> properties = readDocumentProperties(reader);
    if (!properties->fWriteReservation)
    {
        reader.finish();
        return true;
    }
    WrdAssociatedStrings strings;
    reader.read(strings);
    reader.finish();
    const CsString& reservation = strings.getString(WrdAssociatedStrings::eAssocMax);
    const uint32_t n = reservation.m_pBuffer ? reservation.m_ulCount : 0;
    if (n != password.size())
        return false;
    for (uint32_t i = 0; i < n; ++i)
        if (reservation.m_pBuffer[i] != password[i])
            return false;
    return true;
}

SCEngine::SC_PictureAccessor* SCRFilter::createPictureAccessor(FILE* file) const
{
    if (!file)
        return nullptr;
    try
    {
        return new SCEngine::SC_PictureAccessorW2003(file, OpenPasswordUnits());
    }
    catch (const CsException&)
    {
        // A file that no longer opens shows its pictures as missing.
        return nullptr;
    }
}

bool SCRFilter::isPictureAccessorAvailable() const
{
    return true;
}

} // namespace WrdFilter
} // namespace ORX
