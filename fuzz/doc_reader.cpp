// Fuzz target: the Word reader front end. The input is opened as a .doc with
// a fixed password (so protected documents are decrypted and read as well),
// then the text of every story, both text-box story tables, the header
// table and every paragraph and character run of every story are read
// (once more through renewCharacterRuns); then the style sheet is read and
// a paragraph, a run and a table of every style are resolved; then every
// document-level record; then the
// lists, overrides, fonts and embedded fonts (in chunks) are read and every
// paragraph level looked up. All through the optimized reader, which notes
// the overrides the styles and runs use. First of all the string tables, the
// field table of every story and both bookmark tables are read, each on its
// own; then every picture with its shape and blip, the whole document
// drawing and the shape anchors; last the notes, the annotations, every
// form-field data block and the custom XML tables.
// Seeds: the plain fixtures of
// formats/word/tests/data and the
// protected ones of formats/storage/tests/data/office.
#include "formats/common/OcCustomProperties.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcMsoEnvelope.h"
#include "formats/common/OcSmartTags.h"
#include "formats/common/OcSummary.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdOptimizedBinaryReader.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

// Each table on its own: a damaged one does not keep the others unread.
template <class F> void attempt(F read)
{
    try {
        read();
    } catch (const CsException&) {
    }
}

void readMarks(WrdBinaryReader& reader)
{
    attempt([&] {
        WrdAssociatedStrings strings;
        reader.read(strings);
    });
    attempt([&] {
        WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
        reader.read(owners);
    });
    for (StringWithDataTableTypeEnums type : {eRevisionAuthors, eFileNames, eListNames, eProtectionUsers})
        attempt([&] {
            WrdStringWithDataTypedTable table(type, new WrdStringWithDataTable());
            reader.read(table);
        });
    for (int story = 0; story < 8; ++story)
        if (story != eMacroText)
            attempt([&] {
                WrdFieldPositionTable fields(static_cast<TextTypeEnums>(story));
                reader.read(fields);
            });
    for (TextTypeEnums type : {eMainText, eAnnotationText})
        attempt([&] {
            WrdBookmarkTable bookmarks(type);
            reader.read(bookmarks);
        });
}

template <class T> void readOne(WrdBinaryReader& reader)
{
    attempt([&] {
        T record;
        reader.read(record);
    });
}

void readDocumentRecords(WrdBinaryReader& reader)
{
    readOne<WrdDocumentProperties>(reader);
    readOne<WrdCustomization>(reader);
    readOne<WrdRoutingSlip>(reader);
    readOne<WrdUserRestrictionTable>(reader);
    readOne<WrdVariableTable>(reader);
    readOne<WrdVersionInfoTable>(reader);
    readOne<WrdWorkBookTable>(reader);
    readOne<OcMsoEnvelope>(reader);
    readOne<OcSummary>(reader);
    readOne<OcCustomProperties>(reader);
    readOne<OcSmartTags>(reader);
    readOne<OcMacros>(reader);
    readOne<OcDocumentProperties>(reader);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    static const unsigned char password[] = "Zelvane-RC4";
    try {
        WrdOptimizedBinaryReader reader;
        if (reader.start(f, password) == 0) {
            readMarks(reader);
            attempt([&] {
                WrdPicturesReport pictures;
                WrdReadPicturesAndDrawings(reader, pictures);
            });
            for (int story = 0; story < 8; ++story) {
                WrdText text(static_cast<TextTypeEnums>(story), 0, 0);
                text.text.allocBuffer(512, true);
                for (int guard = 0; guard < 100000; ++guard) {
                    text.text.m_length = 0;
                    reader.read(text);
                    if (text.text.m_length == 0)
                        break;
                    text.text.m_tag += static_cast<int32_t>(text.text.m_length);
                }
            }
            WrdStoryTable boxes(eTextBoxText), headerBoxes(eHeaderTextBoxText);
            reader.read(boxes);
            reader.read(headerBoxes);
            WrdCPTableHeaders headers;
            reader.read(headers);
            walkWordRuns(reader, WrdRunCallbacks());
            reader.renewCharacterRuns();
            WrdObjectFactory factory;
            std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
            reader.read(*sheet);
            for (uint32_t i = 0; i < sheet->getNumberOfStyles() && i < 4096; ++i) {
                const uint16_t istd = static_cast<uint16_t>(i);
                WrdParagraphProperties paragraph;
                paragraph.setParagraphStyleIndex(istd);
                sheet->resolve(paragraph);
                WrdCharacterProperties run;
                run.setStyleIndex(istd);
                sheet->resolve(run, istd);
                WrdTableProperties table;
                table.setTableStyleIndex(istd);
                sheet->resolve(table);
            }
            readDocumentRecords(reader);
            std::unique_ptr<WrdListFormatOverrideTable> overrides(
                static_cast<WrdListFormatOverrideTable*>(factory.createObject(eWrdListFormatOverrideTable)));
            std::unique_ptr<WrdListFormatTable> lists(
                static_cast<WrdListFormatTable*>(factory.createObject(eWrdListFormatTable)));
            reader.read(*overrides);
            reader.read(*lists);
            for (uint32_t i = 0; i < overrides->count(); ++i) {
                for (uint8_t level = 0; level < 10; ++level) {
                    try {
                        int32_t start = 0;
                        NumberFormatEnums format = eNumberFormatArabic;
                        overrides->getNumberingInfo(i, level, *lists, start, format);
                        overrides->getLeadingIndent(i, level, *lists);
                        overrides->hasLevel(i, level, *lists);
                    } catch (const CsException&) {
                    }
                }
            }
            WrdFontFamilyNameTable fonts;
            reader.read(fonts);
            WrdEmbeddedTrueTypeFontTable embedded;
            reader.read(embedded);
            for (uint32_t i = 0; i < embedded.count(); ++i) {
                WrdEmbeddedTrueTypeFont& font = embedded.getFont(i);
                font.data.allocBuffer(4096);
                for (uint32_t at = 0; at < (1u << 20); at += font.data.m_length) {
                    font.data.m_type = at;
                    reader.read(font);
                    if (font.data.m_length == 0)
                        break;
                }
            }
            attempt([&] {
                WrdNoteTable footnotes(eFootnote), endnotes(eEndnote);
                reader.read(footnotes);
                reader.read(endnotes);
            });
            attempt([&] {
                WrdAnnotationTable annotations;
                reader.read(annotations);
            });
            for (int story = 0; story < 8; ++story)
                for (const auto& location : reader.getFormFieldLocations(story))
                    attempt([&] {
                        WrdFormFieldBinaryData block;
                        block.textType = static_cast<TextTypeEnums>(story);
                        block.cp = location.first;
                        reader.read(block);
                    });
            attempt([&] {
                WrdXmlSchemaTable schemas;
                reader.read(schemas);
            });
            attempt([&] {
                WrdXmlElementTable elements;
                reader.read(elements);
            });
        }
        reader.finish();
    } catch (const CsException&) {
    }
    std::fclose(f);
    return 0;
}
