// The protection ranges and the subdocument table of a .doc follow the edited
// text: typing before a range moves it, typing inside widens it, deleting
// part of it shrinks it, and a range whose text is all deleted is left out;
// ranges in the comments' story move with that story (a deleted comment's
// text takes its ranges along), those in the headers story follow its text
// as the main text's follow theirs, the tables' closing positions keep their
// place past the text, and undo and redo bring the positions back.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/tests/DocBytes.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace word_doc_range_records_test {

using namespace ORX::SCEngine;
using namespace doc_bytes;

// Two paragraphs, comment references (U+0005) after "beta" and "delta"; the
// comments' story "^C0^^C1^^" follows the main text's 48 characters.
const std::u16string kMain = u"Alpha beta\x05 gamma delta\x05 end.\rSecond paragraph.\r";
const std::u16string kComments = u"\x05" u"C0\r\x05" u"C1\r\r";

// Protection ranges for users 3, 5, 7 and 9 over "beta", "delta" and the
// comments' "C0" and "C1", closed at the end of all text plus two; the two
// paragraphs as subdocuments, the last closed at the end of the main text.
std::string writeRangesDoc()
{
    FILE* out = std::tmpfile();
    WrdBinaryWriter writer;
    writer.start(out);
    writeStory(writer, eMainText, kMain);
    writeStory(writer, eAnnotationText, kComments);
    WrdAnnotationTable annotations;
    const uint32_t references[] = {10, 23};
    for (int i = 0; i < 2; ++i)
    {
        WrdAnnotation* a = new WrdAnnotation(nullptr, nullptr);
        a->referenceCP = references[i];
        a->textCP = static_cast<uint32_t>(4 * i);
        a->textLength = 3;
        annotations.append(a);
    }
    writer.write(annotations);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(kMain.size());
    writer.write(characters);

    const int32_t main = static_cast<int32_t>(kMain.size());
    WrdWorkBookTable books;
    const int32_t starts[] = {0, 30};
    for (int i = 0; i < 2; ++i)
    {
        books.setCP(static_cast<uint32_t>(i), starts[i]);
        WrdWorkBook* book = new WrdWorkBook();
        book->fn = static_cast<int16_t>(i);
        book->fnpd = 1;
        books.append(book);
    }
    books.lastCP = main;
    writer.write(books);

    WrdUserRestrictionTable ranges;
    const int32_t spans[][3] = {{3, 6, 10}, {5, 18, 23}, {7, main + 1, main + 3}, {9, main + 5, main + 7}};
    for (const auto& s : spans)
    {
        WrdUserRestriction* r = new WrdUserRestriction();
        r->userIndex = static_cast<int16_t>(s[0]);
        r->startCP = s[1];
        r->endCP = s[2];
        ranges.append(r);
    }
    ranges.lastCP = main + static_cast<int32_t>(kComments.size()) + 2;
    writer.write(ranges);
    writer.finish();
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    return bytes;
}

// What a saved file's tables mark, as the text they cover: per protection
// range "USER:TEXT", per subdocument the text up to the next one (the
// table's last position for the last), and each table's last position less
// the characters of all stories.
struct RangesRead
{
    std::vector<std::string> ranges;
    int32_t rangesLastPastText = 0;
    std::vector<std::string> subdocuments;
    int32_t subdocumentsLastPastText = 0;
};

RangesRead readRanges(const std::string& bytes)
{
    RangesRead out;
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    WrdBinaryReader reader;
    if (reader.start(f, static_cast<const unsigned short*>(nullptr)) != 0)
    {
        std::fclose(f);
        return out;
    }
    // Every story, in the order of their CPs.
    std::u16string all;
    for (int story = eMainText; story <= eHeaderTextBoxText; ++story)
        all += readStory(reader, static_cast<TextTypeEnums>(story));
    const int64_t total = static_cast<int64_t>(all.size());
    const auto text = [&](int32_t from, int32_t to) {
        if (from < 0 || to < from || to > total)
            return std::string("bad ") + std::to_string(from) + "-" + std::to_string(to);
        return narrow(all.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
    };
    WrdUserRestrictionTable ranges;
    reader.read(ranges);
    for (uint32_t i = 0; i < ranges.getNumberOfUserRestrictions(); ++i)
    {
        const WrdUserRestriction& r = *ranges.getUserRestriction(i);
        out.ranges.push_back(std::to_string(r.userIndex) + ":" + text(r.startCP, r.endCP));
    }
    if (ranges.getNumberOfUserRestrictions() != 0)
        out.rangesLastPastText = static_cast<int32_t>(ranges.lastCP - total);
    WrdWorkBookTable books;
    reader.read(books);
    for (uint32_t i = 0; i < books.getNumberOfWorkBooks(); ++i)
    {
        const int32_t end = i + 1 < books.getNumberOfWorkBooks() ? books.getCP(i + 1) : books.lastCP;
        out.subdocuments.push_back(std::to_string(books.getWorkBook(i)->fn) + ":" + text(books.getCP(i), end));
    }
    if (books.getNumberOfWorkBooks() != 0)
        out.subdocumentsLastPastText = static_cast<int32_t>(books.lastCP - total);
    reader.finish();
    std::fclose(f);
    return out;
}

// Typing and deleting as the keyboard does, each one undo step, in the main
// text or another story of the document.
void typeAt(Scribent_DOM& document, uint32_t at, const char* text, Story_t story = 0)
{
    CsString units;
    units.append(text);
    ORX::SC_Operations::SC_InsertText()(document, story, SC_CursorRange(at, at), SC_CharUpdateProps(), units);
}

void deleteRange(Scribent_DOM& document, uint32_t from, uint32_t to, Story_t story = 0)
{
    ORX::SC_Operations::SC_RemoveCharRange()(document, story, SC_CursorRange(from, to));
}

TEST(WordDocRangeRecords, ProtectionRangesAndSubdocumentsFollowTheText)
{
    const std::string bytes = writeRangesDoc();
    const RangesRead source = readRanges(bytes);
    const std::vector<std::string> ranges = {"3:beta", "5:delta", "7:C0", "9:C1"};
    const std::vector<std::string> subdocuments = {"0:Alpha beta^ gamma delta^ end.^", "1:Second paragraph.^"};
    ASSERT_EQ(ranges, source.ranges);
    ASSERT_EQ(2, source.rangesLastPastText);
    ASSERT_EQ(subdocuments, source.subdocuments);
    ASSERT_EQ(-9, source.subdocumentsLastPastText); // the end of the main text

    const struct
    {
        const char* name;
        std::function<void(Scribent_DOM&)> edit;
        std::vector<std::string> ranges;
        std::vector<std::string> subdocuments;
        int32_t subdocumentsLastPastText;
    } cases[] = {
        {"unchanged", [](Scribent_DOM&) {}, ranges, subdocuments, -9},
        {"typed before every range", [](Scribent_DOM& d) { typeAt(d, 0, "AB"); }, ranges, subdocuments, -9},
        {"typed inside",
         [](Scribent_DOM& d) {
             typeAt(d, 8, "X");  // be|ta
             typeAt(d, 33, "Y"); // Se|cond, moved by the X
         },
         {"3:beXta", "5:delta", "7:C0", "9:C1"},
         {"0:Alpha beXta^ gamma delta^ end.^", "1:SeYcond paragraph.^"},
         -9},
        {"typed at the end of a paragraph",
         [](Scribent_DOM& d) { typeAt(d, 29, "!"); },
         ranges,
         {"0:Alpha beta^ gamma delta^ end.!^", "1:Second paragraph.^"},
         -9},
        {"a range's words deleted, another's in part",
         [](Scribent_DOM& d) {
             deleteRange(d, 6, 10);  // beta
             deleteRange(d, 14, 16); // "de" of delta, moved by 4
         },
         {"5:lta", "7:C0", "9:C1"},
         {"0:Alpha ^ gamma lta^ end.^", "1:Second paragraph.^"},
         -9},
        {"a range's end deleted with the text after it",
         [](Scribent_DOM& d) { deleteRange(d, 20, 30); },
         {"3:beta", "5:de", "7:C0"},
         {"0:Alpha beta^ gamma de", "1:Second paragraph.^"},
         -5},
        {"the first comment deleted",
         [](Scribent_DOM& d) { deleteRange(d, 10, 11); },
         {"3:beta", "5:delta", "9:C1"},
         {"0:Alpha beta gamma delta^ end.^", "1:Second paragraph.^"},
         -5},
        {"the typing undone",
         [](Scribent_DOM& d) {
             typeAt(d, 0, "AB");
             typeAt(d, 8, "X");
             d.Undo();
             d.Undo();
         },
         ranges, subdocuments, -9},
        {"the typing undone and done again",
         [](Scribent_DOM& d) {
             typeAt(d, 8, "X");
             d.Undo();
             d.Redo();
         },
         {"3:beXta", "5:delta", "7:C0", "9:C1"},
         {"0:Alpha beXta^ gamma delta^ end.^", "1:Second paragraph.^"},
         -9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
        ASSERT_TRUE(doc);
        c.edit(*doc);
        const RangesRead saved = readRanges(saveOver(*doc, bytes));
        EXPECT_EQ(c.ranges, saved.ranges);
        EXPECT_EQ(2, saved.rangesLastPastText);
        EXPECT_EQ(c.subdocuments, saved.subdocuments);
        EXPECT_EQ(c.subdocumentsLastPastText, saved.subdocumentsLastPastText);
    }
}

// A main text and a headers story (an odd-page header "Top header one." and
// footer "Footer two."); protection ranges for users 2 and 4 over "header"
// and "two" and one over the main text's "Body"; subdocuments at the main
// text's start and at the footer, closed at the end of the headers story.
std::string writeHeaderRangesDoc()
{
    const std::u16string main = u"Body text.\r";
    const std::u16string headers = u"Top header one.\rFooter two.\r\r";
    const int32_t m = static_cast<int32_t>(main.size());
    FILE* out = std::tmpfile();
    WrdBinaryWriter writer;
    writer.start(out);
    writeStory(writer, eMainText, main);
    writeStory(writer, eHeaderText, headers);
    // Six separators, then the section's even and odd headers, even and odd
    // footers, first-page header and footer, and the end.
    WrdCPTableHeaders positions;
    for (int32_t cp : {0, 0, 0, 0, 0, 0, 0, 0, 16, 16, 28, 28, 28})
        positions.cps.push_back(cp);
    writer.write(positions);
    for (TextTypeEnums story : {eMainText, eHeaderText})
    {
        WrdCharacterTextRun characters(story, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
        characters.length = static_cast<uint32_t>(story == eMainText ? main.size() : headers.size());
        writer.write(characters);
    }
    WrdWorkBookTable books;
    const int32_t starts[] = {0, m + 16};
    for (int i = 0; i < 2; ++i)
    {
        books.setCP(static_cast<uint32_t>(i), starts[i]);
        WrdWorkBook* book = new WrdWorkBook();
        book->fn = static_cast<int16_t>(i);
        book->fnpd = 1;
        books.append(book);
    }
    books.lastCP = m + 28;
    writer.write(books);
    WrdUserRestrictionTable ranges;
    const int32_t spans[][3] = {{1, 0, 4}, {2, m + 4, m + 10}, {4, m + 23, m + 26}};
    for (const auto& sp : spans)
    {
        WrdUserRestriction* r = new WrdUserRestriction();
        r->userIndex = static_cast<int16_t>(sp[0]);
        r->startCP = sp[1];
        r->endCP = sp[2];
        ranges.append(r);
    }
    ranges.lastCP = m + static_cast<int32_t>(headers.size());
    writer.write(ranges);
    writer.finish();
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    return bytes;
}

// Ranges and subdocument positions inside the headers story follow edits of
// the header and footer text as those of the main text follow it: they move
// with typing before them, widen with typing inside, shrink with a deletion,
// go with their deleted text, and come back with undo.
TEST(WordDocRangeRecords, PositionsInTheHeadersFollowTheirText)
{
    const std::string bytes = writeHeaderRangesDoc();
    const RangesRead source = readRanges(bytes);
    const std::vector<std::string> ranges = {"1:Body", "2:header", "4:two"};
    const std::vector<std::string> subdocuments = {"0:Body text.^Top header one.^", "1:Footer two.^"};
    ASSERT_EQ(ranges, source.ranges);
    ASSERT_EQ(subdocuments, source.subdocuments);
    const struct
    {
        const char* name;
        std::function<void(Scribent_DOM&)> edit;
        std::vector<std::string> ranges;
        std::vector<std::string> subdocuments;
    } cases[] = {
        {"unchanged", [](Scribent_DOM&) {}, ranges, subdocuments},
        {"typed at the header's start", [](Scribent_DOM& d) { typeAt(d, 0, "AB", 1); }, ranges,
         {"0:Body text.^ABTop header one.^", "1:Footer two.^"}},
        {"typed inside each",
         [](Scribent_DOM& d) {
             typeAt(d, 7, "X", 1);  // hea|der
             typeAt(d, 25, "Y", 1); // t|wo, moved by the X
         },
         {"1:Body", "2:heaXder", "4:tYwo"},
         {"0:Body text.^Top heaXder one.^", "1:Footer tYwo.^"}},
        {"typed in the main text", [](Scribent_DOM& d) { typeAt(d, 2, "Z"); }, {"1:BoZdy", "2:header", "4:two"},
         {"0:BoZdy text.^Top header one.^", "1:Footer two.^"}},
        {"a range's words deleted, another's in part",
         [](Scribent_DOM& d) {
             deleteRange(d, 4, 10, 1);  // header
             deleteRange(d, 17, 19, 1); // "tw", moved by 6
         },
         {"1:Body", "4:o"},
         {"0:Body text.^Top  one.^", "1:Footer o.^"}},
        {"the typing undone",
         [](Scribent_DOM& d) {
             typeAt(d, 0, "AB", 1);
             typeAt(d, 8, "X", 1);
             d.Undo();
             d.Undo();
         },
         ranges, subdocuments},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
        ASSERT_TRUE(doc);
        c.edit(*doc);
        const RangesRead saved = readRanges(saveOver(*doc, bytes));
        EXPECT_EQ(c.ranges, saved.ranges);
        EXPECT_EQ(c.subdocuments, saved.subdocuments);
        EXPECT_EQ(0, saved.subdocumentsLastPastText + 1); // the headers' guard mark after the last
    }
}

// A table whose every range is deleted is left out of the save.
TEST(WordDocRangeRecords, AnEmptiedTableIsLeftOut)
{
    const std::string bytes = writeRangesDoc();
    std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
    ASSERT_TRUE(doc);
    // Both comments and the first paragraph: every main-text range, every
    // comment range and the first subdocument go.
    deleteRange(*doc, 0, 30);
    const RangesRead saved = readRanges(saveOver(*doc, bytes));
    EXPECT_TRUE(saved.ranges.empty());
    EXPECT_EQ((std::vector<std::string>{"1:Second paragraph.^"}), saved.subdocuments);
}

// A protection table that cannot be read (its user map does not begin with
// 0xFFFF) leaves the document opening with its subdocuments followed; the
// save leaves the table out (with a warning) and keeps the rest: the
// subdocuments as the same edit of the whole file saves them.
TEST(WordDocRangeRecords, AnUnreadableTableStillOpensAndSaves)
{
    const std::string whole = writeRangesDoc();
    std::string bytes = whole;
    const std::string map("\xFF\xFF\x04\x00\x00\x00\x08\x00", 8);
    const size_t at = bytes.find(map);
    ASSERT_NE(std::string::npos, at);
    ASSERT_EQ(std::string::npos, bytes.find(map, at + 1));
    bytes[at] = '\xFE';
    std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
    ASSERT_TRUE(doc);
    std::vector<int> kinds;
    SC_OpaqueRunList& list = doc->MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const int kind = static_cast<const SC_OpaqueRun&>(**it).DataTypeId();
        if (kind == 19 || kind == 20)
            kinds.push_back(kind);
    }
    EXPECT_EQ((std::vector<int>{20, 20}), kinds);
    typeAt(*doc, 0, "AB");
    std::string saved;
    int code = 0;
    try
    {
        saved = saveOver(*doc, bytes);
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    ASSERT_EQ(0, code);
    std::unique_ptr<Scribent_DOM> edited = loadBytes(whole);
    ASSERT_TRUE(edited);
    typeAt(*edited, 0, "AB");
    const RangesRead expected = readRanges(saveOver(*edited, whole)), got = readRanges(saved);
    ASSERT_FALSE(expected.subdocuments.empty());
    EXPECT_TRUE(got.ranges.empty());
    EXPECT_EQ(expected.subdocuments, got.subdocuments);
    std::unique_ptr<Scribent_DOM> back = loadBytes(saved);
    ASSERT_TRUE(back);
}

// The engine's main text, paragraph marks as "^".
std::string engineText(Scribent_DOM& document)
{
    std::u16string units;
    const SC_DocumentText& text = document.MainTextStory().GetDocText();
    for (uint32_t at = 0; at < text.GetNumChars(); ++at)
        units.push_back(static_cast<char16_t>(text.GetChar(at)));
    return narrow(units);
}

// LibreOffice's file with a page-number field before "epsilon" and "zeta" in
// a table cell (the load takes field codes and row ends out of the text, the
// save puts them back): the ranges keep their words through typing before
// and inside them and a deletion before them; unchanged, the tables come
// back as read.
TEST(WordDocRangeRecords, ALibreOfficeFilesRangesKeepTheirWords)
{
    const std::string path = ZV_SOURCE_DIR "/formats/word/tests/data/ranges.doc";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    const std::string bytes = bytesOf(f);
    std::fclose(f);
    const RangesRead source = readRanges(bytes);
    ASSERT_EQ((std::vector<std::string>{"0:beta", "1:epsilon", "2:zeta", "3:theta"}), source.ranges);
    ASSERT_EQ(2u, source.subdocuments.size());

    for (bool edited : {false, true})
    {
        SCOPED_TRACE(edited ? "edited" : "unchanged");
        std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
        ASSERT_TRUE(doc);
        if (edited)
        {
            typeAt(*doc, 0, "AB");
            const size_t epsilon = engineText(*doc).find("epsilon");
            const size_t zeta = engineText(*doc).find("zeta");
            ASSERT_NE(std::string::npos, zeta);
            typeAt(*doc, static_cast<uint32_t>(zeta) + 2, "Q");
            typeAt(*doc, static_cast<uint32_t>(epsilon) + 4, "XY");
            deleteRange(*doc, 2, 8); // "Alpha "
        }
        const RangesRead saved = readRanges(saveOver(*doc, bytes));
        const std::vector<std::string> words = {"0:beta", "1:epsiXYlon", "2:zeQta", "3:theta"};
        EXPECT_EQ(edited ? words : source.ranges, saved.ranges);
        EXPECT_EQ(2, saved.rangesLastPastText);
        ASSERT_EQ(2u, saved.subdocuments.size());
        EXPECT_EQ(edited ? "0:beta gamma delta.^" : "0:Alpha beta gamma delta.^", saved.subdocuments[0]);
        std::string second = source.subdocuments[1];
        if (edited)
            second.replace(second.find("epsilon"), 7, "epsiXYlon").replace(second.find("zeta"), 4, "zeQta");
        EXPECT_EQ(second, saved.subdocuments[1]);
        EXPECT_EQ(0, saved.subdocumentsLastPastText);
    }
}

} // namespace word_doc_range_records_test
