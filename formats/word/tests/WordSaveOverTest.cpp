// Saving over a source file: what the caller does not write comes from the
// source (table-stream records, storages, summary streams); the start checks
// its files and the source's password; records that do not lie inside the
// source are left out of the save with a warning.
#include "formats/common/OcMacros.h"
#include "formats/common/OcSummary.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdOptimizedBinaryWriter.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdSaveOver.h"
#include "formats/word/WrdStringWithDataTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/tests/WordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

namespace word_save_over_test {

using namespace wordtest;

namespace {

const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

std::vector<unsigned short> wide(const char* s)
{
    std::vector<unsigned short> w;
    for (; *s; ++s)
        w.push_back(static_cast<unsigned char>(*s));
    w.push_back(0);
    return w;
}

void writeText(WrdBinaryWriter& writer, const std::u16string& s)
{
    std::vector<unsigned short> units(s.begin(), s.end());
    WrdText t(eMainText, 0, 0);
    t.text.setBuffer(units.data(), static_cast<uint32_t>(units.size()), CharacterEncoding_utf16);
    t.text.m_tag = 0;
    t.text.m_length = static_cast<uint32_t>(units.size());
    writer.write(t);
}

void putStream(SsrwOOStorage& storage, const char* name, const std::string& bytes)
{
    std::unique_ptr<SsrwOOStgStream> s(storage.createStream(wide(name).data()));
    uint32_t n = static_cast<uint32_t>(bytes.size());
    s->write(bytes.data(), &n);
    s->close(false);
}

// Writes a source document with table-stream records at chosen FIB entries
// and storages of its own.
struct SourceWriter : WrdBinaryWriter
{
    void put(uint16_t index, const std::string& bytes)
    {
        SsrwOOStream& t = table();
        t.seek(0, STG_END);
        WrdFileInformationBlock::FCLCB& e = fib().getFCLCBReference(index);
        e.fc = static_cast<int32_t>(t.getPos());
        e.lcb = static_cast<uint32_t>(bytes.size());
        uint32_t n = e.lcb;
        t.write(bytes.data(), &n);
    }
    uint32_t tableEnd()
    {
        SsrwOOStream& t = table();
        t.seek(0, STG_END);
        return t.getPos();
    }
    void putData(const std::string& bytes)
    {
        SsrwOOStream& d = data();
        d.seek(0, STG_END);
        uint32_t n = static_cast<uint32_t>(bytes.size());
        d.write(bytes.data(), &n);
    }
    void point(uint16_t index, int32_t fc, uint32_t lcb)
    {
        WrdFileInformationBlock::FCLCB& e = fib().getFCLCBReference(index);
        e.fc = fc;
        e.lcb = lcb;
    }
    void storage(const char* name, const char* stream, const std::string& bytes)
    {
        std::unique_ptr<SsrwOOStorage> s(getRootStorage()->createStorage(wide(name).data()));
        putStream(*s, stream, bytes);
        std::unique_ptr<SsrwOOStorage> inner(s->createStorage(wide("_1").data()));
        putStream(*inner, "\001Ole10Native", bytes + bytes);
        inner->close(false);
        s->close(false);
    }
};

// The streams of a finished compound file by path ("Macros/PROJECT").
struct Opened
{
    explicit Opened(FILE* f)
    {
        std::rewind(f);
        root.openInStream(f, STG_READ);
    }
    ~Opened() { root.close(true); }
    Bytes stream(const std::vector<const char*>& path)
    {
        std::vector<std::unique_ptr<SsrwOOStorage>> opened;
        SsrwOOStorage* at = &root;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (!at->hasChild(wide(path[i]).data()))
                return Bytes();
            opened.emplace_back(at->openStorage(wide(path[i]).data()));
            at = opened.back().get();
        }
        Bytes bytes;
        if (at->hasChild(wide(path.back()).data())) {
            std::unique_ptr<SsrwOOStgStream> s(at->openStream(wide(path.back()).data()));
            bytes.resize(s->getBytesAvailableToRead());
            uint32_t n = static_cast<uint32_t>(bytes.size());
            if (n)
                s->read(bytes.data(), &n);
            s->close(true);
        }
        for (size_t i = opened.size(); i-- > 0;)
            opened[i]->close(true);
        return bytes;
    }
    // The bytes of a FIB entry; empty when the entry is.
    Bytes entry(uint16_t index)
    {
        const Bytes doc = stream({"WordDocument"});
        const uint32_t at = 154 + 8u * index;
        auto u32 = [&](uint32_t p) {
            return uint32_t(doc.at(p)) | uint32_t(doc.at(p + 1)) << 8 | uint32_t(doc.at(p + 2)) << 16 |
                   uint32_t(doc.at(p + 3)) << 24;
        };
        const uint32_t fc = u32(at), lcb = u32(at + 4);
        const Bytes t = stream({(doc.at(11) & 2) ? "1Table" : "0Table"});
        if (lcb == 0 || fc + lcb > t.size())
            return Bytes();
        return Bytes(t.begin() + fc, t.begin() + fc + lcb);
    }
    SsrwOORootStorage root;
};

const uint16_t kCarried[] = {eRouteSlip, eCmds, eStwUser, 27, 28, 29, 9, 10, 113};

// The caller's part of a save: the text, a summary of its own.
void saveOver(FILE* source, FILE* out, bool reservation)
{
    WrdOptimizedBinaryWriter writer;
    writer.start(source, out, nullptr);
    writer.update(reservation);
    writeText(writer, u"Hello\r");
    OcSummary summary;
    const char title[] = "not the source's";
    summary.m_title.copyBuffer(reinterpret_cast<const unsigned char*>(title), sizeof title);
    summary.m_title.m_length = sizeof title - 1;
    summary.m_title.m_encoding = CharacterEncoding_cp1252Ansi;
    writer.write(summary);
    writer.finish();
    ASSERT_EQ(std::fflush(out), 0);
}

} // namespace

TEST(WordSaveOver, CarriesWhatTheCallerDoesNotWrite)
{
    FILE* source = std::tmpfile();
    {
        SourceWriter w;
        w.start(source);
        writeText(w, u"Hello\r");
        for (uint16_t index : kCarried)
            w.put(index, "record " + std::to_string(index) + std::string(300 + index, char(index)));
        w.storage("ObjectPool", "\001CompObj", "object bytes");
        w.storage("Macros", "PROJECT", "ID=\"{0}\"");
        w.finish();
    }
    ASSERT_EQ(std::fflush(source), 0);

    for (bool reservation : {false, true}) {
        FILE* out = std::tmpfile();
        saveOver(source, out, reservation);
        Opened in(source), saved(out);
        for (uint16_t index : kCarried) {
            SCOPED_TRACE(index);
            EXPECT_FALSE(in.entry(index).empty());
            EXPECT_EQ(in.entry(index), saved.entry(index));
        }
        for (const std::vector<const char*>& path :
             {std::vector<const char*>{"ObjectPool", "\001CompObj"}, {"ObjectPool", "_1", "\001Ole10Native"},
              {"Macros", "PROJECT"}, {"Macros", "_1", "\001Ole10Native"}, {"\005SummaryInformation"},
              {"\005DocumentSummaryInformation"}}) {
            SCOPED_TRACE(path.back());
            EXPECT_FALSE(in.stream(path).empty());
            EXPECT_EQ(in.stream(path), saved.stream(path));
        }
        const Bytes doc = saved.stream({"WordDocument"});
        EXPECT_EQ((doc.at(11) >> 3) & 1, reservation ? 1 : 0); // fWriteReservation
        std::fclose(out);
    }

    // A source without any of them gives a file without them, and the
    // default summary stays out of the way of none.
    FILE* bare = std::tmpfile();
    {
        WrdBinaryWriter w;
        w.start(bare);
        writeText(w, u"Hi\r");
        w.finish();
    }
    ASSERT_EQ(std::fflush(bare), 0);
    FILE* out = std::tmpfile();
    saveOver(bare, out, false);
    Opened saved(out);
    for (uint16_t index : kCarried)
        EXPECT_TRUE(saved.entry(index).empty()) << index;
    EXPECT_TRUE(saved.stream({"ObjectPool", "\001CompObj"}).empty());
    std::fclose(out);
    std::fclose(bare);
    std::fclose(source);
}

TEST(WordSaveOver, StartChecksFilesAndPassword)
{
    FILE* out = std::tmpfile();
    WrdOptimizedBinaryWriter writer;
    EXPECT_EQ(thrown([&] { writer.start(out); }), 1004);
    EXPECT_EQ(writer.getRootStorage(), nullptr);
    EXPECT_EQ(thrown([&] { writer.start(nullptr, out, nullptr); }), 1004);

    FILE* rc4 = std::fopen((kOffice + "rc4.doc").c_str(), "rb");
    ASSERT_NE(rc4, nullptr);
    const std::u16string wrong = u"wrong", right = u"Zelvane-RC4";
    EXPECT_EQ(thrown([&] { writer.start(rc4, out, nullptr); }), 1004);
    EXPECT_EQ(thrown([&] {
                  writer.start(rc4, out, reinterpret_cast<const unsigned short*>(wrong.c_str()));
              }),
              1004);
    EXPECT_EQ(thrown([&] {
                  writer.start(rc4, out, reinterpret_cast<const unsigned short*>(right.c_str()));
                  writeText(writer, u"Decrypted\r");
                  writer.finish();
              }),
              0);
    std::fclose(rc4);
    std::fclose(out);
}

namespace {

void put32At(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

uint32_t fibEntryPosition(Opened& file, uint16_t index)
{
    const Bytes doc = file.stream({"WordDocument"});
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | doc.at(154 + 8u * index + i);
    return v;
}

} // namespace

// A record of the source that does not lie whole inside its stream cannot
// be copied: the save still succeeds (the document opened, and refusing its
// save would leave the user's edits nowhere to go), the record is left out
// with its FIB entry empty and one warning naming it, and every other
// record comes back as it was.
TEST(WordSaveOver, RecordsOutsideTheSourceAreLeftOutWithAWarning)
{
    struct Saved
    {
        std::vector<std::string> leftOut;
        FILE* source;
        FILE* out;
    };
    // Writes "Hello" over a source with every carried record, whose records
    // fill then changes.
    const auto saveOver = [](const std::function<void(SourceWriter&)>& fill) {
        Saved r{{}, std::tmpfile(), std::tmpfile()};
        {
            SourceWriter w;
            w.start(r.source);
            writeText(w, u"Hello\r");
            for (uint16_t index : kCarried)
                w.put(index, "record " + std::to_string(index) + std::string(40 + index, char(index)));
            fill(w);
            w.finish();
        }
        EXPECT_EQ(std::fflush(r.source), 0);
        WrdOptimizedBinaryWriter writer;
        writer.start(r.source, r.out, nullptr);
        writeText(writer, u"Hello\r");
        EXPECT_EQ(thrown([&] { writer.finish(); }), 0);
        EXPECT_EQ(std::fflush(r.out), 0);
        r.leftOut = writer.leftOut();
        return r;
    };
    const struct
    {
        uint16_t index;
        const char* named;
    } records[] = {{eRouteSlip, "routing slip"},
                   {eCmds, "toolbar customizations"},
                   {eStwUser, "document variables"},
                   {27, "printer driver"},
                   {28, "portrait printer settings"},
                   {29, "landscape printer settings"},
                   {9, "AutoText names"},
                   {10, "AutoText positions"},
                   {113, "revision save ids"}};
    for (const auto& c : records) {
        SCOPED_TRACE(c.named);
        for (int32_t fc : {0x7FFFFF00, -8}) {
            Saved r = saveOver([&](SourceWriter& w) { w.point(c.index, fc, 64); });
            ASSERT_EQ(r.leftOut.size(), 1u);
            EXPECT_NE(r.leftOut[0].find(c.named), std::string::npos) << r.leftOut[0];
            Opened in(r.source), saved(r.out);
            const Bytes doc = saved.stream({"WordDocument"});
            // An empty entry: no size (the writer points every empty
            // entry at the table's end, as Word does).
            for (int i = 4; i < 8; ++i)
                EXPECT_EQ(doc.at(154 + 8u * c.index + i), 0) << "size byte " << i;
            for (uint16_t other : kCarried) {
                if (other == c.index)
                    continue;
                SCOPED_TRACE(other);
                EXPECT_FALSE(in.entry(other).empty());
                EXPECT_EQ(in.entry(other), saved.entry(other));
            }
            std::fclose(r.out);
            std::fclose(r.source);
        }
    }
    // A record inside the source's table stream, near its end, is kept.
    {
        Saved r = saveOver([](SourceWriter& w) {
            const uint32_t end = w.tableEnd();
            w.point(28, static_cast<int32_t>(end - 16), 16);
        });
        EXPECT_TRUE(r.leftOut.empty());
        Opened saved(r.out);
        EXPECT_EQ(saved.entry(28).size(), 16u);
        std::fclose(r.out);
        std::fclose(r.source);
    }

    // Embedded fonts: the record table, then each font's block in
    // "WordDocument" ({offset, font index} pairs). A font whose block lies
    // past the stream or says it is shorter than its own size field is left
    // out; a font beside it is kept with its block.
    const auto fontTable = [](const std::vector<std::pair<uint32_t, uint16_t>>& fonts) {
        std::string records(10, '\0');
        records[2] = static_cast<char>(fonts.size());
        for (const auto& f : fonts) {
            std::string record(12, '\0');
            put32At(record, 0, f.first);
            record[4] = static_cast<char>(f.second);
            records += record;
        }
        return records;
    };
    const std::string fontBytes = "embedded font bytes " + std::string(300, 'f');
    // The source's own font and its record table (the same writes give the
    // font's block the same place in every source made this way).
    const auto writeFont = [&](SourceWriter& w) {
        WrdEmbeddedTrueTypeFont font;
        font.fontIndex = 1;
        font.data.copyBuffer(reinterpret_cast<const unsigned char*>(fontBytes.data()),
                             static_cast<uint32_t>(fontBytes.size()));
        w.write(font);
        WrdFrameProperties frame;
        const unsigned char record[] = {1, 2, 3, 4};
        frame.data.copyBuffer(record, sizeof record);
        w.write(static_cast<const WrdFrameProperties&>(frame));
    };
    uint32_t good = 0;
    {
        Saved r = saveOver(writeFont);
        EXPECT_TRUE(r.leftOut.empty());
        Opened in(r.source);
        const Bytes records = in.entry(eSttbTtmbd);
        EXPECT_EQ(records.size(), 22u);
        for (int i = 3; i >= 0 && records.size() >= 14; --i)
            good = good << 8 | records[10 + i];
        std::fclose(r.out);
        std::fclose(r.source);
    }
    const auto withGoodFont = [&](uint32_t badOffset, bool tablePastTheEnd) {
        return saveOver([&, badOffset, tablePastTheEnd](SourceWriter& w) {
            writeFont(w);
            // A record table of its own in place of the source's.
            w.put(eSttbTtmbd, fontTable({{good, 1}, {badOffset, 2}}));
            if (tablePastTheEnd)
                w.point(eSttbTtmbd, 0x7FFFFF00, 34);
        });
    };
    for (uint32_t badOffset : {0x7FFFFF00u, 0x10u}) {
        SCOPED_TRACE(badOffset);
        Saved r = withGoodFont(badOffset, false);
        ASSERT_EQ(r.leftOut.size(), 1u);
        EXPECT_NE(r.leftOut[0].find("embedded font"), std::string::npos) << r.leftOut[0];
        Opened saved(r.out);
        const Bytes records = saved.entry(eSttbTtmbd);
        ASSERT_EQ(records.size(), 22u);
        EXPECT_EQ(records[2], 1);
        EXPECT_EQ(records[14], 1); // the kept font's index
        const uint32_t at = uint32_t(records[10]) | uint32_t(records[11]) << 8 | uint32_t(records[12]) << 16 |
                            uint32_t(records[13]) << 24;
        const Bytes doc = saved.stream({"WordDocument"});
        ASSERT_LE(at + 4 + fontBytes.size(), doc.size());
        EXPECT_EQ(std::string(doc.begin() + at + 4, doc.begin() + at + 4 + fontBytes.size()), fontBytes);
        for (uint16_t other : kCarried)
            EXPECT_FALSE(saved.entry(other).empty()) << other;
        std::fclose(r.out);
        std::fclose(r.source);
    }
    {
        SCOPED_TRACE("font record table past the end");
        Saved r = withGoodFont(0x7FFFFF00u, true);
        ASSERT_EQ(r.leftOut.size(), 1u);
        EXPECT_NE(r.leftOut[0].find("embedded font table"), std::string::npos) << r.leftOut[0];
        Opened saved(r.out);
        EXPECT_TRUE(saved.entry(eSttbTtmbd).empty());
        std::fclose(r.out);
        std::fclose(r.source);
    }
}


// The mail envelope of a document sent as mail comes back from a save as it
// was read: sender, recipients, body and attachment are not modelled, and
// writing a default record in their place lost them. One that reaches past
// the end of the table stream is left out with a warning.
TEST(WordSaveOver, MailEnvelopeComesBackAsRead)
{
    // Class id, header value 5, first date 1000, flag text "Call", no
    // sender, the dates, texts and empty recipient lists, one attachment
    // "a.txt" of 3 bytes, the body "Hi", two bytes more.
    std::string envelope("\x1A\xF0", 2);
    envelope += std::string(18, '\0') + std::string("\x05\0\0\0\x02\0\0\0\xE8\x03\0\0", 12);
    envelope += std::string("\x04\0C\0a\0l\0l\0", 10);
    envelope += std::string(4, '\0') + std::string(2, '\0') + std::string("\x01\0", 2);
    envelope += std::string(8, '\x11') + std::string(8, '\0') + std::string(8, '\0');
    envelope += std::string(2, '\0') + std::string(4, '\0') + std::string("\x01\0\0\0", 4) + std::string(4, '\0');
    for (int list = 0; list < 3; ++list)
        envelope += std::string(8, '\x22') + std::string(4, '\0');
    envelope += std::string("\x01\0\0\0", 4) + std::string(4, '\0') + '\x05' +
                std::string("a\0.\0t\0x\0t\0", 10) + std::string("\x03\0\0\0", 4) + std::string(4, '\0') + "xyz";
    envelope += std::string("\x02\0\0\0Hi", 6) + "!!";

    struct Parts : WrdSaveOverParts
    {
        void warn(const std::string& message) override { warnings.push_back(message); }
        std::vector<std::string> warnings;
    };
    for (bool pastTheEnd : {false, true}) {
        SCOPED_TRACE(pastTheEnd);
        FILE* source = std::tmpfile();
        {
            SourceWriter w;
            w.start(source);
            writeText(w, u"Hello\r");
            w.put(eRouteSlip, "slip");
            w.put(eMsoEnvelope, envelope);
            if (pastTheEnd)
                w.point(eMsoEnvelope, 0x7FFFFF00, static_cast<uint32_t>(envelope.size()));
            w.finish();
        }
        ASSERT_EQ(std::fflush(source), 0);
        FILE* out = std::tmpfile();
        Parts parts;
        ASSERT_EQ(WrdSaveOver(source, nullptr, out, parts), 0);
        ASSERT_EQ(std::fflush(out), 0);
        Opened saved(out);
        if (pastTheEnd) {
            ASSERT_EQ(parts.warnings.size(), 1u);
            EXPECT_NE(parts.warnings[0].find("mail envelope"), std::string::npos) << parts.warnings[0];
            EXPECT_TRUE(saved.entry(eMsoEnvelope).empty());
        } else {
            EXPECT_TRUE(parts.warnings.empty());
            EXPECT_EQ(saved.entry(eMsoEnvelope), Bytes(envelope.begin(), envelope.end()));
        }
        EXPECT_EQ(saved.entry(eRouteSlip), Bytes({'s', 'l', 'i', 'p'}));
        std::fclose(out);
        std::fclose(source);
    }
}

// A toolbar change of the customizations points at its control description
// inside the record by table-stream position: the saved record lies
// elsewhere, and the position follows it.
TEST(WordSaveOver, CustomizationPositionsFollowTheRecord)
{
    // One control description (kind 1, tcid 16, cid 777, text "Open"), then
    // one change of toolbar 5 with one operation pointing at it.
    std::string description(3, '\0');
    description += std::string("\x01\x10\x00", 3) + std::string(5, '\0') + std::string("\x09\x03\x00\x00\x01\x04", 6);
    for (char c : std::string("Open"))
        description += std::string(1, c) + '\0';
    description += '\0';
    std::string record = std::string("\xFF\x12", 2) + std::string(9, '\0') + std::string("\x01\x00", 2);
    record += std::string(4, '\0');
    put32At(record, 13, static_cast<uint32_t>(description.size()));
    const size_t descriptionAt = record.size();
    record += description;
    record += std::string("\x05\x00\x00\x00\x00\x00\x01\x00\x02\x03", 10) + std::string(8, '\0');
    const size_t field = record.size();
    record += std::string(8, '\0') + '\x40';
    put32At(record, field + 6, static_cast<uint32_t>(description.size()));

    FILE* source = std::tmpfile();
    uint32_t sourceAt = 0;
    {
        SourceWriter w;
        w.start(source);
        writeText(w, u"Hello\r");
        // A record before it in the source, copied after it when saving.
        w.put(27, std::string(700, 'x'));
        sourceAt = w.tableEnd();
        put32At(record, field, sourceAt + static_cast<uint32_t>(descriptionAt));
        w.put(eCmds, record);
        w.finish();
    }
    ASSERT_EQ(std::fflush(source), 0);
    FILE* out = std::tmpfile();
    saveOver(source, out, false);
    Opened in(source), saved(out);
    ASSERT_EQ(fibEntryPosition(in, eCmds), sourceAt);
    const uint32_t savedAt = fibEntryPosition(saved, eCmds);
    EXPECT_NE(savedAt, sourceAt);
    Bytes expected(record.begin(), record.end());
    for (int i = 0; i < 4; ++i)
        expected[field + i] = static_cast<unsigned char>((savedAt + descriptionAt) >> (8 * i));
    EXPECT_EQ(saved.entry(eCmds), expected);
    EXPECT_EQ(saved.entry(27), in.entry(27));
    std::fclose(out);
    std::fclose(source);
}

// Embedded fonts and frame properties come only from the source; the
// caller's macro storage and the source's meet in one "Macros" storage.
TEST(WordSaveOver, CopiesFontsFramePropertiesAndMacros)
{
    FILE* source = std::tmpfile();
    const std::string fontBytes = "embedded font bytes " + std::string(5000, 'f');
    {
        SourceWriter w;
        w.start(source);
        writeText(w, u"Hello\r");
        WrdEmbeddedTrueTypeFont font;
        font.fontIndex = 1;
        font.data.copyBuffer(reinterpret_cast<const unsigned char*>(fontBytes.data()),
                             static_cast<uint32_t>(fontBytes.size()));
        w.write(font);
        WrdFrameProperties frame;
        const unsigned char record[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        frame.data.copyBuffer(record, sizeof record);
        w.write(static_cast<const WrdFrameProperties&>(frame));
        w.storage("Macros", "PROJECT", "ID=\"{0}\"");
        w.finish();
    }
    ASSERT_EQ(std::fflush(source), 0);

    FILE* out = std::tmpfile();
    {
        WrdOptimizedBinaryWriter writer;
        writer.start(source, out, nullptr);
        writeText(writer, u"Hello\r");
        OcMacros macros;
        macros.m_pRoot = new OcMacros::OcStorage();
        OcMacros::OcStream* vba = new OcMacros::OcStream();
        vba->m_name.append("Caller");
        const unsigned char bytes[] = {'c', 'a', 'l', 'l', 'e', 'r'};
        vba->m_data.copyBuffer(bytes, sizeof bytes);
        macros.m_pRoot->m_children.push_back(vba);
        writer.write(macros);
        writer.finish();
    }
    ASSERT_EQ(std::fflush(out), 0);
    Opened in(source), saved(out);
    // The record table and the blocks it points at.
    auto block = [](Opened& file) {
        const Bytes records = file.entry(eSttbTtmbd);
        const Bytes doc = file.stream({"WordDocument"});
        if (records.size() < 22)
            return Bytes();
        const uint32_t at = uint32_t(records[10]) | uint32_t(records[11]) << 8 | uint32_t(records[12]) << 16 |
                            uint32_t(records[13]) << 24;
        const uint32_t n = uint32_t(doc.at(at)) | uint32_t(doc.at(at + 1)) << 8;
        return Bytes(doc.begin() + at, doc.begin() + at + n);
    };
    EXPECT_EQ(block(in).size(), fontBytes.size() + 4);
    EXPECT_EQ(block(in), block(saved));
    EXPECT_EQ(in.entry(eSttbTtmbd).size(), saved.entry(eSttbTtmbd).size());
    EXPECT_FALSE(in.entry(eRgDofr).empty());
    EXPECT_EQ(in.entry(eRgDofr), saved.entry(eRgDofr));
    EXPECT_EQ(in.stream({"Macros", "PROJECT"}), saved.stream({"Macros", "PROJECT"}));
    EXPECT_EQ(Bytes({'c', 'a', 'l', 'l', 'e', 'r'}), saved.stream({"Macros", "Caller"}));
    std::fclose(out);
    std::fclose(source);
}

// The drawing comes from the source record by record, its group's blips
// moved to the end of "WordDocument"; without one the order still passes it.
TEST(WordSaveOver, CopiesTheDrawing)
{
    FILE* source = std::fopen(ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc", "rb");
    ASSERT_NE(source, nullptr);
    FILE* out = std::tmpfile();
    {
        WrdOptimizedBinaryWriter writer;
        writer.start(source, out, nullptr);
        writeText(writer, u"Hello\r");
        writer.finish();
    }
    ASSERT_EQ(std::fflush(out), 0);
    auto drawing = [](FILE* f) {
        WrdBinaryReader reader;
        std::rewind(f);
        EXPECT_EQ(reader.start(f, static_cast<const unsigned short*>(nullptr)), 0);
        WrdPicturesReport report;
        WrdReadPicturesAndDrawings(reader, report);
        reader.finish();
        const size_t at = report.text.find("drawing group");
        std::string lines;
        // Record lengths aside: shape ids and blip entries.
        std::istringstream text(report.text.substr(at == std::string::npos ? report.text.size() : at));
        for (std::string line; std::getline(text, line);)
            if (line.compare(0, 7, "drawing") == 0 || line.find("shapes") != std::string::npos ||
                line.find(" bse ") != std::string::npos)
                lines += line + "\n";
        return std::make_pair(lines, report.blips.back());
    };
    const auto a = drawing(source), b = drawing(out);
    EXPECT_NE(a.first.find("drawing main"), std::string::npos) << a.first;
    EXPECT_NE(a.first.find("bse"), std::string::npos) << a.first;
    EXPECT_EQ(a, b);
    std::fclose(out);
    std::fclose(source);

    FILE* bare = std::tmpfile();
    {
        WrdBinaryWriter w;
        w.start(bare);
        writeText(w, u"Hi\r");
        w.finish();
    }
    ASSERT_EQ(std::fflush(bare), 0);
    FILE* again = std::tmpfile();
    WrdOptimizedBinaryWriter writer;
    writer.start(bare, again, nullptr);
    writeText(writer, u"Hi\r");
    writer.ensureSemanticObjectOrderMaintained(eOrderMainShapes);
    EXPECT_EQ(writer.getCompletedOrder(), eOrderOfficeDrawing);
    writer.finish();
    std::fclose(again);
    std::fclose(bare);
}

// A picture run whose first characters are not the picture character: the
// copy moves on one character at a time until it finds it, copies the block
// once and the written run points at the copy.
TEST(WordSaveOver, SpecialRunFindsItsPictureCharacter)
{
    FILE* source = std::tmpfile();
    std::string block(80, 'p');
    block[0] = 80;
    block[1] = block[2] = block[3] = 0;
    block[4] = 68;
    block[5] = 0;
    WrdObjectFactory factory;
    auto pictureRun = [&]() {
        std::unique_ptr<WrdCharacterTextRun> run(
            static_cast<WrdCharacterTextRun*>(factory.createObject(eWrdCharacterTextRun)));
        run->textType = eMainText;
        run->cp = 0;
        run->length = 3;
        run->characterProperties->setSpecialCharacter(1);
        run->characterProperties->setOffsetToPictureData(0);
        return run;
    };
    {
        SourceWriter w;
        w.start(source);
        writeText(w, u"AB\x01\r");
        w.putData(block);
        w.write(*pictureRun());
        w.finish();
    }
    ASSERT_EQ(std::fflush(source), 0);
    FILE* out = std::tmpfile();
    {
        WrdOptimizedBinaryWriter writer;
        writer.start(source, out, nullptr);
        writeText(writer, u"AB\x01\r");
        writer.write(*pictureRun());
        writer.finish();
    }
    ASSERT_EQ(std::fflush(out), 0);
    Opened in(source), saved(out);
    const Bytes a = in.stream({"Data"}), b = saved.stream({"Data"});
    ASSERT_GE(a.size(), block.size());
    ASSERT_GE(b.size(), block.size());
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 80), Bytes(block.begin(), block.end()));
    // Copied once, at the start of the new stream (which is padded alike).
    EXPECT_EQ(a, b);
    std::fclose(out);
    std::fclose(source);
}

// The names of the lists may be fewer than the lists: the save still
// succeeds, each name read comes back and the lists without one get an
// empty name. A names table that does not hold what it claims gives the
// reader's error for a damaged file, never a crash.
TEST(WordSaveOver, ListNamesFewerThanTheLists)
{
    // A names table of wide strings: the header (0xFFFF, count, no extra
    // data), then each name's length and units.
    auto names = [](uint16_t count, const std::vector<std::string>& held) {
        std::string b("\xFF\xFF", 2);
        b += static_cast<char>(count & 0xFF);
        b += static_cast<char>(count >> 8);
        b += std::string(2, '\0');
        for (const std::string& n : held) {
            b += static_cast<char>(n.size());
            b += '\0';
            for (char c : n)
                b += std::string{c, '\0'};
        }
        return b;
    };
    struct Case
    {
        const char* what;
        uint16_t lists;
        std::string source;  // the names table the source holds
        std::string saved;   // the names table saved, or empty
        int error;           // the save's error, or 0
    } cases[] = {
        {"one name of two lists", 2, names(1, {"One"}), names(2, {"One", ""}), 0},
        {"one name of three lists", 3, names(1, {"A"}), names(3, {"A", "", ""}), 0},
        {"a name per list", 2, names(2, {"One", "Two"}), names(2, {"One", "Two"}), 0},
        {"more names than lists", 1, names(2, {"One", "Two"}), names(2, {"One", "Two"}), 0},
        {"claims more than it holds", 2, names(5, {"One"}), "", 2001},
        {"a name past the table", 2, names(1, {"One"}).substr(0, 9), "", 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* source = std::tmpfile();
        {
            SourceWriter w;
            w.start(source);
            writeText(w, u"Hello\r");
            WrdObjectFactory factory;
            WrdListFormatTable lists;
            for (uint16_t i = 0; i < c.lists; ++i) {
                std::unique_ptr<WrdListFormat> list(
                    static_cast<WrdListFormat*>(factory.createObject(eWrdListFormat)));
                list->listID = 100 + i;
                list->simpleList = true;
                list->levelCount = 1;
                WrdListLevelFormat* level =
                    static_cast<WrdListLevelFormat*>(factory.createObject(eWrdListLevelFormat));
                level->numberFormat = eNumberFormatArabic;
                level->setNumberTextLength(2);
                level->getNumberText()[0] = 0;
                level->getNumberText()[1] = '.';
                list->append(level);
                lists.append(list.release());
            }
            w.write(lists);
            // The fonts come after the names: the writer has written its
            // own (one empty name a list) by then, which the source's
            // table replaces.
            WrdFontFamilyNameTable fonts;
            fonts.xpDefaults();
            w.write(fonts);
            w.put(eSttbListNames, c.source);
            w.finish();
        }
        ASSERT_EQ(std::fflush(source), 0);
        {
            Opened in(source);
            ASSERT_EQ(in.entry(eSttbListNames), Bytes(c.source.begin(), c.source.end()));
        }
        FILE* out = std::tmpfile();
        WrdSaveOverParts parts;
        EXPECT_EQ(thrown([&] { EXPECT_EQ(WrdSaveOver(source, nullptr, out, parts), 0); }), c.error);
        if (c.error == 0) {
            ASSERT_EQ(std::fflush(out), 0);
            Opened saved(out);
            EXPECT_EQ(saved.entry(eSttbListNames), Bytes(c.saved.begin(), c.saved.end()));
        }
        std::fclose(out);
        std::fclose(source);
    }
}

}  // namespace word_save_over_test
