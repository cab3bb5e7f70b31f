/*
 * Builds a small document in memory, alters it through the model and compares the complete text
 * from listDocument with a fixed string. The first paragraph and its second run carry the altered
 * values, while the table cell after them shows the defaults. A list definition and an override
 * are added before the paragraph refers to them. Paragraph and run properties are prepared as
 * separate objects, attached to the story's tables, and take effect when the returned index is set
 * on the paragraph or run.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdParagraphProperties.h"
#include "tools/zelvane/DocListing.h"

namespace doc_listing_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;

// Every field of both kinds of line away from its default, the row line
// before a table row, and the text's escapes: a quote, a line break and an
// object placeholder.
TEST(DocListing, ParagraphAndRunLines)
{
    // Offsets count characters, not UTF-8 bytes. The first run has 8 characters plus U+2028, so it
    // covers 0 to 8; the second has two characters and the paragraph mark, 9 to 11. The cell
    // therefore starts at 12 and is 5 long with its mark. The size 280 is listed as 28.
    std::unique_ptr<Scribent_DOM> doc =
        zvwp::DocumentBuilder()
            .Paragraph({{"say \"hi\"\xE2\x80\xA8", zvwp::kBold, 280}, {"\x01x", zvwp::kItalic}})
            .Table({{"cell"}})
            .Build();
    WrdListFormat* format = new WrdListFormat();
    format->listID = 9;
    format->levelCount = 9;
    for (int n = 0; n < 9; ++n)
        format->append(new WrdListLevelFormat(nullptr, nullptr));
    doc->ListData().FormatTable().Append(new SC_ListFormat(format));
    WrdListFormatOverride* instance = new WrdListFormatOverride(nullptr);
    // The same listID as in the definition above ties the override to it. The paragraph names the
    // override as 1, not 0.
    instance->listID = 9;
    doc->ListData().Overrides().Append(new SC_ListFormatOverride(instance));

    SC_Story& story = doc->MainTextStory();
    Smart_ptr<SC_Paragraph> first = story.ParagraphList().GetParagraphFromTextOffset(0);
    SC_ParagraphProperties p;
    Smart_ptr<SC_Style> quote = doc->GetStyleTable()->AddStyle(); // slot 15, based on Normal
    quote->SetStyleType(1);
    quote->SetBaseStyleIndex(0);
    quote->setDefined();
    // Has to be the slot AddStyle has just filled; a different number of built-in styles would
    // change it here and in the expected text.
    p.SetBaseStyleIndex(15);
    p.SetJustification(2);
    p.SetLeadingIndent(720);
    p.getVeltrixObject()->setTrailingIndent(360);
    p.SetFirstLineLeadingIndent(-180);
    p.SetSpaceBefore(60);
    p.SetSpaceAfter(120);
    p.SetLineSpacing(1, 360);
    p.SetListFormatOverrideIndex(1);
    p.SetListLevel(3);
    first->SetPropertiesIndex(story.ParagraphPropertyTable().Attach(p));

    // Offset 10 lies inside the second run, which starts at 9.
    Smart_ptr<SC_AttributeRun> second = story.RunList().GetAttributeRunFromTextOffset(10);
    // Changing a clone leaves the entry in the table as it was and keeps what the builder set,
    // which is why i=1 and size=24 still appear for this run.
    std::unique_ptr<SC_CharacterProperties> c(story.CharacterPropertiesTable().Retrieve(second->PropertiesIndex())->Clone());
    c->SetFontTableIndex(2);
    c->SetUnderlined(kPropsOn);
    c->SetStrikethrough(kPropsOn);
    c->SetSuperSubscript(1);
    c->SetFontColor(SC_Color(0x12, 0x34, 0x56, 255));
    c->SetHighlighted(true);
    c->SetHighlight(7);
    c->setRevisionMark(kPropsOn);
    c->setRevisionMarkDelete(kPropsOn);
    second->SetPropertiesIndex(story.CharacterPropertiesTable().Attach(*c));

    EXPECT_EQ("P 0 0 12 style=15 just=2 ind=720,360,-180 sp=60,120 line=1:360 list=1:3 table=0 "
              "\"say \\\"hi\\\"\\u2028\\u0001x\"\n"
              "  R 0 9 font=\"Times New Roman\" size=28 b=1 i=0 u=0 s=0 pos=0 color=000000 hl=0 ins=0 del=0\n"
              "  R 9 3 font=\"Arial\" size=24 b=0 i=1 u=1 s=1 pos=1 color=123456 hl=7 ins=1 del=1\n"
              "T 1 12 5 cells=1\n"
              "P 1 12 5 style=0 just=0 ind=0,0,0 sp=0,0 line=0:0 list=0:0 table=1 \"cell\"\n"
              "  R 12 5 font=\"Times New Roman\" size=24 b=0 i=0 u=0 s=0 pos=0 color=000000 hl=0 ins=0 del=0\n",
              zelvane::listDocument(*doc));
}

}  // namespace doc_listing_test
