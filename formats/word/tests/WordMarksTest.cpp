// Names, fields and bookmarks: the model's tables, reading them from built
// documents (both string forms, the skipped associated strings, damaged
// tables), and writing them with the Word writer and reading them back.
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace word_marks_test {

using namespace wordtest;

namespace {

// The count, not a terminator, sets the length, so zero units inside or at the end of a string
// survive and can be compared. A null buffer is accepted only together with a count of 0.
std::u16string str(const CsString& s)
{
    return std::u16string(s.m_pBuffer ? reinterpret_cast<const char16_t*>(s.m_pBuffer) : u"", s.m_ulCount);
}

CsString cs(const std::u16string& s)
{
    // Units are appended one at a time and no terminating zero is added, so the count equals the
    // length of the argument: cs(u"Ada") has 3 units. Tables that count the zero are given arrays
    // with an explicit length instead.
    CsString out;
    for (char16_t c : s)
        out.append(static_cast<unsigned short>(c));
    return out;
}

// Values go in low byte first whatever the host's byte order: 0x0102 becomes 02 01. add32 builds
// on this by adding the low half first.
void add16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

void add32(Bytes& b, uint32_t v)
{
    add16(b, static_cast<uint16_t>(v & 0xFFFF));
    add16(b, static_cast<uint16_t>(v >> 16));
}

uint16_t u16At(const Bytes& b, size_t at)
{
    // at() makes an offset past the end throw std::out_of_range, so an entry that came out too
    // short fails the test instead of reading stray memory.
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

uint32_t u32At(const Bytes& b, size_t at)
{
    // The upper half is widened before the shift, because a promoted int could not hold a half of
    // 0x8000 or more shifted by 16.
    return u16At(b, at) | (static_cast<uint32_t>(u16At(b, at + 2)) << 16);
}

// A reader on a document built in memory.
struct Opened
{
    // The bytes must be declared before the reader, which is started on a pointer into them and
    // uses it in later read calls. Members are destroyed in reverse order, so the reader goes
    // first.
    Bytes file;
    WrdBinaryReader reader;
    explicit Opened(const FastSaved& doc) : file(doc.build())
    {
        reader.start(file.data(), static_cast<uint32_t>(file.size()));
    }
};

// The Word writer on a temporary file with the given story texts; finish
// gives the file's "1Table" and a reader on it.
struct Written
{
    FILE* file = std::tmpfile();
    // The writer sits on the heap so that the destructor can delete it before the file is closed;
    // as a plain member it would live on until after the destructor's body. The reference below
    // only shortens its use and must be declared after this pointer, from which it is initialised.
    std::unique_ptr<WrdBinaryWriter> held{new WrdBinaryWriter()};
    WrdBinaryWriter& writer = *held;
    Bytes table;
    Bytes wordDocument;
    WrdBinaryReader reader;

    // The map is ordered by text type, so the stories reach the writer in ascending order of their
    // enum value, however the test lists them. Each gets the requested number of 'x' units, which
    // fixes the offsets the tests calculate with.
    explicit Written(const std::map<TextTypeEnums, uint32_t>& stories)
    {
        writer.start(file);
        for (const auto& s : stories) {
            // Declared before the text object that is pointed at it, so the units are still there
            // when the write runs and when the text object is destroyed.
            std::vector<unsigned short> units(s.second, 'x');
            WrdText t(s.first, 0, 0);
            t.text.setBuffer(units.data(), s.second, CharacterEncoding_utf16);
            t.text.m_tag = 0;
            t.text.m_length = s.second;
            writer.write(t);
        }
    }
    // Reader and writer both work on the same FILE, so both have to be done with it before fclose.
    // This also holds for a test that never calls finish.
    ~Written()
    {
        reader.finish();
        held.reset();
        std::fclose(file);
    }
    // Completes the document, copies the two streams into memory for byte checks, then starts the
    // reader on the same file. It must come after the last write and before entry or any read. A
    // failed ASSERT in here leaves only this function, not the calling test.
    void finish()
    {
        writer.finish();
        // Writing and then reading one FILE needs a flush or a reposition in between; the rewind
        // also puts the storage at the start of the file.
        std::fflush(file);
        std::rewind(file);
        {
            // The inner scope ends the storage's life before the reader is started on the same
            // FILE.
            SsrwOORootStorage root;
            root.openInStream(file, STG_READ);
            for (auto target : {std::make_pair("1Table", &table), std::make_pair("WordDocument", &wordDocument)}) {
                std::unique_ptr<SsrwOOStgStream> s(root.openStream(target.first));
                target.second->resize(s->getBytesAvailableToRead());
                uint32_t n = static_cast<uint32_t>(target.second->size());
                s->read(target.second->data(), &n);
                s->close(true);
            }
            root.close(true);
        }
        // Reading the storage moved the file position, so it is put back to the start for the
        // reader.
        std::rewind(file);
        ASSERT_EQ(reader.start(file, static_cast<const unsigned char*>(nullptr)), 0);
    }
    Bytes entry(uint16_t index) const
    {
        // The fc/lcb pairs start at byte 154 of the WordDocument stream and take 8 bytes each, the
        // offset first and the length 4 bytes after it. For index 3 the offset is at 178 and the
        // length at 182. The result is a copy of that range of the table stream; finish must have
        // filled both buffers.
        const uint32_t fc = u32At(wordDocument, 154 + 8u * index), lcb = u32At(wordDocument, 158 + 8u * index);
        return Bytes(table.begin() + fc, table.begin() + fc + lcb);
    }
};

// Builds a heap object meant to be handed straight to a table through append or insert. Bit 0 of
// flags sets the lock and bit 1 the separator flag, so 3 sets both and 0 neither.
WrdFieldPosition* field(int32_t cp, int ch, int type, unsigned flags = 0)
{
    WrdFieldPosition* p = new WrdFieldPosition(new WrdFieldDescriptor());
    p->cp = cp;
    p->descriptor->characterType = ch;
    p->descriptor->setFieldType(static_cast<FieldTypeEnums>(type));
    p->descriptor->setLocked(flags & 1);
    p->descriptor->setHasSeparator((flags >> 1) & 1);
    return p;
}

// Both positions count from the start of the given story, not of the whole document. The result is
// handed to a bookmark table by the caller.
WrdBookmark* bookmark(const char16_t* name, TextTypeEnums story, int32_t first, int32_t limit)
{
    WrdBookmark* b = new WrdBookmark();
    b->name = cs(name);
    b->textType = story;
    b->cpFirst = first;
    b->cpLim = limit;
    return b;
}

} // namespace

TEST(WordMarksModel, StringTables)
{
    WrdAssociatedStrings assoc;
    EXPECT_EQ(assoc.getString(WrdAssociatedStrings::eAssocTitle).m_ulCount, 0u);
    EXPECT_FALSE(assoc.hasString(WrdAssociatedStrings::eAssocTitle));
    // Called for its side effect: asking for a reference creates the string, though it stays
    // empty. The plain getString above leaves the string absent, which is why hasString was still
    // false after it.
    assoc.getStringReference(WrdAssociatedStrings::eAssocTitle);
    EXPECT_TRUE(assoc.hasString(WrdAssociatedStrings::eAssocTitle));
    WrdAssociatedStrings other;
    other.getStringReference(WrdAssociatedStrings::eAssocAuthor) = cs(u"Ada");
    // Assignment replaces the whole set: the title created above is gone because the source has
    // none, and the author comes over.
    assoc = other;
    EXPECT_FALSE(assoc.hasString(WrdAssociatedStrings::eAssocTitle));
    EXPECT_EQ(str(assoc.getString(WrdAssociatedStrings::eAssocAuthor)), u"Ada");

    WrdStringWithDataTable names;
    names.extraDataSize = 2;
    names.setNumberOfStrings(3);
    names.getStringDataReference(1).string = cs(u"b");
    // Growing from 3 to 5 must keep the string already at index 1 and leave the new ones empty.
    names.appendEmptyStrings(2);
    ASSERT_EQ(names.numberOfStrings, 5u);
    EXPECT_EQ(str(names.getStringData(1).string), u"b");
    EXPECT_EQ(names.getStringData(4).string.m_ulCount, 0u);
    WrdStringWithDataTable empty;
    // Appending has to work with nothing allocated yet.
    empty.appendEmptyStrings(2);
    EXPECT_EQ(empty.numberOfStrings, 2u);
    // Dropping the strings leaves the extra data size alone, since it is a setting of the table
    // and not of one string.
    names.setNumberOfStrings(0);
    EXPECT_EQ(names.numberOfStrings, 0u);
    EXPECT_EQ(names.extraDataSize, 2);

    WrdStringWithDataTable data;
    data.extraDataSize = 2;
    data.setNumberOfStrings(4);
    for (uint32_t i = 0; i < 4; ++i) {
        data.getStringDataReference(i).setDataSize(2);
        data.getStringDataReference(i).data[0] = static_cast<unsigned char>(i);
    }
    WrdStringWithDataTable copy;
    copy = data;
    ASSERT_EQ(copy.numberOfStrings, 4u);
    // Differing pointers with equal content show that every string's data buffer was duplicated; a
    // shared one would be freed twice.
    EXPECT_NE(copy.getStringData(3).data, data.getStringData(3).data);
    EXPECT_EQ(copy.getStringData(3).data[0], 3);

    WrdStringTable plain;
    const unsigned short abc[] = {'a', 'b', 'c', 0};
    // The terminating zero is part of the length passed here, so the stored count is 4, not 3.
    // Index 1, equal to the number of strings, is refused with 1005.
    plain.appendString(abc, 4);
    EXPECT_EQ(plain.getString(0)->m_ulCount, 4u);
    EXPECT_EQ(thrown([&] { plain.getString(1); }), 1005);

    WrdStringWithDataTypedTable typed(eFileNames, new WrdStringWithDataTable());
    typed.table->setNumberOfStrings(1);
    std::unique_ptr<WrdStringWithDataTypedTable> cloned(typed.clone());
    // Only the clone is changed; the original string must stay empty, which proves the inner table
    // was copied and not shared.
    cloned->table->getStringDataReference(0).string = cs(u"changed");
    EXPECT_EQ(cloned->type, eFileNames);
    EXPECT_EQ(typed.table->getStringData(0).string.m_ulCount, 0u);
}

TEST(WordMarksModel, InsertionOrders)
{
    WrdFieldDescriptor fresh;
    EXPECT_EQ(fresh.characterType, 19);
    EXPECT_EQ(fresh.getFieldType(), 255);
    // Summing the flags is a short way to test that all are clear, as none can be negative.
    EXPECT_EQ(fresh.getHasSeparator() + fresh.getLocked() + fresh.getNested(), 0);

    WrdFieldPositionTable fields(eMainText);
    WrdFieldPosition* first = field(10, 19, 1);
    WrdFieldPosition* second = field(10, 19, 2);
    fields.insert(first);
    fields.insert(field(5, 19, 3));
    // For equal positions the newcomer goes in front: positions 10, 5, 10 end up as 5, second,
    // first. The pointers are kept only to tell the two entries at 10 apart.
    fields.insert(second);
    EXPECT_EQ(fields.getFieldPosition(0)->cp, 5);
    EXPECT_EQ(fields.getFieldPosition(1), second);
    EXPECT_EQ(fields.getFieldPosition(2), first);
    EXPECT_EQ(thrown([&] { fields.getFieldPosition(3); }), 1005);

    WrdBookmarkTable bookmarks;
    bookmarks.insert(bookmark(u"m30", eMainText, 30, 31));
    bookmarks.insert(bookmark(u"m10a", eMainText, 10, 11));
    bookmarks.insert(bookmark(u"a5", eAnnotationText, 5, 6));
    // Bookmarks treat equals the other way round from fields: the newcomer goes behind, so m10a
    // stays before m10b. The story is compared before the position, which puts a5 last although 5
    // is the smallest position.
    bookmarks.insert(bookmark(u"m10b", eMainText, 10, 11));
    std::u16string order;
    for (uint32_t i = 0; i < bookmarks.getNumberOfBookmarks(); ++i)
        order += str(bookmarks.getBookmark(i)->name) + u" ";
    EXPECT_EQ(order, u"m10a m10b m30 a5 ");
    WrdBookmarkTable three;
    for (int i = 0; i < 3; ++i)
        three.append(bookmark(u"t", eMainText, i, i + 1));
    // Brings the target to five entries, so the assignment has to shrink it and drop its old
    // bookmarks rather than just overwrite the first three.
    bookmarks.append(bookmark(u"fifth", eMainText, 0, 1));
    bookmarks = three;
    EXPECT_EQ(bookmarks.getNumberOfBookmarks(), 3u);
    WrdBookmark b;
    b.setExtraDataLength(4);
    // Length 0 releases the buffer and leaves a null pointer, not an empty allocation.
    b.setExtraDataLength(0);
    EXPECT_EQ(b.extraData, nullptr);
}

TEST(WordMarksReader, StringTablesInBothForms)
{
    // Annotation owners: "abc" and "de"; revision authors single-byte with
    // 0x92 and 0x80; file names UTF-16 with 4 bytes of extra data each.
    Bytes owners;
    add16(owners, 3);
    for (char16_t c : u"abc")
        if (c)
            add16(owners, c);
    add16(owners, 2);
    add16(owners, 'd');
    add16(owners, 'e');
    // The first word is 2 and not 0xFFFF, which selects the single-byte form: 2 strings, no extra
    // data, then length 2 with 'A' and 0x92, then length 1 with 0x80.
    Bytes authors = {2, 0, 0, 0, 2, 'A', 0x92, 1, 0x80};
    Bytes files;
    // The 0xFFFF marker selects the UTF-16 form; the string count and the extra data size per
    // string follow it.
    add16(files, 0xFFFF);
    add16(files, 2);
    add16(files, 4);
    for (int i = 0; i < 2; ++i) {
        add16(files, 1);
        add16(files, static_cast<uint16_t>('p' + i));
        add32(files, 0x01020304u + static_cast<uint32_t>(i));
    }
    FastSaved doc;
    doc.tables = {{eGrpXstAtnOwners, owners}, {eSttbfRMark, authors}, {eSttbFnm, files}};
    Opened o(doc);
    WrdStringTypedTable typedOwners(eAnnotationOwners, new WrdStringTable());
    const unsigned short kept[] = {'k', 0};
    typedOwners.table->appendString(kept, 2);
    o.reader.read(typedOwners);
    ASSERT_EQ(typedOwners.table->getNumberOfStrings(), 3u); // appended, never emptied
    // The length is passed explicitly because a plain literal would end at the zero. The entry
    // stores 3 units and the reader adds a terminator, so 4 are expected.
    EXPECT_EQ(str(*typedOwners.table->getString(1)), std::u16string(u"abc\0", 4));
    EXPECT_EQ(str(*typedOwners.table->getString(2)), std::u16string(u"de\0", 3));

    WrdStringWithDataTypedTable typedAuthors(eRevisionAuthors, new WrdStringWithDataTable());
    o.reader.read(typedAuthors);
    ASSERT_EQ(typedAuthors.table->numberOfStrings, 2u);
    // The single bytes are converted through code page 1252, where 0x92 is U+2019 and 0x80 is
    // U+20AC. Merely widening them would give control characters.
    EXPECT_EQ(str(typedAuthors.table->getStringData(0).string), u"A\u2019");
    EXPECT_EQ(str(typedAuthors.table->getStringData(1).string), u"\u20AC");

    WrdStringWithDataTypedTable typedFiles(eFileNames, new WrdStringWithDataTable());
    o.reader.read(typedFiles);
    ASSERT_EQ(typedFiles.table->numberOfStrings, 2u);
    EXPECT_EQ(typedFiles.table->extraDataSize, 4);
    EXPECT_EQ(typedFiles.table->getStringData(1).dataSize, 4);
    // The second string's data is 0x01020304 + 1, stored low byte first, so it begins with 05.
    EXPECT_EQ(typedFiles.table->getStringData(1).data[0], 0x05);

    // No entry: unchanged (type 123 with 93 pairs too); another type: 1004.
    WrdStringWithDataTypedTable users(eProtectionUsers, new WrdStringWithDataTable());
    // One string is put in beforehand so that an untouched table can be told from one that was
    // emptied.
    users.table->setNumberOfStrings(1);
    o.reader.read(users);
    EXPECT_EQ(users.table->numberOfStrings, 1u);
    WrdStringWithDataTypedTable wrong(static_cast<StringWithDataTableTypeEnums>(52), new WrdStringWithDataTable());
    EXPECT_EQ(thrown([&] { o.reader.read(wrong); }), 1004);
}

TEST(WordMarksReader, AssociatedStrings)
{
    auto sttb = [](int count) {
        Bytes b;
        add16(b, 0xFFFF);
        add16(b, static_cast<uint16_t>(count));
        add16(b, 0);
        for (int i = 0; i < count; ++i) {
            add16(b, 1);
            // String i is the single letter 'A' + i, so a string that landed at the wrong index is
            // noticed.
            add16(b, static_cast<uint16_t>('A' + i));
        }
        return b;
    };
    struct Case
    {
        uint16_t nProduct;
        uint16_t lid;
        bool word97Saved;
        int count;
        int present; // indices read
    };
    // With 20 stored strings only the first 18 are taken; with 5 the rest stay as they were. The
    // last two cases differ only in word97Saved: for this product and language nothing is read
    // unless it is set.
    for (const Case& c : std::vector<Case>{{0x2000, 0x0409, false, 20, 18},
                                           {0x2000, 0x0409, false, 5, 5},
                                           {0x0047, 0x0407, false, 5, 0},
                                           {0x0047, 0x0407, true, 5, 5}}) {
        FastSaved doc;
        doc.nProduct = c.nProduct;
        doc.lid = c.lid;
        doc.word97Saved = c.word97Saved;
        doc.tables = {{eSttbfAssoc, sttb(c.count)}};
        Opened o(doc);
        WrdAssociatedStrings strings;
        // Four letters can never match the one-letter strings counted below, so this value does
        // not raise the count, and it shows whether the read touched its slot.
        strings.getStringReference(WrdAssociatedStrings::eAssocCriteria7) = cs(u"kept");
        o.reader.read(strings);
        int present = 0;
        for (uint32_t i = 0; i < 18; ++i)
            present += strings.getString(static_cast<WrdAssociatedStrings::AssociatedStringIndexEnum>(i)) ==
                       cs(std::u16string(1, static_cast<char16_t>('A' + i)));
        EXPECT_EQ(present, c.present) << c.count << " " << c.nProduct;
        if (c.present < 17) {
            EXPECT_EQ(str(strings.getString(WrdAssociatedStrings::eAssocCriteria7)), u"kept");
        }
    }
}

// Damaged tables end with their code; nothing is allocated by a count the
// entry cannot hold.
TEST(WordMarksReader, DamagedTables)
{
    // After the 6-byte header 14 bytes remain, and each string needs at least a 2-byte length, so
    // 7 strings could fit at most where 60000 are claimed.
    Bytes huge;
    add16(huge, 0xFFFF);
    add16(huge, 60000);
    add16(huge, 0);
    huge.resize(20, 0);
    Bytes past;
    add16(past, 0xFFFF);
    add16(past, 1);
    add16(past, 0);
    add16(past, 40); // 40 units in a 10-byte entry
    add16(past, 'a');
    // The length asks for 9 units, 18 bytes, where only 2 are left.
    Bytes plainPast;
    add16(plainPast, 9);
    add16(plainPast, 'a');
    // Two positions and a 2-byte field record make 10 bytes, the right size for one field. The
    // eleventh byte fits no number of fields, the next valid size being 16.
    Bytes fields;
    for (uint32_t cp : {0u, 2u})
        add32(fields, cp);
    fields.push_back(0x13);
    fields.push_back(0x58);
    fields.push_back(0); // lcb 11: not 4 + 6n
    // The first table describes one bookmark: two positions, then a record whose leading word
    // picks its entry in the limit table. That index is the only thing wrong here, hence 1005 and
    // not 2001.
    Bytes firsts, limits;
    add32(firsts, 0);
    add32(firsts, 9);
    add16(firsts, 3); // limit entry 3 of 2
    add16(firsts, 0);
    add32(limits, 1);
    add32(limits, 9);
    struct Case
    {
        const char* name;
        std::vector<std::pair<uint16_t, Bytes>> tables;
        int code;
        // Each case builds its own table, since the reader has a separate overload for each type.
        std::function<void(WrdBinaryReader&)> read;
    };
    const std::vector<Case> cases = {
        {"count", {{eSttbfRMark, huge}}, 2001,
         [](WrdBinaryReader& r) {
             WrdStringWithDataTypedTable t(eRevisionAuthors, new WrdStringWithDataTable());
             r.read(t);
         }},
        {"string past", {{eSttbFnm, past}}, 2001,
         [](WrdBinaryReader& r) {
             WrdStringWithDataTypedTable t(eFileNames, new WrdStringWithDataTable());
             r.read(t);
         }},
        {"plain past", {{eGrpXstAtnOwners, plainPast}}, 2001,
         [](WrdBinaryReader& r) {
             WrdStringTypedTable t(eAnnotationOwners, new WrdStringTable());
             r.read(t);
         }},
        {"field lcb", {{ePlcfFldMom, fields}}, 2001,
         [](WrdBinaryReader& r) {
             WrdFieldPositionTable t(eMainText);
             r.read(t);
         }},
        {"bkf index", {{ePlcfBkf, firsts}, {ePlcfBkl, limits}}, 1005,
         [](WrdBinaryReader& r) {
             WrdBookmarkTable t;
             r.read(t);
         }},
        {"macro fields", {}, 1004,
         [](WrdBinaryReader& r) {
             WrdFieldPositionTable t(eMacroText);
             r.read(t);
         }},
    };
    for (const Case& c : cases) {
        FastSaved doc;
        doc.tables = c.tables;
        Opened o(doc);
        EXPECT_EQ(thrown([&] { c.read(o.reader); }), c.code) << c.name;
    }
    // An entry whose extra data would run past its entry and the stream.
    FastSaved doc;
    // The entry has 8 bytes: marker, count 1, extra size 200 and a string of length 0. The string
    // itself fits, but the 200 bytes that should follow it do not.
    Bytes cut;
    add16(cut, 0xFFFF);
    add16(cut, 1);
    add16(cut, 200);
    add16(cut, 0);
    doc.tables = {{eSttbfRMark, cut}};
    Opened o(doc);
    WrdStringWithDataTypedTable t(eRevisionAuthors, new WrdStringWithDataTable());
    EXPECT_EQ(thrown([&] { o.reader.read(t); }), 2001);
}

TEST(WordMarksReader, FieldDescriptorsAndBookmarkStories)
{
    Bytes fields;
    for (uint32_t cp : {0u, 1u, 2u})
        add32(fields, cp);
    // Two records of two bytes. The second byte of a begin (0x13) is the field type, 0x58 = 88,
    // but for an end (0x15) it holds flags: 0xC2 is 0x80 has separator, 0x40 nested and 0x02
    // zombie embed.
    for (unsigned char b : {0x13, 0x58, 0x15, 0xC2})
        fields.push_back(b);
    FastSaved doc;
    doc.tables = {{ePlcfFldMom, fields}};
    Opened o(doc);
    WrdFieldPositionTable table(eMainText);
    o.reader.read(table);
    ASSERT_EQ(table.getNumberOfFieldPositions(), 2u);
    const WrdFieldDescriptor& begin = *table.getFieldPosition(0)->descriptor;
    EXPECT_EQ(begin.characterType, 19);
    EXPECT_EQ(begin.getFieldType(), 88);
    const WrdFieldDescriptor& end = *table.getFieldPosition(1)->descriptor;
    EXPECT_EQ(end.characterType, 21);
    EXPECT_EQ(end.getZombieEmbed() + end.getNested() + end.getHasSeparator(), 3);
    EXPECT_EQ(end.getLocked() + end.getResultDirty(), 0);
    // A story without an entry is normal and gives an empty table, not an exception.
    WrdFieldPositionTable none(eFootnoteText);
    o.reader.read(none);
    EXPECT_EQ(none.getNumberOfFieldPositions(), 0u);
}

TEST(WordMarksWriter, StringTableBytes)
{
    Written w({{eMainText, 10}});
    WrdStringTypedTable owners(eAnnotationOwners, new WrdStringTable());
    const unsigned short abc[] = {'a', 'b', 'c', 0}, de[] = {'d', 'e', 0};
    // The lengths include the terminating zeros, but the zeros are not stored: 4 and 3 units go
    // in, and lengths 3 and 2 are written.
    owners.table->appendString(abc, 4);
    owners.table->appendString(de, 3);
    w.writer.write(owners);
    WrdStringWithDataTypedTable authors(eRevisionAuthors, new WrdStringWithDataTable());
    authors.table->extraDataSize = 2;
    authors.table->setNumberOfStrings(2);
    authors.table->getStringDataReference(0).string = cs(u"Ann");
    // Only the first string gets data. The second must still be followed by two zero bytes,
    // because the reader steps over the same extra size after every string.
    authors.table->getStringDataReference(0).setDataSize(2);
    authors.table->getStringDataReference(0).data[0] = 7;
    w.writer.write(authors);
    // Annotation owners after the revision authors: 2008.
    EXPECT_EQ(thrown([&] { w.writer.write(owners); }), 2008);
    WrdStringWithDataTypedTable lists(eListNames, new WrdStringWithDataTable());
    w.writer.write(lists); // no list table written: any count will do
    WrdAssociatedStrings assoc;
    assoc.getStringReference(WrdAssociatedStrings::eAssocTitle) = cs(u"Title");
    w.writer.write(assoc);
    WrdStringWithDataTypedTable users(eProtectionUsers, new WrdStringWithDataTable());
    users.table->setNumberOfStrings(1);
    users.table->getStringDataReference(0).string = cs(u"u");
    w.writer.write(users); // after 37: not ordered
    w.finish();

    EXPECT_EQ(w.entry(eGrpXstAtnOwners), (Bytes{3, 0, 'a', 0, 'b', 0, 'c', 0, 2, 0, 'd', 0, 'e', 0}));
    // In order: marker, count 2, extra size 2, length 3 with "Ann", data 7 0, then length 0 and
    // its zero data.
    EXPECT_EQ(w.entry(eSttbfRMark),
              (Bytes{0xFF, 0xFF, 2, 0, 2, 0, 3, 0, 'A', 0, 'n', 0, 'n', 0, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(w.entry(eSttbListNames), (Bytes{0xFF, 0xFF, 0, 0, 0, 0}));
    const Bytes associated = w.entry(eSttbfAssoc);
    // 6 bytes of header, 18 length words of 36 bytes and the 5 units of "Title" make 52. Absent
    // strings are written with length 0, so the count is always 18.
    ASSERT_EQ(associated.size(), 52u);
    EXPECT_EQ(u16At(associated, 2), 18);
    // The title has index 2, so the two empty strings before it take one length word each and its
    // own length is at 6 + 4 = 10.
    EXPECT_EQ(u16At(associated, 6 + 2 * 2), 5);
    EXPECT_EQ(w.entry(eSttbProtUser).size(), 6u + 4u);

    // And they read back.
    WrdAssociatedStrings back;
    w.reader.read(back);
    EXPECT_EQ(str(back.getString(WrdAssociatedStrings::eAssocTitle)), u"Title");
    WrdStringWithDataTypedTable readUsers(eProtectionUsers, new WrdStringWithDataTable());
    w.reader.read(readUsers);
    ASSERT_EQ(readUsers.table->numberOfStrings, 1u);
    EXPECT_EQ(str(readUsers.table->getStringData(0).string), u"u");
}

TEST(WordMarksWriter, FieldsAndBookmarks)
{
    // The main text starts at 0, the footnotes at 100 and the headers at 110, with 130 characters
    // in all. The absolute positions checked below come from these numbers.
    Written w({{eMainText, 100}, {eFootnoteText, 10}, {eHeaderText, 20}});
    WrdFieldPositionTable main(eMainText);
    main.append(field(0, 19, 33));
    main.append(field(5, 19, 37));
    // An end has no type of its own; its flags 3, locked and with separator, come out as the byte
    // 0x90.
    main.append(field(9, 21, 0, 3));
    w.writer.write(main);
    WrdFieldPositionTable header(eHeaderText);
    header.append(field(1, 19, 88));
    header.append(field(2, 20, 88));
    w.writer.write(header);
    WrdFieldPositionTable footnotes(eFootnoteText);
    footnotes.append(field(0, 19, 3));
    w.writer.write(footnotes); // any field table may follow another

    WrdBookmarkTable bookmarks;
    // Equal limits keep table order; a smaller limit gets the smaller slot.
    bookmarks.append(bookmark(u"late", eMainText, 0, 50));
    bookmarks.append(bookmark(u"same", eMainText, 10, 50));
    bookmarks.append(bookmark(u"early", eMainText, 20, 30));
    WrdBookmark* inHeader = bookmark(u"head", eHeaderText, 3, 7);
    inHeader->setExtraDataLength(2);
    // Only the second of the two bytes is set, so a read that dropped or shifted one would be
    // noticed.
    inHeader->setExtraData(1, 9);
    inHeader->isPublic = 1;
    inHeader->column = 1;
    inHeader->firstColumn = 2;
    inHeader->limitColumn = 4;
    bookmarks.append(inHeader);
    w.writer.write(bookmarks);
    WrdBookmarkTable annotations(eAnnotationText);
    w.writer.write(annotations);
    EXPECT_EQ(w.writer.getLastOrder(), 28);
    // Once the annotation bookmarks are out, going back to the ordinary ones breaks the required
    // order. The failed write must leave the earlier entry as it was, since that entry is checked
    // below.
    EXPECT_EQ(thrown([&] { w.writer.write(bookmarks); }), 2008);
    w.finish();

    const Bytes plc = w.entry(ePlcfFldMom);
    // Three fields take four positions and three 2-byte records: 16 + 6 = 22. The closing position
    // is the story's 100 characters plus 2.
    ASSERT_EQ(plc.size(), 22u);
    EXPECT_EQ(u32At(plc, 12), 102u);
    // The second begin carries 0x80 on top of 19, giving 0x93, while the first is a bare 0x13.
    EXPECT_EQ(Bytes(plc.begin() + 16, plc.end()), (Bytes{0x13, 0x21, 0x93, 0x25, 0x15, 0x90}));
    const Bytes firsts = w.entry(ePlcfBkf);
    ASSERT_EQ(firsts.size(), 4u * 5 + 4u * 4);
    // Bookmark positions are written for the whole document: 3 in the header story becomes 110 +
    // 3. Its limit 7 becomes 117 in the same way.
    EXPECT_EQ(u32At(firsts, 12), 113u);
    EXPECT_EQ(u32At(firsts, 16), 132u); // all stories + 2
    std::vector<uint16_t> slots;
    for (int i = 0; i < 4; ++i)
        slots.push_back(u16At(firsts, 20 + 4 * i));
    // Sorted limits are 30, 50, 50, 117. So "early" gets slot 0, "late" and "same" get 1 and 2,
    // and "head" gets 3, listed here in the order of the first positions.
    EXPECT_EQ(slots, (std::vector<uint16_t>{1, 2, 0, 3}));
    // The second word of the fourth record packs the column flag in 0x8000, the limit column 4
    // from bit 8, the public flag in 0x80 and the first column 2 in the low bits.
    EXPECT_EQ(u16At(firsts, 20 + 12 + 2), 0x8000 | 0x0400 | 0x80 | 2);
    const Bytes limits = w.entry(ePlcfBkl);
    EXPECT_EQ(limits.size(), 4u * 5);
    EXPECT_EQ(u32At(limits, 0), 30u);
    EXPECT_EQ(u32At(limits, 12), 117u);

    WrdBookmarkTable back;
    w.reader.read(back);
    ASSERT_EQ(back.getNumberOfBookmarks(), 4u);
    // Comparing by index works because the bookmarks were appended in ascending order of absolute
    // first position: 0, 10, 20, 113.
    for (uint32_t i = 0; i < 4; ++i) {
        const WrdBookmark& a = *bookmarks.getBookmark(i);
        const WrdBookmark& b = *back.getBookmark(i);
        EXPECT_EQ(str(b.name), str(a.name)) << i;
        EXPECT_EQ(b.textType, a.textType) << i;
        EXPECT_EQ(b.cpFirst, a.cpFirst) << i;
        EXPECT_EQ(b.cpLim, a.cpLim) << i;
        EXPECT_EQ(b.isPublic + b.column + b.firstColumn + b.limitColumn,
                  a.isPublic + a.column + a.firstColumn + a.limitColumn)
            << i;
    }
    ASSERT_EQ(back.getBookmark(3)->extraDataLength, 2);
    EXPECT_EQ(back.getBookmark(3)->extraData[1], 9);
    WrdFieldPositionTable headerBack(eHeaderText);
    w.reader.read(headerBack);
    ASSERT_EQ(headerBack.getNumberOfFieldPositions(), 2u);
    EXPECT_EQ(headerBack.getFieldPosition(1)->descriptor->characterType, 20);

    // A bookmark at the end of the main text, the footnotes empty, lands in
    // the header story at 0.
    Written edge({{eMainText, 10}, {eHeaderText, 5}});
    WrdBookmarkTable one;
    // Position 10 is one past the last main character, and in document positions that is also
    // where the header story begins. The file holds only the document position, so the story
    // cannot be recovered.
    one.append(bookmark(u"end", eMainText, 10, 10));
    edge.writer.write(one);
    edge.finish();
    WrdBookmarkTable read;
    edge.reader.read(read);
    ASSERT_EQ(read.getNumberOfBookmarks(), 1u);
    EXPECT_EQ(read.getBookmark(0)->textType, eHeaderText);
    EXPECT_EQ(read.getBookmark(0)->cpFirst, 0);
}

}  // namespace word_marks_test
