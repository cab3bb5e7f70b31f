// Fields of a .doc's main text: the engine shows their results (U+8709 for a
// field without one), keeps codes and end marks with opaque field runs, and
// the save puts them back where the edited text has the results, with the
// field table, the code's bookmarks and the marks' character runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <map>
#include <fstream>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/tests/DocBytes.h"
#include "engines/wordprocessing/filters/WordFieldData.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace word_doc_field_import_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;
using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::DocSave;

struct FieldMark
{
    int32_t cp;
    int kind; // 0x13, 0x14, 0x15
};

std::string bytesOf(FILE* f)
{
    std::string bytes;
    std::rewind(f);
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    return bytes;
}

// A main text with a field table listing the given marks (type 33, PAGE,
// for every begin mark).
std::string writeFieldDoc(const std::u16string& all, const std::vector<FieldMark>& marks,
                          const std::vector<std::pair<int32_t, int32_t>>& bookmarks = {})
{
    std::vector<unsigned short> buffer(all.begin(), all.end());
    FILE* out = std::tmpfile();
    WrdBinaryWriter writer;
    writer.start(out);
    WrdText text(eMainText, 0, 0);
    text.text.setBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), CharacterEncoding_utf16);
    text.text.m_tag = 0;
    text.text.m_length = static_cast<uint32_t>(buffer.size());
    writer.write(text);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(buffer.size());
    writer.write(characters);
    WrdFieldPositionTable table(eMainText);
    for (const FieldMark& m : marks)
    {
        WrdFieldDescriptor* descriptor = new WrdFieldDescriptor();
        descriptor->characterType = m.kind;
        if (m.kind == 0x13)
            descriptor->setFieldType(static_cast<FieldTypeEnums>(33));
        if (m.kind == 0x15)
            descriptor->setHasSeparator(1);
        WrdFieldPosition* position = new WrdFieldPosition(descriptor);
        position->cp = m.cp;
        table.append(position);
    }
    writer.write(table);
    if (!bookmarks.empty())
    {
        WrdBookmarkTable marked(eMainText);
        for (const auto& span : bookmarks)
        {
            WrdBookmark* bookmark = new WrdBookmark();
            bookmark->name.append(("m" + std::to_string(span.first)).c_str());
            bookmark->cpFirst = span.first;
            bookmark->cpLim = span.second;
            marked.append(bookmark);
        }
        writer.write(marked);
    }
    writer.finish();
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    return bytes;
}

std::unique_ptr<Scribent_DOM> loadFieldBytes(const std::string& bytes)
{
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = DocLoad(f, ORX::zvstring(), status);
    }
    catch (...)
    {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    return document;
}

std::u16string fieldStoryUnits(const SC_Story& story)
{
    std::u16string out;
    const SC_DocumentText& text = story.GetDocText();
    for (uint32_t i = 0; i < text.GetNumChars(); ++i)
        out += static_cast<char16_t>(text.GetChar(i));
    return out;
}

// "anchor+length" of each field run, "fixed" when not expandable.
std::vector<std::string> fieldRuns(Scribent_DOM& document)
{
    std::vector<std::string> out;
    SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() == eOpaqueDocField)
            out.push_back(std::to_string(run.Anchor()) + "+" + std::to_string(run.NumChars()) +
                          (run.IsExpandable() ? "" : " fixed"));
    }
    return out;
}

// The main text and the field table ("cp:kind") of a .doc, as read back by
// the Word reader.
struct WordMain
{
    std::u16string text;
    std::vector<std::string> fields;
    std::vector<std::string> bookmarks;
};

WordMain readWordMain(const std::string& bytes)
{
    WordMain out;
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    WrdBinaryReader reader;
    if (reader.start(f, static_cast<const unsigned short*>(nullptr)) != 0)
    {
        std::fclose(f);
        return out;
    }
    out.text = doc_bytes::readStory(reader, eMainText);
    WrdFieldPositionTable table(eMainText);
    reader.read(table);
    for (uint32_t i = 0; i < table.getNumberOfFieldPositions(); ++i)
        out.fields.push_back(std::to_string(table.getFieldPosition(i)->cp) + ":" +
                             std::to_string(table.getFieldPosition(i)->descriptor->characterType) + ":" +
                             std::to_string(table.getFieldPosition(i)->descriptor->getFieldType()));
    WrdBookmarkTable bookmarks(eMainText);
    reader.read(bookmarks);
    for (uint32_t i = 0; i < bookmarks.getNumberOfBookmarks(); ++i)
        out.bookmarks.push_back(std::to_string(bookmarks.getBookmark(i)->cpFirst) + "-" +
                                std::to_string(bookmarks.getBookmark(i)->cpLim));
    reader.finish();
    std::fclose(f);
    return out;
}

// "cp:..." entries with every cp moved by delta.
std::vector<std::string> shifted(const std::vector<std::string>& fields, int delta)
{
    std::vector<std::string> out;
    for (const std::string& f : fields)
    {
        const size_t colon = f.find(':');
        out.push_back(std::to_string(std::stoi(f.substr(0, colon)) + delta) + f.substr(colon));
    }
    return out;
}

std::string saveOver(Scribent_DOM& document, const std::string& sourceBytes)
{
    const std::string dir = zvtest::makeTempDir("zvtest-docfields");
    const std::string source = dir + "/source.doc";
    FILE* s = std::fopen(source.c_str(), "wb");
    std::fwrite(sourceBytes.data(), 1, sourceBytes.size(), s);
    std::fclose(s);
    FILE* out = std::tmpfile();
    DocSave(document, out, source, ORX::zvstring());
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    zvtest::runCommand({"rm", "-rf", dir});
    return bytes;
}

// Eight characters (begin, "PAGE", separator, "3", end) load as "3" in an
// expandable field run; a field without separator shows U+8709 in a fixed
// run. Saved unchanged, the file has the same text and field table; after
// typing before the fields, every mark moves with the text.
TEST(WordDocFieldImport, ResultsShownAndPutBack)
{
    const std::u16string word = u"a\x13PAGE\x14" u"3\x15" u"b\x13" u"DATE\x15" u"c\r";
    const std::vector<FieldMark> marks = {{1, 0x13}, {6, 0x14}, {8, 0x15}, {10, 0x13}, {15, 0x15}};
    const std::string bytes = writeFieldDoc(word, marks);
    std::unique_ptr<Scribent_DOM> doc = loadFieldBytes(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"a3b\u8709c\u2029", fieldStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"1+1", "3+1 fixed"}), fieldRuns(*doc));

    const WordMain source = readWordMain(bytes);
    const WordMain same = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(word, same.text);
    EXPECT_EQ(source.fields, same.fields);
    EXPECT_EQ(u"a3b\u8709c\u2029", fieldStoryUnits(doc->MainTextStory())); // rolled back

    SC_TransactionManager& transactions = doc->GetTransactionManager();
    transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
    CsString typed;
    typed.append("XY");
    SC_TextInserterInParagraph()(*doc, 0, typed, 1);
    transactions.CloseTransaction(true);
    const WordMain edited = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(u"aXY\x13PAGE\x14" u"3\x15" u"b\x13" u"DATE\x15" u"c\r", edited.text);
    EXPECT_EQ(shifted(source.fields, 2), edited.fields);
}

// A bookmark wholly inside a field's code leaves the bookmark list with the
// code and comes back at the same offsets relative to the field on save; a
// bookmark outside moves with the text.
TEST(WordDocFieldImport, BookmarkInsideACode)
{
    const std::u16string word = u"a\x13PAGE X\x14" u"3\x15" u"b\r";
    const std::string bytes = writeFieldDoc(word, {{1, 0x13}, {8, 0x14}, {10, 0x15}}, {{7, 8}, {11, 12}});
    std::unique_ptr<Scribent_DOM> doc = loadFieldBytes(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"a3b\u2029", fieldStoryUnits(doc->MainTextStory()));
    ASSERT_EQ(1u, doc->MainTextStory().BookmarkList().size());
    EXPECT_EQ(2u, (*doc->MainTextStory().BookmarkList().begin())->Anchor());
    EXPECT_EQ((std::vector<std::string>{"7-8", "11-12"}), readWordMain(saveOver(*doc, bytes)).bookmarks);

    SC_TransactionManager& transactions = doc->GetTransactionManager();
    transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
    CsString typed;
    typed.append("XY");
    SC_TextInserterAtParagraphStart()(*doc, 0, typed, 0);
    transactions.CloseTransaction(true);
    const WordMain edited = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(u"XY" + word, edited.text);
    EXPECT_EQ((std::vector<std::string>{"9-10", "13-14"}), edited.bookmarks);
}

// A field nested in another's code goes with that code; one nested in the
// result is a field of its own inside the outer result.
TEST(WordDocFieldImport, NestedFields)
{
    // "[REF [PAGE|1]|x[PAGE|2]y]"
    const std::u16string word = u"\x13REF \x13PAGE\x14" u"1\x15\x14x\x13PAGE\x14" u"2\x15y\x15\r";
    const std::vector<FieldMark> marks = {{0, 0x13}, {5, 0x13}, {10, 0x14}, {12, 0x15}, {13, 0x14},
                                          {15, 0x13}, {20, 0x14}, {22, 0x15}, {24, 0x15}};
    const std::string bytes = writeFieldDoc(word, marks);
    std::unique_ptr<Scribent_DOM> doc = loadFieldBytes(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(u"x2y\u2029", fieldStoryUnits(doc->MainTextStory()));
    EXPECT_EQ((std::vector<std::string>{"0+3", "1+1"}), fieldRuns(*doc));
    const WordMain back = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(word, back.text);
    EXPECT_EQ(readWordMain(bytes).fields, back.fields);
}

// Damaged field tables: a separator or end before any begin and an entry
// past the story are passed over, a field left open keeps its marks as text;
// a separator or end placed before its own begin ends the load with 21506.
TEST(WordDocFieldImport, DamagedFieldTables)
{
    const std::u16string word = u"a\x13PAGE\x14" u"3\x15" u"b\r";
    const struct
    {
        const char* name;
        std::u16string text;
        std::vector<FieldMark> marks;
        int code;
        std::u16string loaded;
    } cases[] = {
        {"separator before any begin", word, {{6, 0x14}, {1, 0x13}, {8, 0x15}}, 0, u"a\u8709b\u2029"},
        {"entry past the story", word, {{1, 0x13}, {6, 0x14}, {8, 0x15}, {400, 0x13}}, 0, u"a3b\u2029"},
        {"field left open", word, {{1, 0x13}, {6, 0x14}}, 0, u"a\x13PAGE\x14" u"3\x15" u"b\u2029"},
        {"end before its begin", u"a\x15x\x13y\r", {{3, 0x13}, {1, 0x15}}, 21506, u""},
        {"separator before its begin", u"a\x14x\x13y\x15\r", {{3, 0x13}, {1, 0x14}, {5, 0x15}}, 21506, u""},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> doc;
        int code = 0;
        try
        {
            doc = loadFieldBytes(writeFieldDoc(c.text, c.marks));
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_EQ(c.code, code) << c.name;
        if (doc && c.code == 0)
        {
            EXPECT_EQ(c.loaded, fieldStoryUnits(doc->MainTextStory())) << c.name;
        }
    }
}

// fields.doc (LibreOffice): PAGE, DATE, a hyperlink and a cross-reference
// show their results; saved unchanged it keeps its field table and
// bookmarks; typed text before them moves every mark and the bookmark.
TEST(WordDocFieldImport, FieldsFixture)
{
    const std::string bytes = zvtest::readFile(ZV_SOURCE_DIR "/formats/word/tests/data/fields.doc");
    std::unique_ptr<Scribent_DOM> doc = loadFieldBytes(bytes);
    ASSERT_TRUE(doc);
    EXPECT_EQ(0u, fieldStoryUnits(doc->MainTextStory())
                      .find(u"Fields first: page 1 of the document.\u2029Dated 12/14/26 here.\u2029"
                            u"A link to example follows.\u2029Target words are marked.\u2029"
                            u"See Target words again.\u2029"));
    EXPECT_EQ(4u, fieldRuns(*doc).size());
    const WordMain source = readWordMain(bytes);
    const WordMain same = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(source.text, same.text);
    EXPECT_EQ(source.fields, same.fields);
    EXPECT_EQ(source.bookmarks, same.bookmarks);

    SC_TransactionManager& transactions = doc->GetTransactionManager();
    transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
    CsString typed;
    typed.append("New ");
    SC_TextInserterAtParagraphStart()(*doc, 0, typed, 0);
    transactions.CloseTransaction(true);
    const WordMain edited = readWordMain(saveOver(*doc, bytes));
    EXPECT_EQ(u"New " + source.text, edited.text);
    EXPECT_EQ(shifted(source.fields, 4), edited.fields);
    ASSERT_EQ(1u, source.bookmarks.size());
    const size_t dash = source.bookmarks[0].find('-');
    EXPECT_EQ(std::to_string(std::stoi(source.bookmarks[0]) + 4) + "-" +
                  std::to_string(std::stoi(source.bookmarks[0].substr(dash + 1)) + 4),
              edited.bookmarks[0]);
}

// The fields of a document as LibreOffice's getTextFields shows them: a
// sorted "SERVICE PRESENTATION" line per field. Ours: each main-text field's
// shown result, and each header field's result (codes stay as text there);
// hyperlinks are left out, LibreOffice keeping them as a link on the text.
std::vector<std::string> shownFields(Scribent_DOM& document)
{
    auto service = [](const std::u16string& code) {
        std::string word;
        for (char16_t c : code)
        {
            if (c == ' ' && word.empty())
                continue;
            if (c == ' ' || c > 0x7E)
                break;
            word += static_cast<char>(c);
        }
        return word == "PAGE" ? "PageNumber" : word == "DATE" ? "DateTime" : word == "REF" ? "GetReference" : word;
    };
    std::vector<std::string> out;
    const std::u16string main = fieldStoryUnits(document.MainTextStory());
    SC_OpaqueRunList& list = document.MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(run.Data());
        if (run.DataTypeId() != eOpaqueDocField || !data)
            continue;
        const std::u16string code(data->code.begin() + 1, data->code.end());
        const std::string kind = service(code);
        if (kind == "HYPERLINK")
            continue;
        std::string shown;
        for (char16_t c : main.substr(run.Anchor(), run.NumChars()))
            shown += static_cast<char>(c);
        out.push_back(kind + " " + shown);
    }
    const std::u16string headers = fieldStoryUnits(document.HeadersAndFootersStory());
    for (size_t begin = headers.find(u'\x13'); begin != std::u16string::npos; begin = headers.find(u'\x13', begin + 1))
    {
        const size_t separator = headers.find(u'\x14', begin), end = headers.find(u'\x15', begin);
        if (separator == std::u16string::npos || end == std::u16string::npos || end < separator)
            continue;
        std::string shown;
        for (char16_t c : headers.substr(separator + 1, end - separator - 1))
            shown += static_cast<char>(c);
        out.push_back(service(headers.substr(begin + 1, separator - begin - 1)) + " " + shown);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// fields.doc shows its field results as LibreOffice does (getTextFields
// presentations, footer included); saved unchanged and after typing before
// the fields, LibreOffice reads the same fields from the saved files.
TEST(WordDocFieldImport, FieldsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string source = ZV_SOURCE_DIR "/formats/word/tests/data/fields.doc";
    const std::string bytes = zvtest::readFile(source);
    std::unique_ptr<Scribent_DOM> doc = loadFieldBytes(bytes);
    ASSERT_TRUE(doc);
    const std::vector<std::string> ours = shownFields(*doc);
    EXPECT_EQ((std::vector<std::string>{"DateTime 12/14/26", "GetReference Target words", "PageNumber 1",
                                        "PageNumber 1"}),
              ours);

    const std::string dir = zvtest::makeTempDir("zvtest-lofields");
    const std::string same = dir + "/same.doc", typed = dir + "/typed.doc";
    {
        std::ofstream(same, std::ios::binary) << saveOver(*doc, bytes);
        SC_TransactionManager& transactions = doc->GetTransactionManager();
        transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
        CsString text;
        text.append("New ");
        SC_TextInserterAtParagraphStart()(*doc, 0, text, 0);
        transactions.CloseTransaction(true);
        std::ofstream(typed, std::ios::binary) << saveOver(*doc, bytes);
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/filters/tests/lo_notes.py",
                                     "fields", source, same, typed},
                                    dir + "/log.txt", 600))
        << zvtest::readFile(dir + "/log.txt");
    std::map<std::string, std::vector<std::string>> readings;
    std::istringstream lines(zvtest::readFile(dir + "/log.txt"));
    std::string line, current;
    while (std::getline(lines, line))
    {
        if (line.compare(0, 3, "== ") == 0)
            current = line.substr(3);
        else if (line.compare(0, 6, "field ") == 0)
            readings[current].push_back(line.substr(6));
    }
    EXPECT_EQ(ours, readings["fields.doc"]);
    EXPECT_EQ(ours, readings["same.doc"]);
    EXPECT_EQ(ours, readings["typed.doc"]);
    zvtest::runCommand({"rm", "-rf", dir});
}

} // namespace word_doc_field_import_test
