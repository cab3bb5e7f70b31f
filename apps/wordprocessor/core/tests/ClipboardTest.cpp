// The word processor's clipboard: the converters both ways as round trips,
// copy of a range into records, paste of records (formats, paragraphs,
// lists, fonts, undo in one step), the checks a paste makes of records
// from outside, and copy and paste through the shared pasteboard.
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/wordprocessor/core/Clipboard/CharFormatConvertor.h"
#include "apps/wordprocessor/core/Clipboard/ParaFormatConvertor.h"
#include "apps/wordprocessor/core/Clipboard/ScribentClipboard.h"
#include "apps/wordprocessor/core/tests/WpEditFixture.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Font.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "foundation/base/CsString.h"
#include "platform/store/PfPasteboard.h"

#include <string>
#include <vector>

namespace wp_clipboard_test {

using namespace ORX::SC_App;
using ORX::SCEngine::SC_CharUpdateProps;
using ORX::SCEngine::SC_CursorRange;
using ORX::SCEngine::SC_ParaUpdateProps;
using wp_edit_fixture::WpEdit;

using WpClipboard = WpEdit;

CsString cs(const char* text)
{
    CsString out;
    out.append(text);
    return out;
}

// The attributes the clipboard carries, as text, for comparing round trips.
std::string charFacts(const ORX::SCEngine::SC_CharacterProperties& p, const ORX::SCEngine::Scribent_DOM& dom)
{
    // A dash means the property is not overridden, so a round trip that loses or invents an
    // override gives a different text.
    std::string font = "-";
    if (p.FontTableIndexOverridden())
    {
        // The font is compared by family name, looked up through the table index, so two indices
        // that lead to the same name count as equal.
        const CsString& name = dom.GetFontTable()->GetFontAt(p.GetFontTableIndex())->GetFontFamilyName();
        font.assign(name.m_pBuffer, name.m_pBuffer + name.m_ulCount);
    }
    return "b" + std::to_string(p.GetBold()) + " i" + std::to_string(p.GetItalic()) + " u" +
           std::to_string(p.GetUnderlined()) + " s" + std::to_string(p.GetStrikethrough()) + " h" +
           std::to_string(p.GetHidden()) + " ss" +
           (p.SuperSubscriptOverridden() ? std::to_string(p.GetSuperSubscript()) : "-") + " pt" +
           std::to_string(p.GetFontHeight()) + " c" + std::to_string(p.GetFontColor().HexValue()) + " hl" +
           std::to_string(p.GetHighlighted()) + "/" + std::to_string(p.GetHighlight()) + " f" + font;
}

// Each case changes a few attributes on a full baseline, goes to a clipboard record and back, and
// must give the same text from charFacts. The hand-made records after the loop pin down the colour
// layout and what stays unset.
TEST_F(WpClipboard, CharacterConverterRoundTrips)
{
    open("alpha");
    const uint32_t arial = dom().GetFontTable()->AddFont(cs("Arial"));
    std::vector<SC_CharUpdateProps> cases(6);
    cases[0].SetBold(1);
    cases[0].SetItalic(1);
    cases[1].SetUnderline(1);
    cases[1].SetStrikethrough(1);
    cases[1].SetHidden(1);
    cases[2].SetSuperSubscript(2);
    cases[2].SetFontHeight(480);
    cases[3].SetFontColor(ORX::SCEngine::SC_Color(255, 128, 0, 255));
    cases[4].SetHighlighted(true);
    cases[4].SetHighlight(7);
    cases[5].SetFontTableIndex(arial);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Every record also carries what a pasted one always sets.
        SC_CharUpdateProps full;
        full.SetBold(0);
        full.SetItalic(0);
        full.SetUnderline(0);
        full.SetStrikethrough(0);
        full.SetHidden(0);
        full.SetFontHeight(240);
        full.SetFontColor(ORX::SCEngine::SC_Color(0, 0, 0, 255));
        full.SetHighlighted(false);
        // Merged last, so the case wins over the baseline: case 2 ends with height 480 instead of
        // 240, and the other cases keep 240.
        full.Merge(cases[i]);
        ORX::Smart_ptr<ORX::SCEngine::SC_CharacterProperties> original = full.ToCharacterProperties();
        // Start 3 and length 4 are different numbers, so swapping them on the way into the record
        // would show.
        pf::Ref<ClipCharFormat> record = CharFormatConvertor::createWithCharProps(*original, dom(), 3, 4);
        EXPECT_EQ(3u, record->StartPos());
        EXPECT_EQ(4u, record->NumChars());
        SC_CharUpdateProps back;
        // The record is applied to an empty update, so whatever comes back was carried by the
        // record itself.
        CharFormatConvertor::UpdateProps(back, dom(), *record);
        EXPECT_EQ(charFacts(*original, dom()), charFacts(*back.ToCharacterProperties(), dom()));
    }
    // Red from bits 16 to 23.
    ClipCharFormat colour;
    colour.setHasValidProps(true);
    // 0xFF8000 splits into red 0xFF, green 0x80 and blue 0, which are 255, 128 and 0.
    colour.set_color(0xFF8000);
    SC_CharUpdateProps props;
    CharFormatConvertor::UpdateProps(props, dom(), colour);
    EXPECT_EQ(ORX::SCEngine::SC_Color(255, 128, 0, 255), props.GetFontColor());
    // Not highlighted: no highlight colour; no font name: no font.
    EXPECT_FALSE(props.Has(SC_CharUpdateProps::kHighlight));
    EXPECT_FALSE(props.Has(SC_CharUpdateProps::kFontTableIndex));
    // A record without valid properties sets nothing.
    SC_CharUpdateProps none;
    CharFormatConvertor::UpdateProps(none, dom(), ClipCharFormat());
    EXPECT_EQ(0u, none.GetFlags());
}

// Each case is applied to default properties, recorded, read back and applied to a second default
// set; the two sets must agree on the values and on which of the checked settings are overridden.
TEST_F(WpClipboard, ParagraphConverterRoundTrips)
{
    open("alpha");
    std::vector<SC_ParaUpdateProps> cases(4);
    cases[0].SetJustification(1);
    cases[0].SetStyleIndex(0);
    cases[1].SetSpaceBefore(120);
    cases[1].SetSpaceAfter(240);
    cases[2].SetLineSpacing(1, 360);
    cases[3].SetLeadingIndent(720);
    // The negative first-line indent has to survive with its sign: -360 must not come back as a
    // large positive number.
    cases[3].SetFirstLineLeadingIndent(-360);
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        ORX::SCEngine::SC_ParagraphProperties original;
        cases[i].ApplyTo(original);
        // Set on the original directly, so that each record has a list to carry while the update
        // made from it must leave the list out.
        original.SetListFormatOverrideIndex(3);
        pf::Ref<ClipParaFormat> record = ParaFormatConvertor::createWithParaProps(&original, 2, 5);
        EXPECT_EQ(3u, record->listFormatOverridenIndex());
        EXPECT_TRUE(record->isInList());
        SC_ParaUpdateProps back;
        ParaFormatConvertor::UpdateProps(back, *record);
        // The list is not in the update record.
        EXPECT_FALSE(back.Has(SC_ParaUpdateProps::kListIndex));
        ORX::SCEngine::SC_ParagraphProperties copy;
        back.ApplyTo(copy);
        EXPECT_EQ(original.JustificationOverridden(), copy.JustificationOverridden());
        EXPECT_EQ(original.GetJustification(), copy.GetJustification());
        EXPECT_EQ(original.BaseStyleIndexOverridden(), copy.BaseStyleIndexOverridden());
        EXPECT_EQ(original.GetSpaceBefore(), copy.GetSpaceBefore());
        EXPECT_EQ(original.GetSpaceAfter(), copy.GetSpaceAfter());
        EXPECT_EQ(original.IsLineSpacingOverridden(), copy.IsLineSpacingOverridden());
        EXPECT_EQ(original.GetLineSpacing(), copy.GetLineSpacing());
        EXPECT_EQ(original.GetLeadingIndent(), copy.GetLeadingIndent());
        EXPECT_EQ(original.GetFirstLineLeadingIndent(), copy.GetFirstLineLeadingIndent());
    }
    // Null properties are allowed: the record then holds its range and claims no justification.
    pf::Ref<ClipParaFormat> bare = ParaFormatConvertor::createWithParaProps(nullptr, 1, 2);
    EXPECT_EQ(1u, bare->StartPos());
    EXPECT_FALSE(bare->justificationOverridden());
}

TEST_F(WpClipboard, CopyOfPartOfAParagraph)
{
    zvwp::Run plain{"ab"}, bold{"cdef", zvwp::kBold}, rest{"gh"};
    open(zvwp::DocumentBuilder().Paragraph({plain, bold, rest}));
    // The text is abcdefgh with bold on units 2 to 5. The ends are given in reverse order; the
    // copy must treat 5 and 1 as 1 to 5 and take the four units bcde.
    pf::Ref<ClipRichTextBase> rich = ClipboardHandler::CopyRichText(dom(), 0, SC_CursorRange(5, 1));
    ASSERT_TRUE(rich);
    EXPECT_EQ(u"bcde", rich->Text());
    ASSERT_EQ(1u, rich->ParagraphCount());
    // Positions in a copy count from the start of the copied text, so the paragraph begins at 0
    // although the range began at 1.
    EXPECT_EQ(0u, rich->ParaFormat(0)->StartPos());
    EXPECT_EQ(4u, rich->ParaFormat(0)->NumChars());
    // The cut through the runs leaves b plain and cde bold; the third run starts at 6, past the
    // end of the range.
    ASSERT_EQ(2u, rich->CharRunsCount());
    EXPECT_EQ(1u, rich->CharFormat(0)->NumChars());
    EXPECT_FALSE(rich->CharFormat(0)->bold());
    EXPECT_EQ(3u, rich->CharFormat(1)->NumChars());
    EXPECT_TRUE(rich->CharFormat(1)->bold());
    EXPECT_FALSE(ClipboardHandler::CopyRichText(dom(), 0, SC_CursorRange(3, 3)));
}

// The character an object stands on (a field without a result, a .docx
// note reference or an element kept whole) is left out of a copy, as a
// .doc's object marks are; the same character with nothing kept on it, or
// under a run that covers text (a bookmark), is an ideograph and copied.
TEST_F(WpClipboard, CopyLeavesObjectMarksOut)
{
    using namespace ORX::SCEngine;
    // The literals are split because a hex escape takes all hex digits that follow it, and b to f
    // are hex digits. The three bytes are the UTF-8 form of U+8709, so the ideograph stands at
    // units 1, 3, 5, 7 and 9.
    open("a\xE8\x9C\x89" "b\xE8\x9C\x89" "c\xE8\x9C\x89" "d\xE8\x9C\x89" "e\xE8\x9C\x89" "f");
    const ORX_DATATYPE kinds[] = {eOpaqueDocField, eOpaqueDocxFootnoteReference, eOpaqueDocxRecorded,
                                  eOpaqueDocxBookmark};
    for (uint32_t k = 0; k < 4; ++k)
    {
        ORX::Smart_ptr<SC_OpaqueRun> run(new SC_OpaqueRun(kinds[k]));
        run->SetData(new SC_OpaqueData());
        // Puts the runs on units 1, 3, 5 and 7; the ideograph at 9 gets none.
        run->SetTextOffsets2(1 + 2 * k, 1);
        dom().MainTextStory().OpaqueList().AppendRun(run);
    }
    pf::Ref<ClipRichTextBase> rich = ClipboardHandler::CopyRichText(dom(), 0, SC_CursorRange(0, 11));
    ASSERT_TRUE(rich);
    // Units 1, 3 and 5 are left out, while 7 under the bookmark and 9 without a run are kept.
    EXPECT_EQ(u"abcd\u8709e\u8709f", rich->Text());
    // From the middle of the text on, as a paste of it shows it.
    select(2, 11);
    // The cut takes nine units away, the object marks at 3 and 5 included, but the paste brings
    // back seven; the ideograph at 1 was not selected and stays behind a.
    ClipboardHandler::CutToClipboard(dom(), *view);
    view->updateUIState();
    select(0, 0);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    view->updateUIState();
    EXPECT_EQ("bcd\xE8\x9C\x89" "e\xE8\x9C\x89" "fa\xE8\x9C\x89\n", text());
}

// Records built by hand, as another program might write them.
pf::Ref<ClipParaFormat> paraFormat(uint32_t start, uint32_t length, uint32_t justification, uint32_t list = 0)
{
    // Lengths passed here count the paragraph mark where there is one, so "one" with its mark is 4
    // units. Justification is always overridden, which makes 0 an explicit setting, and list 0
    // means no list.
    pf::Ref<ClipParaFormat> f = pf::make<ClipParaFormat>();
    f->setRange({start, length});
    f->set_justificationOverridden(true);
    f->set_justification(justification);
    f->set_listFormatOverridenIndex(list);
    return f;
}

pf::Ref<ClipCharFormat> charFormat(uint32_t start, uint32_t length)
{
    pf::Ref<ClipCharFormat> f = pf::make<ClipCharFormat>();
    f->setRange({start, length});
    // Without this a paste would take nothing from the record, as the converter test shows for an
    // invalid one.
    f->setHasValidProps(true);
    f->set_height(240);
    return f;
}

ORX::Smart_ptr<ORX::SCEngine::SC_ParagraphProperties> paragraphAt(ORX::SCEngine::Scribent_DOM& dom, uint32_t pos)
{
    // Resolves the paragraph's properties through an empty range at pos; ownAt further down reads
    // the paragraph's own ones instead.
    ORX::Smart_ptr<ORX::SCEngine::SC_ParagraphProperties> p;
    ORX::SCEngine::SC_RunResolver::ResolvePara(dom, 0, SC_CursorRange(pos, pos), p);
    return p;
}

TEST_F(WpClipboard, PasteOfParagraphs)
{
    // Three formats: the first takes over the paragraph the paste starts
    // in, the second its own paragraph, the last (the text after the last
    // mark, which joins the rest of the target paragraph) is not applied:
    // that paragraph keeps the target's format.
    open(zvwp::DocumentBuilder().Paragraph("target").Paragraph("after"));
    // The marks stand at units 3 and 7, so the formats cover 0 to 3, 4 to 7 and the unmarked tail
    // 8 to 10.
    ClipRichTextBase rich(u"one\u2029two\u2029thr");
    rich.ApplyParaFormat(paraFormat(0, 4, 1));
    rich.ApplyParaFormat(paraFormat(4, 4, 2));
    rich.ApplyParaFormat(paraFormat(8, 3, 3));
    // Pasted between tar and get, so the result's paragraphs start at 0, 7, 11 and 18, the
    // positions checked below.
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(3, 3), rich));
    EXPECT_EQ("tarone\ntwo\nthrget\nafter\n", text());
    EXPECT_EQ(1u, paragraphAt(dom(), 0)->GetJustification());
    EXPECT_EQ(2u, paragraphAt(dom(), 7)->GetJustification());
    // The third format asked for 3, but the paragraph thrget ends with the target's mark and so
    // keeps 0.
    EXPECT_EQ(0u, paragraphAt(dom(), 11)->GetJustification());
    EXPECT_EQ(0u, paragraphAt(dom(), 18)->GetJustification());
    EXPECT_EQ("", zvwp::CheckInvariants(dom()));
    // Undo takes the whole paste back in one step.
    dom().Undo();
    EXPECT_EQ("target\nafter\n", text());
    EXPECT_EQ(0u, paragraphAt(dom(), 0)->GetJustification());
    EXPECT_FALSE(dom().CanUndo());
    dom().Redo();
    EXPECT_EQ("tarone\ntwo\nthrget\nafter\n", text());

    // Many paragraphs in a row, each with its own format.
    open("target");
    // The text ends with a mark, so all four formats belong to complete paragraphs and none is a
    // tail.
    ClipRichTextBase four(u"a\u2029b\u2029c\u2029d\u2029");
    for (uint32_t i = 0; i < 4; ++i)
        four.ApplyParaFormat(paraFormat(2 * i, 2, i));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(6, 6), four));
    EXPECT_EQ("targeta\nb\nc\nd\n\n", text());
    // Positions 7, 9, 11 and 13 are the marks ending the four pasted paragraphs; the rest of the
    // target paragraph, now empty, follows at 14.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, paragraphAt(dom(), 7 + 2 * i)->GetJustification());
    EXPECT_EQ("", zvwp::CheckInvariants(dom()));

    // One paragraph format: no paragraph changes.
    open("target");
    ClipRichTextBase one(u"xy");
    // The text has no mark, so its format of justification 2 describes a tail joining the target
    // and is passed over.
    one.ApplyParaFormat(paraFormat(0, 2, 2));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), one));
    EXPECT_EQ("xytarget\n", text());
    EXPECT_EQ(0u, paragraphAt(dom(), 0)->GetJustification());

    // Marks the formats do not match still end paragraphs.
    open("target");
    ClipRichTextBase odd(u"a\u2029b\u2029");
    // One format claims 9 units although the text has 4 and two marks; the paragraphs must come
    // from the text.
    odd.ApplyParaFormat(paraFormat(0, 9, 2));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(6, 6), odd));
    EXPECT_EQ("targeta\nb\n\n", text());
}

TEST_F(WpClipboard, PasteTurnsListsOnAndOff)
{
    open(zvwp::DocumentBuilder().Paragraph("plain").Paragraph("listed"));
    // Position 6 is the start of listed, after the five letters of plain and its mark, so only the
    // second paragraph enters the list.
    ORX::SC_Operations::SC_ToggleList()(dom(), 0, SC_CursorRange(6, 6));
    const uint32_t list = ORX::SCEngine::SC_ParaPropsRetriever::GetProperties(
                              dom(), 0, *dom().MainTextStory().ParagraphList().GetParagraphFromTextOffset(6))
                              ->GetListFormatOverrideIndex();
    // Index 0 stands for no list, so a list that was not made would leave the checks below with
    // nothing to prove.
    ASSERT_NE(0u, list);
    // In a list, landing on a paragraph that is not.
    ClipRichTextBase on(u"x\u2029y");
    on.ApplyParaFormat(paraFormat(0, 2, 0, list));
    on.ApplyParaFormat(paraFormat(2, 1, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), on));
    EXPECT_TRUE(paragraphAt(dom(), 0)->IsInList());
    // Not in a list, landing on one that is.
    const uint32_t listed = static_cast<uint32_t>(text().find("listed"));
    // The first paste moved listed from 6 to 9, so its position was searched for again; the text
    // is ASCII, which makes a byte offset equal to a text position.
    ClipRichTextBase off(u"z\u2029w");
    off.ApplyParaFormat(paraFormat(0, 2, 0, 0));
    off.ApplyParaFormat(paraFormat(2, 1, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(listed, listed), off));
    EXPECT_FALSE(paragraphAt(dom(), listed)->IsInList());
    // A list the document lacks: the target keeps its own (in the list the
    // first paste put it in).
    ASSERT_TRUE(paragraphAt(dom(), 0)->IsInList());
    ClipRichTextBase unknown(u"q\u2029r");
    unknown.ApplyParaFormat(paraFormat(0, 2, 0, 999));
    unknown.ApplyParaFormat(paraFormat(2, 1, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), unknown));
    EXPECT_TRUE(paragraphAt(dom(), 0)->IsInList());
}

TEST_F(WpClipboard, PasteOfCharacterFormats)
{
    // The target is bold while none of the three formats sets bold, so pasted text that is not
    // bold shows that the records win over the surroundings.
    zvwp::Run bold{"target", zvwp::kBold};
    open(zvwp::DocumentBuilder().Paragraph({bold}));
    const uint32_t fontsBefore = dom().GetFontTable()->Count();
    ClipRichTextBase rich(u"abcdef");
    pf::Ref<ClipCharFormat> plain = charFormat(0, 2); // not overridden: keeps the target's font
    pf::Ref<ClipCharFormat> named = charFormat(2, 2);
    named->set_fontNameOverridden(true);
    named->set_fontName(std::u16string(u"Zelvane Sans"));
    named->set_italic(true);
    pf::Ref<ClipCharFormat> lit = charFormat(4, 2);
    lit->set_highlighted(true);
    lit->set_highlightColor(7);
    lit->set_color(0xFF8000);
    rich.ApplyCharFormat(plain);
    rich.ApplyCharFormat(named);
    rich.ApplyCharFormat(lit);
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(6, 6), rich));
    EXPECT_EQ("target:B|ab|cd:I|ef|\n:B", runs());
    // Only the second format overrides the font, so one name is added to the table and the other
    // two add none.
    EXPECT_EQ(fontsBefore + 1, dom().GetFontTable()->Count());
    EXPECT_LE(0, dom().GetFontTable()->FontIndex(cs("Zelvane Sans")));
    ORX::Smart_ptr<ORX::SCEngine::SC_CharacterProperties> at;
    // The pasted text starts at 6, so units 4 and 5 of the record, under the third format, are 10
    // and 11 here.
    ORX::SCEngine::SC_RunResolver::ResolveChars(dom(), 0, SC_CursorRange(10, 11), at);
    EXPECT_TRUE(at->GetHighlighted());
    EXPECT_EQ(7u, at->GetHighlight());
    EXPECT_EQ(0xFF8000u, at->GetFontColor().HexValue());
    // Highlighted false clears highlighting.
    ClipRichTextBase clear(u"ef");
    // charFormat leaves highlighting at false, and the range 10 to 12 of the paste replaces the
    // highlighted ef.
    clear.ApplyCharFormat(charFormat(0, 2));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(10, 12), clear));
    ORX::SCEngine::SC_RunResolver::ResolveChars(dom(), 0, SC_CursorRange(10, 11), at);
    EXPECT_FALSE(at->GetHighlighted());
}

TEST_F(WpClipboard, RecordsFromOutsideAreChecked)
{
    open("target");
    const uint32_t fontsBefore = dom().GetFontTable()->Count();
    ClipRichTextBase rich(u"ab\r\ncd\ne\u0001f\u0007");
    pf::Ref<ClipCharFormat> tall = charFormat(0, 2);
    tall->set_height(999999);
    pf::Ref<ClipCharFormat> tiny = charFormat(2, 3);
    tiny->set_height(1);
    tiny->set_fontNameOverridden(true);
    tiny->set_fontName(std::u16string(40, u'x'));
    // Starts at 500, beyond the eleven units, so there is nothing for it to format.
    pf::Ref<ClipCharFormat> outside = charFormat(500, 2);
    pf::Ref<ClipCharFormat> long_ = charFormat(5, 100000);
    rich.ApplyCharFormat(tall);
    rich.ApplyCharFormat(tiny);
    rich.ApplyCharFormat(outside);
    rich.ApplyCharFormat(long_);
    pf::Ref<ClipParaFormat> styled = paraFormat(0, 4, 0);
    styled->set_baseStyleIndexOverridden(true);
    styled->set_baseStyleIndex(4000);
    rich.ApplyParaFormat(styled);
    // Start plus length does not fit 32 bits: 4 + 0xFFFFFFFF wraps to 3, so an end computed that
    // way would lie before the start.
    rich.ApplyParaFormat(paraFormat(4, 0xFFFFFFFFu, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), rich));
    // CR LF and LF became marks, the controls went.
    EXPECT_EQ("ab\ncd\neftarget\n", text());
    // The forty-unit name must not reach the font table, so its format adds no font.
    EXPECT_EQ(fontsBefore, dom().GetFontTable()->Count());
    ORX::Smart_ptr<ORX::SCEngine::SC_CharacterProperties> at;
    ORX::SCEngine::SC_RunResolver::ResolveChars(dom(), 0, SC_CursorRange(0, 1), at);
    EXPECT_EQ(ClipboardHandler::kMaxFontHeight, at->GetFontHeight());
    // The record has c at unit 4 under the tiny format; with CR LF turned into one mark, c now
    // stands at 3, and its format has to move along.
    ORX::SCEngine::SC_RunResolver::ResolveChars(dom(), 0, SC_CursorRange(3, 4), at);
    EXPECT_EQ(ClipboardHandler::kMinFontHeight, at->GetFontHeight());
    // Nothing left after the checks: nothing pasted.
    ClipRichTextBase controls(u"\u0001\u0007");
    EXPECT_FALSE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), controls));
    // New font names: at most 4,096 a paste.
    ClipRichTextBase many(std::u16string(4100, u'm'));
    for (uint32_t i = 0; i < 4100; ++i)
    {
        pf::Ref<ClipCharFormat> f = charFormat(i, 1);
        f->set_fontNameOverridden(true);
        const std::string digits = std::to_string(i);
        f->set_fontName(u"F" + std::u16string(digits.begin(), digits.end()));
        many.ApplyCharFormat(f);
    }
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), many));
    // The names F0 to F4099 are 4100 different ones, so the four past the limit add no font.
    EXPECT_EQ(fontsBefore + ClipboardHandler::kMaxNewFontsPerPaste, dom().GetFontTable()->Count());
}

TEST_F(WpClipboard, CopyAndPasteThroughThePasteboard)
{
    zvwp::Run bold{"alpha", zvwp::kBold}, plain{" beta"};
    open(zvwp::DocumentBuilder().Paragraph({bold, plain}).Paragraph("gamma"));
    // An empty selection copies nothing.
    pf::Pasteboard::general().setString(u"before");
    select(2, 2);
    ClipboardHandler::CopyToClipboard(dom(), *view);
    // The string set beforehand is still there, so the empty copy left the pasteboard untouched.
    EXPECT_EQ(u"before", pf::Pasteboard::general().string());
    select(0, 7);
    ClipboardHandler::CopyToClipboard(dom(), *view);
    EXPECT_EQ(u"alpha b", pf::Pasteboard::general().string());
    // Unit 16 is gamma's mark, after the eleven units of the first paragraph and five letters, so
    // the paste goes at its end.
    select(16, 16);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    view->updateUIState();
    EXPECT_EQ("alpha beta\ngammaalpha b\n", text());
    EXPECT_EQ("alpha:B| beta\n|gamma|alpha:B| b|\n", runs());
    // Cut removes what it copied; plain text of another program pastes as
    // paragraphs.
    select(0, 6);
    ClipboardHandler::CutToClipboard(dom(), *view);
    view->updateUIState();
    EXPECT_EQ("beta\ngammaalpha b\n", text());
    // The next paste must take this text and not the records of the cut.
    pf::Pasteboard::general().setString(u"one\ntwo");
    select(0, 0);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    EXPECT_EQ("one\ntwobeta\ngammaalpha b\n", text());
}

} // namespace wp_clipboard_test

namespace wp_clipboard_test {
// A format of length 0 describes the empty text behind the last mark. It joins the target's
// paragraph, so of three formats with indent 720 only the first two may show.
TEST_F(WpClipboard, TailKeepsTargetIndent)
{
    open(zvwp::DocumentBuilder().Paragraph("target").Paragraph("after"));
    ClipRichTextBase rich(u"one\u2029two\u2029");
    for (uint32_t i = 0; i < 3; ++i)
    {
        pf::Ref<ClipParaFormat> f = paraFormat(i * 4, i < 2 ? 4 : 0, 0);
        f->set_leadingIndentOverridden(true);
        f->set_leadingIndent(720);
        rich.ApplyParaFormat(f);
    }
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), rich));
    EXPECT_EQ("one\ntwo\ntarget\nafter\n", text());
    EXPECT_EQ(720, paragraphAt(dom(), 0)->GetLeadingIndent());
    EXPECT_EQ(720, paragraphAt(dom(), 4)->GetLeadingIndent());
    EXPECT_EQ(0, paragraphAt(dom(), 8)->GetLeadingIndent());
}
} // namespace wp_clipboard_test

#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_RunLists.h"

#include <memory>
#include <sstream>

namespace wp_clipboard_test {

using ORX::SCEngine::SC_PictureAccessorKeyExternal;
using ORX::SCEngine::SC_PictureData;
using ORX::SCEngine::SC_PictureProperties;

// Bytes of a picture, kind 6, 20 x 10 pixels.
SC_PictureData* pictureBytes(const std::string& bytes)
{
    // The bytes are readable text so that pictures can print them and the tests compare them as
    // strings.
    return new ORX::SCEngine::SC_PictureDataW2003(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  int32_t(bytes.size()), 20, 10, 6, 0);
}

// The main text's pictures: "OFFSET BYTES xSCALE,SCALE", with
// " float L,T,R,B" for one that floats; the bytes read through the
// document's picture access.
std::vector<std::string> pictures(ORX::SCEngine::Scribent_DOM& dom)
{
    std::vector<std::string> out;
    for (const auto& base : dom.MainTextStory().PictureList())
    {
        const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(*base);
        // A picture without a key, or one whose key yields no data, is listed with a question mark
        // instead of its bytes.
        ORX::Smart_ptr<SC_PictureData> data =
            run.getKey() ? dom.pictureAccessor()->readPictureData(*run.getKey()) : ORX::Smart_ptr<SC_PictureData>();
        std::string line = std::to_string(run.Anchor()) + " ";
        line += data && data->getData()
                    ? std::string(reinterpret_cast<const char*>(data->getData()), data->getNumBytes())
                    : std::string("?");
        // Scale and crop are read from the external kind of key; a key of another type leaves this
        // part out of the line.
        if (const auto* key = dynamic_cast<const SC_PictureAccessorKeyExternal*>(run.getKey()))
        {
            line += " x" + std::to_string(key->getScaleX()) + "," + std::to_string(key->getScaleY());
            if (key->isCropped())
            {
                std::ostringstream crop;
                crop << " crop " << key->getCropping()[0] << "," << key->getCropping()[1] << ","
                     << key->getCropping()[2] << "," << key->getCropping()[3];
                line += crop.str();
            }
        }
        if (const ORX::SCEngine::SC_FloatingPicture* f = run.getFloating())
        {
            line += " float " + std::to_string(f->left) + "," + std::to_string(f->top) + "," +
                    std::to_string(f->right) + "," + std::to_string(f->bottom);
            // A floating place has its own key beside the run's; the byte counts are compared to
            // see that it leads to a picture of the same size.
            ORX::Smart_ptr<SC_PictureData> shown = f->key ? dom.pictureAccessor()->readPictureData(*f->key)
                                                          : ORX::Smart_ptr<SC_PictureData>();
            if (!shown || shown->getNumBytes() != data->getNumBytes())
                line += " unreadable";
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(WpClipboard, CutAndPasteCarryPictures)
{
    open("abcd");
    ORX::SC_Operations::SC_AddPicture()(dom(), 0, SC_CursorRange(2, 2), SC_CharUpdateProps(), pictureBytes("inline"),
                                        2000, 1500);
    // Both insertions add one unit, so the pictures stand at 2 and 3 between b and c; this one
    // passes no scale and reads back as 1000,1000.
    ORX::SC_Operations::SC_AddPicture()(dom(), 0, SC_CursorRange(3, 3), SC_CharUpdateProps(), pictureBytes("floats"));
    ORX::Smart_ptr<SC_PictureProperties> cropped = dom().MainTextStory().PictureList().GetPictureFromTextOffset(2);
    // Crop and floating place are set straight on the model and not through an operation, so the
    // three undos below meet only the two pastes and the cut.
    static_cast<SC_PictureAccessorKeyExternal*>(cropped->getKey())->setCropping(0.125, 0, 0.25, 0);
    {
        SC_PictureProperties& floats = *dom().MainTextStory().PictureList().GetPictureFromTextOffset(3);
        std::unique_ptr<ORX::SCEngine::SC_FloatingPicture> place(new ORX::SCEngine::SC_FloatingPicture);
        place->left = 100;
        place->top = 200;
        place->right = 1540;
        place->bottom = 920;
        place->horizontal = 1;
        place->behindText = true;
        place->crop[1] = 0.25;
        place->key = std::make_shared<SC_PictureAccessorKeyExternal>(
            dom().pictureAccessor()->readPictureData(*floats.getKey()));
        // Ownership of the place passes to the picture; the local pointer is null afterwards.
        floats.setFloating(std::move(place));
    }
    const std::vector<std::string> before = {"2 inline x2000,1500 crop 0.125,0,0.25,0",
                                             "3 floats x1000,1000 float 100,200,1540,920"};
    ASSERT_EQ(before, pictures(dom()));

    // Cut "b", both pictures and "c": nothing of them is left.
    select(1, 5);
    ClipboardHandler::CutToClipboard(dom(), *view);
    view->updateUIState();
    EXPECT_EQ("ad\n", text());
    EXPECT_TRUE(pictures(dom()).empty());

    // Pasted twice after "d": each paste has both pictures, in their places
    // among the text, with their scales and floating places.
    for (uint32_t at : {2u, 6u})
    {
        // The first paste goes after ad at 2 and brings four units, so 6 is the end of that paste.
        select(at, at);
        ClipboardHandler::PasteFromClipboard(dom(), *view);
        view->updateUIState();
    }
    // The literal is split because c after \x01 would be read as part of the escape.
    EXPECT_EQ("adb\x01\x01" "cb\x01\x01" "c\n", text());
    const std::vector<std::string> twice = {
        "3 inline x2000,1500 crop 0.125,0,0.25,0", "4 floats x1000,1000 float 100,200,1540,920",
        "7 inline x2000,1500 crop 0.125,0,0.25,0", "8 floats x1000,1000 float 100,200,1540,920"};
    EXPECT_EQ(twice, pictures(dom()));
    // Offset 4 is the floating picture of the first paste, checked for the fields that pictures
    // does not print.
    ORX::Smart_ptr<SC_PictureProperties> pasted = dom().MainTextStory().PictureList().GetPictureFromTextOffset(4);
    ASSERT_TRUE(pasted && pasted->getFloating());
    EXPECT_EQ(0.25, pasted->getFloating()->crop[1]);
    EXPECT_TRUE(pasted->getFloating()->behindText);
    EXPECT_EQ(1, pasted->getFloating()->horizontal);
    // Each picture character has a run of its own that the text never joins.
    EXPECT_FALSE(dom().MainTextStory().RunList().GetAttributeRunFromTextOffset(3)->IsExpandable());

    // Undo takes each paste's pictures away with its text; undo of the cut
    // brings the first pictures back.
    controller->Undo();
    // The first undo takes back the second paste, leaving the two pictures at 3 and 4.
    EXPECT_EQ((std::vector<std::string>(twice.begin(), twice.begin() + 2)), pictures(dom()));
    controller->Undo();
    EXPECT_TRUE(pictures(dom()).empty());
    controller->Undo();
    EXPECT_EQ("ab\x01\x01" "cd\n", text());
    EXPECT_EQ(before, pictures(dom()));
    // Two redos repeat the cut and the first paste, which again leaves the pictures at 3 and 4.
    controller->Redo();
    controller->Redo();
    EXPECT_EQ((std::vector<std::string>(twice.begin(), twice.begin() + 2)), pictures(dom()));
}

TEST_F(WpClipboard, PicturesPasteIntoAnotherDocument)
{
    open("xy");
    ORX::SC_Operations::SC_AddPicture()(dom(), 0, SC_CursorRange(1, 1), SC_CharUpdateProps(), pictureBytes("alone"),
                                        500, 500);
    // The picture alone: the copy has no text, its picture is what pastes.
    select(1, 2);
    ClipboardHandler::CopyToClipboard(dom(), *view);
    // A second document replaces the first, so the picture has to come from the clipboard and not
    // from the document it was copied in.
    open("other");
    select(5, 5);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    view->updateUIState();
    EXPECT_EQ("other\x01\n", text());
    EXPECT_EQ(std::vector<std::string>{"5 alone x500,500"}, pictures(dom()));

    // A copy made since by another program pastes its text alone, even the
    // same text.
    open("xy");
    ORX::SC_Operations::SC_AddPicture()(dom(), 0, SC_CursorRange(1, 1), SC_CharUpdateProps(), pictureBytes("p"));
    select(0, 3);
    ClipboardHandler::CopyToClipboard(dom(), *view);
    // The copy's own text is also xy, as the picture character is left out, so equal text must not
    // bring the picture back.
    pf::Pasteboard::general().setString(u"xy");
    select(0, 0);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    // The plain xy goes in front, and the document's own picture moves from 1 to 3; a second entry
    // would mean the old copy was pasted.
    EXPECT_EQ("xyx\x01y\n", text());
    EXPECT_EQ(std::vector<std::string>{"3 p x1000,1000"}, pictures(dom()));
}

} // namespace wp_clipboard_test

#include "engines/wordprocessing/model/SC_Style.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdTabDescriptor.h"

#include <functional>

namespace wp_clipboard_test {

using ORX::SCEngine::SC_ParagraphProperties;

// The paragraph's own properties (not resolved through its style).
const SC_ParagraphProperties& ownAt(ORX::SCEngine::Scribent_DOM& dom, uint32_t pos)
{
    ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph> p =
        dom.GetStory(0).ParagraphList().GetParagraphFromTextOffset(pos);
    const SC_ParagraphProperties* props = ORX::SCEngine::SC_ParaPropsRetriever::GetProperties(dom, 0, *p);
    // A non-fatal check, because the ASSERT macros need a function returning void; the static
    // default gives the caller a valid reference after a failure.
    EXPECT_TRUE(props);
    static SC_ParagraphProperties none;
    return props ? *props : none;
}

// Gives the paragraph at pos the settings the function makes, as a file
// read would have.
void setOwn(ORX::SCEngine::Scribent_DOM& dom, uint32_t pos, const std::function<void(WrdParagraphProperties&)>& set)
{
    ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph> p =
        dom.GetStory(0).ParagraphList().GetParagraphFromTextOffset(pos);
    // Changes a clone and attaches that to the table, then points the paragraph at the returned
    // index, so the entry it used before is left as it was.
    std::unique_ptr<SC_ParagraphProperties> props(ownAt(dom, pos).Clone());
    set(*props->getVeltrixObject());
    p->SetPropertiesIndex(dom.GetStory(0).ParagraphPropertyTable().Attach(*props));
}

uint32_t addParagraphStyle(ORX::SCEngine::Scribent_DOM& dom, const char* name)
{
    ORX::SCEngine::SC_StyleTable* styles = dom.GetStyleTable();
    // The count before the addition is the index the new style gets.
    const uint32_t index = styles->GetStyleCount();
    WrdStyle& style = *styles->AddStyle()->getVeltrixObject();
    style.name = cs(name);
    style.styleType = WrdStyle::eParagraphStyle;
    style.builtInIdentifier = 4094;
    style.defined = 1;
    return index;
}

// A copied paragraph pastes with every setting it had, whichever the
// engine holds: in the same document and in another one.
TEST_F(WpClipboard, PastedParagraphKeepsEverySetting)
{
    // Each entry names one setting and the function that makes it; the name goes into the failure
    // message.
    const std::vector<std::pair<const char*, std::function<void(WrdParagraphProperties&)>>> cases = {
        {"right indent", [](WrdParagraphProperties& p) { p.setTrailingIndent(1080); p.setRightIndent(1080); }},
        {"left and first indent", [](WrdParagraphProperties& p) { p.setLeadingIndent(720); p.setFirstLineLeadingIndent(-360); }},
        {"spacing", [](WrdParagraphProperties& p) { p.setSpaceBefore(240); p.setSpaceAfter(120); }},
        {"line spacing", [](WrdParagraphProperties& p) { WrdLineSpaceDescriptor& l = p.getLineSpaceReference(); l.spacing = 360; l.multipleSpacing = 1; }},
        {"alignment", [](WrdParagraphProperties& p) { p.setJustification(eJustifyCenter); }},
        {"keep with next", [](WrdParagraphProperties& p) { p.setKeepFollowingParagraph(1); }},
        {"keep together", [](WrdParagraphProperties& p) { p.setKeepOnOnePage(1); }},
        {"no widow control", [](WrdParagraphProperties& p) { p.setWidowed(0); }},
        {"page break before", [](WrdParagraphProperties& p) { p.setPageBreakBefore(1); }},
        {"outline level", [](WrdParagraphProperties& p) { p.setOutlineLevel(2); }},
        {"border", [](WrdParagraphProperties& p) {
             WrdBorder& b = p.getBorderTopReference();
             b.borderType = 1; b.lineWidth = 8; b.space = 1; b.colour = CsColour(0xFF0000); }},
        {"shading", [](WrdParagraphProperties& p) {
             WrdShading& s = p.getShadingReference();
             s.pattern = 1; s.foregroundColour = CsColour(0xFFFF00); }},
        {"tab stop", [](WrdParagraphProperties& p) {
             WrdTabDescriptor right;
             right.alignment = 2;
             p.insertTabStopInTabsToBeAdded(0, 2880, right); }},
        {"contextual spacing", [](WrdParagraphProperties& p) { p.setContextualSpacing(1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        open(zvwp::DocumentBuilder().Paragraph("source").Paragraph("after"));
        setOwn(dom(), 0, c.second);
        // Cloned, because this document is gone once the second one is opened and its properties
        // are still needed for comparison.
        std::unique_ptr<SC_ParagraphProperties> source(ownAt(dom(), 0).Clone());
        // Seven units take in the mark after source, so the paste carries a complete paragraph and
        // its settings.
        select(0, 7);
        ClipboardHandler::CopyToClipboard(dom(), *view);
        select(7, 7);
        ClipboardHandler::PasteFromClipboard(dom(), *view);
        view->updateUIState();
        ASSERT_EQ("source\nsource\nafter\n", text());
        // Compares the whole property objects, so a setting that the paste adds is caught as well
        // as one it loses.
        EXPECT_TRUE(*source == ownAt(dom(), 7));

        open(zvwp::DocumentBuilder().Paragraph("target"));
        select(0, 0);
        ClipboardHandler::PasteFromClipboard(dom(), *view);
        view->updateUIState();
        ASSERT_EQ("source\ntarget\n", text());
        EXPECT_TRUE(*source == ownAt(dom(), 0));
        // Undo gives the target back as it was.
        controller->Undo();
        EXPECT_EQ("target\n", text());
        // The second target was opened without setOwn, so after the undo no setting at all may be
        // left on it.
        EXPECT_FALSE(ownAt(dom(), 0).getVeltrixObject()->isAnythingOverridden());
    }
}

// The style travels by name: another document's style of that name, at its
// own index; a document without it gets the settings in effect.
TEST_F(WpClipboard, PastedParagraphTakesTheStyleOfItsName)
{
    open(zvwp::DocumentBuilder().Paragraph("quoted").Paragraph("end"));
    const uint32_t quote = addParagraphStyle(dom(), "Quote");
    // One setting is placed in the style and one on the paragraph, so the results below can be
    // told apart: 900 comes through the style, 60 from the paragraph.
    dom().GetStyleTable()->GetStyleFromIndex(quote)->getVeltrixObject()->getPrimaryParaPropsReference().setTrailingIndent(900);
    setOwn(dom(), 0, [&](WrdParagraphProperties& p) { p.setParagraphStyleIndex(static_cast<uint16_t>(quote)); p.setSpaceAfter(60); });
    select(0, 7);
    ClipboardHandler::CopyToClipboard(dom(), *view);

    open(zvwp::DocumentBuilder().Paragraph("target"));
    addParagraphStyle(dom(), "Other");
    // The name differs in case from Quote and Other takes the place before it, so the match must
    // be by name, ignoring case, and not by the copied index.
    const uint32_t there = addParagraphStyle(dom(), "quote");
    select(0, 0);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    EXPECT_EQ("quoted\ntarget\n", text());
    EXPECT_EQ(there, ownAt(dom(), 0).GetBaseStyleIndex());
    EXPECT_EQ(60u, ownAt(dom(), 0).GetSpaceAfter());

    open(zvwp::DocumentBuilder().Paragraph("target"));
    select(0, 0);
    ClipboardHandler::PasteFromClipboard(dom(), *view);
    EXPECT_EQ(0u, ownAt(dom(), 0).GetBaseStyleIndex());
    // There is no style of that name here, so the index is 0 and the style's 900 has to be written
    // on the paragraph itself.
    EXPECT_EQ(900, ownAt(dom(), 0).getVeltrixObject()->getTrailingIndent());
    EXPECT_EQ(60u, ownAt(dom(), 0).GetSpaceAfter());
}

} // namespace wp_clipboard_test

namespace wp_clipboard_test {

// Settings from a board another program wrote: table membership, style and
// list modifiers are not taken (the target's own stay), what follows a
// damaged modifier is dropped, and a group the parser refuses leaves the
// shared attributes to the paste.
TEST_F(WpClipboard, SettingsFromOutsideAreChecked)
{
    open(zvwp::DocumentBuilder().Paragraph("target"));
    ClipRichTextBase rich(u"ab\u2029");
    pf::Ref<ClipParaFormat> f = paraFormat(0, 3, 1);
    f->set_paragraphSettings(std::vector<uint8_t>{
        0x16, 0x24, 0x01,             // in a table
        0x49, 0x66, 0x01, 0, 0, 0,    // at depth 1
        0x00, 0x46, 0x05, 0x00,       // style 5
        0x0B, 0x46, 0x03, 0x00,       // list 3
        0x06, 0x24, 0x01,             // keep with next
        0x0E, 0x84, 0x10});           // right indent, cut short
    // Both groups get the same bytes, so the checks below hold whichever of the two the paste
    // reads.
    f->set_effectiveSettings(f->paragraphSettings());
    rich.ApplyParaFormat(f);
    // The tail format of length 0 stands for what follows the mark, which leaves the first format
    // to the pasted paragraph.
    rich.ApplyParaFormat(paraFormat(3, 0, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), rich));
    EXPECT_EQ("ab\ntarget\n", text());
    const WrdParagraphProperties& pasted = *ownAt(dom(), 0).getVeltrixObject();
    EXPECT_FALSE(pasted.isParagraphInTableOverridden());
    EXPECT_FALSE(pasted.isTableNestingLevelOverridden());
    EXPECT_EQ(0u, pasted.getParagraphStyleIndex());
    EXPECT_FALSE(pasted.isIndexToListOverridden());
    // Keep with next comes after the four refused modifiers, so skipping them must not stop the
    // reading; only the cut-short one ends it.
    EXPECT_EQ(1u, pasted.getKeepFollowingParagraph());
    EXPECT_FALSE(pasted.isRightIndentOverridden());

    // A shading of the wrong size: the parser refuses the group.
    open(zvwp::DocumentBuilder().Paragraph("target"));
    ClipRichTextBase refused(u"ab\u2029");
    pf::Ref<ClipParaFormat> g = paraFormat(0, 3, 2);
    // A valid keep-with-next modifier comes before the bad shading, to show that a refusal drops
    // the whole group and not just its bad part.
    g->set_paragraphSettings(std::vector<uint8_t>{0x06, 0x24, 0x01, 0x4D, 0xC6, 0x03, 1, 2, 3});
    refused.ApplyParaFormat(g);
    refused.ApplyParaFormat(paraFormat(3, 0, 0));
    ASSERT_TRUE(ClipboardHandler::PasteRichText(dom(), 0, SC_CursorRange(0, 0), refused));
    // Justification 2 comes from the record's shared attribute, which still applies without the
    // group.
    EXPECT_EQ(2u, ownAt(dom(), 0).GetJustification());
    EXPECT_FALSE(ownAt(dom(), 0).getVeltrixObject()->isKeepFollowingParagraphOverridden());
}

} // namespace wp_clipboard_test
