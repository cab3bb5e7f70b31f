/*
 * Checks chunked UTF-16 text storage from one bounded buffer up to the whole document text, its
 * searches, word ranges and character iterator. Most document tests make the same edits to a plain
 * std::u16string, then read the store back through readAll and compare, so the string acts as the
 * model of what the chunks must hold. Chunk sizes are looked at separately, since the same text
 * can be split in more than one way. Refused calls go through expectThrows1005, often followed by
 * a check that nothing changed. Within a test the steps build on each other: expected counts and
 * offsets depend on the edits before them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_TextUtils.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"

namespace document_text_test {

using namespace ORX::SCEngine;

namespace {

// The expected sizes below fix this at 32,768 units: 70,000 units fill two chunks and leave 4,464.
const uint32_t kChunk = SC_DocumentText::kChunkCapacity;

CsString cs(const std::u16string& s)
{
    CsString out;
    out.append(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
    return out;
}

void append(SC_DocumentText& text, const std::u16string& s)
{
    text.AppendText(reinterpret_cast<const unsigned short*>(s.data()), static_cast<uint32_t>(s.size()));
}

// Sizes the string by GetNumChars, then cuts it to what CopyText reports, so a store whose count
// and contents disagree shows up as a length mismatch in the caller's comparison.
std::u16string readAll(const SC_DocumentText& text)
{
    std::u16string out(text.GetNumChars(), u'\0');
    const uint32_t got =
        text.CopyText(0, reinterpret_cast<unsigned short*>(&out[0]), static_cast<uint32_t>(out.size()));
    out.resize(got);
    return out;
}

std::vector<uint32_t> chunkSizes(const SC_DocumentText& text)
{
    std::vector<uint32_t> sizes;
    for (const auto& chunk : text.Chunks())
        sizes.push_back(chunk->CharsInBuffer());
    return sizes;
}

// A text of n units cycling through the letters, so that moved units show.
std::u16string letters(uint32_t n, char16_t first = u'a')
{
    // The pattern repeats every 26 units, so a shift by a multiple of 26 would go unseen. 32,768
    // leaves a remainder of 8, so text displaced by one whole chunk still differs.
    std::u16string s(n, u'a');
    for (uint32_t i = 0; i < n; ++i)
        s[i] = static_cast<char16_t>(first + i % 26);
    return s;
}

// Passes only for a CsException with code 1005. A call that returns normally is reported as a
// failure, and another exception type leaves this function and fails the test in gtest.
void expectThrows1005(const std::function<void()>& f)
{
    try
    {
        f();
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1005, e.m_code);
    }
}

} // namespace

TEST(SC_TextBuffer, OperationsAndBoundsGuards)
{
    unsigned short scratch[16];
    // Both buffers get the same scratch array yet hold different text at the same time, as the
    // reads below show, so the array cannot be where their text lives.
    SC_TextBuffer a(16, scratch), b(16, scratch);
    const std::u16string abc = u"abcdefghij";
    const auto* src = reinterpret_cast<const unsigned short*>(abc.data());
    EXPECT_EQ(10u, a.AppendText(src, 10));
    EXPECT_EQ(6u, a.AppendText(src, 10)); // only what fits
    EXPECT_TRUE(a.IsFull());
    // Only the count is cut down to what is there: 16 units are held, so 6 go. A start past the
    // used count throws instead, as RemoveText(7, 1) does further down.
    EXPECT_EQ(6u, a.RemoveText(10, 100)); // a tail cut returns the units cut
    EXPECT_EQ(2u, a.RemoveText(2, 2));    // "abefghij"
    a.InsertText(src + 2, 2, 2);          // back to "abcdefghij"
    unsigned short out[16];
    ASSERT_EQ(10u, a.CopyText(0, out, 16));
    EXPECT_EQ(abc, std::u16string(reinterpret_cast<char16_t*>(out), 10));
    b.AppendText(src, 3);
    b.StealChars(a, 4); // "ghij" moves to the front of "abc"
    ASSERT_EQ(7u, b.CopyText(0, out, 16));
    EXPECT_EQ(u"ghijabc", std::u16string(reinterpret_cast<char16_t*>(out), 7));
    EXPECT_EQ(6u, a.CharsInBuffer());
    // Offset 6 equals the used count: copying from the very end yields nothing and does not throw.
    EXPECT_EQ(0u, a.CopyText(6, out, 4));
    // Units of the chunk itself inserted into it: "abcdef" takes "ef" at 1.
    const unsigned short* own = nullptr;
    ASSERT_EQ(2u, a.GetTextPtr(4, own));
    // The source lies in the part that the insertion shifts. Moving "bcdef" up by two first and
    // then copying from the old address would pick up "cd" and give "acdbcdef".
    a.InsertText(own, 2, 1);
    ASSERT_EQ(8u, a.CopyText(0, out, 16));
    EXPECT_EQ(u"aefbcdef", std::u16string(reinterpret_cast<char16_t*>(out), 8));
    // Back to "abcdef", the six units that the limits below are measured against.
    a.RemoveText(1, 2);

    // 6 + 11 = 17 is one more than the 16 units of capacity. An insertion is refused whole here,
    // whereas AppendText takes the part that fits.
    expectThrows1005([&] { a.InsertText(src, 11, 0); }); // past the capacity
    expectThrows1005([&] { a.InsertText(src, 1, 7); });  // past the used count
    // b holds 7 and would have room for 7 more, so a's count of 6 is the only limit broken.
    expectThrows1005([&] { b.StealChars(a, 7); });       // more than a holds
    expectThrows1005([&] { a.RemoveText(7, 1); });
    expectThrows1005([&] { a.GetChar(6); });
    EXPECT_EQ(6u, a.CharsInBuffer());
}

TEST(SC_DocumentText, ChunkLayoutOfAppendsInsertsAndRemovals)
{
    SC_DocumentText text;
    const std::u16string big = letters(70000);
    append(text, big);
    EXPECT_EQ((std::vector<uint32_t>{kChunk, kChunk, 4464}), chunkSizes(text));

    // Ten units into the middle of a full chunk followed by one with room:
    // exactly the ten last units of the first move to the front of the second.
    text.InsertText(cs(u"0123456789"), 100);
    // The second chunk is full as well, so ten units have to end up in the third: 4,464 + 10 =
    // 4,474.
    EXPECT_EQ((std::vector<uint32_t>{kChunk, kChunk, 4474}), chunkSizes(text));
    std::u16string model = big;
    model.insert(100, u"0123456789");
    EXPECT_EQ(model, readAll(text));

    // At the number of characters: an append into the last chunk.
    text.InsertText(cs(u"END"), text.GetNumChars());
    model += u"END";
    EXPECT_EQ((std::vector<uint32_t>{kChunk, kChunk, 4477}), chunkSizes(text));

    // A string longer than a chunk goes in in pieces.
    const std::u16string huge = letters(80000, u'A');
    // 80,000 units are more than two whole chunks. Only the contents and the total are compared,
    // so the way the pieces are split is left open.
    text.InsertText(cs(huge), 5);
    model.insert(5, huge);
    EXPECT_EQ(model, readAll(text));
    EXPECT_EQ(model.size(), text.GetNumChars());

    // Removing everything keeps the (empty) chunks.
    const size_t chunks = text.Chunks().size();
    text.RemoveText(0, text.GetNumChars());
    EXPECT_EQ(0u, text.GetNumChars());
    EXPECT_EQ(chunks, text.Chunks().size());
    unsigned short out[4];
    // Offset 0 is also the end of an empty text. Both reads answer with a count of 0, so callers
    // need no check for emptiness first.
    EXPECT_EQ(0u, text.CopyText(0, out, 4));
    const unsigned short* p = nullptr;
    EXPECT_EQ(0u, text.GetTextPtr(0, p));

    // Text inserted into a store of empty chunks reads back.
    text.InsertText(cs(u"again"), 0);
    EXPECT_EQ(u"again", readAll(text));
}

TEST(SC_DocumentText, OffsetsOutsideTheTextThrow)
{
    SC_DocumentText text;
    append(text, u"hello");
    expectThrows1005([&] { text.GetChar(5); });
    // Unlike a single buffer, the document does not shorten a removal: 3 + 3 runs past the 5 units
    // and the whole call is refused.
    expectThrows1005([&] { text.RemoveText(3, 3); });
    // Offset 5 would be a valid append; 6 is the first offset refused.
    expectThrows1005([&] { text.InsertText(cs(u"x"), 6); });
    expectThrows1005([&] { text.ReplaceChar(5, u'x'); });
    EXPECT_EQ(u"hello", readAll(text));
}

// Every change, and only a change, gives a revision no text had before:
// what a reader derived from the text is known to be stale by it alone.
TEST(SC_DocumentText, RevisionChangesWithEveryEdit)
{
    SC_DocumentText text;
    SC_DocumentText other;
    // Two texts with equal (empty) contents already differ, so a revision cannot be a count kept
    // separately by each text.
    EXPECT_NE(text.Revision(), other.Revision());
    std::vector<uint64_t> seen = {text.Revision(), other.Revision()};
    // The order matters, as each edit works on the last one's result: "hello", "hexllo", "hllo",
    // then "hlLo" once the l at 2 is replaced, then empty.
    const std::function<void()> edits[] = {
        [&] { append(text, u"hello"); },
        [&] { text.InsertText(cs(u"x"), 2); },
        [&] { text.RemoveText(1, 2); },
        [&] { EXPECT_EQ(u'l', text.ReplaceChar(2, u'L')); },
        [&] { text.Clear(); },
    };
    for (const std::function<void()>& edit : edits)
    {
        edit();
        // Compared with all earlier values, not just the last: clearing brings back the empty
        // contents of the start but must not bring back its revision.
        for (uint64_t earlier : seen)
            EXPECT_NE(earlier, text.Revision());
        seen.push_back(text.Revision());
    }
    // Reads and a refused edit leave it.
    append(text, u"abc");
    const uint64_t now = text.Revision();
    readAll(text);
    text.GetChar(1);
    expectThrows1005([&] { text.RemoveText(2, 5); });
    EXPECT_EQ(now, text.Revision());
}

// Random inserts, removals and appends of sizes crossing chunk boundaries,
// checked against a plain string.
TEST(SC_DocumentText, RandomEditsMatchAPlainString)
{
    // The fixed seed and the plain remainders in pick give the same sequence on each run, so an
    // operation number in a failure message can be reproduced.
    std::mt19937 rng(112);
    SC_DocumentText text;
    std::u16string model;
    // Yields 0 to n, both included, so offsets can be the very end and sizes can be zero.
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % (n + 1)); };
    for (int op = 0; op < 10000; ++op)
    {
        const uint32_t kind = rng() % 10;
        // About one size in ten is drawn from up to 40,000, enough to exceed a whole chunk; the
        // rest stay within 300.
        const uint32_t size = rng() % 10 == 0 ? pick(40000) : pick(300);
        // An empty model is forced to insert. The removal branch computes size - 1, which would
        // wrap for an empty text and make pick divide by zero.
        if (kind < 5 || model.empty())
        {
            const std::u16string s = letters(size, static_cast<char16_t>(u'a' + op % 7));
            const uint32_t at = pick(static_cast<uint32_t>(model.size()));
            text.InsertText(cs(s), at);
            model.insert(at, s);
        }
        else if (kind < 9 || model.size() > 120000)
        {
            const uint32_t at = pick(static_cast<uint32_t>(model.size()) - 1);
            // Cut to what remains after at, because the document throws on a removal past its end.
            const uint32_t n = std::min<uint32_t>(size, static_cast<uint32_t>(model.size()) - at);
            text.RemoveText(at, n);
            model.erase(at, n);
        }
        else
        {
            const std::u16string s = letters(size, u'A');
            append(text, s);
            model += s;
        }
        ASSERT_EQ(model.size(), text.GetNumChars()) << "after operation " << op;
        // Lengths are compared after each operation, contents on every 50th. 9999 is named because
        // it is not a multiple of 50, and the final state must be compared too.
        if (op % 50 == 0 || op == 9999)
        {
            uint32_t total = 0;
            for (const auto& chunk : text.Chunks())
            {
                ASSERT_EQ(kChunk, chunk->BufferSize());
                total += chunk->CharsInBuffer();
            }
            ASSERT_EQ(total, text.GetNumChars());
            ASSERT_EQ(model, readAll(text)) << "after operation " << op;
            if (!model.empty())
            {
                const uint32_t at = pick(static_cast<uint32_t>(model.size()) - 1);
                ASSERT_EQ(model[at], text.GetChar(at));
                const char16_t by = static_cast<char16_t>(u'0' + op % 10);
                // ReplaceChar returns the unit it overwrote, so this must run before the model
                // takes the new one. The next full comparison then covers the replacement.
                ASSERT_EQ(model[at], text.ReplaceChar(at, by));
                model[at] = by;
            }
        }
    }
}

TEST(SC_DocumentText, Find)
{
    SC_DocumentText text;
    // "needle" straddles the first 1,024-unit window; the long string
    // straddles the first chunk boundary.
    std::u16string s = std::u16string(1020, u'.') + u"needle" + std::u16string(kChunk - 1026 - 1000, u'.');
    // 1,020 dots, 6 units of "needle" and kChunk - 2,026 dots come first, so this string starts at
    // kChunk - 1,000 and ends 1,000 units into the next chunk. With "!" added, it matches for
    // 2,000 units and fails on the last.
    const std::u16string longString = letters(2000, u'A');
    s += longString + std::u16string(5000, u'.');
    append(text, s);
    struct Case
    {
        std::u16string what;
        uint32_t from;
        int32_t expected;
    } cases[] = {
        {u"needle", 0, 1020},
        {u"needle", 1020, 1020},
        {u"needle", 1021, -1},
        {u"absent", 0, -1},
        {u"", 0, -1},
        {u".", static_cast<uint32_t>(s.size()), -1},
        {longString, 0, static_cast<int32_t>(kChunk - 1000)},
        {longString + u"!", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, text.Find(cs(c.what), c.from)) << c.what.size() << " from " << c.from;
}

TEST(SC_DocumentText, DelimiterSearchesCrossChunks)
{
    SC_DocumentText text;
    append(text, letters(kChunk));
    append(text, u"xy z");
    // An emptied chunk in between is skipped both ways.
    text.InsertText(cs(letters(kChunk)), kChunk);
    // Takes out just what was inserted, so "xy z" starts at kChunk again and its space is at
    // kChunk + 2.
    text.RemoveText(kChunk, kChunk);
    const CsString space = cs(u" ");
    EXPECT_EQ(kChunk + 2, text.findCharAfter(10, space));
    // These searches report "not found" as the number of characters, where Find returns -1.
    EXPECT_EQ(text.GetNumChars(), text.findCharAfter(kChunk + 3, space));
    EXPECT_EQ(text.GetNumChars(), text.findCharAfter(text.GetNumChars() + 5, space));
    EXPECT_EQ(kChunk + 2, text.findCharBefore(text.GetNumChars() + 5, space)); // starts at the last unit
    EXPECT_EQ(text.GetNumChars(), text.findCharBefore(kChunk + 1, space));
}

TEST(SC_DocumentText, WordAroundAnOffsetAgreesWithTheReference)
{
    const std::vector<std::u16string> texts = {
        u"don't stop\u2029",   u"hello, world.\u2029", u"  lead and trail  \u2029", u"a\u0001b c\u2029",
        u"x\u2028y(z)[w]\u2029", u"\u2029",             u"one",                   u"it's 'quoted' ok",
    };
    std::vector<std::pair<size_t, uint32_t>> cases;
    const std::string dir = zvtest::makeTempDir("zvwp");
    const std::string input = dir + "/cases.jsonl", output = dir + "/out.txt";
    {
        // The enclosing block closes this stream, so the cases are written out before the script
        // reads them.
        std::ofstream in(input, std::ios::binary);
        for (size_t t = 0; t < texts.size(); ++t)
            for (uint32_t offset = 0; offset <= texts[t].size(); ++offset)
            {
                // Kept in the order written, since the script's answers are matched to cases by
                // position alone. Offsets run up to and including the text's length.
                cases.emplace_back(t, offset);
                std::string escaped;
                for (char16_t c : texts[t])
                {
                    // A backslash, "u", four hex digits and the terminator take 7 of the 8 bytes.
                    // Escaping each unit keeps quotes and control characters valid in JSON.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    escaped += buf;
                }
                in << "{\"text\": \"" << escaped << "\", \"offset\": " << offset << "}\n";
            }
    }
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) +
                                                    "/engines/wordprocessing/model/tests/word_around.py",
                                     input},
                                    output, 120));
    std::ifstream out(output);
    for (const auto& c : cases)
    {
        SC_DocumentText text;
        append(text, texts[c.first]);
        uint32_t start = 0, end = 0;
        ASSERT_TRUE(out >> start >> end);
        const SC_CursorRange r = text.WordFromCharPosForFormatting(c.second);
        EXPECT_EQ(start, r.Lower()) << "text " << c.first << " offset " << c.second;
        EXPECT_EQ(end, r.Upper()) << "text " << c.first << " offset " << c.second;
    }
    // The word of "don't" at its n.
    SC_DocumentText text;
    append(text, texts[0]);
    EXPECT_EQ(SC_CursorRange(0, 5), text.WordFromCharPosForFormatting(2));
    // Without "always a word" an offset touching a delimiter gives a caret;
    // trailing spaces join the word when asked for.
    EXPECT_EQ(SC_CursorRange(5, 5), text.doWordFromCharPos(5, false, true, false));
    EXPECT_EQ(SC_CursorRange(0, 6), text.doWordFromCharPos(2, false, true, true));
    EXPECT_EQ(SC_CursorRange(4, 5), text.doWordFromCharPos(4, true, false, false)); // apostrophe delimits
}

TEST(SC_TextUtils, CharacterSetsAndUndoChainBreaks)
{
    struct Case
    {
        std::u16string text;
        bool breaks;
    } cases[] = {{u"abc", false}, {u"a b", true}, {u"", false}, {u"x=y", true}, {u"\u2029", true}, {u"\u0001", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.breaks, SC_TextUtils::IsUndoChainBreak(cs(c.text))) << c.text.size();
    // The set is a zero-terminated list, and its length is counted up to that terminator.
    EXPECT_EQ(31u, std::char_traits<char16_t>::length(reinterpret_cast<const char16_t*>(SC_TextUtils::Punctuation())));
    EXPECT_TRUE(SC_TextUtils::IsWhitespace(0x2028));
    EXPECT_FALSE(SC_TextUtils::IsPunctuation(0x0001));
    // Counts the units in the gaps between neighbouring ranges: 2 to 4 gives 2 and 6 to 9 gives 3.
    // What lies before the first range is not counted, so {3, 7} alone gives 0.
    EXPECT_EQ(5u, SC_RangeUtils::GetNumCharsExcludedInColln({{0, 2}, {4, 6}, {9, 12}}));
    EXPECT_EQ(0u, SC_RangeUtils::GetNumCharsExcludedInColln({{3, 7}}));
}

TEST(SC_DocumentText, CharIteratorWalksChunksBothWays)
{
    SC_DocumentText text;
    const std::u16string s = letters(kChunk + 40);
    append(text, s);
    // Leave an empty chunk between two with text.
    text.InsertText(cs(letters(kChunk)), kChunk + 40);
    text.InsertText(cs(u"tail"), text.GetNumChars());
    text.RemoveText(kChunk + 40, kChunk);
    const std::u16string model = s + u"tail";
    ASSERT_EQ(model, readAll(text));

    SC_DocumentText::CharIterator it = text.CharBegin();
    std::u16string forward;
    for (uint32_t i = 0; i < text.GetNumChars(); ++i, ++it)
        forward += static_cast<char16_t>(**it);
    EXPECT_EQ(model, forward);
    EXPECT_TRUE(it == text.CharEnd());
    std::u16string backward;
    SC_DocumentText::CharIterator back = text.CharEnd();
    while (back != text.CharBegin())
    {
        // Steps back before reading, because the end position holds no unit and throws when
        // dereferenced.
        --back;
        backward.insert(backward.begin(), static_cast<char16_t>(**back));
    }
    EXPECT_EQ(model, backward);
    EXPECT_EQ(static_cast<int32_t>(model.size()), text.CharEnd() - text.CharBegin());
    expectThrows1005([&] { (void)*text.CharEnd(); });
}

}  // namespace document_text_test
