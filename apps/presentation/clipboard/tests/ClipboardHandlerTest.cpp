// The shape-text clipboard: the format convertors both ways (sizes, styles,
// colours, alignment, spacing, indents, tab stops, bullets), copies with
// their breaks and pieces, pastes over selections, and clipboard texts whose
// formats run past the text or number a million, pasted within their text.
#include "apps/presentation/core/tests/ControllerFixture.h"
#include "apps/presentation/core/tests/FieldRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/ClipboardHandler.h"
#include "apps/presentation/clipboard/PZCharFormatConvertor.h"
#include "apps/presentation/clipboard/PZParaFormatConvertor.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "engines/presentation/renderer/PZ_PptRenderer.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "platform/store/PfPasteboard.h"

namespace clipboard_handler_test {

using namespace prezmo_controller_fixture;

// The board file and the pasteboard in a folder of this run's own.
const bool g_home = zvtest::useTempHome("zv-prez-clip");

CsString units(const std::u16string& text)
{
    CsString out;
    for (char16_t c : text)
        out.append(static_cast<unsigned short>(c));
    return out;
}

std::u16string textOf(const PZEngine::ZV_PPT_RichText& text)
{
    std::u16string out;
    for (uint32_t i = 0; i < text.GetLength(); ++i)
        out += char16_t(text.GetSymbol(i));
    return out;
}

// A rich text of the text box's context with the given paragraph run
// lengths and character runs.
boost::shared_ptr<PZEngine::ZV_PPT_RichText> boxText(Loaded& loaded, const std::u16string& text,
                                                     const std::vector<uint32_t>& paragraphs,
                                                     const std::vector<std::pair<uint32_t, PptCharRun>>& characters)
{
    PZEngine::PZ_Object& box = *loaded.slide(0).GetChild(1);
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> rich(
        PZEngine::ZV_PPT_RichText::GetRichText(loaded.presentation(), loaded.slide(0), box));
    rich->ConvertFromString(units(text));
    for (size_t i = 0; i < paragraphs.size(); ++i)
    {
        boost::shared_ptr<PptParaRun> run(new PptParaRun);
        run->m_length = paragraphs[i];
        rich->AddParaRun(uint32_t(i), run);
    }
    for (size_t i = 0; i < characters.size(); ++i)
    {
        boost::shared_ptr<PptCharRun> run(new PptCharRun(characters[i].second));
        run->m_length = characters[i].first;
        rich->AddCharRun(uint32_t(i), run);
    }
    rich->CreateDefaultParaAndCharRuns();
    return rich;
}

pf::Ref<ClipRichTextBase> saved()
{
    pf::Ref<Clipboard> clipboard = Clipboard::Load();
    return clipboard ? clipboard->RichText() : nullptr;
}

void putOnClipboard(const pf::Ref<ClipRichTextBase>& text)
{
    pf::Ref<Clipboard> clipboard = pf::make<Clipboard>();
    clipboard->SetRichText(text);
    clipboard->Save();
}

TEST(PZFormatConvertors, CharacterFormatsBothWays)
{
    Loaded loaded;
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> text = boxText(loaded, u"x", {}, {});
    PptCharProperty plain;
    pf::Ref<ClipCharFormat> copied = PZ_App::PZCharFormatConvertor::createWithCharProps(&plain, text.get(), 3, 4);
    EXPECT_EQ(240u, copied->height());
    EXPECT_EQ(3u, copied->StartPos());
    EXPECT_EQ(4u, copied->NumChars());
    EXPECT_TRUE(copied->hasValidProps());
    EXPECT_TRUE(copied->fontNameOverridden()); // font 0 of the presentation

    // A scheme colour copies as the scheme's RGB and pastes as explicit.
    PptCharProperty scheme;
    scheme.m_attributeMask = PptCharProperty::ColourDefined | PptCharProperty::SizeDefined;
    scheme.m_size = 18;
    scheme.m_colour.m_index = 4;
    scheme.setUnderline(false);
    const CsColour fills = text->GetSchemableColor(4);
    copied = PZ_App::PZCharFormatConvertor::createWithCharProps(&scheme, text.get(), 0, 1);
    EXPECT_EQ(360u, copied->height());
    EXPECT_EQ((uint32_t(fills.red) << 16) | (uint32_t(fills.green) << 8) | fills.blue, copied->color());

    copied->set_height(250);
    copied->set_bold(false);
    PptCharRun run;
    PZ_App::PZCharFormatConvertor::UpdateChars(&run, &loaded.dom(), text.get(), copied.get());
    EXPECT_EQ(12, run.m_properties.m_size);
    EXPECT_EQ(PptColor::Explicit, run.m_properties.m_colour.m_index);
    EXPECT_EQ(fills.red, run.m_properties.m_colour.m_colour.red);
    EXPECT_FALSE(run.m_properties.m_styleMask & PptCharProperty::Bold);      // bold left to the style
    EXPECT_TRUE(run.m_properties.m_styleMask & PptCharProperty::Underline);  // underline explicitly off
    EXPECT_FALSE(run.m_properties.m_style & PptCharProperty::Underline);
    EXPECT_EQ(1u, run.m_length);

    // A font the presentation lacks is added; invalid formats change nothing.
    const uint32_t fonts = loaded.presentation().FontTable().FontCount();
    copied->set_fontNameOverridden(true);
    copied->set_fontName(std::u16string(u"Pasted Face"));
    PZ_App::PZCharFormatConvertor::UpdateChars(&run, &loaded.dom(), text.get(), copied.get());
    EXPECT_EQ(fonts + 1, loaded.presentation().FontTable().FontCount());
    EXPECT_EQ(int(fonts), run.m_properties.m_font);
    PptCharRun untouched;
    copied->setHasValidProps(false);
    PZ_App::PZCharFormatConvertor::UpdateChars(&untouched, &loaded.dom(), text.get(), copied.get());
    EXPECT_EQ(0u, untouched.m_length);
    EXPECT_EQ(0, untouched.m_properties.m_attributeMask);
}

TEST(PZFormatConvertors, ParagraphFormatsBothWays)
{
    Loaded loaded;
    typedef PZ_App::PZParaFormatConvertor Para;
    EXPECT_EQ(100, Para::convertPptPointsToTwips(40));
    EXPECT_EQ(40, Para::convertTwipsToPptPoints(100));
    EXPECT_EQ(-1, Para::convertTwipsToPptPoints(-3));
    EXPECT_EQ(858993459, Para::convertTwipsToPptPoints(2147483647)); // no overflow
    // Every value (a line spacing's percentage, a length in units) comes
    // back from its twips as it was, odd ones too.
    for (int32_t units : {93, -93, 1, -1, 117, 40, 32767, -32768})
    {
        SCOPED_TRACE(units);
        EXPECT_EQ(units, Para::convertTwipsToPptPoints(Para::convertPptPointsToTwips(units)));
    }

    PptParaProperty p;
    p.m_mask = PptParaProperty::AlignmentDefined | PptParaProperty::SpaceBeforeDefined |
               PptParaProperty::LineSpacingDefined | PptParaProperty::LeftMarginDefined | PptParaProperty::IndentDefined;
    p.m_alignment = 3;
    p.m_spaceBefore = 40;
    p.m_lineSpacing = 100;
    p.m_leftMargin = 30;
    p.m_indent = 90;
    p.m_bulletFlags = 1;
    p.addTab(PptTab(0, 720));
    p.addTab(PptTab(1, 1440));
    pf::Ref<ClipParaFormat> copied = Para::createWithParaProps(&p, 2, &loaded.dom(), 0, 5);
    EXPECT_EQ(4u, copied->justification());
    EXPECT_EQ(100, copied->spaceBefore());
    EXPECT_EQ(3u, copied->lineSpacingMethod());
    EXPECT_EQ(250, copied->lineSpacing());
    EXPECT_EQ(75, copied->leadingIndent());
    EXPECT_EQ(150, copied->firstLineLeadingIndent());
    EXPECT_EQ(2u, copied->listFormatOverridenIndex());
    EXPECT_EQ(2u, copied->listLevel());
    ASSERT_TRUE(copied->tabStops());
    EXPECT_EQ(u"720-0 1440-1", *copied->tabStops());

    copied->set_bulletChar(std::u16string(u"ab"));
    copied->set_bulletFontOverridden(true);
    copied->set_bulletFont(std::u16string(u"Bullet Face"));
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> text = boxText(loaded, u"x", {}, {});
    const uint32_t fonts = loaded.presentation().FontTable().FontCount();
    PptParaRun run;
    Para::UpdateProps(&run, &loaded.dom(), copied.get(), text.get());
    const PptParaProperty& q = run.m_properties;
    EXPECT_EQ(4, q.m_alignment);
    EXPECT_EQ(-40, q.m_spaceBefore);
    EXPECT_EQ(100, q.m_lineSpacing);
    EXPECT_EQ(30, q.m_leftMargin);
    EXPECT_EQ(90, q.m_indent);
    EXPECT_EQ(0x2022, q.m_bulletChar);
    EXPECT_EQ(1, q.m_bulletFlags & 1);
    // The bullet font the presentation lacked: added, never -1.
    EXPECT_EQ(fonts + 1, loaded.presentation().FontTable().FontCount());
    EXPECT_EQ(int(fonts), q.m_bulletFont);
    EXPECT_TRUE(q.m_bulletFlags & 0x2);
    ASSERT_EQ(2u, q.getTabCount());
    EXPECT_EQ(720, q.getTab(0)->m_position);
    EXPECT_EQ(0, q.getTab(0)->m_type);
    EXPECT_EQ(1440, q.getTab(1)->m_position);
    EXPECT_EQ(1, q.getTab(1)->m_type);
    EXPECT_EQ(5u, run.m_length);

    copied->set_tabStops(std::u16string());
    PptParaRun bare;
    Para::UpdateProps(&bare, &loaded.dom(), copied.get());
    EXPECT_EQ(0u, bare.m_properties.getTabCount());
    EXPECT_FALSE(bare.m_properties.m_mask & PptParaProperty::TabStopsDefined);
}

TEST(ClipboardHandler, CopiesWithBreaksAndPieces)
{
    Loaded loaded;
    PptCharRun bold;
    bold.m_properties.setBold(true);
    // "ab" and "cd" as two paragraphs without a break between them; a line
    // feed inside the second paragraph and one ending it; a bold run across
    // the break.
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> text =
        boxText(loaded, u"ab\rc\nd\n", {3, 4}, {{2, PptCharRun()}, {3, bold}, {2, PptCharRun()}});
    PZ_App::ClipboardHandler::doTextCopy(loaded.dom(), text);
    pf::Ref<ClipRichTextBase> clip = saved();
    ASSERT_TRUE(clip);
    EXPECT_EQ(u"ab\u2029c\u2028d\u2029", clip->Text());
    ASSERT_EQ(2u, clip->ParagraphCount());
    EXPECT_EQ(0u, clip->ParaFormat(0)->StartPos());
    EXPECT_EQ(3u, clip->ParaFormat(0)->NumChars());
    EXPECT_EQ(4u, clip->ParaFormat(1)->NumChars());
    // The bold run (2, 3) is cut after the separator: (2, 1) and (3, 2).
    ASSERT_EQ(4u, clip->CharRunsCount());
    EXPECT_EQ(2u, clip->CharFormatByInd(1)->StartPos());
    EXPECT_EQ(1u, clip->CharFormatByInd(1)->NumChars());
    EXPECT_TRUE(clip->CharFormatByInd(1)->bold());
    EXPECT_EQ(3u, clip->CharFormatByInd(2)->StartPos());
    EXPECT_EQ(2u, clip->CharFormatByInd(2)->NumChars());
    EXPECT_TRUE(clip->CharFormatByInd(2)->bold());
    EXPECT_FALSE(clip->CharFormatByInd(3)->bold());
    EXPECT_EQ(7u, PZ_App::ClipboardHandler::GetClipboardTextLength());
    EXPECT_EQ(u'c', PZ_App::ClipboardHandler::GetClipboardSymbolByIndex(3));
    EXPECT_EQ(0, PZ_App::ClipboardHandler::GetClipboardSymbolByIndex(-1));
    EXPECT_EQ(0, PZ_App::ClipboardHandler::GetClipboardSymbolByIndex(7));

    // Two paragraphs of which the first has no break get one.
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> open = boxText(loaded, u"abcd", {2, 2}, {});
    PZ_App::ClipboardHandler::doTextCopy(loaded.dom(), open);
    EXPECT_EQ(u"ab\u2029cd", saved()->Text());
}

TEST(ClipboardHandler, CopyAndPasteThroughTheShape)
{
    Loaded loaded;
    ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(1, false));
    PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
    shape.StartTextEditing();
    ASSERT_TRUE(shape.SetBold(0, 3, true)); // "Box" bold
    shape.SetSelectedTextRange(PZ_App::PzTextRange{0, 3});
    PZ_App::ClipboardHandler::CopyToClipboard(loaded.dom(), &shape);
    ASSERT_TRUE(saved());
    EXPECT_EQ(u"Box", saved()->Text());
    // Pasted over " text": the selection goes first, the bold comes along.
    shape.SetSelectedTextRange(PZ_App::PzTextRange{3, 5});
    PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
    EXPECT_EQ(u"BoxBox\u000B", shape.CopyText(0, shape.GetTextLength()));
    EXPECT_EQ(1, shape.IsBold(3, 3));
    // An empty selection copies nothing; an empty clipboard pastes nothing.
    shape.SetSelectedTextRange(PZ_App::PzTextRange{1, 0});
    PZ_App::ClipboardHandler::CopyToClipboard(loaded.dom(), &shape);
    EXPECT_EQ(u"Box", saved()->Text());
    putOnClipboard(pf::make<ClipRichTextBase>(std::u16string()));
    shape.SetSelectedTextRange(PZ_App::PzTextRange{0, 2});
    PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
    EXPECT_EQ(u"BoxBox\u000B", shape.CopyText(0, shape.GetTextLength()));
    EXPECT_EQ(0u, PZ_App::ClipboardHandler::GetClipboardTextLength());
    shape.FinishTextEditing();
    EXPECT_EQ(1u, loaded.dom().GetUndoManager().undoCount());
}

TEST(ClipboardHandler, PastedRunsStayWithinTheText)
{
    Loaded loaded;
    ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(1, false));
    PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
    const auto paragraph = [](uint32_t start, uint32_t count) {
        pf::Ref<ClipParaFormat> f = pf::make<ClipParaFormat>();
        f->setStartPos(start);
        f->setNumChars(count);
        return f;
    };
    const auto characters = [](uint32_t count) {
        pf::Ref<ClipCharFormat> f = pf::make<ClipCharFormat>();
        f->setHasValidProps(true);
        f->setNumChars(count);
        f->set_height(480);
        return f;
    };
    // Two paragraphs with their formats.
    pf::Ref<ClipRichTextBase> two = pf::make<ClipRichTextBase>(std::u16string(u"A\u2029B"));
    two->ApplyParaFormat(paragraph(0, 2));
    two->ApplyParaFormat(paragraph(2, 1));
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> rt =
        PZ_App::ClipboardHandler::createPptRichTextFromClipboard(loaded.dom(), &shape, two.get());
    EXPECT_EQ(u"A\rB", textOf(*rt));
    ASSERT_EQ(2u, rt->GetParaRunCount());
    EXPECT_EQ(2u, rt->GetParaRunByInd(0)->m_length);
    EXPECT_EQ(1u, rt->GetParaRunByInd(1)->m_length);
    ASSERT_EQ(1u, rt->GetCharRunCount()); // no character formats: one default run
    EXPECT_EQ(3u, rt->GetCharRunByInd(0)->m_length);

    // Formats past the text, and a million of them: cut to the text.
    pf::Ref<ClipRichTextBase> wild = pf::make<ClipRichTextBase>(std::u16string(u"abc\u2028def"));
    wild->ApplyParaFormat(paragraph(0, 5));
    wild->ApplyParaFormat(paragraph(5, 4000000000u));
    wild->ApplyCharFormat(characters(0));
    wild->ApplyCharFormat(characters(2));
    for (int i = 0; i < 1000000; ++i)
        wild->ApplyCharFormat(characters(0xFFFFFFFFu));
    rt = PZ_App::ClipboardHandler::createPptRichTextFromClipboard(loaded.dom(), &shape, wild.get());
    EXPECT_EQ(u"abc\ndef", textOf(*rt));
    ASSERT_EQ(2u, rt->GetParaRunCount());
    EXPECT_EQ(5u, rt->GetParaRunByInd(0)->m_length);
    EXPECT_EQ(2u, rt->GetParaRunByInd(1)->m_length);
    ASSERT_EQ(2u, rt->GetCharRunCount());
    EXPECT_EQ(2u, rt->GetCharRunByInd(0)->m_length);
    EXPECT_EQ(5u, rt->GetCharRunByInd(1)->m_length);
    EXPECT_EQ(24, rt->GetCharRunByInd(1)->m_properties.m_size);
    // A short format list leaves the rest to its last run.
    pf::Ref<ClipRichTextBase> short_ = pf::make<ClipRichTextBase>(std::u16string(u"abcdef"));
    short_->ApplyParaFormat(paragraph(0, 2));
    rt = PZ_App::ClipboardHandler::createPptRichTextFromClipboard(loaded.dom(), &shape, short_.get());
    ASSERT_EQ(1u, rt->GetParaRunCount());
    EXPECT_EQ(6u, rt->GetParaRunByInd(0)->m_length);
    // Pasted into the shape: the break a paragraph break.
    putOnClipboard(two);
    shape.StartTextEditing();
    shape.SetSelectedTextRange(PZ_App::PzTextRange{0, 0});
    PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
    EXPECT_EQ(u"A\rBBox text\u000B", shape.CopyText(0, shape.GetTextLength()));
    shape.FinishTextEditing();
}

// Board files cut short at every length end in an error or a text that
// pastes within itself.
TEST(ClipboardHandler, TruncatedBoardsEndCleanly)
{
    Loaded loaded;
    ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(1, false));
    PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
    const std::string bytes =
        zvtest::readFile(ZV_SOURCE_DIR "/fuzz/seeds/prez_clipboard/formatted-paragraph.bin");
    ASSERT_LT(1000u, bytes.size());
    int read = 0, refused = 0;
    for (size_t cut = 0; cut <= bytes.size(); cut += 7)
    {
        pf::Ref<ClipRichTextBase> clip;
        try
        {
            clip = ClipboardReadFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1, e.m_code);
            ++refused;
            continue;
        }
        ++read;
        boost::shared_ptr<PZEngine::ZV_PPT_RichText> rt =
            PZ_App::ClipboardHandler::createPptRichTextFromClipboard(loaded.dom(), &shape, clip.get());
        ASSERT_TRUE(rt);
    }
    EXPECT_LT(0, refused);
    // The whole file reads: the copied line with its break.
    pf::Ref<ClipRichTextBase> whole = ClipboardReadFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    ASSERT_TRUE(whole);
    EXPECT_EQ(u"Box text\u2029", whole->Text());
    (void)read;
}

// The slide-number, date and footer fields of a copied range travel with it:
// the board and the pasteboard read as the slide shows them, and a paste
// (in the same text, or on another slide of another presentation) puts them
// back as fields, one undo step with the rest of the editing.
TEST(ClipboardHandler, FieldsTravelThroughTheClipboard)
{
    const std::u16string start = u"Sans text, page *, d *, f *, g *\rSerif *, * with a hyperlink";
    const auto at2Jan2027 = [] {
        std::tm t = {};
        t.tm_year = 127;
        t.tm_mday = 2;
        t.tm_hour = 9;
        return t;
    };
    std::u16string shown;
    {
        Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
        loaded.dom().GetRenderer()->GetRenderer()->setClock(at2Jan2027);
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        field_records::addOtherFields(shape.GetShape());
        const std::string before = "n16 d21 f26 g31 h39 r42";
        ASSERT_EQ(before, field_records::fieldRecords(shape.GetShape()));
        shape.StartTextEditing();
        // "page 1, d *, f *, g *": the slide number shows as its digit.
        shape.SetSelectedTextRange(PZ_App::PzTextRange{11, 21});
        PZ_App::ClipboardHandler::CopyToClipboard(loaded.dom(), &shape);
        pf::Ref<ClipRichTextBase> clip = saved();
        ASSERT_TRUE(clip);
        shown = clip->Text();
        EXPECT_EQ(u"page 1, d January 02, 2027, f Records footer, g 01/02/2027", shown);
        // Other programs get the same text.
        EXPECT_EQ(shown, pf::Pasteboard::general().string());
        ASSERT_EQ(4u, clip->fieldFormats().size());
        EXPECT_EQ(5u, clip->fieldFormats()[0]->StartPos());
        EXPECT_EQ(1u, clip->fieldFormats()[0]->NumChars());
        EXPECT_EQ(10u, clip->fieldFormats()[1]->StartPos());
        EXPECT_EQ(16u, clip->fieldFormats()[1]->NumChars());
        EXPECT_EQ(3u, clip->fieldFormats()[1]->formatIndex());

        // Pasted over "Serif": four fields more, at their places.
        shape.SetSelectedTextRange(PZ_App::PzTextRange{33, 5});
        PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
        shape.FinishTextEditing();
        const std::u16string text = shape.CopyText(0, shape.GetTextLength());
        EXPECT_EQ(u"Sans text, page *, d *, f *, g *\rpage *, d *, f *, g * *, * with a hyperlink", text);
        const std::string after = "n16 d21 f26 g31 n38 d43 f48 g53 h55 r58";
        EXPECT_EQ(after, field_records::fieldRecords(shape.GetShape()));
        EXPECT_EQ(1u, loaded.dom().GetUndoManager().undoCount());
        ASSERT_TRUE(loaded.controller->Undo());
        EXPECT_EQ(before, field_records::fieldRecords(shape.GetShape()));
        EXPECT_EQ(start, shape.CopyText(0, shape.GetTextLength()));
        ASSERT_TRUE(loaded.controller->Redo());
        EXPECT_EQ(after, field_records::fieldRecords(shape.GetShape()));
        EXPECT_EQ(text, shape.CopyText(0, shape.GetTextLength()));
    }

    // On slide 2 of another presentation: the number shows as 2 while
    // editing and is a field again when editing ends.
    Loaded other;
    other.controller->SetSelectedSlideIndex(1, false);
    ASSERT_TRUE(other.controller->SelectObjectByShapeInd(1, false));
    PZ_App::PrezmoShapeController& body = *other.controller->GetSelectedShapeController();
    body.StartTextEditing();
    const int length = body.GetTextLength();
    body.SetSelectedTextRange(PZ_App::PzTextRange{0, 0});
    PZ_App::ClipboardHandler::PasteFromClipboard(other.dom(), &body);
    EXPECT_EQ(u"page 2, d *, f *, g *", body.CopyText(0, 21));
    EXPECT_EQ(length + 21, body.GetTextLength());
    body.FinishTextEditing();
    EXPECT_EQ(u"page *, d *, f *, g *", body.CopyText(0, 21));
    EXPECT_EQ("n5 d10 f15 g20", field_records::fieldRecords(body.GetShape()));

    // The header and the date of its own format show nothing on a slide:
    // the board has no character for them, and a paste gives them their
    // placeholders back.
    {
        Loaded loaded(ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/handouts.ppt");
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(0, false));
        PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        field_records::addOtherFields(shape.GetShape());
        shape.StartTextEditing();
        shape.SetSelectedTextRange(PZ_App::PzTextRange{33, 11}); // "Serif *, * "
        PZ_App::ClipboardHandler::CopyToClipboard(loaded.dom(), &shape);
        pf::Ref<ClipRichTextBase> clip = saved();
        ASSERT_TRUE(clip);
        EXPECT_EQ(u"Serif ,  ", clip->Text());
        ASSERT_EQ(2u, clip->fieldFormats().size());
        EXPECT_EQ(6u, clip->fieldFormats()[0]->StartPos());
        EXPECT_EQ(0u, clip->fieldFormats()[0]->NumChars());
        EXPECT_EQ(8u, clip->fieldFormats()[1]->StartPos());
        shape.SetSelectedTextRange(PZ_App::PzTextRange{0, 0});
        PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
        shape.FinishTextEditing();
        EXPECT_EQ(u"Serif *, * Sans text, page *, d *, f *, g *\rSerif *, * with a hyperlink",
                  shape.CopyText(0, shape.GetTextLength()));
        EXPECT_EQ("h6 r9 n27 d32 f37 g42 h50 r53", field_records::fieldRecords(shape.GetShape()));
    }
}

} // namespace clipboard_handler_test

namespace clipboard_handler_test {

std::u16string nameOf(const CsString& name)
{
    return std::u16string(name.m_pBuffer, name.m_pBuffer + name.m_ulCount);
}

// The font entries the document's font collection holds, as saved.
uint32_t collectedFonts(Loaded& loaded)
{
    PZEngine::PZ_Object* document = loaded.presentation().GetDocument();
    PZEngine::PZ_Object* environment = document ? document->GetChildByType(1010) : nullptr;
    PZEngine::PZ_Object* collection = environment ? environment->GetChildByType(2005) : nullptr;
    return collection ? collection->NumChildren() : 0;
}

// A paste whose font the presentation lacks adds it, as does a font chosen
// for the whole text outside editing; undoing the step takes the font out
// of the presentation again (so that its file lists no font nothing uses)
// and redoing puts it back for the text.
TEST(ClipboardHandler, UndoneFontOfAPasteGoes)
{
    pf::Ref<ClipRichTextBase> clip = pf::make<ClipRichTextBase>(u"Mono");
    pf::Ref<ClipCharFormat> format = pf::make<ClipCharFormat>();
    format->setRange({0, 4});
    format->set_height(240);
    format->set_fontNameOverridden(true);
    format->set_fontName(std::u16string(u"Zelvane Mono"));
    clip->ApplyCharFormat(format);
    for (const bool paste : {true, false})
    {
        SCOPED_TRACE(paste ? "paste" : "font chosen");
        putOnClipboard(clip);
        Loaded loaded;
        PZEngine::PZ_FontTable& fonts = loaded.presentation().FontTable();
        const uint32_t before = fonts.FontCount(), entries = collectedFonts(loaded);
        ASSERT_GT(entries, 0u);
        ASSERT_TRUE(loaded.controller->SelectObjectByShapeInd(1, false));
        PZ_App::PrezmoShapeController& shape = *loaded.controller->GetSelectedShapeController();
        if (paste)
        {
            shape.StartTextEditing();
            shape.SetSelectedTextRange(PZ_App::PzTextRange{0, 0});
            PZ_App::ClipboardHandler::PasteFromClipboard(loaded.dom(), &shape);
            shape.FinishTextEditing();
        }
        else
            ASSERT_TRUE(shape.SetFont(u"Zelvane Mono", 0, 0, shape.GetTextLength()));
        ASSERT_EQ(before + 1, fonts.FontCount());
        EXPECT_EQ(u"Zelvane Mono", nameOf(fonts.GetFontName(before)));
        EXPECT_EQ(entries + 1, collectedFonts(loaded));

        ASSERT_TRUE(loaded.controller->Undo());
        EXPECT_EQ(before, fonts.FontCount());
        EXPECT_EQ(entries, collectedFonts(loaded));
        ASSERT_TRUE(loaded.controller->Redo());
        ASSERT_EQ(before + 1, fonts.FontCount());
        EXPECT_EQ(u"Zelvane Mono", nameOf(fonts.GetFontName(before)));
        EXPECT_EQ(entries + 1, collectedFonts(loaded));
        ASSERT_TRUE(shape.GetCharRun(0));
        EXPECT_EQ(before, shape.GetCharRun(0)->m_properties.m_font);
    }
}

} // namespace clipboard_handler_test
