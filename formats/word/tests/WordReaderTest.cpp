// The reader front end: starting and finishing, passwords, text reads,
// text-box story tables, the header table and marks.
#include "formats/common/OcSummary.h"
#include "formats/officeart/EshRoot.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdMark.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdText.h"
#include "formats/word/tests/WordTestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace word_reader_test {

using namespace wordtest;

namespace {

const std::string kData = ZV_SOURCE_DIR "/formats/word/tests/data/";
const std::string kOffice = ZV_SOURCE_DIR "/formats/storage/tests/data/office/";

// Runs f and turns a CsException into its code, with 0 for no exception. Exceptions of other types
// pass through and fail the test.
template <class F> int thrown(F f)
{
    try {
        f();
    } catch (const CsException& e) {
        return e.m_code;
    }
    return 0;
}

// Closes the file at the end of the scope. Where it is declared before the reader, the reverse
// order of destruction ends the reader while the file is still open. A failed open leaves f null
// and is not reported here.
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

// The whole story through the reader, as the engine's loader reads it.
std::u16string story(WrdBinaryReader& reader, TextTypeEnums kind)
{
    std::u16string out;
    WrdText text(kind, 0, 0);
    text.text.allocBuffer(512, true);
    for (;;) {
        // The length is both the result of a read and the sign of the end, so it is cleared first.
        // A count left from the last read would keep the loop going.
        text.text.m_length = 0;
        reader.read(text);
        if (text.text.m_length == 0)
            break;
        for (uint32_t i = 0; i < text.text.m_length; ++i)
            out += static_cast<char16_t>(text.text.getCharacter(i));
        // The tag is the CP at which the next read starts. If reads fill the buffer, a story of
        // 700 characters takes one of 512, one of 188 and a last one that gives none.
        text.text.m_tag += static_cast<int32_t>(text.text.m_length);
    }
    return out;
}

TEST(WordReader, StartFinishAndRestart)
{
    WrdBinaryReader reader;
    WrdText text(eMainText, 0, 0);
    // A reader that was never started answers reads with 1003, while null arguments to start give
    // 1004.
    EXPECT_EQ(thrown([&] { reader.read(text); }), 1003);
    WrdStoryTable boxes(eTextBoxText);
    EXPECT_EQ(thrown([&] { reader.read(boxes); }), 1003);
    EXPECT_EQ(thrown([&] { reader.start(static_cast<FILE*>(nullptr), static_cast<const unsigned char*>(nullptr)); }),
              1004);
    EXPECT_EQ(thrown([&] { reader.start(nullptr, 10); }), 1004);

    File stories(kData + "stories.doc");
    File tiny(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc");
    ASSERT_EQ(reader.start(stories.f, static_cast<const unsigned char*>(nullptr)), 0);
    EXPECT_EQ(story(reader, eMainText).substr(0, 9), u"Main text");
    EXPECT_NE(reader.getObjectFactory(), nullptr);
    EXPECT_NE(reader.getRootStorage(), nullptr);
    // Both getters must give the same factory, so OfficeArt objects come from one place whichever
    // way it is reached.
    EXPECT_EQ(reader.getEshObjectFactory(), reader.getObjectFactory()->getEshObjectFactory());
    // Starting again closes the first document.
    ASSERT_EQ(reader.start(tiny.f, static_cast<const unsigned char*>(nullptr)), 0);
    EXPECT_EQ(story(reader, eMainText).substr(0, 7), u"Zelvane");
    // A story the document doesn't have reads as empty and is no error. It also shows that nothing
    // is left of the first document, which has footnotes.
    EXPECT_EQ(story(reader, eFootnoteText), u"");
    reader.finish();
    // A second finish has to be harmless. Afterwards reads fail with 1003, just as before the
    // first start.
    reader.finish();
    EXPECT_EQ(thrown([&] { reader.read(text); }), 1003);

    // A document in memory; destruction without finish releases everything.
    const Bytes bytes = readFile(kData + "stories.doc");
    std::unique_ptr<WrdBinaryReader> memory(new WrdBinaryReader());
    memory->start(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The comparison starts at the third character and runs to the end of the story, so both
    // closing paragraph marks are checked too.
    EXPECT_EQ(story(*memory, eFootnoteText).substr(2), u"Footnote text\r\r");
}

TEST(WordReader, ReadsOfLaterKindsAreRefused)
{
    WrdBinaryReader reader;
    OcSummary summary;
    EXPECT_EQ(thrown([&] { reader.read(summary); }), 1003);
    File tiny(ZV_SOURCE_DIR "/formats/storage/tests/data/tiny.doc");
    ASSERT_EQ(reader.start(tiny.f, static_cast<const unsigned char*>(nullptr)), 0);
    EXPECT_EQ(thrown([&] { reader.read(summary); }), 0); // the summary is read now
    // No drawing part or picture was started: the OfficeArt reader refuses.
    EshRoot root;
    // The document is open here, yet the code is again 1003, because an OfficeArt read also needs
    // a picture or drawing part to have been started.
    EXPECT_EQ(thrown([&] { reader.read(root); }), 1003);
}

TEST(WordReader, Passwords)
{
    const std::string rc4 = kOffice + "rc4.doc";
    const std::u16string expected = u"Zelvane decryption fixture.";
    struct Case
    {
        const char* password; // null: none
        int result;
    } cases[] = {{nullptr, -1}, {"", -1}, {"wrong", -2}, {"Zelvane-RC", -2}, {"Zelvane-RC4", 0}};
    // Password failures are return values and not exceptions: -1 when the password is null or
    // empty, -2 when it is wrong. One of the wrong ones is the right password without its last
    // letter, so a matching beginning is not enough.
    for (const Case& c : cases) {
        File file(rc4);
        WrdBinaryReader reader;
        EXPECT_EQ(reader.start(file.f, reinterpret_cast<const unsigned char*>(c.password)), c.result)
            << (c.password ? c.password : "(null)");
        if (c.result == 0)
            EXPECT_EQ(story(reader, eMainText).substr(0, expected.size()), expected);
        else
            EXPECT_EQ(thrown([&] {
                          // After a refused password the reader counts as not started, so a read
                          // gives 1003 and no undecrypted text.
                          WrdText text(eMainText, 0, 0);
                          reader.read(text);
                      }),
                      1003);
    }
    // UTF-16 passwords, and CryptoAPI documents of 40 and 128 bits.
    for (const char* name : {"cryptoapi-40.doc", "cryptoapi-128.doc"}) {
        File file(kOffice + name);
        WrdBinaryReader reader;
        // The cast to unsigned short selects the 16-bit overload, whereas the RC4 cases above go
        // through the 8-bit one.
        const char16_t password[] = u"Zelvane-CryptoAPI";
        ASSERT_EQ(reader.start(file.f, reinterpret_cast<const unsigned short*>(password)), 0) << name;
        EXPECT_EQ(story(reader, eMainText).substr(0, 7), u"Zelvane") << name;
        File again(kOffice + name);
        const char16_t wrong[] = u"Zelvane-CryptoAPJ";
        // The same reader is started again without finish. The earlier success with the right
        // password must not carry over, and a difference in the last letter is enough for -2.
        EXPECT_EQ(reader.start(again.f, reinterpret_cast<const unsigned short*>(wrong)), -2) << name;
    }
    // An encrypted document in memory cannot be decrypted: refused.
    const Bytes bytes = readFile(rc4);
    WrdBinaryReader memory;
    // In memory the refusal is an exception with 8006, unlike the -1 that a file gives when it is
    // opened without a password.
    EXPECT_EQ(thrown([&] { memory.start(bytes.data(), static_cast<uint32_t>(bytes.size())); }), 8006);
}

TEST(WordReader, TextBoxStoriesAndHeaders)
{
    File file(kData + "stories.doc");
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
    WrdStoryTable boxes(eTextBoxText);
    // The story put in here must be gone after the read. If the reader added to the table instead
    // of refilling it, the count below would be 3.
    boxes.append(new WrdStory()); // emptied first
    reader.read(boxes);
    ASSERT_EQ(boxes.getNumberOfStories(), 2u);
    const WrdStory* first = boxes.getStory(0);
    EXPECT_TRUE(first->inUse);
    EXPECT_EQ(first->startCP, 0);
    EXPECT_EQ(first->numberOfCharacters, 14); // "Text box text" and its paragraph mark, without the final mark
    EXPECT_EQ(first->numberOfTextBoxesInStoryChain, 1);
    EXPECT_EQ(first->officeArtShapeID, 1026);

    WrdStoryTable headerBoxes(eHeaderTextBoxText);
    reader.read(headerBoxes);
    // The document has no header text boxes, which gives an empty table and no exception.
    EXPECT_EQ(headerBoxes.getNumberOfStories(), 0u);

    WrdStoryTable wrong(eMainText);
    wrong.append(new WrdStory());
    // The main text is no text-box story. The kind has to be checked before the table is emptied,
    // or the story appended above would be lost on a refused read.
    EXPECT_EQ(thrown([&] { reader.read(wrong); }), 1004);
    EXPECT_EQ(wrong.getNumberOfStories(), 1u); // unchanged

    WrdCPTableHeaders headers;
    reader.read(headers);
    EXPECT_EQ(headers.getNumberOfSections(), 2);
    // The footnote separator of the first section begins the header story, hence CP 0.
    EXPECT_EQ(headers.getStartCP(eFootnoteSeparator, 0), 0);
    EXPECT_GT(headers.getNumberOfCharacters(eOddPageHeader, 0), 0);
}

TEST(WordReader, Marks)
{
    File file(kData + "stories.doc");
    WrdBinaryReader reader;
    ASSERT_EQ(reader.start(file.f, static_cast<const unsigned char*>(nullptr)), 0);
    std::unique_ptr<OcMark> mark(reader.createMark());
    WrdMark* wordMark = dynamic_cast<WrdMark*>(mark.get());
    ASSERT_NE(wordMark, nullptr);
    // A reader just started has no picture, which the mark shows as offset -1 with 0 bytes left. A
    // default WrdMark has -1 for both, and that difference lets the next steps tell the two states
    // apart.
    EXPECT_EQ(wordMark->pictureOffset, -1);
    EXPECT_EQ(wordMark->pictureDataLeft, 0);
    WrdMark fresh;
    EXPECT_EQ(fresh.pictureOffset, -1);
    EXPECT_EQ(fresh.pictureDataLeft, -1);
    // Seek puts the state held by a mark into the reader, and mark copies the reader's state into
    // an existing mark. The 0 seen earlier therefore turns into -1 after the pair of calls.
    reader.seek(&fresh);
    reader.mark(mark.get());
    EXPECT_EQ(wordMark->pictureDataLeft, -1); // restored from the fresh mark
    EXPECT_EQ(thrown([&] { reader.mark(nullptr); }), 1004);
    // The cast says which seek overload is meant, since a bare nullptr doesn't name one.
    EXPECT_EQ(thrown([&] { reader.seek(static_cast<const OcMark*>(nullptr)); }), 1004);
}

} // namespace

namespace {

// Damaged encryption headers made by make_damaged_protected.py each end with
// their code.
TEST(WordReader, DamagedEncryptionHeaders)
{
    const std::string dir = zvtest::makeTempDir("zvtest-word-protected");
    std::string log;
    // ASSERT ends the test if the script fails, as there would be no manifest to go through.
    ASSERT_EQ(capture({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_damaged_protected.py", dir}, log), 0)
        << log;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        File file(dir + "/" + name + ".doc");
        ASSERT_NE(file.f, nullptr) << name;
        WrdBinaryReader reader;
        const char16_t password[] = u"Zelvane-CryptoAPI";
        // The damage is reported as an exception out of start. A returned -1 or -2 would count as
        // 0 here, so a header taken for a wrong password fails the check unless the manifest says
        // 0.
        EXPECT_EQ(thrown([&] { reader.start(file.f, reinterpret_cast<const unsigned short*>(password)); }), code)
            << name;
        ++cases;
    }
    // Without the count, an empty manifest would pass. It has to follow the number of variants the
    // script writes.
    EXPECT_EQ(cases, 5);
    // A failed ASSERT above returns first and leaves the directory in place, while failed EXPECTs
    // still reach the removal.
    zvtest::runCommand({"rm", "-rf", dir});
}

// Passwords longer than the XOR obfuscation takes, and longer than RC4 takes.
TEST(WordReader, LongPasswords)
{
    // A password of 300 characters must be answered like any other wrong one, with -2 and no
    // exception, in the 8-bit form and in the 16-bit form below.
    std::string password(300, 'x');
    File file(kOffice + "rc4.doc");
    WrdBinaryReader reader;
    EXPECT_EQ(reader.start(file.f, reinterpret_cast<const unsigned char*>(password.c_str())), -2);
    std::u16string wide(300, u'x');
    File again(kOffice + "rc4.doc");
    EXPECT_EQ(reader.start(again.f, reinterpret_cast<const unsigned short*>(wide.c_str())), -2);
}

} // namespace

namespace {

// Damaged style sheets made by make_damaged_styles.py from styles.doc each
// end with their code, or read with every style resolving.
// Damaged section modifiers, huge paragraph lists, piece lists and picture
// offsets in the fixtures: every run of every story is read (the picture
// maps filled again) and each ends with 2001 or is ignored.
TEST(WordReader, DamagedRuns)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-word-runs");
    std::string log;
    ASSERT_EQ(capture({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_damaged_runs.py", dir}, log), 0) << log;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    bool any = false;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        File file(dir + "/" + name + ".doc");
        ASSERT_NE(file.f, nullptr) << name;
        WrdBinaryReader reader;
        // Start has to succeed for every variant, since this damage is meant to show only once the
        // runs are read.
        ASSERT_EQ(reader.start(file.f, static_cast<const unsigned short*>(nullptr)), 0) << name;
        size_t runs = 0;
        WrdRunCallbacks count;
        // The callback counts the character runs, so that a walk which ends without a code can be
        // told from one that visited nothing.
        count.character = [&](const WrdCharacterTextRun&) { ++runs; };
        // Both steps share one check, and the first exception decides the code. The picture maps
        // are filled again only if the walk got to its end.
        EXPECT_EQ(thrown([&] {
                      walkWordRuns(reader, count);
                      reader.renewCharacterRuns();
                  }),
                  code)
            << name;
        if (code == 0)
        {
            EXPECT_GT(runs, 0u) << name;
        }
        any = true;
    }
    // Fails if the manifest was empty. No number is fixed here, so variants can be added to the
    // script without a change to this test.
    EXPECT_TRUE(any);
    zvtest::runCommand({"rm", "-rf", dir});
}

TEST(WordReader, DamagedStyleSheets)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvtest-word-styles");
    std::string log;
    ASSERT_EQ(capture({ZV_PYTHON, ZV_SOURCE_DIR "/formats/word/tests/make_damaged_styles.py", dir}, log), 0) << log;
    std::ifstream manifest(dir + "/manifest.txt");
    std::string line;
    int cases = 0;
    while (std::getline(manifest, line)) {
        std::istringstream in(line);
        std::string name;
        int code = 0;
        in >> name >> code;
        File file(dir + "/" + name + ".doc");
        ASSERT_NE(file.f, nullptr) << name;
        WrdBinaryReader reader;
        ASSERT_EQ(reader.start(file.f, static_cast<const unsigned short*>(nullptr)), 0) << name;
        WrdObjectFactory factory;
        std::unique_ptr<WrdStyleSheet> sheet(static_cast<WrdStyleSheet*>(factory.createObject(eWrdStyleSheet)));
        // The capture begins before the style sheet is read and lasts for one document, so the
        // warnings checked below belong to this variant alone.
        wordtest::LogCapture warnings;
        EXPECT_EQ(thrown([&] {
                      reader.read(*sheet);
                      // Every style is resolved both for a paragraph and for a character run. The
                      // loop is inside the same check as the read, so the expected code may come
                      // from either.
                      for (uint32_t i = 0; i < sheet->getNumberOfStyles(); ++i) {
                          WrdParagraphProperties paragraph;
                          paragraph.setParagraphStyleIndex(static_cast<uint16_t>(i));
                          sheet->resolve(paragraph);
                          WrdCharacterProperties run;
                          sheet->resolve(run, static_cast<uint16_t>(i));
                      }
                  }),
                  code)
            << name;
        if (code == 0)
        {
            // A damaged sheet that is accepted must still give all 26 styles, so none may be
            // dropped without a code.
            EXPECT_EQ(26u, sheet->getNumberOfStyles()) << name;
        }
        // For these variants the damage is also told in the log. The check depends on the wording
        // of the warning, so a change to that message has to be made here too.
        if (name.find("past-std") != std::string::npos)
        {
            EXPECT_NE(warnings.text().find("runs past its description"), std::string::npos) << name;
        }
        ++cases;
    }
    // Guards against an empty or shortened manifest, and changes with the number of variants the
    // script makes.
    EXPECT_EQ(cases, 6);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace

}  // namespace word_reader_test
