// The presentation rich text's editing questions (scheme colours, fonts,
// inherited and effective formatting, slide-number fields, words,
// paragraphs, copies) and the formatting of positions for formatting
// controls, over hand-made texts and masters and over text.ppt.
#include "engines/presentation/text/ZV_PPT_RichText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/text/SelectionFormat.h"
#include "foundation/base/tests/TestTools.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"

namespace zv_ppt_editing_test {

using namespace ORX::PZEngine;
using ORX::ObjectOrNothing;
using ORX::Smart_ptr;
using ORX::Core::AppliedFontFormat;
using ORX::Core::RetrievedFontFormat;

std::string textOfRich(const ZV_PPT_RichText& t)
{
    std::string out;
    for (uint16_t u : t.GetText())
        out += static_cast<char>(u);
    return out;
}

CsString face(const char* name)
{
    CsString out;
    out.append(name);
    return out;
}

std::string lengthsOf(const ZV_PPT_RichText& t, bool paragraphs)
{
    std::string out;
    const uint32_t n = paragraphs ? t.GetParaRunCount() : t.GetCharRunCount();
    for (uint32_t i = 0; i < n; ++i)
        out += (i ? "," : "") +
               std::to_string(paragraphs ? t.GetParaRunByInd(i)->m_length : t.GetCharRunByInd(i)->m_length);
    return out;
}

// Text and runs of the given lengths (level 0, nothing defined).
void fillRich(ZV_PPT_RichText& t, const std::string& text, const std::vector<uint32_t>& paras,
              const std::vector<uint32_t>& chars)
{
    CsString units;
    for (char c : text)
        units.append(static_cast<unsigned short>(static_cast<unsigned char>(c)));
    t.Insert(0, units);
    for (uint32_t length : paras)
    {
        ZV_RichText::ParaRunPtr run(new PptParaRun);
        run->m_length = length;
        t.AddParaRun(t.GetParaRunCount(), run);
    }
    for (uint32_t length : chars)
    {
        ZV_RichText::CharRunPtr run(new PptCharRun);
        run->m_length = length;
        t.AddCharRun(t.GetCharRunCount(), run);
    }
}

// A presentation with master 9, whose body style has three levels: 32, 28
// and 24 points, level 0 bold and coloured with scheme colour 1; and a
// slide on it.
struct HandMade
{
    HandMade()
    {
        master = Smart_ptr<PZ_MasterSlide>(PZ_MasterSlide::NewL());
        master->SetSlideId(9);
        master->SetSlideAtom(new PptSlideAtom);
        PptTxMasterStyleAtom* body =
            new PptTxMasterStyleAtom(EshHeader(0, PptTextType_body, PptTxMasterStyleAtom::RecordType, 0, 0));
        const uint16_t sizes[] = {32, 28, 24};
        for (int level = 0; level < 3; ++level)
        {
            PptCharProperty chars;
            chars.m_size = sizes[level];
            chars.m_attributeMask = PptCharProperty::SizeDefined;
            if (level == 0)
            {
                chars.setBold(true);
                chars.m_colour.m_index = 1;
                chars.m_attributeMask |= PptCharProperty::ColourDefined;
            }
            PptParaProperty para;
            para.m_alignment = level;
            para.m_mask = PptParaProperty::AlignmentDefined;
            body->addLevel(para, chars);
        }
        body->m_levelCount = 3;
        master->AppendTxStyle(body);
        presentation.appendMasterSlide(master);
        slide = Smart_ptr<PZ_Slide>(PZ_Slide::NewL());
        PptSlideAtom* atom = new PptSlideAtom;
        atom->m_masterId = 9;
        slide->SetSlideAtom(atom);
        presentation.appendSlide(slide);
    }

    PZ_Presentation presentation;
    Smart_ptr<PZ_MasterSlide> master;
    Smart_ptr<PZ_Slide> slide;
};

TEST(ZV_PPT_RichTextEditing, ParagraphOfACharacterRun)
{
    struct Row
    {
        std::vector<uint32_t> paras, chars;
        uint32_t index, expected;
    } rows[] = {
        {{3, 2, 4}, {4, 5}, 1, 1}, // the second run starts at 4, inside the second paragraph
        {{3, 2, 4}, {3, 6}, 1, 1}, // a run starting on a paragraph's first position
        {{3, 2, 4}, {4, 5}, 0, 0},
        {{3, 2, 4}, {4, 5}, 7, 2}, // past the runs: no paragraph ends after 9, the last
        {{}, {4, 5}, 1, 0},
    };
    for (const Row& row : rows)
    {
        ZV_PPT_RichText t;
        fillRich(t, "abcdefghi", row.paras, row.chars);
        EXPECT_EQ(row.expected, t.GetParaRunForCharRun(row.index)) << row.index;
    }
}

// The master's style at the paragraph's level under the run's own values;
// nothing changes without runs or without context.
TEST(ZV_PPT_RichTextEditing, InheritedAndEffectiveFormatting)
{
    HandMade h;
    ZV_PPT_RichText t;
    fillRich(t, "ab\rcd\ref", {3, 3, 2}, {3, 3, 2});
    t.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    t.GetParaRunByInd(1)->m_level = 2;
    t.GetParaRunByInd(2)->m_level = 9; // a level the style does not have
    t.GetCharRunByInd(0)->m_properties.setBold(false);

    PptCharProperty chars;
    t.MergeCharProperty(chars, 4);
    EXPECT_EQ(24, chars.m_size);
    t.MergeCharProperty(chars, 0);
    EXPECT_EQ(32, chars.m_size);
    EXPECT_TRUE(chars.m_styleMask & PptCharProperty::Bold);
    EXPECT_FALSE(chars.m_style & PptCharProperty::Bold); // the run's own bold wins
    t.MergeCharPropertyByInd(chars, 1);
    EXPECT_EQ(24, chars.m_size);
    t.MergeCharProperty(chars, 7);
    EXPECT_EQ(0, chars.m_attributeMask);
    PptParaProperty para;
    t.MergeParaProperty(para, 4);
    EXPECT_EQ(2, para.m_alignment);
    t.MergeParaPropertyByInd(para, 0);
    EXPECT_EQ(0, para.m_alignment);
    EXPECT_TRUE(para.m_mask & PptParaProperty::AlignmentDefined);

    // Without runs, or without slide and presentation, out stays.
    PptCharProperty kept;
    kept.m_size = 77;
    ZV_PPT_RichText empty;
    empty.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    empty.MergeCharProperty(kept, 0);
    EXPECT_EQ(77, kept.m_size);
    ZV_PPT_RichText bare;
    fillRich(bare, "ab", {2}, {2});
    bare.GetDefCharProps(kept, bare.GetCharRunByInd(0), 0);
    EXPECT_EQ(77, kept.m_size);
    bare.MergeCharProperty(kept, 0);
    EXPECT_EQ(77, kept.m_size);
}

TEST(ZV_PPT_RichTextEditing, SlideNumberFieldsBecomeDigits)
{
    struct Row
    {
        std::string text;
        std::vector<int> fields;
        int number;
        std::string expected;
    } rows[] = {
        {"abc*efg*ij", {3, 7}, 12, "abc12efg12ij"},
        {"abcdefghij", {3, 7}, 5, "abc5defg5hij"}, // no placeholder: in front of the unit
        {"ab*", {2, 40, -3}, 7, "ab7"},             // positions outside the text change nothing
        {"*", {0}, -4, "-4"},
    };
    for (const Row& row : rows)
    {
        ZV_PPT_RichText t;
        fillRich(t, row.text, {static_cast<uint32_t>(row.text.size())}, {static_cast<uint32_t>(row.text.size())});
        t.InsertSlideNumberFields(row.fields, row.number, 0);
        t.ResolveAndRemoveNumFields();
        EXPECT_EQ(row.expected, textOfRich(t));
        EXPECT_EQ(std::to_string(row.expected.size()), lengthsOf(t, false));
        std::vector<int> positions;
        std::vector<UrlInfoT> links;
        t.GetFields(positions, links);
        EXPECT_TRUE(positions.empty());
    }
}

// A placeholder that is a run of its own (the field in a format of its
// own): its digits keep that run's format, the text around keeps its own,
// and a link starting at the field still starts at its digits.
TEST(ZV_PPT_RichTextEditing, SlideNumberDigitsKeepTheFieldsFormat)
{
    ZV_PPT_RichText t;
    fillRich(t, "ab*cd", {5}, {2, 1, 2});
    t.GetCharRunByInd(1)->m_properties.setBold(true);
    t.InsertSlideNumberFields({2}, 12, 0);
    UrlInfoT link;
    link.m_id = 3;
    link.m_begin = 2;
    link.m_end = 5;
    t.InsertUrlFields({link}, 0);
    t.ResolveAndRemoveNumFields();
    EXPECT_EQ("ab12cd", textOfRich(t));
    EXPECT_EQ("2,2,2", lengthsOf(t, false));
    ASSERT_EQ(3u, t.GetCharRunCount());
    EXPECT_TRUE(t.GetCharRunByInd(1)->m_properties.m_style & PptCharProperty::Bold);
    EXPECT_FALSE(t.GetCharRunByInd(2)->m_properties.m_style & PptCharProperty::Bold);
    std::vector<int> positions;
    std::vector<UrlInfoT> links;
    t.GetFields(positions, links);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(2, links[0].m_begin);
    EXPECT_EQ(6, links[0].m_end);
}

// The text "Alpha end\rLink here" (19 units; its runs cover one more, the
// closing mark) with a link over "here" as files store it, reaching over the
// closing mark (15-20), edited as typing does: removals, then insertions.
TEST(ZV_PPT_RichTextEditing, LinksFollowTheEditedText)
{
    struct Row
    {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> removed; // [start, end)
        std::vector<std::pair<uint32_t, const char*>> typed; // at, text
        std::string expected;                                // "begin-end", "" when the link went
    } rows[] = {
        {"typed in front of the text", {}, {{0, "XYZ"}}, "18-23"},
        {"typed at the link's start", {}, {{15, "my "}}, "18-23"},
        {"typed inside the link", {}, {{17, "--"}}, "15-22"},
        {"removed in front of it", {{0, 6}}, {}, "9-14"},
        {"part of its text removed", {{16, 18}}, {}, "15-18"},
        {"its text typed over", {{15, 19}}, {{15, "Q"}}, ""},
        {"its text and what is before it typed over", {{6, 19}}, {{6, "Q"}}, ""},
        {"its text removed", {{15, 19}}, {}, ""},
        {"the whole text typed over", {{0, 19}}, {{0, "Q"}}, ""},
    };
    for (const Row& row : rows)
    {
        ZV_PPT_RichText t;
        fillRich(t, "Alpha end\rLink here", {10, 10}, {20});
        UrlInfoT link;
        link.m_id = 1;
        link.m_begin = 15;
        link.m_end = 20;
        t.InsertUrlFields({link}, 0);
        for (const auto& cut : row.removed)
            t.Remove(cut.first, cut.second);
        for (const auto& insert : row.typed)
        {
            CsString units;
            for (const char* c = insert.second; *c; ++c)
                units.append(static_cast<unsigned short>(*c));
            t.InsertString(insert.first, units, nullptr);
        }
        std::vector<int> positions;
        std::vector<UrlInfoT> links;
        t.GetFields(positions, links);
        std::string got;
        for (const UrlInfoT& l : links)
            got += (got.empty() ? "" : ",") + std::to_string(l.m_begin) + "-" + std::to_string(l.m_end);
        EXPECT_EQ(row.expected, got) << row.what;
    }
}

TEST(ZV_PPT_RichTextEditing, WordsAndParagraphsAroundAPosition)
{
    ZV_PPT_RichText t;
    fillRich(t, "Hello, world\rab\r", {13, 3}, {16});
    struct Row
    {
        int pos, start, end;
    } words[] = {
        {8, 7, 11}, {5, 0, 4}, {6, -1, -1}, {12, 7, 11}, {0, 0, 4}, {13, 13, 14},
        {-1, -1, -1}, {40, -1, -1}, {0x7FFFFFFF, -1, -1},
    };
    for (const Row& row : words)
    {
        int start = 0, end = 0;
        t.GetWordPosFromCharPos(row.pos, start, end);
        EXPECT_EQ(row.start, start) << row.pos;
        EXPECT_EQ(row.end, end) << row.pos;
    }

    ZV_PPT_RichText p;
    fillRich(p, "0123456789abc\r", {10, 4}, {14});
    int start = 0, end = 0;
    p.GetParaPosFromCharPos(11, start, end);
    EXPECT_EQ(10, start);
    EXPECT_EQ(13, end);
    p.GetParaPosFromCharPos(-5, start, end);
    EXPECT_EQ(-1, start);
    EXPECT_EQ(-1, end);
}

TEST(ZV_PPT_RichTextEditing, CopiesOfARange)
{
    HandMade h;
    ZV_PPT_RichText t;
    fillRich(t, "abc\rde\rfghi", {4, 3, 4}, {3, 3, 5});
    t.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    t.InsertSlideNumberFields(std::vector<int>(1, 8), 4, 0);

    boost::shared_ptr<ZV_PPT_RichText> copy = t.Copy(2, 7);
    EXPECT_EQ("c\rde\r", textOfRich(*copy));
    EXPECT_EQ("2,3", lengthsOf(*copy, true));
    EXPECT_EQ("1,3,1", lengthsOf(*copy, false));
    EXPECT_EQ(h.slide.get(), copy->GetSlide());
    EXPECT_EQ(PptTextType_body, copy->GetTextType());
    EXPECT_EQ(1, copy->GetSlideNumber());
    ASSERT_TRUE(copy->GetDefCharRun());
    EXPECT_EQ(32, copy->GetDefCharRun()->m_properties.m_size);

    boost::shared_ptr<ZV_PPT_RichText> tail = t.Copy(4, 100); // clamped to the text
    EXPECT_EQ("de\rfghi", textOfRich(*tail));
    EXPECT_EQ("3,4", lengthsOf(*tail, true));
    EXPECT_EQ("2,5", lengthsOf(*tail, false));
    EXPECT_EQ("2", lengthsOf(*t.Copy(4, 6), true));
    for (const auto& range : {std::make_pair(5u, 5u), std::make_pair(11u, 12u), std::make_pair(7u, 3u)})
    {
        boost::shared_ptr<ZV_PPT_RichText> none = t.Copy(range.first, range.second);
        EXPECT_TRUE(none->IsRichTextEmpty());
        EXPECT_EQ(h.slide.get(), none->GetSlide());
    }
}

// Scheme colours, font names and new fonts over text.ppt, and a new font
// kept through a save.
TEST(ZV_PPT_RichTextEditing, SchemeColoursAndFontsOfAFile)
{
    const std::string path = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/text.ppt";
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::unique_ptr<ORX::PptFilter::PptRoundTrip> trip(new ORX::PptFilter::PptRoundTrip(file));
    PZ_Presentation& p = trip->presentation();
    PZ_Slide& slide = *p.Slide(0);
    std::unique_ptr<ZV_PPT_RichText> t(ZV_PPT_RichText::GetRichText(p, slide, *slide.GetChild(0)));
    const PptColorSchemeAtom& scheme = p.GetColorSchemeOrEmpty(slide);
    EXPECT_EQ(scheme.m_colours[7], t->GetSchemableColor(7));
    EXPECT_EQ(CsColour(0u), t->GetSchemableColor(8));
    ZV_PPT_RichText bare;
    EXPECT_EQ(CsColour(0u), bare.GetSchemableColor(1));
    EXPECT_EQ(0u, bare.GetFontsCount());
    EXPECT_EQ(-1, bare.AddFont(face("Arial")));

    const uint32_t count = t->GetFontsCount();
    ASSERT_LE(1u, count);
    EXPECT_EQ(0u, t->GetFontName(count).m_ulCount);
    const CsString existing = t->GetFontName(count - 1);
    EXPECT_EQ(static_cast<int32_t>(count - 1), t->AddFont(existing));
    EXPECT_EQ(static_cast<int32_t>(count + 1), t->AddFont(face("Zelvane Test Face")));
    EXPECT_EQ(count + 2, t->GetFontsCount());

    const std::string name = zvtest::makeTempDir("zv_fonts") + "/fonts.ppt";
    trip->saveAs(name);
    trip.reset();
    std::fclose(file);
    FILE* saved = std::fopen(name.c_str(), "rb");
    ASSERT_NE(nullptr, saved);
    {
        ORX::PptFilter::PptRoundTrip again(saved);
        const PZ_FontTable& fonts = again.presentation().FontTable();
        ASSERT_EQ(count + 2, fonts.FontCount());
        EXPECT_TRUE(fonts.GetFontName(count + 1) == "Zelvane Test Face");
        // Each entity written at its index, the new one too: readers map
        // the runs' font index by it.
        for (uint32_t i = 0; i < fonts.FontCount(); ++i)
        {
            const PZ_FontEntity* entity = dynamic_cast<const PZ_FontEntity*>(fonts.Font(i).get());
            ASSERT_NE(nullptr, entity);
            EXPECT_EQ(static_cast<int16_t>(i), entity->getRecord()->getInstance()) << i;
        }
    }
    std::fclose(saved);
    std::remove(name.c_str());

    // A presentation without document records still takes the font.
    HandMade h;
    ZV_PPT_RichText lone;
    lone.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    EXPECT_EQ(0, lone.AddFont(face("Solo")));
    EXPECT_EQ(1u, lone.GetFontsCount());
}

// ---- Formatting for the controls -------------------------------------------

ObjectOrNothing<ObjectOrNothing<bool>> chooseBool(bool present, bool inner, bool value)
{
    if (!present)
        return ObjectOrNothing<ObjectOrNothing<bool>>();
    return ObjectOrNothing<ObjectOrNothing<bool>>(inner ? ObjectOrNothing<bool>(value) : ObjectOrNothing<bool>());
}

TEST(SelectionFormat, CollectingValues)
{
    // Bold on, on, absent: ambiguous; flattened with a bold master: true.
    PptCharProperty on, off;
    on.setBold(true);
    PptCharProperty master;
    master.setBold(true);
    ORX::Core::FormatValues<bool> plain, flat;
    for (PptCharProperty* run : {&on, &on, &off})
    {
        iPhone::getProperty(plain, iPhone::BoldCharProperty(*run));
        iPhone::getFlattenedProperty(flat, iPhone::BoldCharProperty(*run), iPhone::BoldCharProperty(master));
    }
    EXPECT_TRUE(plain.isAmbiguous());
    ASSERT_TRUE(flat.isUnambiguous());
    EXPECT_TRUE(*flat.value().get());

    // Sizes 18 then 24: mixed from then on.
    ORX::Core::FormatValues<unsigned int> sizes;
    for (uint16_t size : {18, 24, 18})
    {
        PptCharProperty run;
        run.m_size = size;
        run.m_attributeMask = PptCharProperty::SizeDefined;
        iPhone::getProperty(sizes, iPhone::FontSizeProperty(run));
    }
    EXPECT_TRUE(sizes.isAmbiguous());

    // A negative 16-bit value is sign-extended.
    PptCharProperty low;
    low.m_position = -30;
    low.m_attributeMask = PptCharProperty::PositionDefined;
    ORX::Core::FormatValues<unsigned int> offset;
    iPhone::getProperty(offset, iPhone::CharBaselineOffsetProperty(low));
    EXPECT_EQ(static_cast<unsigned int>(-30), *offset.value().get());

    // No colour on the run: the master's scheme colour 1, or nothing.
    PptCharProperty plainRun, colouredMaster;
    colouredMaster.m_colour.m_index = 1;
    colouredMaster.m_attributeMask = PptCharProperty::ColourDefined;
    ORX::Core::FormatValues<EshColor> withMaster, without;
    iPhone::getFlattenedProperty(withMaster, iPhone::ColorCharProperty(plainRun),
                                 iPhone::ColorCharProperty(colouredMaster));
    iPhone::getProperty(without, iPhone::ColorCharProperty(plainRun));
    EshColor scheme1;
    EshColor::schemeIndex(1, scheme1);
    ASSERT_TRUE(withMaster.isUnambiguous());
    EXPECT_TRUE(*withMaster.value().get() == scheme1);
    ASSERT_TRUE(without.isUnambiguous());
    EXPECT_FALSE(without.value().hasValue());
}

TEST(SelectionFormat, StoredColours)
{
    struct Row
    {
        EshColor in;
        int32_t index;
        uint16_t red;
        EshColor out;
    };
    EshColor rgb, scheme3, scheme9, black, none, system;
    EshColor::rgb(10, 20, 30, rgb);
    EshColor::schemeIndex(3, scheme3);
    EshColor::schemeIndex(9, scheme9);
    EshColor::rgb(0, 0, 0, black);
    EshColor::none(none);
    EshColor::systemIndex(EshSystemColor_highlight, system);
    const Row rows[] = {
        {rgb, 0xFE, 10, rgb}, {scheme3, 3, 0, scheme3}, {scheme9, 0xFF, 0, black},
        {none, 0xFF, 0, black}, {system, 0xFF, 0, black},
    };
    for (const Row& row : rows)
    {
        PptCharProperty chars;
        iPhone::ColorCharProperty(chars).set(row.in);
        EXPECT_EQ(row.index, chars.m_colour.m_index);
        EXPECT_EQ(row.red, chars.m_colour.m_colour.red);
        EXPECT_EQ(255, chars.m_colour.m_colour.alpha);
        EXPECT_TRUE(chars.m_attributeMask & PptCharProperty::ColourDefined);
        EXPECT_TRUE(iPhone::ColorCharProperty(chars).get() == row.out);
    }
    PptParaProperty para;
    iPhone::ParaBulletColorProperty(para).set(rgb);
    EXPECT_EQ(PptParaProperty::BulletColourDefined | PptParaProperty::BulletHasColour, para.m_mask);
    EXPECT_EQ(PptParaProperty::BulletHasColour, para.m_bulletFlags);
    EXPECT_TRUE(iPhone::ParaBulletColorProperty(para).get() == rgb);
}

// getFontFormat reads the runs at one position, flattened against the
// master's level-0 style of the text type; setFontFormat writes whole runs.
TEST(SelectionFormat, ReadingAndWritingARichText)
{
    HandMade h;
    ZV_PPT_RichText t;
    fillRich(t, "0123456789ab\rcd", {13, 2}, {10, 5});
    const std::vector<CsColour> colours;
    const ObjectOrNothing<PptTextType> body(PptTextType_body);

    RetrievedFontFormat nothing;
    t.getFontFormat(nothing, 0, 0, colours, false, body, *h.slide, h.presentation);
    EXPECT_TRUE(nothing.bold.isEmpty());
    EXPECT_TRUE(nothing.alignment.isEmpty());
    RetrievedFontFormat first;
    t.getFontFormat(first, 0, 0, colours, true, body, *h.slide, h.presentation);
    ASSERT_TRUE(first.fontSize.isUnambiguous());
    EXPECT_EQ(32u, *first.fontSize.value().get());
    EXPECT_TRUE(*first.bold.value().get());
    EXPECT_EQ(PptAlignment_left, *first.alignment.value().get());
    EXPECT_FALSE(first.underline.value().hasValue());
    // Without a text type nothing is flattened; type -1 counts as other.
    RetrievedFontFormat own;
    t.getFontFormat(own, 3, 1, colours, false, ObjectOrNothing<PptTextType>(), *h.slide, h.presentation);
    EXPECT_FALSE(own.fontSize.value().hasValue());
    RetrievedFontFormat other;
    t.getFontFormat(other, 3, 1, colours, false, ObjectOrNothing<PptTextType>(static_cast<PptTextType>(-1)),
                    *h.slide, h.presentation);
    EXPECT_TRUE(other.fontSize.isUnambiguous());

    // Bold over 2 to 3 makes the whole first run bold; an inner level
    // absent changes nothing; the size goes to the run past the text.
    AppliedFontFormat applied;
    applied.bold = chooseBool(true, true, true);
    applied.italic = chooseBool(true, false, true);
    applied.underline = chooseBool(false, false, false);
    applied.alignment = ORX::Core::FormatChoice<PptAlignmentType>(
        ObjectOrNothing<PptAlignmentType>(PptAlignment_right));
    t.setFontFormat(applied, 2, 2, colours, false);
    const PptCharProperty& c0 = t.GetCharRunByInd(0)->m_properties;
    EXPECT_EQ(PptCharProperty::Bold, c0.m_styleMask);
    EXPECT_EQ(PptCharProperty::Bold, c0.m_style);
    EXPECT_EQ(0, t.GetCharRunByInd(1)->m_properties.m_styleMask);
    EXPECT_EQ(PptAlignment_right, t.GetParaRunByInd(0)->m_properties.m_alignment);
    EXPECT_EQ(0u, t.GetParaRunByInd(1)->m_properties.m_mask);

    AppliedFontFormat size;
    size.fontSize = ORX::Core::FormatChoice<unsigned int>(ObjectOrNothing<unsigned int>(40u));
    size.alignment = applied.alignment;
    t.setFontFormat(size, 15, 3, colours, false);
    EXPECT_EQ(40, t.GetCharRunByInd(1)->m_properties.m_size);
    EXPECT_EQ(0u, t.GetParaRunByInd(1)->m_properties.m_mask);

    // Extreme ranges end at once: the whole text, and far past it.
    t.setFontFormat(size, 0, 0xFFFFFFFFu, colours, false);
    EXPECT_EQ(40, t.GetCharRunByInd(0)->m_properties.m_size);
    EXPECT_EQ(PptAlignment_right, t.GetParaRunByInd(1)->m_properties.m_alignment);
    t.setFontFormat(applied, 0xFFFFFFF0u, 0xFFFFFFFFu, colours, true);
    RetrievedFontFormat far;
    t.getFontFormat(far, 0xFFFFFFF0u, 0xFFFFFFFFu, colours, false, body, *h.slide, h.presentation);
    EXPECT_EQ(40u, *far.fontSize.value().get());

    // A text without runs: nothing read, nothing written.
    ZV_PPT_RichText bare;
    fillRich(bare, "abc", {}, {});
    RetrievedFontFormat none;
    bare.getFontFormat(none, 1, 1, colours, true, body, *h.slide, h.presentation);
    EXPECT_TRUE(none.bold.isEmpty());
    bare.setFontFormat(applied, 0, 3, colours, true);
    EXPECT_EQ(0u, bare.GetCharRunCount());
}

// The fields of a text: n and the place of each slide number, d of each
// date, l and the range of each link.
std::string fieldsOf(const ZV_PPT_RichText& t)
{
    std::vector<int> numbers;
    std::vector<UrlInfoT> links;
    std::vector<MetaFieldT> others;
    t.GetFields(numbers, links);
    t.GetMetaFields(others);
    std::string out;
    for (int n : numbers)
        out += " n" + std::to_string(n);
    for (const MetaFieldT& f : others)
        out += " d" + std::to_string(f.m_position);
    for (const UrlInfoT& l : links)
        out += " l" + std::to_string(l.m_begin) + "-" + std::to_string(l.m_end);
    return out.empty() ? out : out.substr(1);
}

// A copy of a range holds the fields whose placeholder it copied and the
// links cut to it, at their places in the copy; inserting the copy elsewhere
// puts its fields there and moves the fields behind the place.
TEST(ZV_PPT_RichTextEditing, CopiesCarryTheirFieldsToWhereTheyAreInserted)
{
    HandMade h;
    ZV_PPT_RichText t;
    fillRich(t, "Page *, d *\rSee site", {12, 8}, {20});
    t.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    t.InsertSlideNumberFields({5}, 4, 0);
    MetaFieldT date;
    date.m_position = 10;
    date.m_record.reset(new PptDateTimeMCAtom);
    t.InsertMetaFields({date}, 0);
    UrlInfoT link;
    link.m_id = 7;
    link.m_begin = 16;
    link.m_end = 20;
    t.InsertUrlFields({link}, 0);

    const struct
    {
        uint32_t start, end;
        const char* text;
        std::string fields;
    } rows[] = {
        {3, 18, "e *, d *\rSee si", "n2 d7 l13-15"},
        {5, 6, "*", "n0"},
        {6, 10, ", d ", ""},
        {10, 40, "*\rSee site", "d0 l6-10"},
        {0, 20, "Page *, d *\rSee site", "n5 d10 l16-20"},
    };
    for (const auto& row : rows)
    {
        boost::shared_ptr<ZV_PPT_RichText> copy = t.Copy(row.start, row.end);
        EXPECT_EQ(row.text, textOfRich(*copy)) << row.start;
        EXPECT_EQ(row.fields, fieldsOf(*copy)) << row.start;
    }

    // Into "X*Y" whose slide number stands at 1, in front of it: the copy's
    // fields land in the inserted text, the target's number moves behind
    // it; the copy's link lands on its characters with its id.
    ZV_PPT_RichText target;
    fillRich(target, "X*Y", {3}, {3});
    target.SetDefaults(h.presentation, *h.slide, PptTextType_body);
    target.InsertSlideNumberFields({1}, 2, 0);
    boost::shared_ptr<ZV_PPT_RichText> copy = t.Copy(3, 18);
    target.InsertRichText(1, *copy);
    EXPECT_EQ("Xe *, d *\rSee si*Y", textOfRich(target));
    EXPECT_EQ("n3 n16 d8 l14-16", fieldsOf(target));
    std::vector<int> numbers;
    std::vector<UrlInfoT> links;
    target.GetFields(numbers, links);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(7, links[0].m_id);
    // The copy is left as it was, and a place past the end inserts nothing.
    EXPECT_EQ("n2 d7 l13-15", fieldsOf(*copy));
    target.InsertRichText(100, *copy);
    EXPECT_EQ("n3 n16 d8 l14-16", fieldsOf(target));

    // Into the middle of a link: a linked copy leaves the link on each side
    // of it, a copy without links lengthens it as typing does.
    const struct
    {
        uint32_t start, end;
        std::string fields;
    } into[] = {{16, 20, "l2-4 l4-8 l8-10"}, {12, 15, "l2-9"}};
    for (const auto& row : into)
    {
        ZV_PPT_RichText linkTarget;
        fillRich(linkTarget, "abcdef", {6}, {6});
        linkTarget.SetDefaults(h.presentation, *h.slide, PptTextType_body);
        UrlInfoT around;
        around.m_id = 9;
        around.m_begin = 2;
        around.m_end = 6;
        linkTarget.InsertUrlFields({around}, 0);
        linkTarget.InsertRichText(4, *t.Copy(row.start, row.end));
        EXPECT_EQ(row.fields, fieldsOf(linkTarget)) << row.start;
    }
}

} // namespace zv_ppt_editing_test
