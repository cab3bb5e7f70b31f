// Comments, their ranges and custom XML element ranges of a .doc's main
// text follow the edited text: each keeps its words after typing before and
// inside it; a deleted comment reference takes its comment, its range and
// its text along; a range whose words are all deleted is left out (a comment
// then keeps no range). A reference past the text ends the load with 21506.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/tests/DocBytes.h"
#include "engines/wordprocessing/filters/WordNoteTexts.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_TextInserter.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdXmlElement.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

namespace word_doc_notes_test {

using namespace ORX::SCEngine;
using namespace doc_bytes;
using ORX::Smart_ptr;

// Main text: two comment references (U+0005) after "beta" and "delta".
const std::u16string kMain = u"Alpha beta\x05 gamma delta\x05 end.\r";
const std::u16string kComments = u"\x05" u"C0\r\x05" u"C1\r\r";

// The two comments with ranges "beta" (tag 0) and "delta" (tag 1), and XML
// elements over "gamma" and "end."; with referencePastText, a footnote whose
// reference lies past the text.
std::string writeNotesDoc(bool referencePastText = false)
{
    FILE* out = std::tmpfile();
    WrdBinaryWriter writer;
    writer.start(out);
    writeStory(writer, eMainText, kMain);
    if (referencePastText)
        writeStory(writer, eFootnoteText, u"\x02 n\r\r");
    writeStory(writer, eAnnotationText, kComments);
    if (referencePastText)
    {
        WrdNoteTable notes(eFootnote);
        WrdNote* note = new WrdNote();
        note->referenceCP = 400;
        note->textLength = 4;
        note->autoNumbered = 1;
        notes.append(note);
        writer.write(notes);
    }
    WrdAnnotationTable annotations;
    const uint32_t references[] = {10, 23};
    for (int i = 0; i < 2; ++i)
    {
        WrdAnnotation* a = new WrdAnnotation(nullptr, nullptr);
        a->referenceCP = references[i];
        a->textCP = static_cast<uint32_t>(4 * i);
        a->textLength = 3;
        a->getDescriptor().bookmarkTag = i;
        annotations.append(a);
    }
    writer.write(annotations);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(kMain.size());
    writer.write(characters);
    WrdBookmarkTable ranges(eAnnotationText);
    const int32_t spans[][2] = {{6, 10}, {18, 23}};
    for (int i = 0; i < 2; ++i)
    {
        WrdBookmark* b = new WrdBookmark();
        b->textType = eMainText;
        b->cpFirst = spans[i][0];
        b->cpLim = spans[i][1];
        b->setExtraDataLength(10);
        b->setExtraData(2, static_cast<unsigned char>(i));
        for (uint16_t k = 6; k < 10; ++k)
            b->setExtraData(k, 0xFF);
        ranges.append(b);
    }
    writer.write(ranges);
    WrdXmlElementTable elements;
    const uint32_t words[][2] = {{12, 17}, {25, 29}};
    for (const auto& w : words)
    {
        ChAutoPtr<WrdXmlElement> e(new WrdXmlElement());
        e.getValue()->startCP = w[0];
        e.getValue()->endCP = w[1];
        elements.append(e);
    }
    writer.write(elements);
    writer.finish();
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    return bytes;
}

// What a saved file marks, as words of its own text: per comment "REF-WORD
// [RANGE-WORDS]|TEXT", per XML element its words, and the comments' story.
struct NotesRead
{
    std::vector<std::string> comments;
    std::vector<std::string> elements;
    std::string commentStory;
};

NotesRead readNotes(const std::string& bytes)
{
    NotesRead out;
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    WrdBinaryReader reader;
    if (reader.start(f, static_cast<const unsigned short*>(nullptr)) != 0)
    {
        std::fclose(f);
        return out;
    }
    const std::u16string main = readStory(reader, eMainText);
    const std::u16string comments = readStory(reader, eAnnotationText);
    out.commentStory = narrow(comments);
    WrdAnnotationTable annotations;
    reader.read(annotations);
    WrdBookmarkTable ranges(eAnnotationText);
    reader.read(ranges);
    for (uint32_t i = 0; i < annotations.getNumberOfAnnotations(); ++i)
    {
        const WrdAnnotation& a = *annotations.getAnnotation(i);
        std::string line = narrow(main.substr(a.referenceCP - 4, 5));
        const int32_t tag = a.getDescriptor().bookmarkTag;
        line += " [";
        for (uint32_t k = 0; k < ranges.getNumberOfBookmarks(); ++k)
        {
            const WrdBookmark& b = *ranges.getBookmark(k);
            if (b.extraDataLength >= 6 && b.extraData[2] == static_cast<unsigned char>(tag))
                line += narrow(main.substr(b.cpFirst, b.cpLim - b.cpFirst));
        }
        line += "]|" + narrow(comments.substr(a.textCP, a.textLength + 1));
        out.comments.push_back(line);
    }
    if (ranges.getNumberOfBookmarks() != 0 && annotations.getNumberOfAnnotations() == 0)
        out.comments.push_back("ranges without comments");
    WrdXmlElementTable elements;
    reader.read(elements);
    for (uint32_t i = 0; i < elements.elements.m_count; ++i)
        out.elements.push_back(
            narrow(main.substr(elements.elements[i]->startCP, elements.elements[i]->endCP - elements.elements[i]->startCP)));
    reader.finish();
    std::fclose(f);
    return out;
}

void editNotes(Scribent_DOM& document, const std::function<void()>& edit)
{
    SC_TransactionManager& transactions = document.GetTransactionManager();
    transactions.OpenTransaction(Smart_ptr<SC_EditContext>());
    edit();
    transactions.CloseTransaction(true);
}

void typeAt(Scribent_DOM& document, uint32_t at, const char* text)
{
    CsString units;
    units.append(text);
    SC_TextInserterInParagraph()(document, 0, units, at);
}

TEST(WordDocNotes, CommentsRangesAndXmlFollowTheText)
{
    const std::string bytes = writeNotesDoc();
    const NotesRead source = readNotes(bytes);
    ASSERT_EQ((std::vector<std::string>{"beta^ [beta]|^C0^", "elta^ [delta]|^C1^"}), source.comments);
    ASSERT_EQ((std::vector<std::string>{"gamma", "end."}), source.elements);

    const struct
    {
        const char* name;
        std::function<void(Scribent_DOM&)> edit;
        std::vector<std::string> comments;
        std::vector<std::string> elements;
        std::string commentStory;
    } cases[] = {
        {"unchanged", [](Scribent_DOM&) {}, source.comments, source.elements, "^C0^^C1^^"},
        {"typed before and inside",
         [](Scribent_DOM& d) {
             typeAt(d, 0, "New ");
             typeAt(d, 18, "X"); // inside "gamma", now at 16
             typeAt(d, 25, "Y"); // inside "delta", now at 23
         },
         {"beta^ [beta]|^C0^", "Ylta^ [deYlta]|^C1^"},
         {"gaXmma", "end."},
         "^C0^^C1^^"},
        {"first comment deleted",
         [](Scribent_DOM& d) { ORX::SCEngine::SC_TextDeleter()(d, 0, SC_CursorRange(10, 11)); },
         {"elta^ [delta]|^C1^"},
         {"gamma", "end."},
         "^C1^^"},
        {"second comment deleted",
         [](Scribent_DOM& d) { ORX::SCEngine::SC_TextDeleter()(d, 0, SC_CursorRange(23, 24)); },
         {"beta^ [beta]|^C0^"},
         {"gamma", "end."},
         "^C0^^"},
        {"a range's words deleted",
         [](Scribent_DOM& d) { ORX::SCEngine::SC_TextDeleter()(d, 0, SC_CursorRange(5, 10)); },
         {"lpha^ []|^C0^", "elta^ [delta]|^C1^"},
         {"gamma", "end."},
         "^C0^^C1^^"},
        {"an element's words deleted",
         [](Scribent_DOM& d) { ORX::SCEngine::SC_TextDeleter()(d, 0, SC_CursorRange(11, 17)); },
         {"beta^ [beta]|^C0^", "elta^ [delta]|^C1^"},
         {"end."},
         "^C0^^C1^^"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scribent_DOM> doc = loadBytes(bytes);
        ASSERT_TRUE(doc);
        editNotes(*doc, [&] { c.edit(*doc); });
        const NotesRead saved = readNotes(saveOver(*doc, bytes));
        EXPECT_EQ(c.comments, saved.comments);
        EXPECT_EQ(c.elements, saved.elements);
        EXPECT_EQ(c.commentStory, saved.commentStory);
    }
}

// The references and ranges load as opaque runs: comment ranges (3), the
// comment references (4, fixed), the XML elements (5).
TEST(WordDocNotes, LoadedRunsAndDamagedReferences)
{
    std::unique_ptr<Scribent_DOM> doc = loadBytes(writeNotesDoc());
    ASSERT_TRUE(doc);
    std::vector<std::string> runs;
    SC_OpaqueRunList& list = doc->MainTextStory().OpaqueList();
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        runs.push_back(std::to_string(run.DataTypeId()) + " " + std::to_string(run.Anchor()) + "+" +
                       std::to_string(run.NumChars()) + (run.IsExpandable() ? "" : " fixed"));
    }
    EXPECT_EQ((std::vector<std::string>{"3 6+4", "4 10+1 fixed", "5 12+5", "3 18+5", "4 23+1 fixed", "5 25+4"}),
              runs);

    int code = 0;
    try
    {
        loadBytes(writeNotesDoc(true));
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ(21506, code);
}

// A main text with two footnote references (U+0002) and the footnote story
// "^ A^^ B^^"; with pastStory the second note's text is said to begin past
// the story's end.
std::string writeFootnotesDoc(bool pastStory)
{
    FILE* out = std::tmpfile();
    WrdBinaryWriter writer;
    writer.start(out);
    const std::u16string main = u"One\x02 two\x02.\r";
    writeStory(writer, eMainText, main);
    writeStory(writer, eFootnoteText, u"\x02 A\r\x02 B\r\r");
    WrdNoteTable notes(eFootnote);
    const uint32_t references[] = {3, 8};
    for (int i = 0; i < 2; ++i)
    {
        WrdNote* note = new WrdNote();
        note->referenceCP = references[i];
        note->textCP = i == 1 && pastStory ? 40u : static_cast<uint32_t>(4 * i);
        note->textLength = 4;
        note->autoNumbered = 1;
        notes.append(note);
    }
    writer.write(notes);
    WrdCharacterTextRun characters(eMainText, 0, new WrdCharacterProperties(), new WrdCharacterProperties(), true);
    characters.length = static_cast<uint32_t>(main.size());
    writer.write(characters);
    writer.finish();
    const std::string bytes = bytesOf(out);
    std::fclose(out);
    return bytes;
}

// The main story's text, control characters and paragraph marks as "^".
std::string storyText(Scribent_DOM& document)
{
    std::u16string units;
    const SC_DocumentText& text = document.MainTextStory().GetDocText();
    for (uint32_t at = 0; at < text.GetNumChars(); ++at)
    {
        const unsigned short u = text.GetChar(at);
        units.push_back(u == 0x2029 ? u'\r' : static_cast<char16_t>(u));
    }
    return narrow(units);
}

// The load keeps the note stories for a save as another format: each kind's
// text with where each note's lies, a comment's range tag; a note said to
// lie past its story, and the one before it whose text would reach there,
// keep an empty text and the file still opens; a file without notes keeps
// nothing.
TEST(WordDocNotes, NoteTextsKeptForAnotherFormat)
{
    std::unique_ptr<Scribent_DOM> doc = loadBytes(writeNotesDoc());
    ASSERT_TRUE(doc);
    const WordNoteTexts* texts = WordNoteTextsOf(*doc);
    ASSERT_NE(nullptr, texts);
    EXPECT_FALSE(texts->stories[WordNoteTexts::eFootnotes].document);
    const WordNoteTexts::Story& comments = texts->stories[WordNoteTexts::eComments];
    ASSERT_TRUE(comments.document);
    EXPECT_EQ("^C0^^C1^^", storyText(*comments.document));
    ASSERT_EQ(2u, comments.notes.size());
    EXPECT_EQ(0u, comments.notes[0].start);
    EXPECT_EQ(4u, comments.notes[0].end);
    EXPECT_EQ(4u, comments.notes[1].start);
    EXPECT_EQ(8u, comments.notes[1].end);
    ASSERT_EQ(2u, texts->comments.size());
    EXPECT_EQ(0, texts->comments[0].tag);
    EXPECT_EQ(1, texts->comments[1].tag);

    for (bool pastStory : {false, true})
    {
        SCOPED_TRACE(pastStory ? "past the story" : "in the story");
        std::unique_ptr<Scribent_DOM> notes = loadBytes(writeFootnotesDoc(pastStory));
        ASSERT_TRUE(notes);
        const WordNoteTexts* kept = WordNoteTextsOf(*notes);
        ASSERT_NE(nullptr, kept);
        const WordNoteTexts::Story& footnotes = kept->stories[WordNoteTexts::eFootnotes];
        ASSERT_TRUE(footnotes.document);
        EXPECT_EQ("^ A^^ B^^", storyText(*footnotes.document));
        ASSERT_EQ(2u, footnotes.notes.size());
        EXPECT_EQ(0u, footnotes.notes[0].start);
        EXPECT_EQ(pastStory ? 0u : 4u, footnotes.notes[0].end);
        EXPECT_EQ(pastStory ? 0u : 4u, footnotes.notes[1].start);
        EXPECT_EQ(pastStory ? 0u : 8u, footnotes.notes[1].end);
    }

    std::unique_ptr<Scribent_DOM> plain = ORX::WrdFilter::DocLoad(ZV_SOURCE_DIR "/formats/word/tests/data/heads.doc");
    ASSERT_TRUE(plain);
    EXPECT_EQ(nullptr, WordNoteTextsOf(*plain));
}

} // namespace word_doc_notes_test
