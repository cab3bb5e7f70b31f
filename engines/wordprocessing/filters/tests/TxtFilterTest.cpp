// The plain-text filter: a table of small files (encodings, line ends, the
// zero-byte test, UTF-8 across a block boundary) loaded and checked against
// the expected text and against Python's codecs; malformed UTF-8; progress
// values; saving as UTF-16 with the reload, its round trip and a short write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/TxtConverters.h"
#include "engines/wordprocessing/filters/TxtLoad.h"
#include "engines/wordprocessing/filters/ZTXTFilter.h"
#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_RunLists.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/common/OcDocumentProperties.h"
#include "formats/word/WrdFontFamilyName.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

using ORX::SCEngine::Scribent_DOM;
using ORX::Scribent_Symbian::iSCRFilter;
using ORX::WrdFilter::TxtLoad;
using ORX::WrdFilter::TxtSave;

namespace txt_filter_test {

struct TxtCase
{
    const char* name;
    std::string bytes;
    std::u16string text; // with the paragraph marks; empty for a failure
    uint32_t paragraphs;
    bool python; // Python's codecs decode it the same way
};

std::string repeated(const std::string& unit, size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += unit;
    return s;
}

// The units of 8-bit bytes read one a character (Latin-1 range).
std::u16string widened(const std::string& bytes)
{
    std::u16string s;
    for (unsigned char b : bytes)
        s += static_cast<char16_t>(b);
    return s;
}

std::vector<TxtCase> txtCases()
{
    const std::string sig = "\xEF\xBB\xBF";
    std::vector<TxtCase> cases = {
        {"empty", "", u"\u2029", 1, true},
        {"lf", "a\nb\n", u"a\u2029b\u2029\u2029", 3, true},
        {"crlf", "a\r\nb\r\n", u"a\u2029b\u2029\u2029", 3, true},
        {"cr-only", "a\rb\r", u"ab\u2029", 1, true},
        {"utf16le", std::string("\xFF\xFEh\0i\0", 6), u"hi\u2029", 1, true},
        {"utf16be", std::string("\xFE\xFF\0h\0i", 6), u"hi\u2029", 1, true},
        {"utf8-sig", sig + "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\nx" + std::string("\0y", 2),
         std::u16string(u"h\u00E9 \u20AC \U0001F600\u2029x") + std::u16string(1, u'\0') + u"y\u2029", 2, true},
        // The same bytes without the signature: UTF-8 too, as the whole file
        // is well formed.
        {"utf8-no-sig", "h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"h\u00E9 \u20AC \U0001F600\u2029", 1, true},
        {"utf8-no-sig-cafe", "caf\xC3\xA9\n", u"caf\u00E9\u2029\u2029", 2, true},
        // Without a signature, over many blocks, a character across the end
        // of the first.
        {"utf8-no-sig-blocks", repeated("a", 4095) + "\xC3\xA9" + repeated("\xE2\x82\xAC", 3000),
         std::u16string(4095, u'a') + u"\u00E9" + std::u16string(3000, u'\u20AC') + u"\u2029", 1, true},
        // One byte that is not UTF-8, far behind a well-formed start (past the
        // first block): the whole file is code page 1252.
        {"utf8-late-fault", "h\xC3\xA9" + repeated("b", 9000) + "\xE9",
         u"h\u00C3\u00A9" + std::u16string(9000, u'b') + u"\u00E9\u2029", 1, true},
        {"cp1252-cafe", "caf\xE9", u"caf\u00E9\u2029", 1, true},
        // Forms that decode but are not UTF-8 (an overlong "/", a surrogate, a
        // value above U+10FFFF) and a character cut at the end: code page 1252.
        {"utf8-overlong", "a\xC0\xAF", u"a\u00C0\u00AF\u2029", 1, true},
        {"utf8-surrogate", "a\xED\xA0\x80", u"a\u00ED\u00A0\u20AC\u2029", 1, true},
        {"utf8-too-high", "a\xF4\x90\x80\x80", u"a\u00F4\uFFFD\u20AC\u20AC\u2029", 1, true},
        {"utf8-cut-no-sig", "ab\xE2\x82", u"ab\u00E2\u201A\u2029", 1, true},
        // Pure ASCII reads the same either way.
        {"ascii", "plain\n", u"plain\u2029\u2029", 2, true},
        // EF BB and anything but BF: 8-bit from the first byte, although the
        // rest would pass the zero-byte test.
        {"efbb-other", std::string("\xEF\xBB" "A\0B\0C\0D\0", 10),
         std::u16string(u"\u00EF\u00BB") + widened(std::string("A\0B\0C\0D\0", 8)) + u"\u2029", 1, true},
        // EF BB 80 is U+FEC0, not a signature: a UTF-8 file.
        {"efbb-utf8", "\xEF\xBB\x80x", u"\uFEC0x\u2029", 1, true},
        {"utf8-cut", sig + "ab\xE2\x82", u"", 0, true},
        {"utf8-stray", sig + "a\x80" "b", u"", 0, true},
        {"utf8-missing", sig + "a\xC3" "b", u"", 0, true},
        // A block of 4,096 bytes ending inside a character, carried over.
        {"utf8-block", sig + repeated("a", 4095) + "\xC3\xA9" + "b",
         std::u16string(4095, u'a') + u"\u00E9b\u2029", 1, true},
        // Well formed in structure, not valid: one U+FFFD each (Python
        // replaces byte by byte).
        {"utf8-invalid", sig + "\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xF8z",
         u"\uFFFD\uFFFD\uFFFD\uFFFDz\u2029", 1, false},
        {"alternating-le", repeated(std::string("x\0", 2), 64), std::u16string(64, u'x') + u"\u2029", 1, true},
        {"alternating-be", repeated(std::string("\0x", 2), 64), std::u16string(64, u'x') + u"\u2029", 1, true},
        {"one-zero", repeated("x", 60) + std::string(1, '\0') + repeated("x", 67),
         std::u16string(60, u'x') + std::u16string(1, u'\0') + std::u16string(67, u'x') + u"\u2029", 1, true},
        {"three-bytes", std::string("A\0B", 3), u"A\u2029", 1, true},
        {"cp1252-high", "\x80\x8A\x8E\x9E\x9F\xFF\x81", u"\u20AC\u0160\u017D\u017E\u0178\u00FF\uFFFD\u2029", 1, true},
    };
    return cases;
}

std::u16string documentText(const Scribent_DOM& document)
{
    const ORX::SCEngine::SC_DocumentText& text = document.GetStory(0).GetDocText();
    std::u16string s;
    for (uint32_t i = 0; i < text.GetNumChars(); ++i)
        s += static_cast<char16_t>(text.GetChar(i));
    return s;
}

std::unique_ptr<Scribent_DOM> loadBytes(const std::string& bytes, iSCRFilter::iSCRFilterProgress* progress = nullptr)
{
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (bytes.empty())
        f = std::tmpfile();
    if (!f)
        throw CsException(1);
    std::unique_ptr<Scribent_DOM> doc;
    try
    {
        doc = TxtLoad(f, progress);
    }
    catch (...)
    {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return doc;
}

// The bytes a save writes, and the document afterwards.
std::string saveBytes(Scribent_DOM& document)
{
    FILE* f = std::tmpfile();
    if (!f)
        throw CsException(1);
    TxtSave(document, f);
    std::fseek(f, 0, SEEK_SET);
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

std::string hexUnits(const std::u16string& text)
{
    std::string s;
    char unit[8];
    for (char16_t u : text)
    {
        std::snprintf(unit, sizeof unit, " %04x", static_cast<unsigned>(u));
        s += unit;
    }
    return s;
}

class RecordingProgress : public iSCRFilter::iSCRFilterProgress
{
public:
    void Update(uint32_t percent) override { values.push_back(percent); }
    void Warn(const CsString&) override {}
    std::vector<uint32_t> values;
};

// Every case loads to its text, with one section and one attribute run over
// the whole text, one paragraph per mark, the one-font table and the
// document properties of a text file; malformed UTF-8 ends with 1006.
TEST(TxtFilter, LoadsEachEncoding)
{
    for (const TxtCase& c : txtCases())
    {
        SCOPED_TRACE(c.name);
        if (c.text.empty())
        {
            try
            {
                loadBytes(c.bytes);
                ADD_FAILURE() << "loaded";
            }
            catch (const CsException& e)
            {
                EXPECT_EQ(1006, e.m_code);
            }
            continue;
        }
        std::unique_ptr<Scribent_DOM> doc = loadBytes(c.bytes);
        EXPECT_EQ(hexUnits(c.text), hexUnits(documentText(*doc)));
        EXPECT_EQ(c.paragraphs, doc->MainTextStory().ParagraphList().size());
        EXPECT_EQ(1u, doc->SectionList().size());
        EXPECT_EQ(1u, doc->MainTextStory().RunList().size());
        EXPECT_EQ("", zvwp::CheckInvariants(*doc));
        const WrdFontFamilyNameTable* fonts = doc->GetFontTable()->getVeltrixObject();
        ASSERT_EQ(1u, fonts->count());
        const WrdFontFamilyName& font = fonts->getFontFamilyName(0);
        CsString courier;
        courier.append("Courier");
        EXPECT_TRUE(font.name == courier);
        EXPECT_EQ(2, font.pitch);
        EXPECT_EQ(1, font.trueType);
        EXPECT_EQ(1, font.family);
        EXPECT_EQ(400, font.weight);
        EXPECT_EQ(11, doc->GetDocumentProperties()->getSchemaProps()->version);
        EXPECT_EQ(1033, doc->GetDocumentProperties()->getSchemaProps()->language);
        EXPECT_NE(nullptr, doc->GetStyleTable());
        EXPECT_FALSE(doc->CanUndo());
    }
}

// The committed decoder (Python's codecs by the filter's rules) reads every
// case as the filter does.
TEST(TxtFilter, AgreesWithPythonCodecs)
{
    const std::string dir = zvtest::makeTempDir("zvtest-txtdecode");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/txt_decode.py",
                                     "load"};
    std::string expected;
    for (const TxtCase& c : txtCases())
    {
        if (!c.python)
            continue;
        const std::string path = dir + "/" + c.name + ".txt";
        std::ofstream(path, std::ios::binary) << c.bytes;
        argv.push_back(path);
        expected += std::string(c.name) + ".txt" + (c.text.empty() ? std::string(" error") : hexUnits(c.text)) + "\n";
    }
    ASSERT_EQ(0, zvtest::runCommand(argv, dir + "/out.log", 120)) << zvtest::readFile(dir + "/out.log");
    EXPECT_EQ(expected, zvtest::readFile(dir + "/out.log"));
}

// Damaged input never crashes: random bytes and every truncation of UTF-8
// and UTF-16 files either load (a text ending with its mark) or end with
// 1006.
TEST(TxtFilter, MalformedInputLoadsOrFails)
{
    std::mt19937 random(135);
    std::vector<std::string> inputs;
    for (int i = 0; i < 300; ++i)
    {
        std::string bytes(random() % 300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % 256);
        if (i % 3 == 0)
            bytes = "\xEF\xBB\xBF" + bytes;
        inputs.push_back(bytes);
    }
    const std::string utf8 = "\xEF\xBB\xBF\xF0\x9F\x98\x80 h\xC3\xA9 \xE2\x82\xAC\r\n";
    const std::string utf16 = std::string("\xFE\xFF\xD8\x3D\xDE\x00\0a\0\r\0\n", 12);
    for (const std::string& whole : {utf8, utf16})
        for (size_t n = 0; n <= whole.size(); ++n)
            inputs.push_back(whole.substr(0, n));
    for (const std::string& bytes : inputs)
    {
        try
        {
            std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
            const std::u16string text = documentText(*doc);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(u'\u2029', text.back());
            EXPECT_EQ("", zvwp::CheckInvariants(*doc));
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1006, e.m_code);
        }
    }
}

// Progress: bytes read ÷ size × 19 after each block, 19, 20, 25, then
// 20 + processed × 80 ÷ total after each chunk of the text, and 100.
TEST(TxtFilter, ReportsProgress)
{
    RecordingProgress small;
    loadBytes("a\nb\n", &small);
    EXPECT_EQ((std::vector<uint32_t>{19, 19, 20, 25, 100, 100}), small.values);

    RecordingProgress large;
    std::unique_ptr<Scribent_DOM> doc = loadBytes(repeated("line\n", 2000), &large);
    // 10,000 bytes in blocks of 4,096: 7, 15, 19.
    std::vector<uint32_t> expected = {7, 15, 19, 19, 20, 25};
    const ORX::SCEngine::SC_DocumentText& text = doc->MainTextStory().GetDocText();
    const uint32_t total = text.GetNumChars();
    for (uint32_t offset = 0; offset < total;)
    {
        const unsigned short* chunk = nullptr;
        offset += text.GetTextPtr(offset, chunk);
        expected.push_back(20 + offset * 80 / total);
    }
    expected.push_back(100);
    EXPECT_EQ(expected, large.values);
}

std::string utf16le(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text)
    {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// Saving writes FF FE and the main text as UTF-16LE, each paragraph mark but
// the story's last as CR LF, U+0001 removed; the document is then what the
// file loads as, with nothing to undo.
TEST(TxtFilter, SavesUtf16AndReloads)
{
    std::unique_ptr<Scribent_DOM> doc = loadBytes("x\x01y");
    EXPECT_EQ(hexUnits(u"x\u0001y\u2029"), hexUnits(documentText(*doc)));
    RecordingProgress progress;
    FILE* f = std::tmpfile();
    ASSERT_NE(nullptr, f);
    TxtSave(*doc, f, &progress);
    std::fclose(f);
    EXPECT_EQ((std::vector<uint32_t>{35, 65, 100}), progress.values);
    EXPECT_EQ(utf16le(u"xy"), saveBytes(*doc));
    EXPECT_EQ(hexUnits(u"xy\u2029"), hexUnits(documentText(*doc)));
    EXPECT_EQ(1u, doc->MainTextStory().ParagraphList().size());
    EXPECT_FALSE(doc->GetTransactionManager().HasOpenTransaction());
    EXPECT_FALSE(doc->CanUndo());

    // Other control characters and the line separator are written as they are.
    doc = loadBytes("\x02\x07\t\x0Bz\n\n");
    EXPECT_EQ(utf16le(u"\u0002\u0007\t\u000Bz\r\n\r\n"),
              saveBytes(*doc));
}

// Load, save, load: the text and paragraphs stay, and a second save writes
// the same bytes (every loadable case of the table).
TEST(TxtFilter, RoundTripIsStable)
{
    const std::string dir = zvtest::makeTempDir("zvtest-txtsave");
    std::vector<std::string> argv = {ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/txt_decode.py",
                                     "saved"};
    std::string expected;
    for (const TxtCase& c : txtCases())
    {
        if (c.text.empty())
            continue;
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> doc = loadBytes(c.bytes);
        const std::string first = saveBytes(*doc);
        EXPECT_EQ(hexUnits(c.text), hexUnits(documentText(*doc)));
        EXPECT_EQ(c.paragraphs, doc->MainTextStory().ParagraphList().size());
        EXPECT_EQ("", zvwp::CheckInvariants(*doc));
        std::unique_ptr<Scribent_DOM> again = loadBytes(first);
        EXPECT_EQ(hexUnits(c.text), hexUnits(documentText(*again)));
        EXPECT_EQ(first, saveBytes(*again));
        const std::string path = dir + "/" + c.name + ".txt";
        std::ofstream(path, std::ios::binary) << first;
        argv.push_back(path);
        // Python's utf-16 codec reads the paragraph marks as CR LF, and
        // the last one not at all.
        std::u16string text = c.text.substr(0, c.text.size() - 1);
        std::u16string lines;
        for (char16_t u : text)
            lines += u == u'\u2029' ? std::u16string(u"\r\n") : std::u16string(1, u);
        expected += std::string(c.name) + ".txt" + hexUnits(lines) + "\n";
    }
    ASSERT_EQ(0, zvtest::runCommand(argv, dir + "/out.log", 120)) << zvtest::readFile(dir + "/out.log");
    EXPECT_EQ(expected, zvtest::readFile(dir + "/out.log"));
}

// A short write fails with 1001 and the caller's rollback leaves the
// document as it was, U+0001 included.
TEST(TxtFilter, ShortWriteFailsAndKeepsTheDocument)
{
    std::unique_ptr<Scribent_DOM> doc = loadBytes("x\x01y\nmore text than fits");
    const std::u16string before = documentText(*doc);
    char buffer[8];
    FILE* f = fmemopen(buffer, sizeof buffer, "w+");
    ASSERT_NE(nullptr, f);
    std::setvbuf(f, nullptr, _IONBF, 0);
    try
    {
        TxtSave(*doc, f);
        ADD_FAILURE() << "saved";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1001, e.m_code);
    }
    std::fclose(f);
    EXPECT_EQ(hexUnits(before), hexUnits(documentText(*doc)));
    EXPECT_EQ(2u, doc->MainTextStory().ParagraphList().size());
    EXPECT_FALSE(doc->GetTransactionManager().HasOpenTransaction());
}

// Zip packages and compound files are not text; anything else is, down to
// an empty file; a missing file is not.
TEST(TxtFilter, FileSupport)
{
    const std::string dir = zvtest::makeTempDir("zvtest-txtsupport");
    const struct
    {
        const char* bytes;
        size_t size;
        bool supported;
    } cases[] = {{"PK\x03\x04", 4, false}, {"\xD0\xCF\x11\xE0", 4, false}, {"", 0, true}, {"P", 1, true},
                 {"hello", 5, true}};
    int i = 0;
    for (const auto& c : cases)
    {
        const std::string path = dir + "/" + std::to_string(i++);
        std::ofstream(path, std::ios::binary).write(c.bytes, static_cast<std::streamsize>(c.size));
        EXPECT_EQ(c.supported, ORX::WrdFilter::ZTXTFilter::isFileSupported(path.c_str())) << path;
    }
    EXPECT_FALSE(ORX::WrdFilter::ZTXTFilter::isFileSupported((dir + "/missing").c_str()));
    EXPECT_TRUE(ORX::WrdFilter::IsTextPath("a/b.TXT"));
    EXPECT_FALSE(ORX::WrdFilter::IsTextPath("a.txt/b"));
    EXPECT_FALSE(ORX::WrdFilter::IsTextPath("a.doc"));
}

} // namespace txt_filter_test
