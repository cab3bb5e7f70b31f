/*
 * Copies a binary Word document into a new file part by part, reading each record with a reader
 * and handing it to a writer. WrdSaveOver drives the save: it opens both sides, calls the virtual
 * steps of WrdSaveOverParts in a fixed order and copies some tables itself through the helpers at
 * the top. The character counts that text() returns are kept per story and later bound the
 * sections and runs. For a few records a read failure with code 2001 leads to defaults or to a
 * warning; other exceptions end the save.
 */
#include "formats/word/WrdSaveOver.h"

#include "formats/common/OcDocumentProperties.h"
#include "formats/common/OcMsoEnvelope.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryWriter.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint32_t kTextPiece = 4096; // characters read and written at a time

// The cast is unchecked, so kind must name the very class given as T, as in
// made<WrdStyleSheet>(factory, eWrdStyleSheet). A factory that returns null ends in exception
// 1004, so callers use the result without a test.
template <class T> std::unique_ptr<T> made(const WrdObjectFactory& factory, WordObjectEnum kind)
{
    WrdObject* object = factory.createObject(kind);
    if (!object)
        throw CsException(1004);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

// A run kept inside the text written for its story (length characters);
// false when nothing of it is left.
bool keepInside(WrdTextRun& run, uint32_t length)
{
    // This test comes first because the subtraction below is unsigned: with run.cp past length it
    // would wrap to a huge number and nothing would be cut.
    if (run.cp >= length)
        return false;
    // With length 100, a run at 90 of 20 characters is cut to 10. Comparing with the room left
    // avoids the sum cp + length, which could overflow.
    if (run.length > length - run.cp)
        run.length = length - run.cp;
    return true;
}

// Copies the lists and their overrides; returns the number of lists.
uint32_t copyLists(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdListFormatOverrideTable> overrides =
        made<WrdListFormatOverrideTable>(factory, eWrdListFormatOverrideTable);
    std::unique_ptr<WrdListFormatTable> lists = made<WrdListFormatTable>(factory, eWrdListFormatTable);
    reader.read(*overrides);
    reader.read(*lists);
    // Both tables have been read by now; the lists go out ahead of the overrides, and an empty
    // table is not written at all.
    if (lists->count() != 0)
        writer.write(*lists);
    if (overrides->count() != 0)
        writer.write(*overrides);
    // lists() compares this count with the number of list names to see how many names are lacking.
    return lists->count();
}

void copyFonts(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdFontFamilyNameTable> fonts = made<WrdFontFamilyNameTable>(factory, eWrdFontFamilyNameTable);
    reader.read(*fonts);
    if (fonts->count() != 0)
        writer.write(*fonts);
}

// A table of names with data, when the document has one.
void copyNamed(WrdBinaryReader& reader, WrdBinaryWriter& writer, StringWithDataTableTypeEnums type)
{
    WrdStringWithDataTypedTable table(type, new WrdStringWithDataTable());
    reader.read(table);
    if (table.table->numberOfStrings)
        writer.write(table);
}

// A record that does not suit its file gives way to the defaults, as the
// engine does.
void copyDocumentProperties(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdDocumentProperties> dop = made<WrdDocumentProperties>(factory, eWrdDocumentProperties);
    try {
        reader.read(*dop);
    } catch (const CsException& e) {
        // Code 2001 is the one failure answered with defaults; any other code goes on to the
        // caller of the save.
        if (e.m_code != 2001)
            throw;
        // A fresh object replaces the one whose read failed, so fields filled before the exception
        // do not reach the new file.
        dop = made<WrdDocumentProperties>(factory, eWrdDocumentProperties);
    }
    writer.write(*dop);
}

// The later document-level records that the writer does not carry over from
// the source itself (variables, customizations, the routing slip, the
// summary streams and "Macros" come from there); the protection ranges are
// the parts' own.
void copyLateRecords(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory,
                     std::vector<std::string>& leftOut)
{
    std::unique_ptr<WrdVersionInfoTable> versions = made<WrdVersionInfoTable>(factory, eWrdVersionInfoTable);
    reader.read(*versions);
    writer.write(*versions);

    // The envelope goes back as it was read (a record reaching past the end
    // of the table stream cannot be read: it is left out, with a warning).
    OcMsoEnvelope envelope;
    try {
        reader.read(envelope);
    } catch (const CsException& e) {
        if (e.m_code != 2001)
            throw;
        leftOut.push_back("left out of the save: the mail envelope (the record reaches past the end of the "
                          "source's table stream)");
        // The envelope is the last record of this function, so returning skips nothing else. A
        // record added below it would be lost whenever the envelope cannot be read.
        return;
    }
    if (envelope.m_present)
        writer.write(envelope);
}

} // namespace

void WrdSaveOverParts::format(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    // The version the engine's import sets, and the document's language.
    OcDocumentProperties properties;
    properties.version = eWord2003;
    properties.language = source.getFib().lid;
    writer.write(properties);
}

// Copies the story in pieces and returns the position reached, which is less than the count in the
// file information block if the reader runs dry early. With 10000 characters and full pieces, the
// reads start at 0, 4096 and 8192, the last one brings 1808, and the result is 10000.
uint32_t WrdSaveOverParts::text(int story, WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    // The mask keeps the story number within 0 to 7, the range of the text types.
    const TextTypeEnums type = static_cast<TextTypeEnums>(story & 7);
    const int32_t count = source.getFib().getNumberOfCharInText(type);
    if (count <= 0)
        return 0;
    WrdText in(type, 0, 0);
    // Two bytes for each character, so a full piece fits even when it comes as UTF-16.
    in.text.allocBuffer(2 * kTextPiece, true);
    std::vector<unsigned short> units(kTextPiece);
    std::u16string widened;
    uint32_t cp = 0;
    while (cp < static_cast<uint32_t>(count)) {
        // The tag carries the position to read from. The length is cleared before each read so
        // that the previous piece's count cannot be mistaken for a new one.
        in.text.m_tag = static_cast<int32_t>(cp);
        in.text.m_length = 0;
        source.read(in);
        const uint32_t n = in.text.m_length;
        // Without this exit a reader that delivers nothing would leave cp unchanged and the loop
        // would not end.
        if (n == 0)
            break;
        // The size of a piece is the reader's choice, so the buffer grows if one is longer than
        // kTextPiece.
        if (units.size() < n)
            units.resize(n);
        // Pieces of one story may differ in encoding, so this is decided for each of them; what
        // goes to the writer is UTF-16 in either case.
        if (in.text.m_encoding == CharacterEncoding_utf16) {
            std::memcpy(units.data(), in.text.m_pBuffer, 2u * n);
        } else {
            // Any encoding but UTF-16 is taken as Windows-1252, where one byte gives one UTF-16
            // unit (byte 0x80 becomes U+20AC). The loop below relies on that when it reads n units
            // from widened.
            widened.clear();
            appendWindows1252(widened, in.text.m_pBuffer, n);
            for (uint32_t i = 0; i < n; ++i)
                units[i] = static_cast<unsigned short>(widened[i]);
        }
        WrdText out(type, cp, n);
        out.text.setBuffer(units.data(), n, CharacterEncoding_utf16);
        out.text.m_tag = static_cast<int32_t>(cp);
        out.text.m_length = n;
        writer.write(out);
        cp += n;
    }
    return cp;
}

void WrdSaveOverParts::styles(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdStyleSheet> sheet = made<WrdStyleSheet>(*source.getObjectFactory(), eWrdStyleSheet);
    source.read(*sheet);
    writer.write(*sheet);
}

// Walks the sections from position 0, each read starting where the last section ended. The
// sections are written with the length they were read with, not cut to the length of the text.
void WrdSaveOverParts::sections(WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length)
{
    std::unique_ptr<WrdSectionTextRun> section =
        made<WrdSectionTextRun>(*source.getObjectFactory(), eWrdSectionTextRun);
    section->cp = 0;
    // The bound stops the walk even if the source's lengths make no sense. It allows one step more
    // than length, so a length of 0 would still read one section; WrdSaveOver therefore skips this
    // call when no main text was written.
    for (uint32_t step = 0; step <= length; ++step) {
        source.read(*section);
        if (section->length == 0)
            break;
        const uint32_t next = section->cp + section->length;
        // The sum is unsigned and can wrap: a section at 0xFFFFFFF0 of length 0x20 would end at
        // 0x10, and the walk would start over from there.
        if (next <= section->cp)
            break;
        writer.write(*section);
        section->cp = next;
    }
}

void WrdSaveOverParts::headerPositions(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdCPTableHeaders headers;
    source.read(headers);
    if (headers.cps.m_count != 0)
        writer.write(headers);
}

// Walks the story's runs from position 0. A run holds at least one character, so length steps are
// enough to cover the text, and a story with no text written gets no runs because the loop body
// does not start.
void WrdSaveOverParts::characterRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length)
{
    std::unique_ptr<WrdCharacterTextRun> character =
        made<WrdCharacterTextRun>(*source.getObjectFactory(), eWrdCharacterTextRun);
    character->textType = static_cast<TextTypeEnums>(story & 7);
    character->cp = 0;
    for (uint32_t step = 0; step < length; ++step) {
        source.read(*character);
        if (character->length == 0)
            break;
        // The end is taken before keepInside may shorten the run, so the walk goes on from where
        // the source's run ends. With length 100, a run at 90 of 20 is written as 10 characters
        // and the next read starts at 110, where a run is refused and the loop stops.
        const uint32_t next = character->cp + character->length;
        if (!keepInside(*character, length))
            break;
        writer.write(*character);
        character->cp = next;
    }
}

// Works as characterRuns does, with the same bound on the steps and the same cut at the end of the
// written text.
void WrdSaveOverParts::paragraphRuns(int story, WrdBinaryReader& source, WrdBinaryWriter& writer, uint32_t length)
{
    std::unique_ptr<WrdParagraphTextRun> paragraph =
        made<WrdParagraphTextRun>(*source.getObjectFactory(), eWrdParagraphTextRun);
    paragraph->textType = static_cast<TextTypeEnums>(story & 7);
    paragraph->cp = 0;
    for (uint32_t step = 0; step < length; ++step) {
        source.read(*paragraph);
        if (paragraph->length == 0)
            break;
        // Taken from the uncut length, so it has to stay above the keepInside call.
        const uint32_t next = paragraph->cp + paragraph->length;
        if (!keepInside(*paragraph, length))
            break;
        writer.write(*paragraph);
        paragraph->cp = next;
    }
}

void WrdSaveOverParts::fields(int story, WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdFieldPositionTable fields(static_cast<TextTypeEnums>(story & 7));
    source.read(fields);
    writer.write(fields);
}

void WrdSaveOverParts::shapeAnchors(int story, WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdFileShapeAddressTable table;
    table.textType = static_cast<TextTypeEnums>(story & 7);
    source.read(table);
    writer.write(table);
}

void WrdSaveOverParts::bookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdBookmarkTable bookmarks(eMainText);
    source.read(bookmarks);
    writer.write(bookmarks);
}

void WrdSaveOverParts::notes(int type, WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdNoteTable> notes = made<WrdNoteTable>(*source.getObjectFactory(), eWrdNoteTable);
    // WrdSaveOver passes eFootnote and eEndnote themselves as type, so this test needs eEndnote to
    // be 1; any other value selects the footnotes.
    notes->noteType = type == 1 ? eEndnote : eFootnote;
    source.read(*notes);
    writer.write(*notes);
}

void WrdSaveOverParts::annotations(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdAnnotationTable> annotations =
        made<WrdAnnotationTable>(*source.getObjectFactory(), eWrdAnnotationTable);
    source.read(*annotations);
    writer.write(*annotations);
}

void WrdSaveOverParts::annotationBookmarks(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdBookmarkTable bookmarks(eAnnotationText);
    source.read(bookmarks);
    writer.write(bookmarks);
}

void WrdSaveOverParts::xmlElements(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdXmlElementTable> elements =
        made<WrdXmlElementTable>(*source.getObjectFactory(), eWrdXmlElementTable);
    source.read(*elements);
    writer.write(*elements);
}

void WrdSaveOverParts::subdocuments(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdWorkBookTable> books = made<WrdWorkBookTable>(*source.getObjectFactory(), eWrdWorkBookTable);
    source.read(*books);
    // An empty table is not written, so a document without subdocuments gets no such record.
    if (books->getNumberOfWorkBooks() != 0)
        writer.write(*books);
}

void WrdSaveOverParts::protectionRanges(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    std::unique_ptr<WrdUserRestrictionTable> ranges =
        made<WrdUserRestrictionTable>(*source.getObjectFactory(), eWrdUserRestrictionTable);
    source.read(*ranges);
    writer.write(*ranges);
}

void WrdSaveOverParts::lists(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    // The list tables have to be copied first, because their count decides how many names are
    // filled in below.
    const uint32_t lists = copyLists(source, writer, *source.getObjectFactory());
    WrdStringWithDataTypedTable names(eListNames, new WrdStringWithDataTable());
    source.read(names);
    // With no names at all, nothing is padded and no name table is written.
    if (names.table->numberOfStrings == 0)
        return;
    // A file may name fewer lists than it has: the others get the empty
    // name a file without names gives every list, and each name read stays.
    if (names.table->numberOfStrings < lists)
        names.table->appendEmptyStrings(lists - names.table->numberOfStrings);
    writer.write(names);
}

void WrdSaveOverParts::pictures(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    WrdCopyPictures(source, writer, true);
}

void WrdSaveOverParts::fonts(WrdBinaryReader& source, WrdBinaryWriter& writer)
{
    copyFonts(source, writer, *source.getObjectFactory());
}

// The order of the steps matters: text before the runs that its counts bound, pictures before the
// character runs that point at their copies, styles and paragraphs before the lists. Code that
// replaces a step in WrdSaveOverParts can count on the earlier steps having run.
int WrdSaveOver(FILE* in, const unsigned short* password, FILE* out, WrdSaveOverParts& parts, bool* wasProtected)
{
    // The optimized reader notes the list overrides that the style sheet and
    // the paragraphs use; every story's paragraphs are read before the lists.
    WrdOptimizedBinaryReader reader;
    const int opened = reader.start(in, password);
    // At this point the writer has not been started, so a missing or wrong password leaves the
    // output file untouched.
    if (opened != 0) {
        reader.finish();
        return opened;
    }
    const WrdFileInformationBlock& fib = reader.getFib();
    if (wasProtected)
        *wasProtected = fib.fEncrypted != 0;
    WrdObjectFactory& factory = *reader.getObjectFactory();
    // The writer opens IN again to carry over what is not read here.
    WrdOptimizedBinaryWriter writer;
    writer.start(in, out, password);
    writer.update(fib.fWriteReservation != 0);
    {
        std::vector<WrdAddedShape> added;
        parts.addedShapes(added);
        if (!added.empty())
            writer.addMainShapes(std::move(added));
        std::vector<WrdAddedShape> headers;
        parts.addedHeaderShapes(headers);
        if (!headers.empty())
            writer.addHeaderShapes(std::move(headers));
    }
    parts.progress(3);

    parts.format(reader, writer);
    parts.progress(7);

    // Indexed by text type. If a caller's own text() writes more or less than the source holds,
    // the sections and runs follow the new length, not the source's.
    uint32_t written[8];
    for (int story = 0; story < 8; ++story) {
        written[story] = parts.text(story, reader, writer);
        // The percentages for the stories climb from the 7 reported above to 21; stories that
        // share a number, such as 1 to 3, do not move the progress.
        static const uint32_t kAfterText[8] = {10, 14, 14, 14, 17, 21, 21, 21};
        parts.progress(kAfterText[story]);
    }
    // One reading of every run finds the characters of pictures; the run
    // writer points them at the copies.
    reader.renewCharacterRuns();
    // Form-field data and the pictures of the other stories come over
    // from IN with their data blocks.
    parts.pictures(reader, writer);
    parts.progress(23);
    parts.styles(reader, writer);
    parts.progress(24);

    parts.notes(eFootnote, reader, writer);
    parts.notes(eEndnote, reader, writer);

    for (TextTypeEnums type : {eTextBoxText, eHeaderTextBoxText}) {
        WrdStoryTable stories(type);
        reader.read(stories);
        writer.write(stories);
    }
    parts.progress(28);

    {
        WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
        reader.read(owners);
        if (owners.table->getNumberOfStrings())
            writer.write(owners);
    }
    parts.progress(31);
    parts.annotations(reader, writer);
    parts.progress(35);

    // Sections belong to the main text.
    if (written[eMainText] != 0)
        parts.sections(reader, writer, written[eMainText]);
    parts.progress(38);
    parts.headerPositions(reader, writer);
    parts.progress(42);

    // The counts of all eight stories are known here. Every story is passed on, even one with a
    // count of 0, so a caller's own version of this step has to cope with that.
    for (int story = 0; story < 8; ++story)
        parts.characterRuns(story, reader, writer, written[story]);
    parts.progress(56);
    for (int story = 0; story < 8; ++story)
        parts.paragraphRuns(story, reader, writer, written[story]);
    parts.progress(70);

    copyNamed(reader, writer, eRevisionAuthors);
    // The field tables, in the writer's story order.
    for (TextTypeEnums type : {eMainText, eFootnoteText, eHeaderText, eAnnotationText, eEndnoteText, eTextBoxText,
                               eHeaderTextBoxText})
        parts.fields(type, reader, writer);
    parts.progress(73);
    parts.shapeAnchors(eMainText, reader, writer);
    parts.shapeAnchors(eHeaderText, reader, writer);
    parts.progress(77);
    parts.bookmarks(reader, writer);
    parts.progress(79);
    parts.annotationBookmarks(reader, writer);
    parts.progress(81);
    std::vector<std::string> leftOut;
    // A table whose record cannot be read is left out, with a warning, as
    // the late records are: the document it opened as is saved.
    const auto unlessUnreadable = [&](const char* what, const std::function<void()>& step) {
        try {
            step();
        } catch (const CsException& e) {
            if (e.m_code != 2001)
                throw;
            leftOut.push_back(std::string("left out of the save: ") + what + " (the record cannot be read)");
        }
    };
    unlessUnreadable("the subdocuments", [&] { parts.subdocuments(reader, writer); });
    copyNamed(reader, writer, eFileNames);
    parts.progress(83);
    // Has to stay below the style sheet and the paragraph loop, since the overrides in use are
    // known to the reader only after both have been read.
    parts.lists(reader, writer);
    parts.progress(85);
    parts.fonts(reader, writer);
    parts.progress(87);
    copyDocumentProperties(reader, writer, factory);
    parts.progress(89);
    {
        WrdAssociatedStrings strings;
        reader.read(strings);
        writer.write(strings);
    }
    parts.progress(91);
    copyNamed(reader, writer, eProtectionUsers);
    unlessUnreadable("the protection ranges", [&] { parts.protectionRanges(reader, writer); });
    copyLateRecords(reader, writer, factory, leftOut);
    parts.xmlElements(reader, writer);
    std::unique_ptr<WrdXmlSchemaTable> schemas = made<WrdXmlSchemaTable>(factory, eWrdXmlSchemaTable);
    reader.read(*schemas);
    writer.write(*schemas);
    parts.progress(95);

    writer.copyUninteresting(reader);
    parts.progress(98);
    writer.finish();
    reader.finish();
    // The writer's own messages are fetched after its finish(), so those it adds up to that point
    // are included; they follow the ones collected here.
    leftOut.insert(leftOut.end(), writer.leftOut().begin(), writer.leftOut().end());
    // Warnings wait until both sides are finished. If an exception ends the save earlier, none is
    // given, so a warning tells the caller that the file was completed.
    for (const std::string& message : leftOut)
        parts.warn(message);
    return 0;
}
