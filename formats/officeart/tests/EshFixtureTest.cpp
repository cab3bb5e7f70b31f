// The parser against documents made by another program: the OfficeArt records
// of a LibreOffice .ppt and .xls are read with EshParseRecords, dumped as
// JSON, and compared by an independent Python decoder of the same bytes
// (check_officeart_records.py), pictures included.
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshColorMRU.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshParseRecords.h"
#include "formats/officeart/EshRecordWriterVisitor.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/tests/EshTestBytes.h"
#include "formats/officeart/tests/GrowingStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/ByteOrder.h"
#include "foundation/base/CsString.h"

#include <cstring>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace esh_fixture_test {

namespace {

const std::string kData = std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/";
const std::string kScript = std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/check_officeart_records.py";

// Returns the whole content of one named stream of a compound file. A file that cannot be opened
// and a stream that does not exist both give empty bytes, so callers must assert that the result
// is not empty before they use it.
Bytes readStream(const std::string& file, const char* name)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return {};
    SsrwOORootStorage root;
    root.openInStream(f, STG_READ);
    Bytes out;
    // The name is widened one char at a time, which is right for ASCII names only. The temporary
    // u16string lives until the condition has been evaluated, so the pointer stays valid for the
    // call.
    if (root.hasChild(reinterpret_cast<const unsigned short*>(std::u16string(name, name + strlen(name)).c_str())))
    {
        std::unique_ptr<SsrwOOStgStream> s(root.openStream(name));
        out.resize(s->getBytesAvailableToRead());
        // n goes in as the room in the buffer and is read back as the number of bytes delivered.
        // The resize after the read therefore trims the buffer when fewer bytes arrive.
        uint32_t n = static_cast<uint32_t>(out.size());
        s->read(out.data(), &n);
        out.resize(n);
        // Closing runs from the inside out: the stream is closed and deleted at the end of this
        // block, then the root, and the FILE under both comes last.
        s->close(true);
    }
    root.close(true);
    std::fclose(f);
    return out;
}

// Writes two lowercase digits per byte, high half first, so 0x3A becomes "3a". With n of 0 nothing
// is read, so p may then be null.
std::string hex(const unsigned char* p, uint32_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint32_t i = 0; i < n; ++i)
    {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

std::string quoted(const std::u16string& text)
{
    std::string s = "\"";
    for (char16_t c : text)
    {
        // Six characters and the terminating null need 7 bytes, since a char16_t never takes more
        // than four hex digits.
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
        s += buf;
    }
    return s + "\"";
}

// The element count of a table value of any element type.
template <class T>
bool countOf(const EshPropVal* v, uint32_t& n)
{
    // The cast matches the element type T only. On a mismatch n keeps its old value, which lets
    // the caller try one type after another on the same variable.
    if (auto* t = dynamic_cast<const EshBasicTablePropVal<T>*>(v))
    {
        n = t->size();
        return true;
    }
    return false;
}

uint32_t EshPropValElementCount(const EshPropVal& v)
{
    uint32_t n = 0;
    // The || chain serves as a search that stops at the first matching element type; its own
    // result is dropped. An empty table and a table of a type not listed here both give 0, so a
    // new element type has to be added to this chain.
    countOf<int32_t>(&v, n) || countOf<float>(&v, n) || countOf<EshComputedValue>(&v, n) ||
        countOf<EshComputedRect>(&v, n) || countOf<EshPathCommand>(&v, n) || countOf<EshFormula>(&v, n) ||
        countOf<EshGradientStop>(&v, n) || countOf<EshComputedPoint>(&v, n) || countOf<EshHandle>(&v, n);
    return n;
}

// Bitmap and DIB blips are dumped with their tag and picture bytes. Metafile blips give their ids
// only, and a blip of another class gives just type, instance and first uid.
std::string blipJson(const EshBlip& blip)
{
    std::ostringstream o;
    o << "{\"type\": " << blip.getRecordType() << ", \"inst\": " << (static_cast<uint16_t>(blip.getInstance()) & 0xFFF)
      << ", \"uid\": \"" << hex(blip.getUid().m_bytes, 16) << "\"";
    const EshBlip::Info* info = nullptr;
    // -1 stands for "no tag and no data to print". The metafile branch leaves it so, although it
    // does set info.
    int tag = -1;
    if (auto* b = dynamic_cast<const EshBitmapBlip*>(&blip))
    {
        info = &b->getPrimary();
        tag = b->getPrimary().m_tag;
    }
    else if (auto* d = dynamic_cast<const EshDibBlip*>(&blip))
    {
        info = &d->getPrimary();
        tag = d->getPrimary().m_tag;
    }
    else if (auto* m = dynamic_cast<const EshMetafileBlip*>(&blip))
        info = &m->getPrimary();
    if (info && info->hasSecondUid())
        o << ", \"uid2\": \"" << hex(info->getUid2().m_bytes, 16) << "\"";
    // Only the two branches that also set info change the tag, so info is not null here. A null
    // data buffer is dumped as an empty hex string, whatever length it claims.
    if (tag >= 0)
        o << ", \"tag\": " << tag << ", \"data_hex\": \""
          << hex(info->getData().m_pBuffer, info->getData().m_pBuffer ? info->getData().m_length : 0) << "\"";
    o << "}";
    return o.str();
}

// Builds one JSON object whose keys are the decimal property ids. The form of each value follows
// the type the id has in EshOpt: a number for simple values, an object for strings and for complex
// data, where only the size is given and not the content.
std::string propsJson(const EshOpt& opt)
{
    std::ostringstream o;
    o << "{";
    bool first = true;
    for (EshOpt::PIDEnumerator e = opt.getPIDEnumerator(); e.hasNext();)
    {
        const EshOpt::PID id = e.getNext();
        const EshOpt::Value* v = opt.getProperty(id, EshOpt::getPropertyType(id));
        o << (first ? "" : ", ") << "\"" << id << "\": ";
        first = false;
        switch (EshOpt::getPropertyType(id))
        {
        case EshOpt::Bool:
            o << (v->getBool() ? 1 : 0);
            break;
        case EshOpt::Long:
        case EshOpt::FixedPoint:
            // Signed values are printed as their unsigned 32-bit pattern, so -1 comes out as
            // 4294967295.
            o << static_cast<uint32_t>(v->getLong());
            break;
        case EshOpt::Color:
            o << EshColor::encodeColor(v->getColor());
            break;
        case EshOpt::BlipFlags:
            o << v->getBlipFlags().encode();
            break;
        case EshOpt::FillMethod:
            o << v->getFillMethod().encode();
            break;
        case EshOpt::TableProperties:
            o << v->getTableProperties().encode();
            break;
        case EshOpt::Blip:
            o << v->getBlip();
            break;
        case EshOpt::String:
            // A missing string and a string without a buffer both print as empty text, so the dump
            // does not tell them apart.
            o << "{\"text\": "
              << quoted(v->getString() && v->getString()->m_pBuffer
                            ? std::u16string(reinterpret_cast<const char16_t*>(v->getString()->m_pBuffer),
                                             v->getString()->m_ulCount)
                            : std::u16string())
              << "}";
            break;
        case EshOpt::Complex:
        {
            const EshPropVal* c = v->getComplex();
            // Raw and ASCII values report a byte count and are tested first. What is left is taken
            // for a typed table and reports its element count under another key.
            if (auto* raw = dynamic_cast<const EshRawPropVal*>(c))
                o << "{\"bytes\": " << raw->m_count << "}";
            else if (auto* ascii = dynamic_cast<const EshAsciiPropVal*>(c))
                o << "{\"bytes\": " << ascii->m_count << "}";
            else if (c)
                o << "{\"count\": " << EshPropValElementCount(*c) << "}";
            else
                o << "null";
            break;
        }
        default:
        {
            // Ids without a case of their own land here. Complex ones report the byte count of
            // their data, simple ones their value, and a missing generic value prints as 0.
            const EshOpt::GenericValue* g = v->getGeneric();
            if (g && g->m_complex)
                o << "{\"bytes\": " << g->m_data.m_count << "}";
            else
                o << (g ? g->m_value : 0);
        }
        }
    }
    o << "}";
    return o.str();
}

// Header fields come first, then the fields of the record's class, then the bytes as written back.
// The record may be null: each dynamic_cast then fails, and the result holds the header fields
// alone.
std::string recordJson(EshRecord* record, const EshHeader& h)
{
    std::ostringstream o;
    o << "{\"offset\": " << h.m_offset << ", \"type\": " << h.m_recordType << ", \"ver\": " << int(h.m_version)
      << ", \"inst\": " << (static_cast<uint16_t>(h.m_instance) & 0xFFF) << ", \"len\": " << h.m_dataLength;
    if (auto* a = dynamic_cast<EshDgg*>(record))
    {
        o << ", \"max_shape_id\": " << a->getMaxShapeId() << ", \"cluster_count\": " << a->getClusterCount()
          << ", \"saved_shapes\": " << a->getSavedShapeCount() << ", \"saved_drawings\": " << a->getSavedDrawingCount()
          << ", \"clusters\": [";
        // Each cluster becomes a pair of drawing id and current shape id, in stored order.
        for (uint32_t i = 0; i < a->getClusters().m_count; ++i)
            o << (i ? ", " : "") << "[" << a->getClusters()[i].m_drawingId << ", "
              << a->getClusters()[i].m_currentShapeId << "]";
        o << "]";
    }
    else if (auto* a = dynamic_cast<EshDg*>(record))
        o << ", \"shape_count\": " << a->getShapeCount() << ", \"last_shape_id\": " << a->getLastShapeId();
    else if (auto* a = dynamic_cast<EshSp*>(record))
        o << ", \"shape_id\": " << a->getShapeId() << ", \"flags\": " << a->getFlagWord();
    else if (auto* a = dynamic_cast<EshRectAtom*>(record))
        o << ", \"bounds\": [" << a->getBounds()[0] << ", " << a->getBounds()[1] << ", " << a->getBounds()[2] << ", "
          << a->getBounds()[3] << "]";
    else if (auto* a = dynamic_cast<EshOpt*>(record))
        o << ", \"props\": " << propsJson(*a);
    else if (auto* a = dynamic_cast<EshColorListAtom*>(record))
    {
        o << ", \"colors\": [";
        for (uint32_t i = 0; i < a->getColors().m_count; ++i)
            o << (i ? ", " : "") << EshColor::encodeColor(a->getColors()[i]);
        o << "]";
    }
    else if (auto* a = dynamic_cast<EshBSE*>(record))
    {
        // An entry without a name prints an empty string, and one without an embedded blip prints
        // null. An embedded blip is nested as an object of its own.
        o << ", \"win32\": " << a->getWin32Type() << ", \"mac\": " << a->getMacOSType() << ", \"uid\": \""
          << hex(a->getUid().m_bytes, 16) << "\", \"tag\": " << a->getTag() << ", \"size\": " << a->getSize()
          << ", \"ref\": " << a->getRef() << ", \"fo_delay\": " << a->getFoDelay() << ", \"usage\": " << a->getUsage()
          << ", \"name\": "
          << quoted(a->getBlipName()
                        ? std::u16string(reinterpret_cast<const char16_t*>(a->getBlipName()), a->getNameLen())
                        : std::u16string())
          << ", \"blip\": " << (a->getBlip() ? blipJson(*a->getBlip()) : std::string("null"));
    }
    else if (auto* a = dynamic_cast<EshBlip*>(record))
    {
        // Takes off the outer braces so that the blip's fields join those of the record: {"a": 1}
        // has 8 characters, and substr(1, 6) leaves "a": 1.
        const std::string b = blipJson(*a);
        o << ", " << b.substr(1, b.size() - 2);
    }
    // Containers and null records get no "written" field. The static_cast below relies on isAtom()
    // having been true.
    if (record && record->isAtom())
    {
        // The record as the record writer writes it back.
        GrowingStream stream;
        EshRecordWriterVisitor writer(&stream);
        writer.writeAtom(static_cast<EshAtom&>(*record));
        o << ", \"written\": \"" << hex(stream.m_bytes.data(), static_cast<uint32_t>(stream.m_bytes.size())) << "\"";
    }
    o << "}";
    return o.str();
}

// Reads the OfficeArt records of bytes[start, end) and appends their JSON.
void dumpRecords(const Bytes& bytes, uint32_t start, uint32_t end, std::vector<std::string>& out)
{
    // The stream constructor takes the address of a non-const pointer, hence the local variable
    // and the const_cast. The bytes belong to the caller and must outlive the stream.
    void* buffer = const_cast<unsigned char*>(bytes.data());
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    EshObjectFactory factory(true);
    // An EXPECT rather than an ASSERT: a failed parse fails the test, but the records gathered so
    // far stay in out and still reach the checker.
    EXPECT_TRUE(EshParseRecords(stream, start, end, factory, [&](EshRecord* r, const EshHeader& h, uint32_t) {
        // Records whose type EshIsRecordType does not accept are left out of the dump.
        if (EshIsRecordType(h.m_recordType))
            out.push_back(recordJson(r, h));
    }));
}

// Writes the two lists as one JSON object and returns the path; the caller removes the file. The
// process id in the name keeps test processes that run at the same time apart, as in
// ppt_records.4242.json.
std::string writeDump(const std::string& name, const std::vector<std::string>& records,
                      const std::vector<std::string>& pictures)
{
    const std::string path = std::string(ZV_BINARY_DIR) + "/" + name + "." + std::to_string(getpid()) + ".json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "{\"records\": [\n");
    // Each line but the last gets a comma, since JSON allows none after the final element. An
    // empty list prints no lines and stays valid.
    for (size_t i = 0; i < records.size(); ++i)
        std::fprintf(f, "%s%s\n", records[i].c_str(), i + 1 < records.size() ? "," : "");
    std::fprintf(f, "], \"pictures\": [\n");
    for (size_t i = 0; i < pictures.size(); ++i)
        std::fprintf(f, "%s%s\n", pictures[i].c_str(), i + 1 < pictures.size() ? "," : "");
    std::fprintf(f, "]}\n");
    std::fclose(f);
    return path;
}

// Returns the checker's exit code, or -1 when it did not exit normally, for example when a signal
// ended it. A caller that expects 0 therefore fails in both cases. The single quotes keep paths
// with spaces in one argument.
int runChecker(const std::string& document, const std::string& dump, const std::string& source)
{
    const std::string command =
        std::string(ZV_PYTHON) + " '" + kScript + "' '" + document + "' '" + dump + "' '" + source + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Walks the PowerPoint records (same header layout) down to the drawing
// holders 0x040B and 0x040C and dumps the OfficeArt records inside them.
void walkPpt(const Bytes& doc, uint32_t start, uint32_t end, std::vector<std::string>& out)
{
    uint32_t p = start;
    // A header takes 8 bytes, so a shorter rest at the end is ignored. A record at 0 with a length
    // of 100 has its body at 8, and the next header is read at 108.
    while (p + 8 <= end)
    {
        EshHeader h;
        h.readBytes(doc.data() + p);
        const uint32_t next = p + 8 + static_cast<uint32_t>(h.m_dataLength);
        // The holder types are tested before the version, so their content goes to the OfficeArt
        // parser and is not walked here as PowerPoint records.
        if (h.m_recordType == 0x040B || h.m_recordType == 0x040C)
            dumpRecords(doc, p + 8, next, out);
        else if (h.m_version == 0xF)
            walkPpt(doc, p + 8, next, out);
        p = next;
    }
}

} // namespace

TEST(EshFixture, PowerPointDrawingsAgreeWithAnIndependentDecoder)
{
    const Bytes doc = readStream(kData + "drawing.ppt", "PowerPoint Document");
    const Bytes pictures = readStream(kData + "drawing.ppt", "Pictures");
    ASSERT_FALSE(doc.empty());
    ASSERT_FALSE(pictures.empty());
    std::vector<std::string> records;
    walkPpt(doc, 0, static_cast<uint32_t>(doc.size()), records);
    // Keeps the comparison from passing on a dump that holds next to nothing.
    EXPECT_GT(records.size(), 20u);

    // The picture of each blip store entry, reached through its delay offset
    // into the picture stream.
    std::vector<uint32_t> delays;
    {
        // A second parse runs over the document stream from its first byte, PowerPoint records
        // included, and keeps just the blip store entries. Its return value is not tested; the
        // assertion on delays below shows whether it found any.
        void* buffer = const_cast<unsigned char*>(doc.data());
        SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(doc.size()));
        EshObjectFactory factory;
        EshParseRecords(stream, 0, static_cast<uint32_t>(doc.size()), factory,
                        [&](EshRecord* r, const EshHeader&, uint32_t) {
                            if (EshBSE* entry = dynamic_cast<EshBSE*>(r))
                                delays.push_back(entry->getFoDelay());
                        });
    }
    ASSERT_FALSE(delays.empty());
    std::vector<std::string> blips;
    for (uint32_t at : delays)
    {
        ASSERT_LT(at, pictures.size());
        // The length of the picture is not known at this point, so the slice runs from the offset
        // to the end of the stream.
        const Bytes one(pictures.begin() + at, pictures.end());
        std::unique_ptr<EshBlip> blip = parseAs<EshBlip>(one);
        ASSERT_NE(blip, nullptr);
        const std::string b = blipJson(*blip);
        // Only the opening brace is dropped, which puts the offset in front and lets the blip's
        // own closing brace end the object.
        blips.push_back("{\"offset\": " + std::to_string(at) + ", " + b.substr(1));
    }
    const std::string dump = writeDump("ppt_records", records, blips);
    EXPECT_EQ(runChecker(kData + "drawing.ppt", dump, kData + "drawing.fodp"), 0);
    std::remove(dump.c_str());
}

TEST(EshFixture, SpreadsheetDrawingGroupHoldsThePictureInItsBlipStore)
{
    // The drawing group record and its continuations form one OfficeArt block.
    const Bytes book = readStream(kData + "picture.xls", "Workbook");
    ASSERT_FALSE(book.empty());
    Bytes block;
    bool inside = false;
    // Workbook records have a 4-byte header, a little-endian id followed by the body length, so
    // each step is 4 + length.
    for (size_t p = 0; p + 4 <= book.size();)
    {
        const uint16_t id = CsLeReadUnsignedShort(book.data() + p);
        const uint16_t length = CsLeReadUnsignedShort(book.data() + p + 2);
        // A last record that claims more bytes than are left ends the walk before its body is
        // read.
        if (p + 4 + length > book.size())
            break;
        // 0x003C also continues other kinds of records, so it counts only directly after an
        // accepted one. Of the ids EB, 3C, 3C, 0A, 3C the first three are joined, and the last is
        // skipped because 0A cleared the flag.
        if (id == 0x00EB || (inside && id == 0x003C))
        {
            // Only the bodies are appended. An OfficeArt record that is cut by a record boundary
            // becomes contiguous again this way.
            block.insert(block.end(), book.begin() + p + 4, book.begin() + p + 4 + length);
            inside = true;
        }
        else
            inside = false;
        p += 4 + length;
    }
    ASSERT_FALSE(block.empty());
    std::vector<std::string> records;
    // The offsets in this dump count from the start of the joined block, not from the start of the
    // workbook stream.
    dumpRecords(block, 0, static_cast<uint32_t>(block.size()), records);
    const std::string dump = writeDump("xls_records", records, {});
    EXPECT_EQ(runChecker(kData + "picture.xls", dump, kData + "picture.fods"), 0);
    std::remove(dump.c_str());
}

}  // namespace esh_fixture_test
