// Notes, annotations, form-field data blocks and custom XML tables: the model,
// reading them from documents built here and from a LibreOffice fixture, and
// writing them (records, places in a written document, read back).
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOVectorStream.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdXmlElementTableWriter.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdFormFieldDescription.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdXmlElement.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace word_notes_test {

using namespace wordtest;

namespace {

// ZV_SOURCE_DIR must expand to a string literal, since the compiler joins it to the path that
// follows. The closing slash lets a test append a bare file name, as LibreOfficeFixture does with
// forms.doc.
const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";

// Holds an open file for the length of a scope. A failed fopen leaves f null and is not reported
// here, so the test has to assert on f before it passes the handle on; the destructor skips fclose
// in that case.
struct File
{
    FILE* f;
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
};

// Stores the low byte first whatever the host's byte order. The buffer grows, zero filled, when
// the two bytes lie past its end, so one function both patches a header field and appends: add16
// calls it with at equal to the size. For example 0xA5EC at 0 gives the bytes EC A5.
void put16(Bytes& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The low half goes in first, which keeps the whole value little-endian. Both halves go through
// put16, so a write at the end grows the buffer in two steps of 2 bytes.
void put32(Bytes& b, size_t at, uint32_t v)
{
    put16(b, at, static_cast<uint16_t>(v));
    put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

void add8(Bytes& b, uint8_t v) { b.push_back(v); }
void add16(Bytes& b, uint16_t v) { put16(b, b.size(), v); }
void add32(Bytes& b, uint32_t v) { put32(b, b.size(), v); }
// The bytes go in as they are: no count before them and no terminator after them. A caller that
// needs either adds it itself.
void addBytes(Bytes& b, const unsigned char* p, size_t n) { b.insert(b.end(), p, p + n); }
void addUnits(Bytes& b, const std::u16string& s)
{
    for (char16_t c : s)
        add16(b, static_cast<uint16_t>(c));
}

// Takes the length from the count and not from a terminator, so a stray null inside the string
// would show up in a comparison. The cast relies on the buffer's units being 16 bits wide, as
// char16_t is.
std::u16string text(const CsString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount);
}

// Narrows each unit to one char, which keeps its value for ASCII only. The fixture test uses it
// for addresses and locations, which it compares as plain strings.
std::string ascii(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

// A document whose stories hold the given numbers of characters (one 8-bit
// piece covers them all and the closing mark), with the given table-stream
// structures at their pairs and an optional "Data" stream.
struct NotesDoc
{
    // One length per story, in the order of the file header. The tests here use index 0 for the
    // main text, 1 for footnotes, 4 for annotations and 5 for endnotes. Character positions run
    // through the stories in this order, so with counts of 100 and 20 the footnotes cover
    // positions 100 to 119.
    uint32_t counts[8] = {100, 0, 0, 0, 0, 0, 0, 0};
    // How many offset and length pairs the header claims to have. Pair i exists for a reader only
    // when i is below this number: with 139 the last one is pair 138. build() still writes the
    // bytes of an entry beyond the count, so lowering this number alone hides a table.
    uint16_t pairs = 164;
    // Key: the index of the pair. Value: the bytes that the pair points to. The map is walked in
    // ascending order, so the same entries give the same table stream whatever order a test adds
    // them in.
    std::map<uint16_t, Bytes> entries;
    // Pairs given as they are, pointing wherever.
    std::map<uint16_t, std::pair<uint32_t, uint32_t>> rawPairs;
    // When this is empty the compound file gets no "Data" stream at all, rather than one of zero
    // length.
    Bytes data;

    // Puts the whole file together in memory: the header and text in one stream, the piece table
    // and the given structures in another, then both inside a compound file. Nothing is checked
    // here, which is what lets the tests describe broken documents.
    Bytes build() const
    {
        // The text starts well behind the header. The pairs begin at 154 and 164 of them take 1312
        // bytes, so they end at 1466. A pair index of 237 or more would be written over the text.
        const uint32_t textAt = 2048;
        uint32_t total = 0;
        for (uint32_t c : counts)
            total += c;
        // One character more than the stories hold, for the closing mark. With the default counts
        // that is 2048 + 100 + 1 = 2149 bytes. All of it is filled with 'x' and the header part is
        // then cleared to zero.
        Bytes wd(textAt + total + 1, 'x');
        std::fill(wd.begin(), wd.begin() + textAt, 0);
        put16(wd, 0, 0xA5EC);
        put16(wd, 2, 193);
        put16(wd, 4, 0x2000);
        // Bit 0x0200 selects the table stream named "1Table", the name given to it further down;
        // the two have to change together. Bit 0x0004 says that the text is described by a piece
        // table.
        put16(wd, 10, 0x0004 | 0x0200);
        put32(wd, 24, textAt);
        put32(wd, 28, textAt + total + 1);
        // These two counts fix where the later parts of the header lie. Fourteen 16-bit values
        // from byte 34 end at 62, where the next count stands; twenty-two 32-bit values from byte
        // 64 end at 152, where the number of pairs stands. Changing 14 or 22 would mean moving
        // everything behind it.
        put16(wd, 32, 14);
        put16(wd, 62, 22);
        // The story lengths are the values 3 to 10 of the 32-bit group, so they lie at bytes 76 to
        // 104.
        for (int k = 0; k < 8; ++k)
            put32(wd, 64 + 4 * (3 + k), counts[k]);
        put16(wd, 152, pairs);
        const size_t pairAt = 154;

        // The piece table comes first in the stream and takes 21 bytes: the type byte 2, a length
        // of 16, two character positions of 4 bytes and one piece descriptor of 8. The first entry
        // of a test therefore starts at offset 21.
        Bytes table;
        add8(table, 2);
        add32(table, 4 * 2 + 8);
        add32(table, 0);
        add32(table, total + 1);
        add16(table, 0);
        // The high bit pattern marks 8-bit text, and for such text the file offset is stored
        // doubled: text at 2048 is stored as 4096 with 0x40000000 added. Leaving out either half
        // would send the reader to the wrong bytes.
        add32(table, 0x40000000u | (textAt * 2));
        add16(table, 0);
        put32(wd, pairAt + 8 * 33, 0);
        put32(wd, pairAt + 8 * 33 + 4, static_cast<uint32_t>(table.size()));
        for (const auto& e : entries) {
            // The size of the table before the insertion is the offset of this entry, so the pair
            // has to be written before the bytes are appended.
            put32(wd, pairAt + 8 * e.first, static_cast<uint32_t>(table.size()));
            put32(wd, pairAt + 8 * e.first + 4, static_cast<uint32_t>(e.second.size()));
            table.insert(table.end(), e.second.begin(), e.second.end());
        }
        // Written after the entries, so a raw pair wins when both name the same index. No bytes
        // are added for it, so offset 0x10000 really lies outside the small table stream.
        for (const auto& e : rawPairs) {
            put32(wd, pairAt + 8 * e.first, e.second.first);
            put32(wd, pairAt + 8 * e.first + 4, e.second.second);
        }
        std::vector<StreamSpec> streams = {{"WordDocument", wd}, {"1Table", table}};
        if (!data.empty())
            streams.push_back({"Data", data});
        return compoundFile(streams);
    }
};

// Packs character positions as consecutive 32-bit values, the form in which a position table
// begins. Data that belongs to the positions is appended by the caller.
Bytes cps(std::initializer_list<uint32_t> values)
{
    Bytes b;
    for (uint32_t v : values)
        add32(b, v);
    return b;
}

// A 30-byte author descriptor: the count as stored, the units given.
Bytes atrd(uint16_t cch, const std::u16string& units, int16_t author, int32_t tag)
{
    Bytes b;
    add16(b, cch);
    addUnits(b, units);
    // The 2-byte count and nine 2-byte units fill exactly 20 bytes. Shorter initials are padded
    // with zeros, and units beyond the ninth would be cut off, so the author index always lands at
    // byte 20. The count is stored as given, even where it disagrees with the units.
    b.resize(20, 0);
    add16(b, static_cast<uint16_t>(author));
    add32(b, 0);
    add32(b, static_cast<uint32_t>(tag));
    return b;
}

// A 4-byte DTTM.
void addDttm(Bytes& b, int year, int month, int day, int hour, int minute)
{
    // Minutes take bits 0 to 5, hours 6 to 10 and the day 11 to 15; the second word has the month
    // in bits 0 to 3 and the years since 1900 above it. 4 March 2024, 05:06 gives 6 + 320 + 8192 =
    // 8518, then 3 + 124 * 16 = 1987. The weekday bits stay 0.
    add16(b, static_cast<uint16_t>(minute | (hour << 6) | (day << 11)));
    add16(b, static_cast<uint16_t>(month | ((year - 1900) << 4)));
}

// The reader is started on a pointer into file, so the bytes have to live as long as it does.
// Declaring file before reader ensures this: members are destroyed in reverse order. Swapping the
// two would also start from a buffer that is destroyed first.
struct OpenDoc
{
    Bytes file;
    WrdBinaryReader reader;
    explicit OpenDoc(const NotesDoc& doc) : file(doc.build())
    {
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
    }
};

} // namespace

TEST(WordNotesModel, DefaultsOwnershipAndClones)
{
    // createObject returns a pointer to a base type that the caller owns. The casts are therefore
    // only right for the type constant passed in, and the unique_ptr frees the object.
    WrdObjectFactory factory;
    std::unique_ptr<WrdAnnotationReferenceDescriptor> descriptor(
        static_cast<WrdAnnotationReferenceDescriptor*>(factory.createObject(eWrdAnnotationReferenceDescriptor)));
    EXPECT_EQ(descriptor->initials.m_ulCount, 0u);
    EXPECT_EQ(descriptor->bookmarkTag, -1);
    EXPECT_EQ(descriptor->authorIndex, 0);

    WrdAnnotationReferenceDescriptorTable descriptors;
    descriptors.setNumberOfAnnotationReferences(0);
    EXPECT_EQ(descriptors.getNumberOfAnnotationReferences(), 0);
    // Growing from 0 to 3 has to construct real descriptors. Memory that was merely zero filled
    // would give a bookmark tag of 0 instead of the -1 that the loop below expects.
    descriptors.setNumberOfAnnotationReferences(3);
    ASSERT_EQ(descriptors.getNumberOfAnnotationReferences(), 3);
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(descriptors.getDescriptor(i).bookmarkTag, -1);

    // append takes the raw pointer and the test does not delete the notes. Clone makes new notes:
    // the pointers at index 1 differ while their contents agree, so original and copy can be
    // destroyed independently.
    WrdNoteTable notes(eEndnote);
    for (uint32_t i = 0; i < 2; ++i) {
        WrdNote* note = new WrdNote();
        note->referenceCP = 10 * i;
        note->textLength = 5;
        notes.append(note);
    }
    std::unique_ptr<WrdNoteTable> copy(notes.clone());
    EXPECT_EQ(copy->noteType, eEndnote);
    ASSERT_EQ(copy->getNumberOfNotes(), 2u);
    EXPECT_NE(copy->getNote(1), notes.getNote(1));
    EXPECT_EQ(copy->getNote(1)->referenceCP, 10u);
    // Indices run from 0 to count - 1. With two notes, 2 is the first one outside and gives 1005.
    // The helper thrown returns the error code, or 0 when nothing was thrown.
    EXPECT_EQ(thrown([&] { copy->getNote(2); }), 1005);

    std::unique_ptr<WrdAnnotation> annotation(static_cast<WrdAnnotation*>(factory.createObject(eWrdAnnotation)));
    annotation->getDescriptor().initials.append("AB");
    annotation->getDateTime().year = 124;
    WrdAnnotationTable annotations;
    // release() gives up the test's ownership as the table receives the pointer; keeping it in the
    // unique_ptr as well would free the annotation twice.
    annotations.append(annotation.release());
    std::unique_ptr<WrdAnnotationTable> annotationsCopy(annotations.clone());
    EXPECT_EQ(text(annotationsCopy->getAnnotation(0)->getDescriptor().initials), u"AB");
    EXPECT_EQ(annotationsCopy->getAnnotation(0)->getDateTime().year, 124);
    EXPECT_EQ(thrown([&] { annotationsCopy->getAnnotation(1); }), 1005);

    WrdFormFieldBinaryData raw;
    const unsigned char bytes[] = {9, 8, 7};
    raw.isRaw = true;
    raw.rawData.copyBuffer(bytes, 3);
    std::unique_ptr<WrdFormFieldBinaryData> rawCopy(raw.clone());
    EXPECT_TRUE(rawCopy->isRaw);
    EXPECT_TRUE(rawCopy->rawData == raw.rawData);
    // Equal contents in a different buffer: the clone has copied the bytes. Sharing one buffer
    // would leave the survivor with a dangling pointer once the other is destroyed.
    EXPECT_NE(rawCopy->rawData.m_pBuffer, raw.rawData.m_pBuffer);
}

TEST(WordNotesModel, XmlContainers)
{
    WrdXmlElement element;
    EXPECT_EQ(element.displayType, WrdXmlElement::eDisplayType2);
    // 0 and 3 are the values on either side of the valid range 1 to 2. A refused value must leave
    // the previous type in place, so the check runs after each attempt and not once at the end.
    for (int bad : {0, 3}) {
        EXPECT_EQ(thrown([&] { element.setDisplayType(static_cast<WrdXmlElement::DisplayType>(bad)); }), 1004);
        EXPECT_EQ(element.displayType, WrdXmlElement::eDisplayType2);
    }
    element.setDisplayType(WrdXmlElement::eDisplayType1);
    EXPECT_EQ(element.displayType, WrdXmlElement::eDisplayType1);

    WrdXmlElementTable elements;
    WrdXmlSchemaTable schemas;
    WrdXmlSchema schema;
    // A null pointer is refused at all five entry points with the same code. The sum of the counts
    // below is 0 only if none of the calls stored an entry before it threw.
    EXPECT_EQ(thrown([&] { element.appendAttribute(ChAutoPtr<WrdXmlAttribute>()); }), 1004);
    EXPECT_EQ(thrown([&] { elements.append(ChAutoPtr<WrdXmlElement>()); }), 1004);
    EXPECT_EQ(thrown([&] { schemas.append(ChAutoPtr<WrdXmlSchema>()); }), 1004);
    EXPECT_EQ(thrown([&] { schema.appendElement(ChAutoPtr<CsString>()); }), 1004);
    EXPECT_EQ(thrown([&] { schema.appendAttribute(ChAutoPtr<CsString>()); }), 1004);
    EXPECT_EQ(element.attributes.m_count + elements.elements.m_count + schemas.schemas.m_count +
                  schema.elementNames.m_count + schema.attributeNames.m_count,
              0u);

    ChAutoPtr<WrdXmlAttribute> attribute(new WrdXmlAttribute());
    element.appendAttribute(attribute);
    // Appending moves the object out of the caller's pointer, even though that pointer is a named
    // variable. Code that still needs the attribute afterwards has to reach it through the
    // element.
    EXPECT_EQ(attribute.getValue(), nullptr);
    EXPECT_EQ(element.attributes.m_count, 1u);
    elements.append(ChAutoPtr<WrdXmlElement>(new WrdXmlElement()));
    // clear() must leave a table that can be filled again, hence the append after it.
    elements.clear();
    EXPECT_EQ(elements.elements.m_count, 0u);
    elements.append(ChAutoPtr<WrdXmlElement>(new WrdXmlElement()));
    EXPECT_EQ(elements.elements.m_count, 1u);
}

TEST(WordNotesReader, Notes)
{
    struct Case
    {
        const char* name;
        NoteTypeEnums type;
        std::map<uint16_t, Bytes> entries;
        std::map<uint16_t, std::pair<uint32_t, uint32_t>> rawPairs;
        int error;
        // The text range of each note, as start and length. An empty list stands both for
        // documents without notes and for cases that end in an error, where the contents are not
        // looked at.
        std::vector<std::pair<uint32_t, int32_t>> expected; // text CP, length
    };
    // A reference table for two notes: three positions, the last one closing the table, then a
    // 16-bit value per note. That is 12 + 4 = 16 bytes, and the reader gets the number of notes
    // back as (16 - 4) / 6 = 2. The value 1 marks the first note as numbered automatically.
    Bytes twoRefs = cps({5, 40, 300});
    add16(twoRefs, 1);
    add16(twoRefs, 0);
    // A note's length is the distance to the next text position: 0, 12, 30 gives 12 and 18. Where
    // the positions fall, as from 12 to 8, the length is 0 and not -4. Nine bytes of references
    // make (9 - 4) / 6 = 0 notes and no error, while two text positions for two references are too
    // few and give 1005.
    const Case cases[] = {
        // The text PLC points outside the table stream: it must not be read.
        {"no footnotes", eFootnote, {}, {{3, {0x10000, 16}}}, 0, {}},
        {"two footnotes", eFootnote, {{2, twoRefs}, {3, cps({0, 12, 30, 32})}}, {}, 0, {{0, 12}, {12, 18}}},
        {"decreasing text CPs", eFootnote, {{2, twoRefs}, {3, cps({0, 12, 8, 32})}}, {}, 0, {{0, 12}, {12, 0}}},
        {"endnotes from their own pairs", eEndnote, {{46, twoRefs}, {47, cps({0, 4, 9, 11})}}, {}, 0,
         {{0, 4}, {4, 5}}},
        {"a reference PLC of 9 bytes", eFootnote, {{2, Bytes(9, 0)}, {3, cps({0, 2})}}, {}, 0, {}},
        {"too few text CPs", eFootnote, {{2, twoRefs}, {3, cps({0, 12})}}, {}, 1005, {}},
        {"reference PLC past the table", eFootnote, {}, {{2, {0x10000, 16}}}, 2001, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesDoc doc;
        // Both stories are present in all the cases, with lengths that match the last text
        // positions used: 32 for footnotes and 11 for endnotes. A mix-up of the two kinds would
        // therefore show in the values and not as a missing story.
        doc.counts[1] = 32;
        doc.counts[5] = 11;
        doc.entries = c.entries;
        doc.rawPairs = c.rawPairs;
        OpenDoc open(doc);
        WrdNoteTable notes(c.type);
        EXPECT_EQ(thrown([&] { open.reader.read(notes); }), c.error);
        if (c.error)
            continue;
        ASSERT_EQ(notes.getNumberOfNotes(), c.expected.size());
        for (uint32_t i = 0; i < c.expected.size(); ++i) {
            // The cases that have notes share the same reference table, so the expected references
            // and numbering flags are written here once instead of in the table of cases.
            EXPECT_EQ(notes.getNote(i)->referenceCP, i ? 40u : 5u);
            EXPECT_EQ(notes.getNote(i)->autoNumbered, i ? 0 : 1);
            EXPECT_EQ(notes.getNote(i)->textCP, c.expected[i].first);
            EXPECT_EQ(notes.getNote(i)->textLength, c.expected[i].second);
        }
    }

    // Any other type logs and pairs no text with the references.
    NotesDoc doc;
    doc.counts[1] = 32;
    doc.entries = {{2, twoRefs}, {3, cps({0, 12, 30, 32})}};
    OpenDoc open(doc);
    LogCapture log;
    // The document itself holds two good footnotes, so the failure comes from the type alone: the
    // message is logged once, and the references then have no text positions to go with them,
    // which ends in 1005.
    WrdNoteTable odd(static_cast<NoteTypeEnums>(4));
    EXPECT_EQ(thrown([&] { open.reader.read(odd); }), 1005);
    EXPECT_EQ(occurrences(log.text(), "Unknown note type"), 1);
}

TEST(WordNotesReader, Annotations)
{
    // Builds a reference table: positions 10, 20 and so on, a closing position left at 0, then the
    // descriptors. For two descriptors that is 12 + 2 * 30 = 72 bytes, from which the count
    // follows as (72 - 4) / 34 = 2.
    auto references = [](std::vector<Bytes> descriptors) {
        Bytes b = cps({10, 20});
        b.resize(4 * (descriptors.size() + 1), 0);
        for (size_t i = 0; i < descriptors.size(); ++i)
            put32(b, 4 * i, static_cast<uint32_t>(10 + 10 * i));
        for (const Bytes& d : descriptors)
            b.insert(b.end(), d.begin(), d.end());
        return b;
    };
    // One record of 18 bytes per annotation: the 4-byte date, then 14 zero bytes. The second date
    // must start at byte 18, so the resize before it is needed and not just padding at the end.
    Bytes extra;
    addDttm(extra, 2024, 3, 4, 5, 6);
    extra.resize(18, 0);
    addDttm(extra, 2025, 11, 12, 13, 14);
    extra.resize(36, 0);

    struct Expected
    {
        std::u16string initials;
        int16_t author;
        int32_t tag;
        uint32_t textCP;
        int32_t length;
    };
    struct Case
    {
        const char* name;
        uint16_t pairs;
        Bytes references;
        Bytes texts;
        int error;
        std::vector<Expected> expected;
    };
    // Each text length is one less than the distance between the positions, because the range
    // begins with a character that is not counted. From 0, 10, 25 come 10 - 1 = 9 and 15 - 1 = 14.
    // With equal positions the length stays at 0 and does not become -1.
    const Bytes plain = references({atrd(3, u"ABC", 7, 42), atrd(2, u"XY", 1, -1)});
    const Case cases[] = {
        {"two annotations", 164, plain, cps({0, 10, 25, 27}), 0,
         {{u"ABC", 7, 42, 0, 9}, {u"XY", 1, -1, 10, 14}}},
        // A count above what the field holds keeps the first 9 characters and
        // the next descriptor is read from its own place.
        {"initials count of 10", 164, references({atrd(10, u"ABCDEFGHI", 3, 5), atrd(1, u"Z", 2, 6)}),
         cps({0, 10, 25, 27}), 0, {{u"ABCDEFGHI", 3, 5, 0, 9}, {u"Z", 2, 6, 10, 14}}},
        {"decreasing text CPs", 164, plain, cps({0, 10, 10, 27}), 0, {{u"ABC", 7, 42, 0, 9}, {u"XY", 1, -1, 10, 0}}},
        {"a short file information block", 93, plain, cps({0, 10, 25, 27}), 0,
         {{u"ABC", 7, 42, 0, 9}, {u"XY", 1, -1, 10, 14}}},
        {"too few text CPs", 164, plain, cps({0, 10}), 1005, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NotesDoc doc;
        doc.pairs = c.pairs;
        doc.counts[4] = 27;
        doc.entries = {{4, c.references}, {5, c.texts}};
        // The dates belong to pair 112, which a header of 93 pairs does not reach. That case still
        // has to read initials, authors and texts, and leaves the dates at their defaults.
        if (c.pairs > 112)
            doc.entries[112] = extra;
        OpenDoc open(doc);
        WrdAnnotationTable annotations;
        EXPECT_EQ(thrown([&] { open.reader.read(annotations); }), c.error);
        if (c.error)
            continue;
        ASSERT_EQ(annotations.getNumberOfAnnotations(), c.expected.size());
        for (uint32_t i = 0; i < c.expected.size(); ++i) {
            const WrdAnnotation& a = *annotations.getAnnotation(i);
            const Expected& e = c.expected[i];
            EXPECT_EQ(a.referenceCP, 10 + 10 * i);
            EXPECT_EQ(text(a.getDescriptor().initials), e.initials);
            EXPECT_EQ(a.getDescriptor().authorIndex, e.author);
            EXPECT_EQ(a.getDescriptor().bookmarkTag, e.tag);
            EXPECT_EQ(a.textCP, e.textCP);
            EXPECT_EQ(a.textLength, e.length);
            if (c.pairs > 112) {
                // Years are kept as years since 1900, so 2024 is expected as 124 and 2025 as 125.
                EXPECT_EQ(a.getDateTime().year, i ? 125 : 124);
                EXPECT_EQ(a.getDateTime().minutes, i ? 14 : 6);
            } else {
                EXPECT_EQ(a.getDateTime(), WrdDateTime());
            }
        }
    }
}

namespace {

// The 16 bytes that hyperlinkHead puts behind the lead byte. With a lead byte of 0 the reader
// takes a block as a hyperlink only when they match; with other bytes there the block stays raw.
const unsigned char kHyperlink[16] = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                      0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// Stands in front of a web address in the blocks built below: a 32-bit length in bytes follows it,
// then the address in 16-bit units.
const unsigned char kUrl[16] = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// Stands in front of a file path instead: a 16-bit value, the length of the path in bytes and the
// path itself follow.
const unsigned char kFile[16] = {0x03, 0x03, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

// A data block: the 68-byte header, then the body; lcb patched.
Bytes block(const Bytes& body)
{
    Bytes b(68, 0);
    put16(b, 4, 68);
    b.insert(b.end(), body.begin(), body.end());
    // The length covers header and body, so it can only be filled in once the body is attached. A
    // body of 32 bytes gives 100.
    put32(b, 0, static_cast<uint32_t>(b.size()));
    return b;
}

// The count is in characters and includes the closing null: "part" is stored as 5, followed by 10
// bytes. The strings of the schema lists further down use another form, with a 16-bit count and no
// null.
void addString(Bytes& b, const std::u16string& s)
{
    add32(b, static_cast<uint32_t>(s.size() + 1));
    addUnits(b, s);
    add16(b, 0);
}

// Makes the 25 bytes that open a hyperlink: the lead byte, the class id, the number 2 and the
// flags. The flags decide which parts the reader looks for next, so a caller has to append just
// those parts, in the reader's order. Without classId the 16 bytes are filler that matches
// nothing.
Bytes hyperlinkHead(uint8_t lead, uint32_t flags, bool classId = true)
{
    Bytes b;
    add8(b, lead);
    if (classId)
        addBytes(b, kHyperlink, 16);
    else
        b.resize(b.size() + 16, 0x55);
    add32(b, 2);
    add32(b, flags);
    return b;
}

// Parses one block straight from a given offset in "Data", without going through a character
// position. The buffer is a member so that it outlives the parser opened on it, and the error is
// stored so that each test can compare both the code and the state of the object.
struct FormRead
{
    Bytes file;
    WrdParser parser;
    WrdFormFieldBinaryData data;
    int error = 0;
    FormRead(const Bytes& dataStream, int32_t location)
    {
        NotesDoc doc;
        doc.data = dataStream;
        file = doc.build();
        parser.openInBuf(file.data(), static_cast<uint32_t>(file.size()));
        // A marker value: it survives when the parser leaves the object alone. After a successful
        // hyperlink read it has to be gone, even when the block has no location.
        data.location.append("untouched");
        error = thrown([&] { parser.parse(data, location); });
    }
};

} // namespace

TEST(WordFormFieldReader, RawBlocksAndLocations)
{
    // Sixteen filler bytes put the block at a location other than 0, so a parser that ignored the
    // location would read 0xEE bytes instead.
    Bytes data(16, 0xEE);
    Bytes raw = block(Bytes(32, 0x11));
    data.insert(data.end(), raw.begin(), raw.end());
    ASSERT_EQ(raw.size(), 100u);
    {
        FormRead r(data, 16);
        ASSERT_EQ(r.error, 0);
        EXPECT_TRUE(r.data.isRaw);
        ASSERT_EQ(r.data.rawData.m_length, 100u);
        EXPECT_EQ(Bytes(r.data.rawData.m_pBuffer, r.data.rawData.m_pBuffer + 100), raw);
    }
    struct Case
    {
        const char* name;
        Bytes data;
        int32_t location;
        int error;
    };
    // The block occupies bytes 16 to 115 of a stream of 116 bytes. A stored length of 101 is
    // therefore one byte more than there is.
    Bytes past = data;
    put32(past, 16, 101);
    // A location outside the stream, including one exactly at its end, is passed over without an
    // error. A location inside it must have a complete block: at 114 just 2 bytes are left for the
    // 4-byte length, which gives 2001. In both situations the object keeps its earlier contents.
    const Case untouched[] = {
        {"location at the end", data, 116, 0},
        {"location past the end", data, 5000, 0},
        {"negative location", data, -4, 0},
        {"block past the end", past, 16, 2001},
        {"no room for lcb", data, 114, 2001},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.name);
        FormRead r(c.data, c.location);
        EXPECT_EQ(r.error, c.error);
        EXPECT_FALSE(r.data.isRaw);
        EXPECT_EQ(text(r.data.location), u"untouched");
    }
    // Lead byte 1, or 0 with another class id: raw.
    for (const Bytes& body : {hyperlinkHead(1, 0x01), hyperlinkHead(0, 0x01, false)}) {
        FormRead r(block(body), 0);
        EXPECT_EQ(r.error, 0);
        EXPECT_TRUE(r.data.isRaw);
        EXPECT_EQ(r.data.rawData.m_length, 68u + body.size());
    }
}

TEST(WordFormFieldReader, Hyperlinks)
{
    // Lead byte 8 reads a hyperlink whatever the 16 bytes after it.
    Bytes url = hyperlinkHead(8, 0x01 | 0x02 | 0x14 | 0x80 | 0x08, false);
    // The strings and the moniker must follow in this order: display name for the flags 0x14,
    // frame name for 0x80, moniker for 0x01 and location for 0x08. The parts carry no tags of
    // their own, so one part read wrongly would shift all those after it.
    addString(url, u"Shown");
    addString(url, u"_blank");
    addBytes(url, kUrl, 16);
    // The URL, its null, and the serialisation tail some writers add.
    add32(url, 2 * 8 + 24);
    addUnits(url, u"http://a");
    add16(url, 0);
    // Brings the moniker to its stored length: 16 bytes of units, 2 for the null and 22 of tail
    // make 40. The address has to end at the null, yet the reader has to skip all 40 bytes or it
    // would look for the location inside the filler.
    url.resize(url.size() + 22, 0xAB);
    addString(url, u"part");
    {
        FormRead r(block(url), 0);
        ASSERT_EQ(r.error, 0);
        EXPECT_FALSE(r.data.isRaw);
        EXPECT_TRUE(r.data.leadByteIs8);
        EXPECT_TRUE(r.data.absolute);
        EXPECT_EQ(text(r.data.displayName), u"Shown");
        EXPECT_EQ(text(r.data.frameName), u"_blank");
        EXPECT_EQ(text(r.data.address), u"http://a");
        EXPECT_EQ(text(r.data.location), u"part");
    }

    // Flag 0x10 without 0x04 still has its display name, and what follows
    // is read from its place; a moniker saved as a string.
    Bytes asString = hyperlinkHead(0, 0x10 | 0x100 | 0x01);
    addString(asString, u"Name");
    // With flag 0x100 no class id comes before the moniker. It is a counted string like the
    // display name, and it ends up in the address.
    addString(asString, u"mailto:x@y");
    {
        FormRead r(block(asString), 0);
        ASSERT_EQ(r.error, 0);
        EXPECT_FALSE(r.data.leadByteIs8);
        EXPECT_EQ(text(r.data.displayName), u"Name");
        EXPECT_EQ(text(r.data.address), u"mailto:x@y");
        EXPECT_EQ(text(r.data.location), u""); // the block has none
    }

    // A file moniker: path, the fixed bytes, items of types 2 (skipped), 3, 4, 1.
    auto fileLink = [](uint32_t total, bool items) {
        // Builds a link to a file with an optional list of items. The caller passes the total size
        // of the items separately, so a test can state a total that goes with the items or leave
        // them out with a total of 0.
        Bytes b = hyperlinkHead(0, 0x01 | 0x08);
        addBytes(b, kFile, 16);
        add16(b, 0);
        // The length counts the null: "a\b.doc" has 7 characters and is stored with 8 bytes. The
        // path read back is expected without that null.
        add32(b, 8);
        addBytes(b, reinterpret_cast<const unsigned char*>("a\\b.doc"), 8);
        add32(b, 0xDEADFFFF);
        b.resize(b.size() + 20, 0);
        add32(b, total);
        if (items) {
            // An item is a 4-byte size, a 2-byte type and as many bytes as the size says; the 6
            // bytes in front are not part of the size. The four items thus take 16, 10, 9 and 8
            // bytes, 43 in all, which is the total the first call passes.
            add32(b, 10), add16(b, 2), b.resize(b.size() + 10, 0x77);
            add32(b, 4), add16(b, 3), addUnits(b, u"\u00e9z");
            add32(b, 3), add16(b, 4), addBytes(b, reinterpret_cast<const unsigned char*>("abc"), 3);
            add32(b, 2), add16(b, 1), add8(b, 0xF0), add8(b, 0x0F);
        }
        addString(b, u"loc");
        return b;
    };
    {
        FormRead r(block(fileLink(16 + 10 + 9 + 8, true)), 0);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data.filePath.m_pBuffer), r.data.filePath.m_length), "a\\b.doc");
        // The item was stored with a size of 4 bytes, but the length of this field counts
        // characters, so 2 is expected.
        ASSERT_EQ(r.data.unicodePath.m_length, 2u);
        EXPECT_EQ(r.data.unicodePath.getCharacter(0), 0xE9);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data.ansiText.m_pBuffer), r.data.ansiText.m_length), "abc");
        EXPECT_EQ(r.data.extraData.m_length, 2u);
        EXPECT_EQ(text(r.data.location), u"loc");
    }
    {
        FormRead r(block(fileLink(0, false)), 0);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.data.unicodePath.m_length + r.data.ansiText.m_length + r.data.extraData.m_length, 0u);
        EXPECT_EQ(text(r.data.location), u"loc");
    }
    // An item larger than the total ends the items; what follows the total
    // is still read from its place.
    {
        Bytes bigItem = hyperlinkHead(0, 0x01 | 0x08);
        addBytes(bigItem, kFile, 16);
        add16(bigItem, 0);
        add32(bigItem, 0);
        add32(bigItem, 0xDEADFFFF);
        bigItem.resize(bigItem.size() + 20, 0);
        // The total of 12 covers the 6 bytes in front of the item and 6 more, while the item
        // claims 500. The reader must drop the item and continue at the end of the 12 bytes, where
        // the location begins.
        add32(bigItem, 12);
        add32(bigItem, 500), add16(bigItem, 3), bigItem.resize(bigItem.size() + 6, 0);
        addString(bigItem, u"after");
        FormRead r(block(bigItem), 0);
        ASSERT_EQ(r.error, 0);
        EXPECT_EQ(r.data.unicodePath.m_length, 0u);
        EXPECT_EQ(text(r.data.location), u"after");
    }
    // Counts and sizes that run past the block: 2001, the object untouched.
    Bytes hugeString = hyperlinkHead(0, 0x14);
    add32(hugeString, 0x7FFFFFFF);
    Bytes hugeTotal = hyperlinkHead(0, 0x01);
    addBytes(hugeTotal, kFile, 16);
    add16(hugeTotal, 0);
    add32(hugeTotal, 0);
    hugeTotal.resize(hugeTotal.size() + 24, 0);
    add32(hugeTotal, 0x10000);
    Bytes hugeUrl = hyperlinkHead(0, 0x01);
    addBytes(hugeUrl, kUrl, 16);
    // A value close to the 32-bit limit: adding it to a position in 32 bits wraps round to a
    // smaller number, so the check has to compare it with the bytes that remain.
    add32(hugeUrl, 0xFFFFFFF0u);
    for (const Bytes& bad : {hugeString, hugeTotal, hugeUrl}) {
        FormRead r(block(bad), 0);
        EXPECT_EQ(r.error, 2001);
        EXPECT_FALSE(r.data.isRaw);
        EXPECT_EQ(text(r.data.location), u"untouched");
    }
}

namespace {

Bytes schemaList()
{
    Bytes b;
    add32(b, 1);
    add16(b, 3), addUnits(b, u"urn");
    // In 16-bit units this is a 0 followed by 0xFFFF. That 0xFFFF opens the list of element names,
    // just as the one written on its own below opens the attribute names; a 32-bit count and a
    // 16-bit 0 follow in both lists.
    add32(b, 0xFFFF0000u);
    add32(b, 2), add16(b, 0);
    add16(b, 4), addUnits(b, u"book");
    add16(b, 5), addUnits(b, u"title");
    add16(b, 0xFFFF);
    add32(b, 1), add16(b, 0);
    add16(b, 2), addUnits(b, u"id");
    return b;
}

// Builds the element definitions with ids 0, 1 and so on. The header takes 8 bytes, with the count
// at byte 2, where a later case overwrites it. In each definition the running id comes back as
// firstId and the 9 as secondId.
Bytes definitions(const std::vector<int>& displayTypes)
{
    Bytes b;
    add16(b, 0xFFFF);
    add32(b, static_cast<uint32_t>(displayTypes.size()));
    add16(b, 0);
    int id = 0;
    for (int type : displayTypes) {
        // Counts 16-bit units and not bytes: the six 32-bit values that follow take 24 bytes, or
        // 12 units. The attribute behind them is not included.
        add16(b, 12);
        add32(b, 77);
        add32(b, static_cast<uint32_t>(id++));
        add32(b, 9);
        add32(b, static_cast<uint32_t>(type));
        add32(b, 1);
        add32(b, 0);
        // The single attribute: its two ids, a 16-bit count of characters and the value without a
        // closing null.
        add32(b, 5), add32(b, 6), add16(b, 1), addUnits(b, u"v");
    }
    return b;
}

// Lays out n positions, a closing one, then n entries of the given size that start with an index.
// With 10-byte entries n elements take 14n + 4 bytes, with 8-byte entries 12n + 4; for two
// elements that is 32 and 28.
Bytes positions(const std::vector<uint32_t>& cps, const std::vector<uint32_t>& indices, size_t entry)
{
    Bytes b;
    for (uint32_t cp : cps)
        add32(b, cp);
    add32(b, 999);
    for (uint32_t i : indices) {
        add32(b, i);
        b.resize(b.size() + entry - 4, 0);
    }
    return b;
}

} // namespace

TEST(WordXmlReader, SchemasAndElements)
{
    // Main text 100, footnotes 20: the second element lies in the footnotes.
    auto doc = [](uint16_t pairs) {
        NotesDoc d;
        d.pairs = pairs;
        d.counts[1] = 20;
        d.entries[136] = schemaList();
        d.entries[137] = definitions({2, 1});
        // Each start entry names its end entry. Start 3 names end 1, which is position 40; start
        // 105 names end 0, which is 110. The second element lies behind the 100 characters of main
        // text, so inside the footnotes it runs from 5 to 10. The ends are deliberately not in the
        // order of the starts.
        d.entries[138] = positions({3, 105}, {1, 0}, 10);
        d.entries[139] = positions({110, 40}, {1, 0}, 8);
        return d;
    };
    // ZV_NOTES_SEED=PATH writes this document there (the doc_reader fuzz seed xml.doc).
    if (const char* seed = std::getenv("ZV_NOTES_SEED")) {
        NotesDoc d = doc(164);
        Bytes b = block(hyperlinkHead(0, 0x01 | 0x08));
        addBytes(b, kUrl, 16);
        add32(b, 4);
        addUnits(b, u"a");
        add16(b, 0);
        addString(b, u"x");
        d.data = b;
        const Bytes file = d.build();
        FILE* f = std::fopen(seed, "wb");
        ASSERT_TRUE(f && std::fwrite(file.data(), 1, file.size(), f) == file.size());
        std::fclose(f);
    }
    {
        OpenDoc open(doc(164));
        WrdXmlSchemaTable schemas;
        open.reader.read(schemas);
        ASSERT_EQ(schemas.schemas.m_count, 1u);
        const WrdXmlSchema& s = *schemas.schemas[0];
        EXPECT_EQ(text(s.name), u"urn");
        ASSERT_EQ(s.elementNames.m_count, 2u);
        EXPECT_EQ(text(*s.elementNames[1]), u"title");
        ASSERT_EQ(s.attributeNames.m_count, 1u);
        EXPECT_EQ(text(*s.attributeNames[0]), u"id");

        WrdXmlElementTable elements;
        open.reader.read(elements);
        ASSERT_EQ(elements.elements.m_count, 2u);
        const WrdXmlElement& a = *elements.elements[0];
        const WrdXmlElement& b = *elements.elements[1];
        EXPECT_EQ(a.firstId, 0);
        EXPECT_EQ(a.secondId, 9);
        EXPECT_EQ(b.firstId, 1);
        EXPECT_EQ(a.displayType, 2);
        EXPECT_EQ(b.displayType, 1);
        EXPECT_EQ(a.textType, eMainText);
        EXPECT_EQ(a.startCP, 3u);
        EXPECT_EQ(a.endCP, 40u);
        EXPECT_EQ(b.textType, eFootnoteText);
        EXPECT_EQ(b.startCP, 5u);
        EXPECT_EQ(b.endCP, 10u);
        ASSERT_EQ(a.attributes.m_count, 1u);
        EXPECT_EQ(a.attributes[0]->firstId, 5);
        EXPECT_EQ(text(a.attributes[0]->value), u"v");
    }
    {
        // 139 pairs: no element table; the schema list is still read (137 pairs).
        OpenDoc open(doc(139));
        WrdXmlElementTable elements;
        open.reader.read(elements);
        EXPECT_EQ(elements.elements.m_count, 0u);
        WrdXmlSchemaTable schemas;
        open.reader.read(schemas);
        EXPECT_EQ(schemas.schemas.m_count, 1u);
    }

    struct Case
    {
        const char* name;
        uint16_t entry;
        Bytes bytes;
        int error;
        const char* message;
    };
    // Two elements need 14 * 2 + 4 = 32 bytes. Cutting to 28 leaves a size that divides by 14 but
    // lacks the room for the closing position.
    Bytes shortStarts = positions({3, 105}, {1, 0}, 10);
    shortStarts.resize(28);
    // Every case replaces one table of an otherwise good document. Three end entries meet two
    // start entries; index 2 is the first beyond two elements; and end 104 lies in the footnotes
    // while its start, 3, lies in the main text. The two huge counts must fail against the size of
    // the entry, before a loop or an allocation relies on them.
    const Case bad[] = {
        {"start table of 14n bytes", 138, shortStarts, 2001, "Wrong number of XML element start positions"},
        {"end table too long", 139, positions({110, 40, 1}, {1, 0, 0}, 8), 2001,
         "Wrong number of XML element end positions"},
        {"end index n", 139, positions({110, 40}, {2, 0}, 8), 2001, "Bad XML element index"},
        {"end CP in another story", 139, positions({110, 104}, {1, 0}, 8), 2001,
         "Start CP and end CP of XML element are not in the same text type."},
        {"display type 3", 137, definitions({2, 3}), 1004, nullptr},
        {"element count past the entry", 137, [] { Bytes b = definitions({2, 1}); put32(b, 2, 0x7FFFFFFF); return b; }(),
         2001, nullptr},
        {"schema count past the entry", 136, [] { Bytes b = schemaList(); put32(b, 0, 0x7FFFFFFF); return b; }(), 2001,
         nullptr},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        NotesDoc d = doc(164);
        d.entries[c.entry] = c.bytes;
        OpenDoc open(d);
        // Has to exist before the reads, because the messages are logged while they run.
        LogCapture log;
        WrdXmlElementTable elements;
        WrdXmlSchemaTable schemas;
        // Both reads share one lambda, so the code comes from whichever fails first. The schema
        // case stops before the elements are read.
        const int error = thrown([&] {
            open.reader.read(schemas);
            open.reader.read(elements);
        });
        EXPECT_EQ(error, c.error);
        if (c.message) {
            EXPECT_EQ(occurrences(log.text(), c.message), 1);
        }
    }
}

TEST(WordNotesReader, LibreOfficeFixture)
{
    File doc(kData + "forms.doc");
    ASSERT_TRUE(doc.f);
    WrdBinaryReader reader;
    // The cast on the null pointer tells the compiler which overload of start is meant; a plain
    // nullptr carries no pointer type for that choice.
    ASSERT_EQ(reader.start(doc.f, static_cast<const unsigned char*>(nullptr)), 0);

    WrdNoteTable footnotes(eFootnote), endnotes(eEndnote);
    reader.read(footnotes);
    reader.read(endnotes);
    ASSERT_EQ(footnotes.getNumberOfNotes(), 1u);
    ASSERT_EQ(endnotes.getNumberOfNotes(), 1u);
    // The reference marks and texts of the notes, the comments' authors and dates.
    EXPECT_EQ(footnotes.getNote(0)->referenceCP, 320u);
    EXPECT_EQ(footnotes.getNote(0)->textLength, 16);
    EXPECT_NE(footnotes.getNote(0)->autoNumbered, 0);
    EXPECT_EQ(endnotes.getNote(0)->referenceCP, 336u);
    EXPECT_EQ(endnotes.getNote(0)->textLength, 15);

    WrdAnnotationTable annotations;
    reader.read(annotations);
    ASSERT_EQ(annotations.getNumberOfAnnotations(), 2u);
    struct Comment
    {
        uint32_t referenceCP, textCP;
        const char16_t* initials;
        int16_t author;
        uint16_t year, month, day, hours, minutes;
    };
    // The second comment's text starts at 13: the first has 12 counted characters and the one
    // leading character that the length leaves out. Years again count from 1900.
    const Comment comments[] = {{352, 0, u"AL", 0, 124, 3, 4, 5, 6}, {364, 13, u"BP", 1, 125, 11, 12, 13, 14}};
    for (uint32_t i = 0; i < 2; ++i) {
        const WrdAnnotation& a = *annotations.getAnnotation(i);
        const Comment& c = comments[i];
        EXPECT_EQ(a.referenceCP, c.referenceCP);
        EXPECT_EQ(a.textCP, c.textCP);
        EXPECT_EQ(a.textLength, 12); // "Comment one" and its paragraph mark
        EXPECT_EQ(text(a.getDescriptor().initials), c.initials);
        EXPECT_EQ(a.getDescriptor().authorIndex, c.author);
        const WrdDateTime& d = a.getDateTime();
        EXPECT_EQ(std::vector<int>({d.year, d.month, d.dayOfMonth, d.hours, d.minutes}),
                  std::vector<int>({c.year, c.month, c.day, c.hours, c.minutes}));
    }

    // Three form fields kept raw, then the three hyperlinks.
    reader.renewCharacterRuns();
    std::vector<std::string> seen;
    // The first member of a location is the character position. Setting it on an empty object and
    // calling read fetches the block that belongs to it, so the order of the results is the order
    // of the locations.
    for (const auto& location : reader.getFormFieldLocations(0)) {
        WrdFormFieldBinaryData data;
        data.cp = location.first;
        reader.read(data);
        if (data.isRaw) {
            seen.push_back("raw " + std::to_string(data.rawData.m_length));
            continue;
        }
        // Each link is summed up as address, location and file between bars, so an empty part
        // stays visible: a link to a bookmark gives "|Mark1|". The path buffer can be null when
        // the link has no file, hence the test before it is used.
        std::string file;
        if (data.filePath.m_pBuffer)
            file.assign(reinterpret_cast<char*>(data.filePath.m_pBuffer), data.filePath.m_length);
        seen.push_back(ascii(data.address) + "|" + ascii(data.location) + "|" + file);
    }
    EXPECT_EQ(seen, std::vector<std::string>({"raw 106", "raw 104", "raw 130", "https://example.com/zelvane||",
                                              "||/tmp/other/target.doc", "|Mark1|"}));

    // A CP without a data character leaves the object as it was.
    WrdFormFieldBinaryData none;
    none.cp = 1;
    none.location.append("kept");
    reader.read(none);
    EXPECT_EQ(text(none.location), u"kept");
    EXPECT_FALSE(none.isRaw);
}

namespace {

// Uses at(), so a table that is too short throws and fails the test instead of reading past its
// end. The top byte is made unsigned before the shift, since a value of 128 or more shifted by 24
// does not fit a signed int.
uint32_t u32At(const Bytes& b, size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<uint32_t>(b.at(at + 3)) << 24);
}

std::vector<uint32_t> words32(const Bytes& b, size_t from, size_t count)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(u32At(b, from + 4 * i));
    return out;
}

// Empties the string first, so earlier contents are replaced and not extended.
void set(CsString& s, const std::u16string& value)
{
    s.setCount(0);
    for (char16_t c : value)
        s.append(static_cast<unsigned short>(c));
}

// The length is assigned after the copy, so the value passed in is what counts, whatever
// copyBuffer leaves there. The two sizes are separate because some of these fields count
// characters and not bytes.
void setBytes(OcText& t, const std::string& bytes, uint32_t length)
{
    t.copyBuffer(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    t.m_length = length;
}

// A document written by the Word writer with the given story lengths; the
// caller's writes go between the text and finish. The table stream and the
// FIB pairs of the finished file are kept.
struct WrittenDoc
{
    // A temporary file that disappears when it is closed, so failed tests leave nothing on disk.
    FILE* file = std::tmpfile();
    std::unique_ptr<WrdBinaryWriter> writer{new WrdBinaryWriter()};
    Bytes table, data;

    // Each story is filled with 'a' and ends in a paragraph mark. Its length has to be at least 1,
    // because back() on an empty vector is undefined; a story without characters must be left out
    // of the list.
    explicit WrittenDoc(std::vector<std::pair<TextTypeEnums, uint32_t>> stories)
    {
        writer->start(file);
        for (const auto& story : stories) {
            std::vector<unsigned short> units(story.second, 'a');
            units.back() = '\r';
            WrdText t(story.first, 0, 0);
            t.text.setBuffer(units.data(), story.second, CharacterEncoding_utf16);
            t.text.m_length = story.second;
            writer->write(t);
        }
    }
    ~WrittenDoc()
    {
        // The writer was started on this file, so it has to be gone before the file is closed. As
        // a plain member it would be destroyed after the destructor's body, and so after fclose.
        writer.reset();
        std::fclose(file);
    }
    // Completes the document, then opens it again as a compound file to copy out the two streams
    // that the tests examine. It has to be called before entry() is used, since the table is empty
    // until then.
    void finish()
    {
        writer->finish();
        std::fflush(file);
        std::rewind(file);
        SsrwOORootStorage root;
        root.openInStream(file, STG_READ);
        for (auto* target : {&table, &data}) {
            const char* name = target == &table ? "1Table" : "Data";
            std::vector<unsigned short> wide(name, name + std::strlen(name));
            wide.push_back(0);
            std::unique_ptr<SsrwOOStgStream> s(root.openStream(wide.data()));
            target->resize(s->getBytesAvailableToRead());
            uint32_t n = static_cast<uint32_t>(target->size());
            // An empty stream is not read: data() of an empty vector need not point anywhere.
            if (n)
                s->read(target->data(), &n);
            s->close(true);
        }
        root.close(true);
        // Back to the start, because the tests hand the same file to a reader next.
        std::rewind(file);
    }
    // Cuts one structure out of the table stream at the place the file's own header gives. The
    // slice is not checked against the size of the table, so the header must come from the same
    // finished file.
    Bytes entry(const WrdFileInformationBlock& fib, uint16_t index) const
    {
        const WrdFileInformationBlock::FCLCB p = fib.getFCLCB(index);
        return Bytes(table.begin() + p.fc, table.begin() + p.fc + p.lcb);
    }
};

// Returns a new note for the caller to pass to a table, which takes it over.
WrdNote* note(uint32_t reference, uint32_t textCP, int32_t length, int16_t autoNumbered)
{
    WrdNote* n = new WrdNote();
    n->referenceCP = reference;
    n->textCP = textCP;
    n->textLength = length;
    n->autoNumbered = autoNumbered;
    return n;
}

} // namespace

TEST(WordNotesWriter, FootnotesAndEndnotes)
{
    // Two footnotes in a document of 300 characters, 32 of them footnote text.
    {
        // The closing position of the references is the length of all stories together: 268 + 32 =
        // 300.
        WrittenDoc w({{eMainText, 268}, {eFootnoteText, 32}});
        WrdNoteTable notes(eFootnote);
        notes.append(note(5, 0, 12, 1));
        notes.append(note(40, 12, 18, 0));
        w.writer->write(notes);
        EXPECT_EQ(w.writer->getLastOrder(), eOrderFootnotes);
        WrdNoteTable endnotes(eEndnote);
        w.writer->write(endnotes);
        EXPECT_EQ(w.writer->getCompletedOrder(), eOrderEndnotes);
        // The writer expects its parts in a fixed order. Once the endnotes are done, even an empty
        // table of them, footnotes are too late and give 2008.
        EXPECT_EQ(thrown([&] { w.writer->write(notes); }), 2008);
        w.finish();

        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
        const Bytes references = w.entry(reader.getFib(), ePlcffndRef);
        ASSERT_EQ(references.size(), 16u);
        EXPECT_EQ(words32(references, 0, 3), (std::vector<uint32_t>{5, 40, 300}));
        // Two 16-bit values read as one 32-bit word: 1 for the first note and 0 for the second
        // make 1.
        EXPECT_EQ(u32At(references, 12), 1u); // FRDs 1 and 0
        const Bytes texts = w.entry(reader.getFib(), ePlcffndTxt);
        ASSERT_EQ(texts.size(), 16u);
        // The second text ends at 12 + 18 = 30. The last position is the story's length plus 2, so
        // 32 gives 34; a story of 3 characters, as in the next block, gives 5.
        EXPECT_EQ(words32(texts, 0, 4), (std::vector<uint32_t>{0, 12, 30, 34}));
        // An empty table with an empty story writes nothing.
        EXPECT_EQ(reader.getFib().getFCLCB(ePlcfendRef).lcb, 0u);

        WrdNoteTable back(eFootnote);
        reader.read(back);
        ASSERT_EQ(back.getNumberOfNotes(), 2u);
        EXPECT_EQ(back.getNote(1)->referenceCP, 40u);
        EXPECT_EQ(back.getNote(1)->textLength, 18);
        EXPECT_EQ(back.getNote(0)->autoNumbered, 1);
    }
    // An empty endnote table whose story has 3 characters.
    {
        WrittenDoc w({{eMainText, 10}, {eEndnoteText, 3}});
        WrdNoteTable endnotes(eEndnote);
        w.writer->write(endnotes);
        w.finish();
        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
        // No notes, but a story: the reference table consists of its closing position alone, 10 +
        // 3 = 13, and takes 4 bytes.
        EXPECT_EQ(words32(w.entry(reader.getFib(), ePlcfendRef), 0, 1), (std::vector<uint32_t>{13}));
        EXPECT_EQ(w.entry(reader.getFib(), ePlcfendRef).size(), 4u);
        EXPECT_EQ(words32(w.entry(reader.getFib(), ePlcfendTxt), 0, 2), (std::vector<uint32_t>{0, 5}));
    }
    // Another note type is refused before anything happens.
    WrittenDoc w({{eMainText, 10}});
    WrdNoteTable odd(static_cast<NoteTypeEnums>(2));
    EXPECT_EQ(thrown([&] { w.writer->write(odd); }), 1004);
    EXPECT_EQ(w.writer->getLastOrder(), eOrderText);
}

TEST(WordNotesWriter, Annotations)
{
    struct Case
    {
        const char* name;
        std::u16string initials;
        std::u16string readBack;
    };
    const Case cases[] = {
        {"two initials", u"AB", u"AB"},
        {"nine initials", u"ABCDEFGHI", u"ABCDEFGHI"},
        // The field holds 9: longer initials are cut rather than the save refused.
        {"ten initials", u"ABCDEFGHIJ", u"ABCDEFGHI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrittenDoc w({{eMainText, 93}, {eAnnotationText, 7}});
        WrdAnnotationTable annotations;
        WrdAnnotation* a = new WrdAnnotation(nullptr, nullptr);
        a->referenceCP = 10;
        a->textCP = 0;
        a->textLength = 5;
        set(a->getDescriptor().initials, c.initials);
        a->getDescriptor().authorIndex = 3;
        a->getDescriptor().bookmarkTag = 77;
        a->getDateTime().year = 124;
        a->getDateTime().month = 2;
        a->getDateTime().dayOfMonth = 29;
        annotations.append(a);
        w.writer->write(annotations);
        EXPECT_EQ(w.writer->getCompletedOrder(), eOrderAnnotations);
        w.finish();

        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
        const Bytes references = w.entry(reader.getFib(), ePlcfandRef);
        // One annotation takes two positions of 4 bytes and a 30-byte descriptor. The descriptor
        // begins at byte 8 with the count, so the initials begin at byte 10.
        ASSERT_EQ(references.size(), 38u);
        // Annotations close their references one further than notes do: 93 + 7 + 1 = 101, where
        // the note table above ended at the total itself.
        EXPECT_EQ(words32(references, 0, 2), (std::vector<uint32_t>{10, 101}));
        // Zero words fill the initials area up to byte 20 of the descriptor.
        EXPECT_EQ(references.at(8), std::min<size_t>(c.initials.size(), 9));
        const size_t used = std::min<size_t>(c.initials.size(), 9);
        // Looks at the units that the initials leave free. Two initials leave seven of them, while
        // nine or more leave none and the loop does not run.
        for (size_t i = used; i < 9; ++i)
            EXPECT_EQ(references.at(10 + 2 * i), 0);
        const Bytes extra = w.entry(reader.getFib(), 112);
        ASSERT_EQ(extra.size(), 18u);
        EXPECT_EQ(Bytes(extra.begin() + 4, extra.end()), Bytes(14, 0));
        // The text of 5 characters takes 6 positions, since the one leading character is added
        // again; the closing position is the story's length of 7 plus 2.
        EXPECT_EQ(words32(w.entry(reader.getFib(), ePlcfandTxt), 0, 3), (std::vector<uint32_t>{0, 6, 9}));

        WrdAnnotationTable back;
        reader.read(back);
        ASSERT_EQ(back.getNumberOfAnnotations(), 1u);
        const WrdAnnotation& b = *back.getAnnotation(0);
        EXPECT_EQ(text(b.getDescriptor().initials), c.readBack);
        EXPECT_EQ(b.getDescriptor().authorIndex, 3);
        EXPECT_EQ(b.getDescriptor().bookmarkTag, 77);
        EXPECT_EQ(b.textLength, 5);
        EXPECT_EQ(b.getDateTime(), a->getDateTime());
    }
    // No annotation but a story: the closing CPs only; none and no story: nothing.
    for (uint32_t story : {4u, 0u}) {
        // The two lists are needed because WrittenDoc cannot take a story of length 0; the case
        // without a story leaves it out.
        WrittenDoc w(story ? std::vector<std::pair<TextTypeEnums, uint32_t>>{{eMainText, 20}, {eAnnotationText, story}}
                           : std::vector<std::pair<TextTypeEnums, uint32_t>>{{eMainText, 20}});
        WrdAnnotationTable none;
        w.writer->write(none);
        EXPECT_EQ(w.writer->getLastOrder(), eOrderAnnotations);
        w.finish();
        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
        if (story) {
            // The closing values again follow the story lengths: 20 + 4 + 1 = 25 here, and 4 + 2 =
            // 6 in the text table.
            EXPECT_EQ(words32(w.entry(reader.getFib(), ePlcfandRef), 0, 1), (std::vector<uint32_t>{25}));
            EXPECT_EQ(w.entry(reader.getFib(), ePlcfandTxt), ([] { Bytes b(8, 0); b[4] = 6; return b; }()));
        } else {
            EXPECT_EQ(reader.getFib().getFCLCB(ePlcfandRef).lcb, 0u);
        }
        EXPECT_EQ(reader.getFib().getFCLCB(112).lcb, 0u);
    }
}

namespace {

// Returns a new link with nothing but an address set. The caller owns it and puts it into a
// unique_ptr.
WrdFormFieldBinaryData* urlLink(const std::u16string& address)
{
    WrdFormFieldBinaryData* d = new WrdFormFieldBinaryData();
    set(d->address, address);
    return d;
}

} // namespace

TEST(WordFormFieldWriter, BlocksRoundTrip)
{
    // Covers a bare address, a link with all its strings, a file link with each optional item, a
    // bare path, a bare location and a raw block. They go into one stream in this order, so a
    // block of the wrong length would also spoil the reading of those behind it.
    std::vector<std::unique_ptr<WrdFormFieldBinaryData>> blocks;
    blocks.emplace_back(urlLink(u"http://example.com/a"));
    {
        WrdFormFieldBinaryData* d = urlLink(u"https://x.org/");
        set(d->displayName, u"Shown");
        set(d->frameName, u"_top");
        set(d->location, u"part");
        d->absolute = true;
        d->leadByteIs8 = true;
        blocks.emplace_back(d);
    }
    {
        WrdFormFieldBinaryData* d = new WrdFormFieldBinaryData();
        setBytes(d->filePath, "..\\dir\\f.doc", 12);
        std::u16string wide = u"C:\\d\u00e9\\f.doc";
        // The copy is given in bytes, twice the number of characters, while the length set
        // afterwards counts characters.
        d->unicodePath.copyBuffer(reinterpret_cast<const unsigned char*>(wide.data()),
                                  static_cast<uint32_t>(2 * wide.size()));
        d->unicodePath.m_length = static_cast<uint32_t>(wide.size());
        setBytes(d->ansiText, "ansi", 4);
        const unsigned char extra[3] = {1, 2, 3};
        d->extraData.copyBuffer(extra, 3);
        set(d->location, u"Mark");
        blocks.emplace_back(d);
    }
    {
        WrdFormFieldBinaryData* d = new WrdFormFieldBinaryData();
        setBytes(d->filePath, "plain.txt", 9);
        blocks.emplace_back(d);
    }
    {
        WrdFormFieldBinaryData* d = new WrdFormFieldBinaryData();
        set(d->location, u"OnlyMark");
        blocks.emplace_back(d);
    }
    {
        WrdFormFieldBinaryData* d = new WrdFormFieldBinaryData();
        d->isRaw = true;
        Bytes raw(90, 0x5A);
        // A raw block is written as it stands, with its own length in the first four bytes. They
        // must say 90, since the reader takes the size of the block from there.
        raw[0] = 90, raw[1] = raw[2] = raw[3] = 0;
        d->rawData.copyBuffer(raw.data(), 90);
        blocks.emplace_back(d);
    }

    // Past 64 KB of "Data", as a long document's blocks are.
    SsrwOOVectorStream s;
    WrdRecordWriter records;
    // Offsets from 70000 on do not fit in 16 bits, so an offset that was cut short anywhere on the
    // way would miss its block.
    records.padTo(70000, s);
    std::vector<uint32_t> offsets;
    for (const auto& b : blocks) {
        uint32_t offset = 0;
        records.write(*b, s, offset);
        offsets.push_back(offset);
    }
    const Bytes data = s.bytes();
    EXPECT_EQ(offsets[0], 70000u);
    // The length stored in a block equals the distance to the next one, so blocks follow each
    // other without gaps. The last block has no successor and is left out.
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        EXPECT_EQ(u32At(data, offsets[i]), offsets[i + 1] - offsets[i]) << i;

    // Only an address: the header, then 0, the class id, 2, flags 1, the URL
    // moniker and the byte length with the units.
    const Bytes first(data.begin() + 70000, data.begin() + offsets[1]);
    EXPECT_EQ(first.at(4), 68);
    EXPECT_EQ(first.at(68), 0);
    EXPECT_EQ(Bytes(first.begin() + 69, first.begin() + 85),
              Bytes(WrdFormFieldBinaryData::s_hyperlinkClassId, WrdFormFieldBinaryData::s_hyperlinkClassId + 16));
    EXPECT_EQ(words32(first, 85, 2), (std::vector<uint32_t>{2, 1}));
    EXPECT_EQ(Bytes(first.begin() + 93, first.begin() + 109),
              Bytes(WrdFormFieldBinaryData::s_urlMonikerClassId, WrdFormFieldBinaryData::s_urlMonikerClassId + 16));
    // The address has 20 characters and is stored with its null: 21 units, 42 bytes. With the 113
    // bytes in front the block comes to 155.
    EXPECT_EQ(u32At(first, 109), 2u * 21);
    EXPECT_EQ(first.size(), 113u + 2 * 21);

    // Read back through the parser, they are what was written.
    NotesDoc doc;
    doc.data = data;
    const Bytes file = doc.build();
    WrdParser parser;
    ASSERT_EQ(parser.openInBuf(file.data(), static_cast<uint32_t>(file.size())), 0);
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const WrdFormFieldBinaryData& w = *blocks[i];
        WrdFormFieldBinaryData r;
        parser.parse(r, static_cast<int32_t>(offsets[i]));
        EXPECT_EQ(r.isRaw, w.isRaw);
        if (w.isRaw) {
            EXPECT_TRUE(r.rawData == w.rawData);
            continue;
        }
        EXPECT_EQ(text(r.address), text(w.address));
        EXPECT_EQ(text(r.displayName), text(w.displayName));
        EXPECT_EQ(text(r.frameName), text(w.frameName));
        EXPECT_EQ(text(r.location), text(w.location));
        EXPECT_EQ(r.absolute, w.absolute);
        EXPECT_EQ(r.leadByteIs8, w.leadByteIs8);
        for (auto field : {&WrdFormFieldBinaryData::filePath, &WrdFormFieldBinaryData::unicodePath,
                           &WrdFormFieldBinaryData::ansiText}) {
            const OcText& a = w.*field;
            const OcText& b = r.*field;
            // The lengths have to agree before the bytes are compared, since both ranges are
            // computed from them. An empty field is skipped below because its buffer may be null.
            ASSERT_EQ(b.m_length, a.m_length);
            // The Unicode path counts characters of 2 bytes; the other two fields count single
            // bytes.
            const uint32_t width = field == &WrdFormFieldBinaryData::unicodePath ? 2 : 1;
            if (a.m_length) {
                EXPECT_EQ(Bytes(b.m_pBuffer, b.m_pBuffer + width * b.m_length),
                          Bytes(a.m_pBuffer, a.m_pBuffer + width * a.m_length));
            }
        }
        EXPECT_TRUE(r.extraData == w.extraData);
    }
}

namespace {

struct Span
{
    TextTypeEnums story;
    uint32_t start, end;
};

// Elements over the given spans, with their index as second id and one
// attribute each.
void fill(WrdXmlElementTable& table, const std::vector<Span>& spans)
{
    int32_t id = 0;
    for (const Span& s : spans) {
        ChAutoPtr<WrdXmlElement> e(new WrdXmlElement());
        e.getValue()->textType = s.story;
        e.getValue()->startCP = s.start;
        e.getValue()->endCP = s.end;
        e.getValue()->firstId = 500;
        e.getValue()->secondId = id++;
        ChAutoPtr<WrdXmlAttribute> a(new WrdXmlAttribute());
        a.getValue()->firstId = 1;
        a.getValue()->secondId = 2;
        set(a.getValue()->value, u"value");
        e.getValue()->appendAttribute(a);
        // The table takes the element over here, so all its fields and the attribute have to be
        // set before this call.
        table.append(e);
    }
}

} // namespace

TEST(WordXmlWriter, ElementTablesNestAndReadBack)
{
    WrdFileInformationBlock fib;
    fib.setWordVersion(eWord2003);
    fib.setNumberOfCharInText(eMainText, 100);
    fib.setNumberOfCharInText(eFootnoteText, 20);

    struct Case
    {
        const char* name;
        std::vector<Span> spans;
        // Second ids in start order, depths, end entries' start indices.
        std::vector<int32_t> order, depths, endStarts;
    };
    // Starts are sorted by position, ends likewise, and each end names its start. In "enclosed
    // given first" the element from 2 to 50 starts first and has depth 1, the one from 10 to 20
    // depth 2; end 20 comes before end 50 and belongs to start 1, hence {1, 0}. In "other story"
    // the footnote span 1 to 4 counts as 101 to 104 and so follows the main text.
    const Case cases[] = {
        {"nested", {{eMainText, 2, 50}, {eMainText, 10, 20}}, {0, 1}, {1, 2}, {1, 0}},
        {"enclosed given first", {{eMainText, 10, 20}, {eMainText, 2, 50}}, {1, 0}, {1, 2}, {1, 0}},
        {"siblings", {{eMainText, 30, 40}, {eMainText, 2, 8}}, {1, 0}, {1, 1}, {0, 1}},
        // Starting together: the one ending later encloses, whatever the table order.
        {"same start", {{eMainText, 5, 9}, {eMainText, 5, 30}, {eMainText, 5, 12}}, {1, 2, 0}, {1, 2, 3}, {2, 1, 0}},
        {"other story", {{eFootnoteText, 1, 4}, {eMainText, 0, 99}}, {1, 0}, {1, 1}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WrdXmlElementTable table;
        fill(table, c.spans);
        SsrwOOVectorStream s;
        WrdXmlElementTableWriter writer;
        writer.nextId = 1000;
        writer.write(table, fib, s);
        const Bytes bytes = s.bytes();
        const uint32_t n = table.elements.m_count;
        std::vector<int32_t> order, depths, endStarts;
        for (uint32_t i = 0; i < n; ++i) {
            order.push_back(writer.startTags[i].element->secondId);
            depths.push_back(writer.startTags[i].depth);
            endStarts.push_back(writer.endTags[i].startIndex);
            // Each start entry names the end entry that names it back.
            EXPECT_EQ(writer.endTags[static_cast<uint32_t>(writer.startTags[i].endIndex)].startIndex,
                      static_cast<int32_t>(i));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(depths, c.depths);
        EXPECT_EQ(endStarts, c.endStarts);
        const WrdFileInformationBlock::FCLCB starts = fib.getFCLCB(138), ends = fib.getFCLCB(139);
        // A start entry takes a position and 10 bytes, an end entry a position and 8, with one
        // closing position each: 32 and 28 bytes for two elements. The closing position is 100 +
        // 20 + 2 = 122.
        EXPECT_EQ(starts.lcb, 14 * n + 4);
        EXPECT_EQ(ends.lcb, 12 * n + 4);
        EXPECT_EQ(u32At(bytes, starts.fc + 4 * n), 122u);

        // Read back from a document with the same stories.
        NotesDoc doc;
        doc.counts[1] = 20;
        // Copies the three tables from the places the writer recorded into a document that assigns
        // places of its own, so the reading does not depend on the writer's offsets.
        for (uint16_t entry : {137, 138, 139}) {
            const WrdFileInformationBlock::FCLCB p = fib.getFCLCB(entry);
            doc.entries[entry] = Bytes(bytes.begin() + p.fc, bytes.begin() + p.fc + p.lcb);
        }
        OpenDoc open(doc);
        WrdXmlElementTable back;
        open.reader.read(back);
        ASSERT_EQ(back.elements.m_count, n);
        for (uint32_t i = 0; i < n; ++i) {
            const WrdXmlElement& e = *back.elements[i];
            const Span& span = c.spans[static_cast<uint32_t>(e.secondId)];
            EXPECT_EQ(e.secondId, c.order[i]);
            EXPECT_EQ(e.textType, span.story);
            EXPECT_EQ(e.startCP, span.start);
            EXPECT_EQ(e.endCP, span.end);
            ASSERT_EQ(e.attributes.m_count, 1u);
            EXPECT_EQ(text(e.attributes[0]->value), u"value");
        }
    }

    // Crossing elements are refused before anything is written.
    for (const std::vector<Span>& crossing :
         {std::vector<Span>{{eMainText, 2, 20}, {eMainText, 10, 30}}, std::vector<Span>{{eMainText, 2, 20}, {eMainText, 10, 20}}}) {
        WrdXmlElementTable table;
        fill(table, crossing);
        SsrwOOVectorStream s;
        // Spans 2 to 20 and 10 to 30 overlap without one enclosing the other. Spans 2 to 20 and 10
        // to 20 end together and are refused just the same. The empty stream shows that the check
        // comes before the first byte of output.
        EXPECT_EQ(thrown([&] { WrdXmlElementTableWriter().write(table, fib, s); }), 2008);
        EXPECT_TRUE(s.bytes().empty());
    }
    // An empty table: the definitions header and the two closing CPs.
    WrdXmlElementTable empty;
    SsrwOOVectorStream s;
    // Uses the block information of the loop above again, so these pairs must be overwritten with
    // the new sizes: a header of 2 + 4 + 2 bytes and two lone closing positions.
    WrdXmlElementTableWriter().write(empty, fib, s);
    EXPECT_EQ(fib.getFCLCB(137).lcb, 8u);
    EXPECT_EQ(fib.getFCLCB(138).lcb, 4u);
    EXPECT_EQ(fib.getFCLCB(139).lcb, 4u);
}

TEST(WordXmlWriter, ThroughTheDocumentWriter)
{
    WrittenDoc w({{eMainText, 50}});
    WrdXmlElementTable elements;
    fill(elements, {{eMainText, 0, 40}, {eMainText, 5, 6}});
    w.writer->write(elements);
    EXPECT_EQ(w.writer->getLastOrder(), eOrderXmlElements);
    WrdXmlSchemaTable schemas;
    ChAutoPtr<WrdXmlSchema> schema(new WrdXmlSchema());
    set(schema.getValue()->name, u"urn:zelvane:test");
    // The name is appended empty and filled in through the schema, which owns it from here on.
    schema.getValue()->appendElement(ChAutoPtr<CsString>(new CsString()));
    set(*schema.getValue()->elementNames[0], u"book");
    schema.getValue()->appendAttribute(ChAutoPtr<CsString>(new CsString()));
    set(*schema.getValue()->attributeNames[0], u"isbn");
    schemas.append(schema);
    w.writer->write(schemas);
    // The schemas come after the elements in the writer's order, so writing elements once more is
    // refused with 2008. The reader has no such order to keep here: schemas are read first below.
    EXPECT_EQ(thrown([&] { w.writer->write(elements); }), 2008);
    w.finish();

    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(w.file, static_cast<const unsigned char*>(nullptr)), 0);
    WrdXmlSchemaTable schemasBack;
    reader.read(schemasBack);
    ASSERT_EQ(schemasBack.schemas.m_count, 1u);
    EXPECT_EQ(text(schemasBack.schemas[0]->name), u"urn:zelvane:test");
    EXPECT_EQ(text(*schemasBack.schemas[0]->elementNames[0]), u"book");
    EXPECT_EQ(text(*schemasBack.schemas[0]->attributeNames[0]), u"isbn");
    WrdXmlElementTable elementsBack;
    reader.read(elementsBack);
    ASSERT_EQ(elementsBack.elements.m_count, 2u);
    EXPECT_EQ(elementsBack.elements[1]->startCP, 5u);
    EXPECT_EQ(elementsBack.elements[1]->endCP, 6u);
}

// The check-box description inside a form field's raw block: the state from
// the result (0, 1, or 25 for the default that follows the name), the size
// only when the box has one of its own; anything else is no check box.
TEST(WordFormFieldReader, CheckBoxOfABlock)
{
    // The block: its length, a header of 0x44 bytes, then the description.
    auto block = [](uint16_t bits, uint16_t halfPoints, const std::string& name, int defaultState, size_t cut) {
        // Relative to the end of the header, the flags stand at 4, the size in half points at 8,
        // the length of the name at 10 and the name at 12. With the six letters of "Check1" the
        // null follows at 24 and the default state at 26, and the whole block takes 108 bytes.
        std::vector<unsigned char> b(0x44, 0);
        b[4] = 0x44;
        for (int i = 0; i < 4; ++i)
            b.push_back(0xFF);
        auto u16 = [&b](uint16_t v) {
            b.push_back(static_cast<unsigned char>(v & 0xFF));
            b.push_back(static_cast<unsigned char>(v >> 8));
        };
        u16(bits);
        u16(0);
        u16(halfPoints);
        u16(static_cast<uint16_t>(name.size()));
        for (char c : name)
            u16(static_cast<unsigned char>(c));
        u16(0);
        // A negative default state leaves the field out altogether, as for the text field, which
        // has none.
        if (defaultState >= 0)
            u16(static_cast<uint16_t>(defaultState));
        for (int i = 0; i < 12; ++i)
            b.push_back(0);
        // One byte is enough for 108. The length is stored before the cut, so a block that is cut
        // short still claims its full size and the reader has to go by the bytes it really has.
        b[0] = static_cast<unsigned char>(b.size());
        if (cut)
            b.resize(cut);
        return b;
    };
    struct Case
    {
        // The low two bits give the kind, 1 for a check box, and the next five the result. 0x0005
        // is 1 + 1 * 4, so the result is 1; 0x0065 is 1 + 25 * 4, so the result is 25 and the
        // default state decides. Bit 0x0400 says that the box has a size of its own.
        uint16_t bits;
        uint16_t halfPoints;
        int defaultState;
        size_t cut;
        bool isBox;
        bool checked;
        uint16_t size;
    } cases[] = {
        {0x0001, 20, 0, 0, true, false, 0},          // unchecked, its text's size
        {0x0005, 20, 0, 0, true, true, 0},           // checked
        {0x0065, 20, 1, 0, true, true, 0},           // the default, checked
        {0x0065, 20, 0, 0, true, false, 0},          // the default, unchecked
        {0x0065 | 0x0400, 28, 1, 0, true, true, 28}, // a size of its own
        {0x0000, 20, -1, 0, false, false, 0},        // a text field
        {0x0065, 20, 1, 0x44 + 8, false, false, 0},  // cut inside the description
        {0x0065, 20, 1, 0x44 + 14 + 6, true, false, 0}, // cut before the default: unchecked
    };
    for (const Case& c : cases)
    {
        WrdFormFieldBinaryData data;
        data.isRaw = true;
        const std::vector<unsigned char> bytes = block(c.bits, c.halfPoints, "Check1", c.defaultState, c.cut);
        data.rawData.copyBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Both outputs start with values that no unchecked case expects, so a call that reports a
        // box without setting them is noticed.
        bool checked = true;
        uint16_t size = 99;
        EXPECT_EQ(c.isBox, data.checkBox(checked, size)) << std::hex << c.bits << " " << c.cut;
        if (c.isBox)
        {
            EXPECT_EQ(c.checked, checked) << std::hex << c.bits;
            EXPECT_EQ(c.size, size) << std::hex << c.bits;
        }
    }
    // A hyperlink's block (not raw) is no check box.
    WrdFormFieldBinaryData link;
    bool checked = false;
    uint16_t size = 0;
    EXPECT_FALSE(link.checkBox(checked, size));
}

}  // namespace word_notes_test

// A form field's description: each kind written and read back whole; the
// text block LibreOffice writes read as it means it; every cut of a block
// and a block of another kind refused without reading past its end.
TEST(WordFormFieldDescription, WrittenReadAndRefused)
{
    // The kind is not set, so this one also depends on text being the default kind. Help is marked
    // as the field's own text but status is not, and both strings must survive either way.
    WrdFormFieldDescription text;
    text.name = u"Text1";
    text.defaultText = u"Default text";
    text.maxLength = 20;
    text.textKind = 1;
    text.format = u"0.00";
    text.ownHelp = true;
    text.helpText = u"Help me";
    text.statusText = u"An AutoText entry";
    text.calculateOnExit = true;
    WrdFormFieldDescription box;
    box.kind = WrdFormFieldDescription::eCheckBox;
    box.name = u"Check1";
    box.result = 1;
    box.exactSize = true;
    box.halfPoints = 24;
    box.defaultValue = 1;
    box.locked = true;
    box.entryMacro = u"Enter";
    box.exitMacro = u"Leave";
    WrdFormFieldDescription list;
    list.kind = WrdFormFieldDescription::eDropDown;
    list.name = u"Drop1";
    list.result = 2;
    // An empty entry in the middle checks that entries are told apart by their counts; dropping it
    // would move "Cherry" to another index, and result refers to an entry by index.
    list.entries = {u"Apple", u"", u"Cherry"};
    // Compares field by field. A field added to the description has to be added here too, or a
    // loss on the way through write and read would go unnoticed.
    const auto same = [](const WrdFormFieldDescription& a, const WrdFormFieldDescription& b) {
        return a.kind == b.kind && a.result == b.result && a.ownHelp == b.ownHelp && a.ownStatus == b.ownStatus &&
               a.locked == b.locked && a.exactSize == b.exactSize && a.textKind == b.textKind &&
               a.calculateOnExit == b.calculateOnExit && a.maxLength == b.maxLength && a.halfPoints == b.halfPoints &&
               a.name == b.name && a.defaultText == b.defaultText && a.defaultValue == b.defaultValue &&
               a.format == b.format && a.helpText == b.helpText && a.statusText == b.statusText &&
               a.entryMacro == b.entryMacro && a.exitMacro == b.exitMacro && a.entries == b.entries;
    };
    for (const WrdFormFieldDescription* form : {&text, &box, &list})
    {
        const std::vector<unsigned char> block = form->write();
        ASSERT_GT(block.size(), 68u);
        // The first four bytes hold the block's full length, low byte first, so the block can
        // stand in "Data" as it is.
        EXPECT_EQ(block.size(), size_t(block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24));
        EXPECT_EQ(0x44, block[4]);
        WrdFormFieldDescription read;
        ASSERT_TRUE(read.read(block.data(), block.size())) << form->kind;
        EXPECT_TRUE(same(*form, read)) << form->kind;
        // The box's block as the check-box reader of the engine sees it.
        if (form == &box)
        {
            WrdFormFieldBinaryData data;
            data.isRaw = true;
            data.rawData.copyBuffer(block.data(), static_cast<uint32_t>(block.size()));
            bool checked = false;
            uint16_t size = 0;
            EXPECT_TRUE(data.checkBox(checked, size));
            EXPECT_TRUE(checked);
            EXPECT_EQ(24, size);
        }
        // A list cut inside its entries keeps those before the cut; any
        // other cut is refused.
        const size_t entriesAt = block.size() - (4 + 2 * 5 + 2 + 2 * 6) - 6;
        for (size_t cut = 0; cut < block.size(); ++cut)
        {
            WrdFormFieldDescription part;
            // A copy of exactly the cut size, so a read beyond the cut would leave the vector
            // instead of quietly finding the rest of the block.
            const std::vector<unsigned char> head(block.begin(), block.begin() + cut);
            EXPECT_EQ(form == &list && cut >= entriesAt, part.read(head.data(), head.size())) << form->kind << " " << cut;
        }
    }
    // Not a description: another version, a kind of 3, a header longer than
    // the block.
    std::vector<unsigned char> block = text.write();
    // Each change hits one byte: 68 is the first byte after the header, 72 holds the kind in its
    // low two bits, and 4 is the header's size, raised to 240 while the block is shorter than
    // that.
    for (const auto& change : std::vector<std::pair<size_t, unsigned char>>{{68, 0}, {72, 3}, {4, 0xF0}})
    {
        std::vector<unsigned char> bad = block;
        bad[change.first] = change.second;
        WrdFormFieldDescription read;
        EXPECT_FALSE(read.read(bad.data(), bad.size())) << change.first;
    }

    // LibreOffice's text field: no name, help and status text of its own.
    const std::string lo = "a40000004400" + std::string(124, '0') +
                           "ffffffff80011400000000000000"
                           "0c00440065006600610075006c0074002000740065007800740000000000"
                           "00000700480065006c00700020006d00650000000a005300740061007400750073002000620061007200"
                           "00000000000000000000";
    // Two hex digits make one byte. The header is 12 digits and 124 zeros, 136 digits or 68 bytes,
    // so the description begins right behind it. The size checked below, 0xA4, is also what the
    // block's first byte says.
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < lo.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(lo.substr(i, 2), nullptr, 16)));
    ASSERT_EQ(0xA4u, bytes.size());
    WrdFormFieldDescription read;
    ASSERT_TRUE(read.read(bytes.data(), bytes.size()));
    EXPECT_EQ(WrdFormFieldDescription::eText, read.kind);
    EXPECT_EQ(u"", read.name);
    EXPECT_EQ(u"Default text", read.defaultText);
    EXPECT_EQ(20, read.maxLength);
    EXPECT_TRUE(read.ownHelp && read.ownStatus);
    EXPECT_EQ(u"Help me", read.helpText);
    EXPECT_EQ(u"Status bar", read.statusText);
    // Writing the description again must give the very same bytes, so reading has lost nothing and
    // the writer lays out the fields as this block does.
    EXPECT_EQ(bytes, read.write());
}
