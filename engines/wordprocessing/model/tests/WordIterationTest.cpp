#include "engines/wordprocessing/model/GraphemeBreakIterator.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_WordIterator.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/model/WordBreakIterator.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/WordBreakProperty.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace word_iteration_test {

using ORX::SCEngine::SC_CursorRange;
using ORX::SCEngine::SC_DocumentText;
using ORX::SCEngine::SC_Word;
using ORX::SCEngine::SC_WordIterator;
using ORX::TextUtils::GraphemeBreakIterator;
using ORX::TextUtils::WordBreakIterator;
using ORX::TextUtils::WordBreakProperty;

namespace {

typedef const unsigned short* Ptr;

const unsigned short* data(const std::u16string& s)
{
    return reinterpret_cast<const unsigned short*>(s.data());
}

// Cluster start offsets of text, walking forwards (and the end).
std::vector<size_t> clusterStarts(const std::u16string& text)
{
    Ptr b = data(text), e = b + text.size();
    GraphemeBreakIterator<Ptr> it(b, b, e);
    std::vector<size_t> starts{0};
    while (!it.atEnd())
        starts.push_back(static_cast<size_t>((++it).position() - b));
    return starts;
}

// Word boundaries of text over a plain pointer, from offset 0.
std::vector<size_t> wordBoundaries(const std::u16string& text)
{
    Ptr b = data(text), e = b + text.size();
    WordBreakIterator<Ptr> it(b, b, e);
    std::vector<size_t> cuts{0};
    while (!it.atEnd())
        cuts.push_back(static_cast<size_t>((++it).offset()));
    return cuts;
}

std::vector<std::u16string> segments(const std::u16string& text)
{
    const std::vector<size_t> cuts = wordBoundaries(text);
    std::vector<std::u16string> out;
    for (size_t i = 1; i < cuts.size(); ++i)
        out.push_back(text.substr(cuts[i - 1], cuts[i] - cuts[i - 1]));
    return out;
}

void append(SC_DocumentText& store, const std::u16string& text)
{
    store.AppendText(data(text), static_cast<uint32_t>(text.size()));
}

std::u16string toU16(const SC_Word& word)
{
    return std::u16string(reinterpret_cast<const char16_t*>(word.text.m_pBuffer), word.text.m_ulCount);
}

std::string show(const std::vector<std::u16string>& parts)
{
    std::string out;
    for (const std::u16string& p : parts)
    {
        out += '[';
        for (char16_t c : p)
        {
            if (c >= 0x20 && c < 0x7F)
                out += static_cast<char>(c);
            else
            {
                char buf[8];
                std::snprintf(buf, sizeof buf, "<%04X>", static_cast<unsigned>(c));
                out += buf;
            }
        }
        out += ']';
    }
    return out;
}

// UTF-8 to UTF-16 for the committed text (BMP only).
std::u16string fromUtf8(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();)
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80)
            out += c, i += 1;
        else if (c < 0xE0)
            out += static_cast<char16_t>((c & 0x1F) << 6 | (s[i + 1] & 0x3F)), i += 2;
        else
            out += static_cast<char16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)), i += 3;
    }
    return out;
}

} // namespace

TEST(GraphemeBreakIterator, ClustersForwardAndBack)
{
    struct Case
    {
        std::u16string text;
        std::vector<size_t> starts;
    };
    const Case cases[] = {
        {u"e\u0301\u0302x", {0, 3, 4}},            // marks join the letter before them
        {u"a\r\nb", {0, 1, 3, 4}},                 // CR LF is one cluster
        {u"\n\u0301", {0, 1, 2}},                  // nothing extends a line feed
        {u"\r\r\n", {0, 1, 3}},
        {u"\u1100\u1161\u11A8\u1100", {0, 3, 4}},  // L V T, then a new L
        {u"\uAC00\u11A8\uAC01\u11A8", {0, 2, 4}},  // LV T, LVT T
        {u"\u11A8\u1161", {0, 1, 2}},              // T then V: no rule joins them
        {std::u16string{0xD83D, 0xDE00, u'!'}, {0, 1, 2, 3}}, // surrogate halves stay apart
        {u"\u00AD\u0301", {0, 1, 2}},              // a control does not take marks
        {u"", {0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.starts, clusterStarts(c.text)) << show({c.text});
        // Walking back from the end meets the same starts.
        Ptr b = data(c.text), e = b + c.text.size();
        GraphemeBreakIterator<Ptr> it(e, b, e);
        std::vector<size_t> back{c.text.size()};
        while (!it.atBegin())
            back.insert(back.begin(), static_cast<size_t>((--it).position() - b));
        EXPECT_EQ(c.starts, back) << show({c.text});
    }
}

TEST(WordBreakIterator, Segments)
{
    struct Case
    {
        std::vector<std::u16string> parts;
    };
    const Case cases[] = {
        {{u"hello", u" ", u"world", u"."}},
        {{u"can't", u" ", u"O'Neil"}},                 // MidLetter between letters
        {{u"dogs", u"'", u" "}},                        // a MidLetter that ends a word
        {{u"'", u"tis"}},
        {{u"1,234.56", u" ", u"3", u":", u"45"}},      // MidNum between digits; ':' is MidLetter
        {{u"12", u",", u" "}},
        {{u"a1b2", u" ", u"42nd"}},                     // letters and digits join both ways
        {{u"snake_case", u" ", u"_x_", u" ", u"__"}},   // ExtendNumLet joins on both sides
        {{u"\u30AB\u30BF\u30AB\u30CA", u"abc"}},        // a Katakana run, then Latin breaks
        {{u"abc", u"\u30AB"}},
        {{u"\u30A2_\u30A4"}},
        {{u"e\u0301te\u0301", u" ", u"na\u0308ive"}},   // marks stay in their word
        {{u"Soft\u00ADhyphen\u200B", u" "}},          // format units inside or after a word stay in it
        {{u"ab", u"\r\n", u"cd"}},                      // CR LF never splits
        {{u" ", u" ", u"x"}},                          // each space is a segment of its own
        {{u"word"}},
        {{u"\u3042", u"\u3044"}},                       // Hiragana: every cluster its own segment
    };
    for (const Case& c : cases)
    {
        std::u16string text;
        for (const std::u16string& p : c.parts)
            text += p;
        EXPECT_EQ(show(c.parts), show(segments(text)));
    }
}

TEST(WordBreakIterator, StartsAtAnyOffset)
{
    const std::u16string text = u"hello world";
    Ptr b = data(text), e = b + text.size();
    // In the middle of a word the offset itself is the first boundary.
    WordBreakIterator<Ptr> it(b + 2, b, e);
    EXPECT_EQ(2, it.offset());
    EXPECT_EQ(5, (++it).offset());
    EXPECT_EQ(6, (++it).offset());
    EXPECT_EQ(11, (++it).offset());
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(11, (++it).offset()); // stays at the end
    // Behind a format unit, the letter before it is still the neighbour: the
    // word goes on.
    const std::u16string soft = u"ab\u00ADcd e";
    Ptr sb = data(soft), se = sb + soft.size();
    WordBreakIterator<Ptr> after(sb + 3, sb, se);
    EXPECT_EQ(5, (++after).offset());
    WordBreakIterator<Ptr> atEnd(se, sb, se);
    EXPECT_TRUE(atEnd.atEnd());
    EXPECT_TRUE(atEnd == WordBreakIterator<Ptr>(se, sb, se));
}

TEST(SC_WordIterator, WalksEverySegmentOfAStory)
{
    // Empty: at the end at once.
    SC_DocumentText empty;
    SC_WordIterator none(empty);
    EXPECT_TRUE(none == none.end());
    EXPECT_EQ(SC_CursorRange(0, 0), none.getWord().range);

    // One word: the word, then the end.
    SC_DocumentText one;
    append(one, u"word");
    SC_WordIterator it(one);
    ASSERT_TRUE(it != it.end());
    EXPECT_EQ(u"word", toU16(it.getWord()));
    EXPECT_EQ(SC_CursorRange(0, 4), it.getWord().range);
    EXPECT_TRUE(it.next() == it.end());

    // From the middle of a word.
    SC_DocumentText text;
    append(text, u"Hello, wide world.\u2029");
    std::vector<std::u16string> parts;
    std::vector<SC_CursorRange> ranges;
    for (SC_WordIterator w(text, 9); w != w.end(); w.next())
    {
        parts.push_back(toU16(w.getWord()));
        ranges.push_back(w.getWord().range);
    }
    EXPECT_EQ(show({u"de", u" ", u"world", u".", u"\u2029"}), show(parts));
    EXPECT_EQ(SC_CursorRange(9, 11), ranges.front());
    EXPECT_EQ(SC_CursorRange(18, 19), ranges.back());

    // Copies walk on their own.
    SC_WordIterator first(text);
    SC_WordIterator copy = first;
    copy.next();
    EXPECT_EQ(u"Hello", toU16(first.getWord()));
    EXPECT_EQ(u",", toU16(copy.getWord()));
    EXPECT_TRUE(first.breakBegin() == SC_WordIterator(text, first.breakBegin(), first.breakEnd()).breakBegin());
    EXPECT_EQ(19, first.breakEnd().offset());
    EXPECT_EQ(19, first.breakAtPosition(500).offset()); // past the end reads as the end
}

TEST(SC_WordIterator, StoriesOfADocument)
{
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("Two words").Build();
    std::vector<std::u16string> parts;
    for (SC_WordIterator w(0, *doc, 4); w != w.end(); w.next())
        parts.push_back(toU16(w.getWord()));
    EXPECT_EQ(show({u"words", u"\u2029"}), show(parts));
    SC_WordIterator header(1, *doc, 0);
    EXPECT_EQ(u"\u2029", toU16(header.getWord()));
    EXPECT_TRUE(header.next() == header.end());
}

// The story iterator crosses chunk boundaries exactly as the pointer one
// walks the same units in one buffer, forwards and (by clusters) back.
TEST(SC_WordIterator, AcrossChunks)
{
    const std::u16string pieces[] = {u"alpha ", u"e\u0301\u0301", u"1,5", u"\r\n", u"\u30AB\u30AB", u"x_y",
                                     u"\u1100\u1161\u11A8", u"\u00AD", u"'", u". "};
    std::u16string text;
    for (size_t i = 0; text.size() < 3 * SC_DocumentText::kChunkCapacity + 100; ++i)
        text += pieces[(i * 7 + i / 3) % 10];
    SC_DocumentText store;
    append(store, text);
    ASSERT_GT(store.Chunks().size(), 3u);

    const std::vector<size_t> expected = wordBoundaries(text);
    std::vector<size_t> got{0};
    size_t covered = 0;
    for (SC_WordIterator w(store); w != w.end(); w.next())
    {
        const SC_Word word = w.getWord();
        ASSERT_EQ(covered, word.range.First());
        ASSERT_EQ(text.substr(word.range.First(), word.range.Length()), toU16(word));
        covered = word.range.Second();
        got.push_back(covered);
    }
    EXPECT_EQ(text.size(), covered);
    EXPECT_EQ(expected, got);

    typedef SC_DocumentText::CharIterator CharIt;
    const std::vector<size_t> starts = clusterStarts(text);
    GraphemeBreakIterator<CharIt> g(store.CharEnd(), store.CharBegin(), store.CharEnd());
    size_t k = starts.size() - 1;
    while (!g.atBegin())
    {
        --g;
        ASSERT_EQ(starts[--k], g.position().Position());
    }
    EXPECT_EQ(0u, k);
}

// Unicode's own break tests, cut down by break_tests.py to the cases that the
// 4.1.0 properties and rules decide (see that script); the counts of kept
// cases are part of the check.
TEST(BreakIterators, UnicodeTestFiles)
{
    const std::string auxiliary = "/usr/share/unicode/auxiliary";
    if (::access((auxiliary + "/WordBreakTest.txt").c_str(), R_OK) != 0)
    {
        if (zvtest::underCi())
            FAIL() << "unicode-data is missing (tools/setup installs it)";
        GTEST_SKIP() << "unicode-data is missing (tools/setup installs it)";
    }
    const std::string dir = zvtest::makeTempDir("breaktests");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/break_tests.py",
                                     ZV_SOURCE_DIR "/foundation/engine/data", auxiliary, dir},
                                    dir + "/counts.txt", 120));
    EXPECT_EQ("grapheme 344 602\nword 458 1823\n", zvtest::readFile(dir + "/counts.txt"));

    for (const char* kind : {"grapheme", "word"})
    {
        std::ifstream in(dir + "/" + kind + ".txt");
        std::string line;
        size_t checked = 0;
        while (std::getline(in, line))
        {
            const size_t semi = line.find(';');
            std::istringstream hex(line.substr(0, semi)), cuts(line.substr(semi + 1));
            std::u16string text;
            std::string unit;
            while (hex >> unit)
                text += static_cast<char16_t>(std::stoul(unit, nullptr, 16));
            std::vector<size_t> expected;
            size_t cut = 0;
            while (cuts >> cut)
                expected.push_back(cut);
            if (std::string(kind) == "grapheme")
                EXPECT_EQ(expected, clusterStarts(text)) << line;
            else
                EXPECT_EQ(expected, wordBoundaries(text)) << line;
            ++checked;
        }
        EXPECT_EQ(std::string(kind) == "grapheme" ? 344u : 458u, checked);
    }
}

// Counting words in a long story: 5,000 paragraphs from a committed text of
// words, numbers with separators, Katakana and combining marks. The segments
// tile the story, and the words among them match word_count.py, which reads
// the same property files.
TEST(SC_WordIterator, CountsWordsOfALongStory)
{
    const std::string source = ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/data/word_count_text.txt";
    std::istringstream lines(zvtest::readFile(source));
    std::vector<std::u16string> paragraphs;
    std::string line;
    while (std::getline(lines, line))
        paragraphs.push_back(fromUtf8(line));
    ASSERT_FALSE(paragraphs.empty());
    const int count = 5000;
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += paragraphs[i % paragraphs.size()] + u"\u2029";
    SC_DocumentText store;
    append(store, text);

    size_t segmentCount = 0, words = 0;
    std::u16string joined;
    for (SC_WordIterator w(store); w != w.end(); w.next())
    {
        const std::u16string part = toU16(w.getWord());
        joined += part;
        ++segmentCount;
        for (char16_t c : part)
            if (WordBreakProperty::IsALetter(c) || WordBreakProperty::IsNumeric(c) ||
                WordBreakProperty::IsKatakana(c))
            {
                ++words;
                break;
            }
    }
    EXPECT_TRUE(joined == text);

    const std::string dir = zvtest::makeTempDir("wordcount");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, ZV_SOURCE_DIR "/engines/wordprocessing/model/tests/word_count.py",
                                     ZV_SOURCE_DIR "/foundation/engine/data", source, std::to_string(count)},
                                    dir + "/count.txt", 300));
    std::istringstream reference(zvtest::readFile(dir + "/count.txt"));
    size_t referenceSegments = 0, referenceWords = 0;
    ASSERT_TRUE(reference >> referenceSegments >> referenceWords);
    EXPECT_EQ(referenceSegments, segmentCount);
    EXPECT_EQ(referenceWords, words);
}

}  // namespace word_iteration_test
