#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdStyleSheet.h"

namespace run_resolver_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

namespace {

// Gives the attribute run at offset new character properties.
void format(Scribent_DOM& doc, uint32_t offset, const std::function<void(SC_CharacterProperties&)>& change)
{
    SC_Story& story = doc.MainTextStory();
    Smart_ptr<SC_AttributeRun> run = story.RunList().GetAttributeRunFromTextOffset(offset);
    std::unique_ptr<SC_CharacterProperties> copy(SC_CharPropsRetriever::GetProperties(doc, 0, *run)->Clone());
    change(*copy);
    run->SetPropertiesIndex(story.CharacterPropertiesTable().Attach(*copy));
}

// Gives the paragraph at offset new paragraph properties.
void formatParagraph(Scribent_DOM& doc, uint32_t offset, const std::function<void(SC_ParagraphProperties&)>& change)
{
    SC_Story& story = doc.MainTextStory();
    Smart_ptr<SC_Paragraph> paragraph = story.ParagraphList().GetParagraphFromTextOffset(offset);
    SC_ParagraphProperties copy(*SC_ParaPropsRetriever::GetProperties(doc, 0, *paragraph));
    change(copy);
    paragraph->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(copy));
}

Smart_ptr<SC_CharacterProperties> chars(Scribent_DOM& doc, uint32_t from, uint32_t to)
{
    Smart_ptr<SC_CharacterProperties> out;
    SC_RunResolver::ResolveChars(doc, 0, SC_CursorRange(from, to), out);
    return out;
}

// One list whose nine levels are decimal and indented 360 × (level + 1).
void addList(Scribent_DOM& doc)
{
    WrdListFormat* format = new WrdListFormat();
    format->listID = 5;
    format->levelCount = 9;
    for (int n = 0; n < 9; ++n)
    {
        WrdListLevelFormat* level = new WrdListLevelFormat(nullptr, nullptr);
        level->getParagraphPropertiesReference().setLeadingIndent(360 * (n + 1));
        format->append(level);
    }
    doc.ListData().FormatTable().Append(new SC_ListFormat(format));
    WrdListFormatOverride* instance = new WrdListFormatOverride(nullptr);
    instance->listID = 5;
    doc.ListData().Overrides().Append(new SC_ListFormatOverride(instance));
}

} // namespace

// At an offset: the length stops at the paragraph's end or the run's end; a
// paragraph mark no run covers has its style's character properties.
TEST(SC_RunResolver, CharactersAtAnOffset)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("abcd").Paragraph("ef").Build();
    SC_Story& story = doc->MainTextStory();
    // One run over both paragraphs.
    story.RunList().clear();
    story.RunList().AddAttributeRun(Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(0, 8)));
    Smart_ptr<SC_CharacterProperties> p;
    uint32_t length = 0;
    bool inserted = true, deleted = true;
    SC_RunResolver::ResolveChars(*doc, 0, 1, p, length, inserted, deleted);
    EXPECT_EQ(4u, length); // to the paragraph end (5), not the run end (8)
    EXPECT_FALSE(inserted);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(240u, p->GetFontHeight()); // Normal's 12 points

    // Runs (0, 1) and (3, 5): offsets 1 and 2 have no run.
    story.RunList().clear();
    story.RunList().AddAttributeRun(Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(0, 1)));
    story.RunList().AddAttributeRun(Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(3, 5)));
    doc->GetStyleTable()->GetStyleFromIndex(0)->GetCharacterProperties()->SetFontHeight(320);
    doc->MainTextStory().CharacterPropertiesTable().ClearResolvedCache();
    SC_RunResolver::ResolveChars(*doc, 0, 1, p, length, inserted, deleted);
    EXPECT_EQ(2u, length); // up to the next run
    EXPECT_EQ(320u, p->GetFontHeight());
    // The last mark with no run after it: up to the paragraph end.
    story.RunList().clear();
    story.RunList().AddAttributeRun(Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(0, 7)));
    SC_RunResolver::ResolveChars(*doc, 0, 7, p, length, inserted, deleted);
    EXPECT_EQ(1u, length);
    EXPECT_EQ(320u, p->GetFontHeight());

    // Past the text: nothing, and the properties are left alone.
    Smart_ptr<SC_CharacterProperties> kept = p;
    SC_RunResolver::ResolveChars(*doc, 0, 8, p, length, inserted, deleted);
    EXPECT_EQ(0u, length);
    EXPECT_EQ(kept.get(), p.get());
    // Text without a paragraph or run (a broken model): length 0, defaults.
    story.ParagraphList().clear();
    story.RunList().clear();
    SC_RunResolver::ResolveChars(*doc, 0, 2, p, length, inserted, deleted);
    EXPECT_EQ(0u, length);
    ASSERT_TRUE(p);
    EXPECT_EQ(200u, p->GetFontHeight());
    EXPECT_EQ(200u, chars(*doc, 0, 4)->GetFontHeight()); // a walk that cannot advance ends
}

// Over a range: toggles off when any piece is off, sizes 0 when mixed, font
// and colour cleared when mixed and defaulted for one piece, deleted text
// left out.
TEST(SC_RunResolver, CharactersOverARange)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder()
                                            .Paragraph({zvwp::Run{"ab", zvwp::kBold, 200}, zvwp::Run{"cd", zvwp::kBold, 240},
                                                        zvwp::Run{"ef", zvwp::kPlain, 240}})
                                            .Paragraph({zvwp::Run{"gh", zvwp::kItalic}, zvwp::Run{"ij", zvwp::kBold}})
                                            .Build();
    const uint32_t defaultFont = doc->GetStyleTable()->getVeltrixObject()->defaultAsciiFont;
    struct Case
    {
        const char* name;
        uint32_t from, to;
        uint32_t bold, italic, height;
        bool fontSet, colourSet;
    };
    const Case cases[] = {
        {"one piece gets the default font and black", 0, 2, 1, 0, 200, true, true},
        {"all bold stays bold; sizes mixed", 0, 4, 1, 0, 0, true, true},
        {"bold and plain: bold off", 2, 6, 0, 0, 240, true, true},
        {"an empty range: the properties there", 3, 3, 1, 0, 240, true, true},
        {"across the paragraph mark", 4, 9, 0, 0, 240, true, true},
    };
    for (const Case& c : cases)
    {
        Smart_ptr<SC_CharacterProperties> p = chars(*doc, c.from, c.to);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(c.bold, p->GetBold()) << c.name;
        EXPECT_EQ(c.italic, p->GetItalic()) << c.name;
        EXPECT_EQ(c.height, p->GetFontHeight()) << c.name;
        EXPECT_EQ(c.fontSet, p->FontTableIndexOverridden()) << c.name;
        EXPECT_EQ(c.colourSet, p->FontColorOverridden()) << c.name;
        if (c.fontSet)
        {
            EXPECT_EQ(defaultFont, p->GetFontTableIndex()) << c.name;
        }
        if (c.colourSet)
        {
            EXPECT_TRUE(p->GetFontColor() == SC_Color(0, 0, 0, 255)) << c.name;
        }
    }

    // Another font and colour on "cd": mixed over "ab".."cd", kept over "cd".
    format(*doc, 2, [](SC_CharacterProperties& p) {
        p.SetFontTableIndex(2);
        p.SetFontColor(SC_Color(200, 0, 0, 255));
    });
    Smart_ptr<SC_CharacterProperties> mixed = chars(*doc, 0, 4);
    EXPECT_FALSE(mixed->FontTableIndexOverridden());
    EXPECT_FALSE(mixed->FontColorOverridden());
    Smart_ptr<SC_CharacterProperties> one = chars(*doc, 2, 4);
    EXPECT_EQ(2u, one->GetFontTableIndex());
    EXPECT_TRUE(one->GetFontColor() == SC_Color(200, 0, 0, 255));

    // "gh" deleted: the range starts at "ij" (bold), and the italic deleted
    // text never turns bold off.
    format(*doc, 7, [](SC_CharacterProperties& p) { p.setRevisionMarkDelete(kPropsOn); });
    Smart_ptr<SC_CharacterProperties> p;
    uint32_t length = 0;
    bool inserted = false, deleted = false;
    SC_RunResolver::ResolveChars(*doc, 0, 7, p, length, inserted, deleted);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(2u, length);
    Smart_ptr<SC_CharacterProperties> afterDeleted = chars(*doc, 7, 11);
    EXPECT_EQ(1u, afterDeleted->GetBold());
    EXPECT_EQ(0u, afterDeleted->GetItalic());
}

// Paragraphs: justification cleared when mixed, list levels merged to 0,
// spacing 0 when mixed, list indents applied, a paragraph starting at the
// range's end included.
TEST(SC_RunResolver, ParagraphsOverARange)
{
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder().Paragraph("one").Paragraph("two").Paragraph("three").Paragraph("four").Build();
    addList(*doc);
    formatParagraph(*doc, 0, [](SC_ParagraphProperties& p) {
        p.SetJustification(1);
        p.SetSpaceAfter(120);
    });
    formatParagraph(*doc, 8, [](SC_ParagraphProperties& p) {
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(1);
        p.SetSpaceAfter(120);
    });
    formatParagraph(*doc, 14, [](SC_ParagraphProperties& p) {
        p.SetListFormatOverrideIndex(1);
        p.SetListLevel(2);
        p.SetSpaceAfter(120);
    });
    auto para = [&](uint32_t from, uint32_t to) {
        Smart_ptr<SC_ParagraphProperties> out;
        SC_RunResolver::ResolvePara(*doc, 0, SC_CursorRange(from, to), out);
        return out;
    };
    Smart_ptr<SC_ParagraphProperties> first = para(0, 2);
    EXPECT_EQ(1u, first->GetJustification());
    EXPECT_EQ(120u, first->GetSpaceAfter());
    Smart_ptr<SC_ParagraphProperties> plain = para(4, 5);
    EXPECT_TRUE(plain->JustificationOverridden()); // left by default
    EXPECT_EQ(0u, plain->GetJustification());

    Smart_ptr<SC_ParagraphProperties> centredAndLeft = para(0, 5);
    EXPECT_FALSE(centredAndLeft->JustificationOverridden());
    EXPECT_EQ(0u, centredAndLeft->GetSpaceAfter());

    Smart_ptr<SC_ParagraphProperties> list = para(8, 14); // "four" starts at 14
    EXPECT_TRUE(list->IsInList());
    EXPECT_EQ(0u, list->GetListLevel());
    EXPECT_EQ(120u, list->GetSpaceAfter());
    Smart_ptr<SC_ParagraphProperties> level1 = para(8, 9);
    EXPECT_EQ(720, level1->GetLeadingIndent()); // the list level's indent
    Smart_ptr<SC_ParagraphProperties> inAndOut = para(4, 9);
    EXPECT_FALSE(inAndOut->IsInList());
    EXPECT_EQ(0u, inAndOut->GetListFormatOverrideIndex());

    Smart_ptr<SC_ParagraphProperties> none;
    SC_RunResolver::ResolvePara(*doc, 0, SC_CursorRange(40, 41), none);
    EXPECT_FALSE(none);
}

// Bold from a character style, turned off on the run (opposite of the
// style), and the size from the paragraph style.
TEST(SC_RunResolver, ToggleAgainstACharacterStyle)
{
    std::unique_ptr<Scribent_DOM> doc = zvwp::DocumentBuilder().Paragraph("strong").Build();
    SC_StyleTable& styles = *doc->GetStyleTable();
    Smart_ptr<SC_Style> strong = styles.AddStyle();
    strong->SetStyleType(2);
    strong->setDefined();
    strong->GetCharacterProperties()->SetBold(kPropsOn);
    const uint32_t strongIndex = styles.GetStyleCount() - 1u;
    Smart_ptr<SC_Style> large = styles.AddStyle();
    large->SetStyleType(1);
    large->SetBaseStyleIndex(0);
    large->setDefined();
    large->GetCharacterProperties()->SetFontHeight(360);
    const uint32_t largeIndex = styles.GetStyleCount() - 1u;
    formatParagraph(*doc, 0, [&](SC_ParagraphProperties& p) { p.SetBaseStyleIndex(largeIndex); });

    format(*doc, 0, [&](SC_CharacterProperties& p) { p.SetStyleIndex(strongIndex); });
    EXPECT_EQ(1u, chars(*doc, 0, 3)->GetBold());
    format(*doc, 0, [&](SC_CharacterProperties& p) { p.SetBold(kPropsOppositeOfBase); });
    Smart_ptr<SC_CharacterProperties> p = chars(*doc, 0, 3);
    EXPECT_EQ(0u, p->GetBold());
    EXPECT_EQ(360u, p->GetFontHeight());
}

}  // namespace run_resolver_test
