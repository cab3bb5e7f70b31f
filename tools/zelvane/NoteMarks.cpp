/*
 * Lists a Word document's notes, annotations, field data blocks and XML markup, one text line per
 * item. The sections come in a fixed order, and their tables and blocks are filled by the one
 * reader passed in, just before they are printed. Strings from the document are written as hex
 * digits, so spaces or line breaks inside them cannot split a line, and an empty one becomes "-"
 * to keep its place.
 */
#include "tools/zelvane/NoteMarks.h"

#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsString.h"

#include <cstdio>

namespace zelvane {

namespace {

// The bytes 3f 0a give "3f0a". A null pointer ends the loop at once and gives "-", whatever n
// says.
std::string hex(const unsigned char* p, uint32_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint32_t i = 0; p && i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out.empty() ? "-" : out;
}

// Four digits per unit, so "Ab" gives 00410062; b has room for those four and the terminator.
std::string units(const CsString& s)
{
    std::string out;
    char b[5];
    for (uint32_t i = 0; i < s.m_ulCount; ++i) {
        std::snprintf(b, sizeof b, "%04x", s.m_pBuffer[i]);
        out += b;
    }
    return out.empty() ? "-" : out;
}

// The same form as units() for the other string type, which is read through getCharacter once its
// buffer is known not to be null.
std::string text16(const OcText& t)
{
    std::string out;
    char b[5];
    for (uint32_t i = 0; t.m_pBuffer && i < t.m_length; ++i) {
        std::snprintf(b, sizeof b, "%04x", t.getCharacter(i));
        out += b;
    }
    return out.empty() ? "-" : out;
}

// Indexed by story number. The order must match TextTypeEnums, since describeNoteMarks casts the
// same index to that type when it asks for a data block.
const char* const kStories[8] = {"main", "footnotes", "headers", "macro",
                                 "annotations", "endnotes", "textboxes", "headertextboxes"};

} // namespace

std::string describeDataBlock(const WrdFormFieldBinaryData& d)
{
    // A raw block has just its length and bytes printed: the two bytes 01 ff give "raw 2 01ff",
    // and an empty block gives "raw 0 -".
    if (d.isRaw)
        return "raw " + std::to_string(d.rawData.m_length) + " " + hex(d.rawData.m_pBuffer, d.rawData.m_length);
    return "link lead=" + std::to_string(d.leadByteIs8 ? 8 : 0) + " absolute=" + std::to_string(d.absolute) +
           " display=" + units(d.displayName) + " frame=" + units(d.frameName) + " address=" + units(d.address) +
           " file=" + hex(d.filePath.m_pBuffer, d.filePath.m_length) + " unicode=" + text16(d.unicodePath) +
           " ansi=" + hex(d.ansiText.m_pBuffer, d.ansiText.m_length) +
           " extra=" + hex(d.extraData.m_pBuffer, d.extraData.m_length) + " location=" + units(d.location);
}

std::string describeNoteMarks(WrdBinaryReader& reader)
{
    std::string out;
    for (NoteTypeEnums type : {eFootnote, eEndnote}) {
        // The type given to the constructor decides which notes the table stands for, so footnotes
        // and endnotes need a table of their own.
        WrdNoteTable notes(type);
        reader.read(notes);
        for (uint32_t i = 0; i < notes.getNumberOfNotes(); ++i) {
            const WrdNote& n = *notes.getNote(i);
            // A note referenced at 12 whose text starts at 0 and is 5 long prints as "12 0+5",
            // followed by its automatic numbering flag.
            out += std::string("note ") + (type == eFootnote ? "footnotes " : "endnotes ") +
                   std::to_string(n.referenceCP) + " " + std::to_string(n.textCP) + "+" +
                   std::to_string(n.textLength) + " " + std::to_string(n.autoNumbered) + "\n";
        }
    }
    WrdAnnotationTable annotations;
    reader.read(annotations);
    for (uint32_t i = 0; i < annotations.getNumberOfAnnotations(); ++i) {
        const WrdAnnotation& a = *annotations.getAnnotation(i);
        const WrdDateTime& d = a.getDateTime();
        char date[64];
        // The year is held as an offset from 1900, so 108 prints as 2008. Numbers are not padded:
        // 5 March at 9:07 ends in "3-5 9:7".
        std::snprintf(date, sizeof date, "%d-%d-%d %d:%d", d.year + 1900, d.month, d.dayOfMonth, d.hours, d.minutes);
        out += "annotation " + std::to_string(a.referenceCP) + " " + std::to_string(a.textCP) + "+" +
               std::to_string(a.textLength) + " " + units(a.getDescriptor().initials) + " " +
               std::to_string(a.getDescriptor().authorIndex) + " " + std::to_string(a.getDescriptor().bookmarkTag) +
               " " + date + "\n";
    }
    reader.renewCharacterRuns();
    for (int story = 0; story < 8; ++story) {
        for (const auto& location : reader.getFormFieldLocations(story)) {
            WrdFormFieldBinaryData d;
            // The story and position must be set before the read, as they tell the reader which
            // block to load. A new object per location keeps fields of the previous block out of
            // the line.
            d.textType = static_cast<TextTypeEnums>(story);
            d.cp = location.first;
            reader.read(d);
            out += std::string("data ") + kStories[story] + " " + std::to_string(d.cp) + " " + describeDataBlock(d) +
                   "\n";
        }
    }
    WrdXmlSchemaTable schemas;
    reader.read(schemas);
    for (uint32_t i = 0; i < schemas.schemas.m_count; ++i) {
        const WrdXmlSchema& s = *schemas.schemas[i];
        out += "xml-schema " + units(s.name) + " elements=";
        // A schema with no elements leaves nothing after the equals sign, while an element with an
        // empty name shows as "-".
        for (uint32_t e = 0; e < s.elementNames.m_count; ++e)
            out += (e ? "," : "") + units(*s.elementNames[e]);
        out += " attributes=";
        for (uint32_t a = 0; a < s.attributeNames.m_count; ++a)
            out += (a ? "," : "") + units(*s.attributeNames[a]);
        out += "\n";
    }
    WrdXmlElementTable elements;
    reader.read(elements);
    for (uint32_t i = 0; i < elements.elements.m_count; ++i) {
        const WrdXmlElement& e = *elements.elements[i];
        // The mask keeps the index within the eight names, so a type of 9 would print as
        // "footnotes".
        out += std::string("xml-element ") + kStories[e.textType & 7] + " " + std::to_string(e.startCP) + "-" +
               std::to_string(e.endCP) + " " + std::to_string(e.firstId) + " " + std::to_string(e.secondId) + " " +
               std::to_string(e.displayType);
        // Attributes follow on the same line as firstId:secondId=value, the value in hex units.
        for (uint32_t a = 0; a < e.attributes.m_count; ++a)
            out += " " + std::to_string(e.attributes[a]->firstId) + ":" + std::to_string(e.attributes[a]->secondId) +
                   "=" + units(e.attributes[a]->value);
        out += "\n";
    }
    return out;
}

} // namespace zelvane
