// Text positions and ranges; the clipboard's records: every archived key
// of both format kinds, decoding checks, the rich text's operations and
// the removal of control characters.
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/kit/text/ZVTextPosition.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TempFolders.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace text_test {

// The application's folders (the board file, the general pasteboard) in a
// folder of this run's own, set before anything asks for them.
const bool g_home = zvtest::useTempHome("zv-kit-text");

TEST(TextPositions, ComparisonsLengthsAndValuesInPlace)
{
    // The sign tells the order: 5 against 9 gives -1, against 2 or -3 gives 1, and an equal value
    // gives 0. The message prints the other value, so a failing row can be told from the rest.
    const ZVTextPosition five(5);
    struct Case
    {
        int32_t other;
        int want;
    } cases[] = {{9, -1}, {2, 1}, {5, 0}, {-3, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(five.compareWith(ZVTextPosition(c.other)), c.want) << c.other;
    EXPECT_EQ(ZVTextPosition().value(), 0);

    // A range may run backwards. The start keeps its value of 7, and the length is the distance
    // between the ends, 7 - 3 = 4, so it never wraps to a huge unsigned number.
    ZVTextRange backwards(7, 3);
    EXPECT_EQ(backwards.length(), 4u);
    EXPECT_FALSE(backwards.isEmpty());
    EXPECT_EQ(backwards.zvStart().value(), 7);
    EXPECT_EQ(backwards.start()->offset(), 7u);
    // The range keeps the objects it handed out.
    const pf::Ref<pf::TextPosition> start = backwards.start();
    // The change must show through the reference taken before it: the same position object now
    // answers 3 instead of a new one being made. The cast below relies on start() handing out a
    // ZVTextPosition.
    backwards.setStartValue(3);
    EXPECT_EQ(static_cast<ZVTextPosition&>(*start).value(), 3);
    EXPECT_EQ(start->offset(), 3u);
    EXPECT_TRUE(backwards.isEmpty());
    EXPECT_EQ(backwards.length(), 0u);
    // The widest possible range: the distance is 2^32 - 1, which fits uint32_t but not int32_t, so
    // a plain signed subtraction of the ends would overflow.
    ZVTextRange wide(INT32_MIN, INT32_MAX);
    EXPECT_EQ(wide.length(), UINT32_MAX);
    EXPECT_EQ(wide.start()->offset(), 0u) << "a negative value stands at the start";
    EXPECT_TRUE(ZVTextRange().isEmpty());
}

// Every field of a record set to a value of its own, so that a key read
// into the wrong field shows.
pf::Ref<ClipCharFormat> fullChar()
{
    auto f = pf::make<ClipCharFormat>();
    // One counter serves the unsigned, signed and string fields, so no two of them share a number.
    // The flags can only all be true, so two swapped flags would not show here.
    uint32_t n = 100;
// These setters are expanded once for each field the list macro names, and fullPara uses them
// again before they are undefined. Signed fields get negative numbers, to show a lost sign, and
// strings start with a non-ASCII letter, to show a lost encoding.
#define SET_B(name) f->set_##name(true);
#define SET_U(name) f->set_##name(n++);
#define SET_I(name) f->set_##name(-int32_t(n++));
#define SET_S(name) f->set_##name(u"\u00E9" + std::u16string(1, char16_t(n++)));
    ZV_CLIP_CHAR_FIELDS(SET_B, SET_U, SET_I, SET_S)
    f->setRange({3, 4000000000u});
    // The count of 4000000000 set above is larger than INT32_MAX, so it comes back intact only if
    // unsigned fields are not squeezed through a signed 32-bit value.
    return f;
}

pf::Ref<ClipParaFormat> fullPara()
{
    auto f = pf::make<ClipParaFormat>();
    uint32_t n = 200;
    // The paragraph list has a fifth kind of field, which is also set to true. Tab stops get a
    // readable value afterwards, replacing the counted string, and the range comes last.
    ZV_CLIP_PARA_FIELDS(SET_B, SET_U, SET_I, SET_S, SET_B)
#undef SET_B
#undef SET_U
#undef SET_I
#undef SET_S
    f->set_tabStops(u"720-0 1440-1");
    f->setRange({0, 5});
    return f;
}

// Wraps the record as the root dictionary's "clipboard" entry, the shape that ClipboardReadFile
// expects too. The archiver is local because each call produces one finished archive.
std::vector<uint8_t> archived(const pf::Ref<pf::Coding>& richText)
{
    pf::KeyedArchiver a;
    a.encodeObjectDictionary("root", {{u"clipboard", richText}});
    return a.finishEncoding();
}

// The reverse of archived(). Bad keys surface as a CsException from the decoding, while an entry
// of another class gives null from the cast, so callers check the result before using it. The
// record classes have to be registered first.
pf::Ref<ClipRichTextBase> unarchived(const std::vector<uint8_t>& bytes)
{
    pf::KeyedUnarchiver u(bytes);
    auto d = u.decodeObjectDictionary("root");
    return std::dynamic_pointer_cast<ClipRichTextBase>(d[u"clipboard"]);
}

TEST(ClipRecords, EveryKeyOfBothKindsComesBack)
{
    // Registration comes before any decoding, since the unarchiver has to find a class for each
    // class name stored in the archive.
    ClipRichTextBase::registerClasses();
    auto rt = pf::make<ClipRichTextBase>(u"One\u2029Two");
    rt->ApplyCharFormat(fullChar());
    rt->ApplyCharFormat(pf::make<ClipCharFormat>()); // defaults, strings absent
    rt->ApplyParaFormat(fullPara());
    rt->ApplyParaFormat(pf::make<ClipParaFormat>());
    // The word processor's whole paragraph settings and style name.
    pf::Ref<ClipParaFormat> ours = fullPara();
    // These four fields are optional: a format that never sets them lists 37 keys, and this one
    // lists 41. The empty effectiveSettings is deliberate, as a value that is present but empty
    // must not come back as absent.
    ours->set_paragraphSettings(std::vector<uint8_t>{0x06, 0x24, 0x01});
    ours->set_effectiveSettings(std::vector<uint8_t>{});
    ours->set_styleName(std::u16string(u"heading 1"));
    ours->set_styleIdentifier(1);
    rt->ApplyParaFormat(ours);
    pf::Ref<ClipRichTextBase> back = unarchived(archived(rt));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text(), rt->Text());
    // The counts are asserted, not just expected, because the loops below dereference a format at
    // each index.
    ASSERT_EQ(back->CharRunsCount(), 2u);
    ASSERT_EQ(back->ParagraphCount(), 3u);
    for (size_t i = 0; i < 2; ++i)
    {
        // Comparing the key lists checks names, order and printed values in one step, so a field
        // added to the list macros is covered without a change here.
        EXPECT_EQ(back->CharFormatByInd(i)->keys(), rt->CharFormatByInd(i)->keys()) << i;
        EXPECT_TRUE(back->CharFormatByInd(i)->hasValidProps()) << "set by decoding";
    }
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back->ParaFormat(i)->keys(), rt->ParaFormat(i)->keys()) << i;
    EXPECT_EQ(ours->keys().size(), 41u);
    // Index 37 is the first key past the 37 that a format without optional fields has. Byte values
    // print as hex digits, so 06 24 01 reads "062401".
    EXPECT_EQ(ours->keys()[37].second, "062401");
    EXPECT_FALSE(back->ParaFormat(1)->paragraphSettings());
    EXPECT_EQ(back->ParaFormat(2)->effectiveSettings(), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{}));
    // The original stays without valid properties although its keys equal those of the decoded
    // copy: decoding sets this state, and keys() does not show it.
    EXPECT_FALSE(rt->CharFormatByInd(0)->hasValidProps());
    const auto keys = fullChar()->keys();
    ASSERT_EQ(keys.size(), 26u);
    // The printed value escapes the non-ASCII letter. The "h" is code 104, so the counter starting
    // at 100 had already served four fields when it reached the font name. Adding a counted field
    // before this one changes the letter, and any new field before it moves the index.
    EXPECT_EQ(keys[11], (std::pair<std::string, std::string>{"fontName", "\"\\u00E9h\""}));
    EXPECT_EQ(keys[24].first, "startPos");
    EXPECT_EQ(keys[25].second, "4000000000");
    EXPECT_EQ(fullPara()->keys().size(), 37u);
    EXPECT_EQ(fullPara()->keys()[34], (std::pair<std::string, std::string>{"bulletScheme", "true"}));
    EXPECT_EQ(pf::make<ClipCharFormat>()->keys()[11].second, "absent");
}

// A record archived under the class name of a format, with keys of its
// own choosing.
class Forged : public pf::Coding
{
public:
    // Both members must be set before archiving: the name decides which real class the unarchiver
    // creates, and calling an empty function would throw.
    std::string name;
    std::function<void(pf::Coder&)> write;
    std::string className() const override { return name; }
    void encodeWithCoder(pf::Coder& c) const override { write(c); }
    // Nothing to read: the archive names a real record class, so decoding builds that class and
    // not this one.
    void initWithCoder(pf::Coder&) override {}
};

// Passes a record's keys on to an archiver, leaving one out.
class Skipping : public pf::Coder
{
public:
    // Keeps only a reference to the target coder, which must outlive this object. Keys are
    // compared exactly, and a skipped key leaves no trace in the target, so the caller can write
    // it in another form or leave it missing.
    Skipping(pf::Coder& to, std::string skip) : m_to(to), m_skip(std::move(skip)) {}
    void encodeBool(const std::string& k, bool v) override { if (k != m_skip) m_to.encodeBool(k, v); }
    void encodeInt32(const std::string& k, int32_t v) override { if (k != m_skip) m_to.encodeInt32(k, v); }
    void encodeInt64(const std::string& k, int64_t v) override { if (k != m_skip) m_to.encodeInt64(k, v); }
    void encodeDouble(const std::string& k, double v) override { if (k != m_skip) m_to.encodeDouble(k, v); }
    void encodeString(const std::string& k, const std::u16string& v) override
    {
        if (k != m_skip)
            m_to.encodeString(k, v);
    }
    void encodeData(const std::string& k, const std::vector<uint8_t>& v) override
    {
        if (k != m_skip)
            m_to.encodeData(k, v);
    }
    void encodeValue(const std::string& k, const pf::Value& v) override
    {
        if (k != m_skip)
            m_to.encodeValue(k, v);
    }
    void encodeObject(const std::string& k, const pf::Ref<pf::Coding>& v) override
    {
        if (k != m_skip)
            m_to.encodeObject(k, v);
    }
    void encodeObjects(const std::string& k, const Objects& v) override
    {
        if (k != m_skip)
            m_to.encodeObjects(k, v);
    }
    void encodeObjectDictionary(const std::string& k, const ObjectDictionary& v) override
    {
        if (k != m_skip)
            m_to.encodeObjectDictionary(k, v);
    }
    // The reading half exists only because the interface demands it. A record being encoded just
    // writes, so these answers are fixed empty values.
    bool containsValueForKey(const std::string&) override { return false; }
    bool decodeBool(const std::string&) override { return false; }
    int32_t decodeInt32(const std::string&) override { return 0; }
    int64_t decodeInt64(const std::string&) override { return 0; }
    double decodeDouble(const std::string&) override { return 0; }
    std::u16string decodeString(const std::string&) override { return {}; }
    std::vector<uint8_t> decodeData(const std::string&) override { return {}; }
    pf::Value decodeValue(const std::string&) override { return {}; }
    pf::Ref<pf::Coding> decodeObject(const std::string&) override { return nullptr; }
    Objects decodeObjects(const std::string&) override { return {}; }
    ObjectDictionary decodeObjectDictionary(const std::string&) override { return {}; }

private:
    pf::Coder& m_to;
    std::string m_skip;
};

TEST(ClipRecords, DecodingChecksEveryKey)
{
    ClipRichTextBase::registerClasses();
    auto forged = [](const std::string& name, std::function<void(pf::Coder&)> write) {
        auto f = pf::make<Forged>();
        f->name = name;
        f->write = std::move(write);
        return f;
    };
    // A paragraph format's keys as the record writes them, but for one
    // key written as given.
    auto para = [&](const std::string& key, std::function<void(pf::Coder&)> write) {
        // The key and the writer are captured by copy, because this function runs later, when the
        // archiver reaches the record, and para's parameters are gone by then.
        return forged("ClipParaFormat", [key, write](pf::Coder& c) {
            Skipping others(c, key);
            // A default format writes its full set of keys through the filter, so the one key
            // under test is the only thing that differs from a valid record.
            ClipParaFormat().encodeWithCoder(others);
            write(c);
        });
    };
    // The smallest rich text that decodes: a string, an empty character array and one paragraph
    // entry. Any refusal therefore comes from the paragraph record passed in.
    auto richText = [&](pf::Ref<pf::Coding> p) {
        return forged("ClipRichTextBase", [p](pf::Coder& c) {
            c.encodeString("richtext", u"x");
            c.encodeObjects("charFormatArray", {});
            c.encodeObjects("paraFormatArray", {p});
        });
    };
    // bulletScheme is a flag archived as an integer, unlike charWrap. A value of 2 reads as true,
    // while the table below shows that a real bool under this key is refused.
    pf::Ref<ClipRichTextBase> two =
        unarchived(archived(richText(para("bulletScheme", [](pf::Coder& c) { c.encodeInt64("bulletScheme", 2); }))));
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->ParaFormat(0)->bulletScheme()) << "any non-zero integer";

    // The numeric rows sit just outside the range: -1 and 2^32 for unsigned fields, 2^31 for a
    // signed one. In the "missing key" row the writer does nothing, so the filtered key is simply
    // absent.
    struct Bad
    {
        const char* what;
        pf::Ref<pf::Coding> root;
    } bad[] = {
        {"bool as integer", richText(para("charWrap", [](pf::Coder& c) { c.encodeInt64("charWrap", 1); }))},
        {"integer flag as bool", richText(para("bulletScheme", [](pf::Coder& c) { c.encodeBool("bulletScheme", true); }))},
        {"unsigned below 0", richText(para("listLevel", [](pf::Coder& c) { c.encodeInt64("listLevel", -1); }))},
        {"unsigned above 32 bits", richText(para("startPos", [](pf::Coder& c) { c.encodeInt64("startPos", 1ll << 32); }))},
        {"signed above 32 bits", richText(para("spaceBefore", [](pf::Coder& c) { c.encodeInt64("spaceBefore", 1ll << 31); }))},
        {"string as integer", richText(para("tabStops", [](pf::Coder& c) { c.encodeInt64("tabStops", 5); }))},
        {"missing key", richText(para("lineSpacing", [](pf::Coder&) {}))},
        {"text as data", forged("ClipRichTextBase", [](pf::Coder& c) { c.encodeData("richtext", {1}); })},
        {"missing array", forged("ClipRichTextBase", [](pf::Coder& c) { c.encodeString("richtext", u"x"); })},
        {"character format among paragraphs", richText(pf::make<ClipCharFormat>())},
    };
    for (const Bad& b : bad)
    {
        try
        {
            // Reaching the next line means the bad archive was accepted, which is reported as a
            // failure. An exception of another type is not caught here and fails the test as well.
            unarchived(archived(b.root));
            ADD_FAILURE() << b.what << " was read";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(e.m_code, 1) << b.what;
        }
    }
}

TEST(ClipRecords, ListsAndLookups)
{
    // Only 0 and 2047 mean "not in a list". The neighbours 1 and 2048 do count, so the check is
    // for two exact values and not for a range.
    for (const auto& [index, inList] : std::vector<std::pair<uint32_t, bool>>{{0, false}, {2047, false}, {1, true}, {2048, true}})
    {
        ClipParaFormat p;
        p.set_listFormatOverridenIndex(index);
        EXPECT_EQ(p.isInList(), inList) << index;
    }
    ClipRichTextBase rt(u"abc");
    rt.Insert(1, u"XY");
    // A position past the end appends: the text is "aXYbc" by now, so 99 acts as 5.
    rt.Insert(99, u"!");
    EXPECT_EQ(rt.Text(), u"aXYbc!");
    EXPECT_EQ(rt.DocumentLength(), 6u);
    // The formats are applied out of order and with a repeated start, to show that they stay in
    // the order of application: index 0 starts at 4, and indexes 1 and 2 both start at 2.
    for (uint32_t start : {4u, 2u, 2u})
    {
        auto f = pf::make<ClipCharFormat>();
        f->setRange({start, 1});
        rt.ApplyCharFormat(f);
    }
    // CharFormat looks up by text position and CharFormatByInd by index. The references are
    // compared, so it must be the very same object, not an equal one. ParaFormat below takes an
    // index, and a lookup that finds nothing gives null.
    EXPECT_EQ(rt.CharFormat(2), rt.CharFormatByInd(1)) << "the first starting there";
    EXPECT_EQ(rt.CharFormat(3), nullptr);
    EXPECT_EQ(rt.CharFormatByInd(3), nullptr);
    EXPECT_EQ(rt.ParaFormat(0), nullptr);
    rt.removeCharByInd(0);
    EXPECT_EQ(rt.CharRunsCount(), 2u);
    EXPECT_EQ(rt.CharFormatByInd(0)->StartPos(), 2u);
}

// Lists start and length pairs in stored order, without sorting, so the expected lists in the
// tests must follow the order of application.
std::vector<std::pair<uint32_t, uint32_t>> ranges(const ClipRichTextBase& rt, bool chars)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    if (chars)
        for (const auto& f : rt.charFormats())
            out.emplace_back(f->StartPos(), f->NumChars());
    else
        for (const auto& f : rt.paraFormats())
            out.emplace_back(f->StartPos(), f->NumChars());
    return out;
}

TEST(ClipRecords, ValidateRemovesControlCharactersFromTextAndFormats)
{
    using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
    // Each removed unit shortens the format it falls in and moves later ones back by one. In
    // "ab\vcd" the run {0, 4} becomes {0, 3} and {4, 1} becomes {3, 1}. A run left with no
    // characters is dropped, as with the lone CR, where {2, 1} then becomes {1, 1}.
    struct Case
    {
        const char* name;
        std::u16string text;
        Ranges chars, paras;
        std::u16string wantText;
        Ranges wantChars, wantParas;
    } cases[] = {
        {"a tab kept", u"ab\tcd", {{0, 4}, {4, 1}}, {}, u"ab\tcd", {{0, 4}, {4, 1}}, {}},
        {"a vertical tab inside the first run", u"ab\vcd", {{0, 4}, {4, 1}}, {}, u"abcd", {{0, 3}, {3, 1}}, {}},
        {"a run of only a control character", u"a\rb", {{0, 1}, {1, 1}, {2, 1}}, {{0, 3}}, u"ab", {{0, 1}, {1, 1}},
         {{0, 2}}},
        {"CR, LF, a format character; U+2029 kept", u"a\r\n\u200Bb\u2029c", {}, {{0, 5}, {5, 2}}, u"ab\u2029c", {},
         {{0, 2}, {2, 2}}},
        {"a character outside every format", u"ab\x01", {{0, 1}}, {}, u"ab", {{0, 1}}, {}},
        // A format character outside the basic plane is two units: each
        // unit is taken out of the formats.
        {"supplementary format character", u"a\U000E0001b", {{0, 1}, {1, 2}, {3, 1}}, {}, u"ab", {{0, 1}, {1, 1}}, {}},
    };
    for (const Case& c : cases)
    {
        ClipRichTextBase rt(c.text);
        for (const auto& [s, n] : c.chars)
        {
            auto f = pf::make<ClipCharFormat>();
            f->setRange({s, n});
            rt.ApplyCharFormat(f);
        }
        for (const auto& [s, n] : c.paras)
        {
            auto f = pf::make<ClipParaFormat>();
            f->setRange({s, n});
            rt.ApplyParaFormat(f);
        }
        // Has to follow the formats: they are given in positions of the uncleaned text, and
        // Validate adjusts the text and both lists together.
        rt.Validate();
        EXPECT_EQ(rt.Text(), c.wantText) << c.name;
        EXPECT_EQ(ranges(rt, true), c.wantChars) << c.name;
        EXPECT_EQ(ranges(rt, false), c.wantParas) << c.name;
    }
}

// A text's fields come back from the archive with every key; a text
// without any archives as it did before fields existed (no entry for them,
// which older readers would not know); removed control characters move the
// fields behind them and shorten one they fall in.
TEST(ClipRecords, FieldsComeBackAndFollowValidation)
{
    ClipRichTextBase::registerClasses();
    auto rt = pf::make<ClipRichTextBase>(u"p\x01 12, d Jan 2\v, h");
    // Positions count the control characters too: "12" stands at 3, the date at 9 with the
    // vertical tab as its sixth character, and the last field is empty at the very end, 18. Only
    // that one carries a format text, so both present and absent strings are archived.
    const struct
    {
        uint32_t type, format, start, count;
        std::optional<std::u16string> text;
    } fields[] = {{4056, 0, 3, 2, std::nullopt}, {4087, 3, 9, 6, std::nullopt}, {4117, 0, 18, 0, u"dd MMM"}};
    for (const auto& f : fields)
    {
        auto field = pf::make<ClipFieldFormat>();
        field->set_recordType(f.type);
        field->set_formatIndex(f.format);
        field->set_formatText(f.text);
        field->setRange({f.start, f.count});
        rt->ApplyFieldFormat(field);
    }
    pf::Ref<ClipRichTextBase> back = unarchived(archived(rt));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->fieldFormats().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(back->fieldFormats()[i]->keys(), rt->fieldFormats()[i]->keys()) << i;
    EXPECT_EQ(back->fieldFormats()[2]->formatText(), std::optional<std::u16string>(u"dd MMM"));

    auto plain = pf::make<ClipRichTextBase>(u"x");
    pf::KeyedArchiver without;
    without.encodeObjectDictionary("root", {{u"clipboard", plain}});
    const std::vector<uint8_t> bytes = without.finishEncoding();
    // Key names stand as readable characters in the archive, so a search of the raw bytes shows
    // whether the entry was written.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("fieldFormatArray"), std::string::npos);
    ASSERT_TRUE(unarchived(bytes));
    // An absent field array reads as no fields, unlike a rich text lacking its character and
    // paragraph arrays, which decoding refuses.
    EXPECT_TRUE(unarchived(bytes)->fieldFormats().empty());

    // U+0001 before all three fields, U+000B among the date's characters.
    back->Validate();
    EXPECT_EQ(back->Text(), u"p 12, d Jan 2, h");
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const auto& f : back->fieldFormats())
        got.emplace_back(f->StartPos(), f->NumChars());
    // U+0001 moves each field back by one, 3 to 2 and 9 to 8. U+000B cuts the date from 6
    // characters to 5 and moves the last field once more, 18 to 16. That field was empty from the
    // start and is kept.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 2}, {8, 5}, {16, 0}}));
}

// A text's links come back from the archive with their addresses; a text
// without any archives without their entry; removed control characters
// move the links behind them and shorten one they fall in.
TEST(ClipRecords, LinksComeBackAndFollowValidation)
{
    ClipRichTextBase::registerClasses();
    auto rt = pf::make<ClipRichTextBase>(u"a\x01 see site\v, mail me");
    // Two addresses, then a link to the third slide, which has none.
    const struct
    {
        const char16_t* address;
        uint32_t start, count, slide;
    } links[] = {{u"https://example.org/a?b=1&c=\"d\"", 7, 5, 0}, {u"mailto:me@example.org", 14, 7, 0}, {u"", 0, 1, 3}};
    for (const auto& l : links)
    {
        auto link = pf::make<ClipLinkFormat>();
        link->set_address(l.address);
        link->set_slide(l.slide);
        link->setRange({l.start, l.count});
        rt->ApplyLinkFormat(link);
    }
    pf::Ref<ClipRichTextBase> back = unarchived(archived(rt));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->linkFormats().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back->linkFormats()[i]->keys(), rt->linkFormats()[i]->keys()) << i;
        EXPECT_EQ(back->linkFormats()[i]->address(), std::u16string(links[i].address)) << i;
        EXPECT_EQ(back->linkFormats()[i]->slide(), links[i].slide) << i;
    }

    auto plain = pf::make<ClipRichTextBase>(u"x");
    pf::KeyedArchiver without;
    without.encodeObjectDictionary("root", {{u"clipboard", plain}});
    const std::vector<uint8_t> bytes = without.finishEncoding();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("linkFormat"), std::string::npos);
    ASSERT_TRUE(unarchived(bytes));
    EXPECT_TRUE(unarchived(bytes)->linkFormats().empty());

    // U+0001 before both links, U+000B at the end of the first.
    back->Validate();
    EXPECT_EQ(back->Text(), u"a see site, mail me");
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (const auto& l : back->linkFormats())
        got.emplace_back(l->StartPos(), l->NumChars());
    // The first link goes from {7, 5} to {6, 4}, losing one place before it and one unit inside
    // it. The second moves by both removals, 14 to 12. The slide link at 0 stands before them and
    // is untouched, and it stays last because links are not sorted by position.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{6, 4}, {12, 7}, {0, 1}}));
}

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps the
// archive's bytes as they are.
std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned modeOf(const std::string& path)
{
    struct stat st;
    // Only the permission bits are compared. A missing path gives 0, which matches none of the
    // expected modes.
    return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0;
}

TEST(ClipboardBoard, SaveThenLoadKeepsEverything)
{
    // Stops at once if the temporary home was not set up, since the steps below write, delete and
    // replace the clipboard file.
    ASSERT_TRUE(g_home);
    auto rt = pf::make<ClipRichTextBase>(u"One\u2029Two");
    rt->ApplyCharFormat(fullChar());
    rt->ApplyParaFormat(fullPara());
    Clipboard copy;
    copy.SetRichText(rt);
    copy.Save();

    const std::string path = Clipboard::clipPath();
    EXPECT_EQ(path, pf::Paths::applicationSupport() + "/Zelvane/Clipboard/clip.bin");
    EXPECT_EQ(modeOf(path), 0600u) << "it holds document text";
    EXPECT_EQ(modeOf(pf::Paths::applicationSupport() + "/Zelvane/Clipboard"), 0700u);
    EXPECT_EQ(modeOf(pf::Paths::applicationSupport() + "/Zelvane"), 0700u);
    pf::Pasteboard& board = pf::Pasteboard::general();
    // The first item carries the plain text for other programs, the second only the marker saying
    // that the board file holds the rich text. The count is asserted because items()[1] is read
    // below.
    ASSERT_EQ(board.numberOfItems(), 2u);
    EXPECT_EQ(board.string(), u"One\nTwo") << "paragraph separators become LF";
    const pf::Value marker = board.items()[1][Clipboard::kMarkerType];
    EXPECT_EQ(std::string(marker.bytes().begin(), marker.bytes().end()), "zelvane");
    EXPECT_TRUE(Clipboard::isInternalBoardValid());
    EXPECT_TRUE(Clipboard::isPasteAvailable());
    EXPECT_EQ(ClipboardReadFile(fileBytes(path))->Text(), u"One\u2029Two") << "the file keeps the separator";

    pf::Ref<Clipboard> paste = Clipboard::Load();
    ASSERT_TRUE(paste && paste->RichText());
    EXPECT_EQ(paste->RichText()->Text(), u"One\u2029Two");
    EXPECT_EQ(paste->RichText()->CharFormatByInd(0)->keys(), rt->CharFormatByInd(0)->keys());
    EXPECT_EQ(paste->RichText()->ParaFormat(0)->keys(), rt->ParaFormat(0)->keys());

    // The marker stays, the file goes: no rich text; a damaged file: the
    // empty one.
    const std::vector<uint8_t> saved = fileBytes(path);
    // With the marker still on the pasteboard, Load returns a clipboard whose rich text is null.
    // That differs from the null clipboard it returns when there is nothing to paste.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    paste = Clipboard::Load();
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->RichText(), nullptr);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load reads them. ClipboardReadFile throws on such bytes, but Load turns that into an empty
    // rich text.
    std::ofstream(path, std::ios::binary) << "not an archive";
    paste = Clipboard::Load();
    ASSERT_TRUE(paste && paste->RichText());
    EXPECT_EQ(paste->RichText()->Text(), u"");
    EXPECT_EQ(paste->RichText()->ParagraphCount(), 0u);

    // A board that cannot be written: only the plain text goes out, so a
    // paste never reads a stale board.
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // A folder at the file's path makes the write fail. The old file has to go first, or mkdir
    // would fail, and the folder is removed at the end so that later saves can write there again.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    Clipboard again;
    again.SetRichText(pf::make<ClipRichTextBase>(u"Later"));
    again.Save();
    // One item means that the marker was left out, so a later Load takes the plain text instead of
    // looking for the file.
    EXPECT_EQ(board.numberOfItems(), 1u);
    EXPECT_EQ(board.string(), u"Later");
    EXPECT_FALSE(Clipboard::isInternalBoardValid());
    ::rmdir(path.c_str());
}

TEST(ClipboardBoard, PlainTextFromOtherProgramsAndNothing)
{
    ASSERT_TRUE(g_home);
    pf::Pasteboard& board = pf::Pasteboard::general();
    // Line feeds become CR, and a paragraph's range includes its CR: "a\nb" gives {0, 2} and {2,
    // 1}. A final line feed opens an empty last paragraph, {2, 0}. Validate would remove these
    // CRs, so the text is expected as loaded, before any validation.
    struct Case
    {
        std::u16string plain, text;
        std::vector<std::pair<uint32_t, uint32_t>> paras;
    } cases[] = {
        {u"a\nb", u"a\rb", {{0, 2}, {2, 1}}},
        {u"line", u"line", {{0, 4}}},
        {u"x\n", u"x\r", {{0, 2}, {2, 0}}},
    };
    for (const Case& c : cases)
    {
        // Setting a string replaces the whole board, marker included, so a board file left from an
        // earlier save is not consulted.
        board.setString(c.plain);
        EXPECT_FALSE(Clipboard::isInternalBoardValid());
        pf::Ref<Clipboard> paste = Clipboard::Load();
        ASSERT_TRUE(paste && paste->RichText());
        EXPECT_EQ(paste->RichText()->Text(), c.text);
        EXPECT_EQ(ranges(*paste->RichText(), false), c.paras);
        EXPECT_EQ(paste->RichText()->CharRunsCount(), 0u);
    }
    // An empty string counts as nothing to paste, so Load returns null and not a clipboard with
    // empty text.
    board.setString(u"");
    EXPECT_FALSE(Clipboard::isPasteAvailable());
    EXPECT_EQ(Clipboard::Load(), nullptr);
}

TEST(ClipboardBoard, ReadingMalformedBoards)
{
    ClipRichTextBase::registerClasses();
    pf::KeyedArchiver plainRoot;
    plainRoot.encodeInt64("root", 5);
    pf::KeyedArchiver otherEntry;
    // A well-formed dictionary that merely lacks the "clipboard" entry is not an error: the reader
    // answers null. A record of the wrong class under that entry, built next, is refused.
    otherEntry.encodeObjectDictionary("root", {{u"other", pf::make<ClipRichTextBase>(u"x")}});
    pf::KeyedArchiver wrongClass;
    wrongClass.encodeObjectDictionary("root", {{u"clipboard", pf::make<ClipCharFormat>()}});
    pf::KeyedArchiver objectRoot;
    // The class is right, but it stands as the root itself and not inside a dictionary, so it is
    // refused.
    objectRoot.encodeObject("root", pf::make<ClipRichTextBase>(u"x"));
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int want; // 1 refused, 0 no rich text
    } cases[] = {
        {"not an archive", {'b', 'p', 'l', 'i', 's', 't'}, 1},
        {"empty", {}, 1},
        {"a plain root", plainRoot.finishEncoding(), 1},
        {"one object as root", objectRoot.finishEncoding(), 1},
        {"a formatting record under clipboard", wrongClass.finishEncoding(), 1},
        {"no clipboard entry", otherEntry.finishEncoding(), 0},
    };
    for (const Case& c : cases)
    {
        try
        {
            // For a row that must be refused, the call throws and the rest of the block is
            // skipped. If it returns instead, the next line reports the row, even when the result
            // was null.
            EXPECT_EQ(ClipboardReadFile(c.bytes), nullptr) << c.what;
            EXPECT_EQ(c.want, 0) << c.what << " was read";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(c.want, 1) << c.what;
            EXPECT_EQ(e.m_code, 1) << c.what;
        }
    }
}

} // namespace text_test
