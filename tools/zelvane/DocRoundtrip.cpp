#include "tools/zelvane/DocRoundtrip.h"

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
#include <memory>
#include <string>
#include <vector>

namespace zelvane {

namespace {

const uint32_t kTextPiece = 4096; // characters read and written at a time

template <class T> std::unique_ptr<T> made(const WrdObjectFactory& factory, WordObjectEnum kind)
{
    WrdObject* object = factory.createObject(kind);
    if (!object)
        throw CsException(1004);
    return std::unique_ptr<T>(static_cast<T*>(object));
}

// The text of every story, piece by piece, as UTF-16. Returns the number of
// characters written per story: the runs are kept inside them.
void copyText(WrdBinaryReader& reader, WrdBinaryWriter& writer, uint32_t written[8])
{
    const WrdFileInformationBlock& fib = reader.getFib();
    WrdText in(eMainText, 0, 0);
    in.text.allocBuffer(2 * kTextPiece, true);
    std::vector<unsigned short> units(kTextPiece);
    std::u16string widened;
    for (int story = 0; story < 8; ++story) {
        written[story] = 0;
        const TextTypeEnums type = static_cast<TextTypeEnums>(story);
        const int32_t count = fib.getNumberOfCharInText(type);
        if (count <= 0)
            continue;
        in.textType = type;
        uint32_t cp = 0;
        while (cp < static_cast<uint32_t>(count)) {
            in.text.m_tag = static_cast<int32_t>(cp);
            in.text.m_length = 0;
            reader.read(in);
            const uint32_t n = in.text.m_length;
            if (n == 0)
                break;
            if (units.size() < n)
                units.resize(n);
            if (in.text.m_encoding == CharacterEncoding_utf16) {
                std::memcpy(units.data(), in.text.m_pBuffer, 2u * n);
            } else {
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
        written[story] = cp;
    }
}

// A run kept inside the text written for its story; false when nothing of
// it is left.
bool keepInside(WrdTextRun& run, const uint32_t written[8])
{
    const uint32_t length = written[run.textType & 7];
    if (run.cp >= length)
        return false;
    if (run.length > length - run.cp)
        run.length = length - run.cp;
    return true;
}

void copyLists(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdListFormatOverrideTable> overrides =
        made<WrdListFormatOverrideTable>(factory, eWrdListFormatOverrideTable);
    std::unique_ptr<WrdListFormatTable> lists = made<WrdListFormatTable>(factory, eWrdListFormatTable);
    reader.read(*overrides);
    reader.read(*lists);
    if (lists->count() != 0)
        writer.write(*lists);
    if (overrides->count() != 0)
        writer.write(*overrides);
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

void copyWorkBooks(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdWorkBookTable> books = made<WrdWorkBookTable>(factory, eWrdWorkBookTable);
    reader.read(*books);
    if (books->getNumberOfWorkBooks() != 0)
        writer.write(*books);
}

// A record that does not suit its file gives way to the defaults, as the
// engine does.
void copyDocumentProperties(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdDocumentProperties> dop = made<WrdDocumentProperties>(factory, eWrdDocumentProperties);
    try {
        reader.read(*dop);
    } catch (const CsException& e) {
        if (e.m_code != 2001)
            throw;
        dop = made<WrdDocumentProperties>(factory, eWrdDocumentProperties);
    }
    writer.write(*dop);
}

// The later document-level records that the writer does not carry over from
// the source itself (variables, customizations, the routing slip, the
// summary streams and "Macros" come from there).
void copyLateRecords(WrdBinaryReader& reader, WrdBinaryWriter& writer, const WrdObjectFactory& factory)
{
    std::unique_ptr<WrdUserRestrictionTable> ranges =
        made<WrdUserRestrictionTable>(factory, eWrdUserRestrictionTable);
    reader.read(*ranges);
    writer.write(*ranges);
    std::unique_ptr<WrdVersionInfoTable> versions = made<WrdVersionInfoTable>(factory, eWrdVersionInfoTable);
    reader.read(*versions);
    writer.write(*versions);

    OcMsoEnvelope envelope;
    reader.read(envelope);
    if (envelope.m_present)
        writer.write(envelope);
}

} // namespace

int copyWordDocument(FILE* in, const unsigned short* password, FILE* out, bool* wasProtected)
{
    // The optimized reader notes the list overrides that the style sheet and
    // the paragraphs use; every story's paragraphs are read before the lists.
    WrdOptimizedBinaryReader reader;
    const int opened = reader.start(in, password);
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

    // The version the engine's import sets, and the document's language.
    OcDocumentProperties properties;
    properties.version = eWord2003;
    properties.language = fib.lid;
    writer.write(properties);

    uint32_t written[8];
    copyText(reader, writer, written);
    // One reading of every run finds the characters of pictures; the run
    // writer points them at the copies.
    reader.renewCharacterRuns();
    // Form-field data and the pictures of the other stories come over
    // from IN with their data blocks.
    WrdCopyPictures(reader, writer, true);
    {
        std::unique_ptr<WrdStyleSheet> sheet = made<WrdStyleSheet>(factory, eWrdStyleSheet);
        reader.read(*sheet);
        writer.write(*sheet);
    }

    for (NoteTypeEnums type : {eFootnote, eEndnote}) {
        std::unique_ptr<WrdNoteTable> notes = made<WrdNoteTable>(factory, eWrdNoteTable);
        notes->noteType = type;
        reader.read(*notes);
        writer.write(*notes);
    }

    for (TextTypeEnums type : {eTextBoxText, eHeaderTextBoxText}) {
        WrdStoryTable stories(type);
        reader.read(stories);
        writer.write(stories);
    }

    {
        WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
        reader.read(owners);
        if (owners.table->getNumberOfStrings())
            writer.write(owners);
    }
    std::unique_ptr<WrdAnnotationTable> annotations = made<WrdAnnotationTable>(factory, eWrdAnnotationTable);
    reader.read(*annotations);
    writer.write(*annotations);

    // Sections belong to the main text.
    if (written[eMainText] != 0) {
        std::unique_ptr<WrdSectionTextRun> section = made<WrdSectionTextRun>(factory, eWrdSectionTextRun);
        section->cp = 0;
        for (uint32_t step = 0; step <= written[eMainText]; ++step) {
            reader.read(*section);
            if (section->length == 0)
                break;
            const uint32_t next = section->cp + section->length;
            if (next <= section->cp)
                break;
            writer.write(*section);
            section->cp = next;
        }
    }

    WrdCPTableHeaders headers;
    reader.read(headers);
    if (headers.cps.m_count != 0)
        writer.write(headers);

    std::unique_ptr<WrdCharacterTextRun> character = made<WrdCharacterTextRun>(factory, eWrdCharacterTextRun);
    for (int story = 0; story < 8; ++story) {
        character->textType = static_cast<TextTypeEnums>(story);
        character->cp = 0;
        for (uint32_t step = 0; step < written[story]; ++step) {
            reader.read(*character);
            if (character->length == 0)
                break;
            const uint32_t next = character->cp + character->length;
            if (!keepInside(*character, written))
                break;
            writer.write(*character);
            character->cp = next;
        }
    }

    std::unique_ptr<WrdParagraphTextRun> paragraph = made<WrdParagraphTextRun>(factory, eWrdParagraphTextRun);
    for (int story = 0; story < 8; ++story) {
        paragraph->textType = static_cast<TextTypeEnums>(story);
        paragraph->cp = 0;
        for (uint32_t step = 0; step < written[story]; ++step) {
            reader.read(*paragraph);
            if (paragraph->length == 0)
                break;
            const uint32_t next = paragraph->cp + paragraph->length;
            if (!keepInside(*paragraph, written))
                break;
            writer.write(*paragraph);
            paragraph->cp = next;
        }
    }

    copyNamed(reader, writer, eRevisionAuthors);
    // The field tables, in the writer's story order.
    for (TextTypeEnums type : {eMainText, eFootnoteText, eHeaderText, eAnnotationText, eEndnoteText, eTextBoxText,
                               eHeaderTextBoxText}) {
        WrdFieldPositionTable fields(type);
        reader.read(fields);
        writer.write(fields);
    }
    WrdCopyShapeAnchors(reader, writer);
    for (TextTypeEnums type : {eMainText, eAnnotationText}) {
        WrdBookmarkTable bookmarks(type);
        reader.read(bookmarks);
        writer.write(bookmarks);
    }
    copyWorkBooks(reader, writer, factory);
    copyNamed(reader, writer, eFileNames);
    copyLists(reader, writer, factory);
    copyNamed(reader, writer, eListNames);
    copyFonts(reader, writer, factory);
    copyDocumentProperties(reader, writer, factory);
    {
        WrdAssociatedStrings strings;
        reader.read(strings);
        writer.write(strings);
    }
    copyNamed(reader, writer, eProtectionUsers);
    copyLateRecords(reader, writer, factory);
    std::unique_ptr<WrdXmlElementTable> elements = made<WrdXmlElementTable>(factory, eWrdXmlElementTable);
    reader.read(*elements);
    writer.write(*elements);
    std::unique_ptr<WrdXmlSchemaTable> schemas = made<WrdXmlSchemaTable>(factory, eWrdXmlSchemaTable);
    reader.read(*schemas);
    writer.write(*schemas);

    writer.copyUninteresting(reader);
    writer.finish();
    reader.finish();
    return 0;
}

} // namespace zelvane
