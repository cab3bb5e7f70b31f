// The shape controller's text formatting: formats merged over a range with
// fixed rules for mixed values, and one attribute applied to a range of a
// copy of the text, which goes back to the shape through the text-change
// path (joining the editing's step, or a step of its own).
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/commands/ObjectAndDescendant.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"
#include "platform/runtime/PfNotificationCenter.h"

namespace ORX {
namespace PZ_App {

namespace {

typedef AggregateCommand<PZEngine::CommandVisitor> Aggregate;
// Stands for differing fonts in a merged property. As a signed 16-bit value it is negative, which
// is how GetFontName tells it from a font index.
const uint16_t kMixedFont = 0xFFFE;

// The range a format is applied to: -1 the whole text, a bare caret the
// character after it, and a range reaching the last real character takes
// the end marker (or the last code unit) along.
bool formatRange(const PZEngine::ZV_PPT_RichText& text, int start, int length, uint32_t& first, uint32_t& count)
{
    if (start < 0 || length < -1)
        return false;
    const int64_t total = text.GetLength();
    int64_t n = length == -1 ? total : length;
    // A caret at 3 in a text of 10 gives first 3 and count 1.
    if (n == 0)
        n = 1;
    // With a total of 6, start 2 and length 3 end at 5, which is total - 1, so the count becomes 4
    // and position 5 is formatted as well. A caret just before the last character grows in the
    // same way, from 1 to 2.
    if (int64_t(start) + n == total - 1)
        ++n;
    // Keeps first + count within 32 bits, since the callers add the two as uint32_t to get the end
    // of the range.
    if (n > 0xFFFFFFFFll - start)
        return false;
    first = uint32_t(start);
    count = uint32_t(n);
    return true;
}

// A range read by the merges: -1 the whole text, 0 one character.
uint32_t mergedEnd(const PZEngine::ZV_PPT_RichText& text, int start, int length)
{
    // The end is exclusive and is not cut to the text: start 4 with length -1 in a text of 10
    // gives 14. The 64-bit sum avoids an int overflow, and a negative length other than -1 counts
    // as 0.
    const int64_t n = length == -1 ? int64_t(text.GetLength()) : length == 0 ? 1 : length;
    const int64_t end = int64_t(std::max(0, start)) + std::max<int64_t>(0, n);
    return uint32_t(std::min<int64_t>(end, 0xFFFFFFFFll));
}

// Appends code unit by code unit, so surrogate pairs pass through as their two halves.
CsString engineString(const std::u16string& text)
{
    CsString out;
    for (char16_t unit : text)
        out.append(static_cast<unsigned short>(unit));
    return out;
}

std::u16string platformString(const CsString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.m_pBuffer), text.m_ulCount);
}

} // namespace

// Answers true when the change ran to its end without throwing, even if it returned early and
// altered nothing. A shape without styled text is refused before the change runs, which lets the
// changes use the result of copyText without a null check.
template <class F>
bool PrezmoShapeController::guardedText(const char* what, F change)
{
    PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(m_shape);
    if (!textable)
        return false;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> before;
    ObjectOrNothing<int32_t> anchor;
    try
    {
        // Both snapshots must be taken before the change runs, because the change may already have
        // altered the shape when it throws.
        before = copyText();
        anchor = textable->GetTextAnchor();
        change();
        return true;
    }
    catch (...)
    {
        // Putting the text back can throw as well. That second exception is swallowed here so that
        // the caller still gets false and no exception leaves the setter.
        try
        {
            if (before)
                before->ApplyRichText(m_shape);
            textable->SetTextAnchor(anchor);
        }
        catch (...)
        {
        }
        ChLogF("shape controller: %s failed; the text is as it was\n", what);
        return false;
    }
}

// Walks the character runs from the one holding start up to the end of the range and collects
// size, font, three styles and colour separately. An attribute that no run gives comes from the
// text's default run. Differing values are treated by attribute: the smallest size negated, a
// marker for the font, the first value for a style, and no colour at all.
void PrezmoShapeController::GetMergedCharRun(PZEngine::ZV_PPT_RichText& text, PptCharProperty& out, int start,
                                             int length) const
{
    const PptCharRun* defaults = text.GetDefCharRun().get();
    // Stands in when the text has no default run. It is declared at this level because D may refer
    // to it until the function ends.
    PptCharProperty none;
    const PptCharProperty& D = defaults ? defaults->m_properties : none;
    uint32_t pos = start < 0 ? PZEngine::ZV_RichText::None : text.GetStartCharRunPos(uint32_t(start));
    const uint32_t end = mergedEnd(text, start, length);
    PptCharProperty probe;
    // The probe's content is not used; the call just tells whether there are properties at this
    // position. A negative start or a position without properties answers the defaults unchanged.
    if (pos == PZEngine::ZV_RichText::None || !text.GetCharProps(probe, pos))
    {
        out = D;
        return;
    }
    PptCharProperty running;
    text.MergeCharProperty(running, pos);
    bool haveFont = false, haveSize = false, sizesMixed = false;
    uint16_t font = 0, smallest = 0;
    const uint16_t styles[3] = {PptCharProperty::Bold, PptCharProperty::Italic, PptCharProperty::Underline};
    bool haveStyle[3] = {false, false, false}, styleValue[3] = {false, false, false}, styleMixed[3] = {false, false, false};
    bool haveColour = false, coloursMixed = false;
    CsColour colour;
    while (pos < end)
    {
        if ((running.m_attributeMask & PptCharProperty::SizeDefined) && running.m_size > 0)
        {
            // Once sizes differ the flag stays set, while the minimum goes on being updated: 18,
            // 12, 24 ends as mixed with 12. A size of 0 was left out by the condition above.
            if (!sizesMixed && haveSize && smallest != running.m_size)
                sizesMixed = true;
            smallest = haveSize ? std::min(smallest, running.m_size) : running.m_size;
            haveSize = true;
        }
        if (running.m_attributeMask & PptCharProperty::FontDefined)
        {
            // After a difference the marker stays, as a later run's index that differs from it
            // sets the marker again.
            if (!haveFont)
                font = running.m_font;
            else if (font != running.m_font)
                font = kMixedFont;
            haveFont = true;
        }
        // A style counts just where the run's style mask says it is given. After the first
        // conflict the style is skipped, so styleValue keeps what the first run giving it said.
        for (int i = 0; i < 3; ++i)
            if ((running.m_styleMask & styles[i]) && !styleMixed[i])
            {
                const bool value = (running.m_style & styles[i]) != 0;
                if (!haveStyle[i])
                    styleValue[i] = value;
                else if (styleValue[i] != value)
                    styleMixed[i] = true;
                haveStyle[i] = true;
            }
        if ((running.m_attributeMask & PptCharProperty::ColourDefined) && !coloursMixed)
        {
            // Scheme colours are resolved before comparing, so a scheme colour and an explicit
            // colour with the same value count as equal.
            const CsColour c = running.m_colour.m_index == PptColor::Explicit
                                   ? running.m_colour.m_colour
                                   : text.GetSchemableColor(uint32_t(running.m_colour.m_index));
            if (!haveColour)
                colour = c;
            else if (colour != c)
                coloursMixed = true;
            haveColour = true;
        }
        const uint32_t step = text.GetCharRunLen(pos);
        // A run length of 0 would loop forever and a wrapped position would start again near the
        // front, so both end the walk.
        if (step == 0 || pos + step < pos)
            break;
        pos += step;
        // Starts from an empty property again, so that attributes of the previous run are not
        // taken for those of the next.
        running = PptCharProperty();
        text.MergeCharProperty(running, pos);
    }

    if (!haveFont && (D.m_attributeMask & PptCharProperty::FontDefined))
    {
        font = D.m_font;
        haveFont = true;
    }
    if (haveFont)
    {
        out.m_font = font;
        out.m_attributeMask = uint16_t(out.m_attributeMask | PptCharProperty::FontDefined);
    }
    // Sizes 18 and 12 are stored as -12 in the unsigned field, that is 65524. Readers must cast to
    // int16_t to see the sign, as GetFontSize does.
    out.m_size = !haveSize ? D.m_size : sizesMixed ? uint16_t(-int16_t(smallest)) : smallest;
    out.m_attributeMask = uint16_t(out.m_attributeMask | PptCharProperty::SizeDefined);
    for (int i = 0; i < 3; ++i)
    {
        // Unlike font and colour, a style always gets a definite value here, from the runs or else
        // from the defaults.
        const bool value = haveStyle[i] ? styleValue[i] : (D.m_style & styles[i]) != 0;
        if (i == 0)
            out.setBold(value);
        else if (i == 1)
            out.setItalic(value);
        else
            out.setUnderline(value);
    }
    // Differing colours do not fall back to the default colour; the attribute is reported as not
    // given, and GetTextColor then answers false.
    bool given = false;
    if (!coloursMixed)
    {
        if (haveColour)
            given = true;
        else if (D.m_attributeMask & PptCharProperty::ColourDefined)
        {
            colour = D.m_colour.m_index == PptColor::Explicit ? D.m_colour.m_colour
                                                              : text.GetSchemableColor(uint32_t(D.m_colour.m_index));
            given = true;
        }
    }
    if (given)
    {
        out.m_colour.m_colour = colour;
        // The colour has been resolved by now, so the index must say explicit; a scheme index
        // would make a reader look it up again.
        out.m_colour.m_index = PptColor::Explicit;
        out.m_attributeMask = uint16_t(out.m_attributeMask | PptCharProperty::ColourDefined);
    }
    else
        out.m_attributeMask = uint16_t(out.m_attributeMask & ~PptCharProperty::ColourDefined);
}

// The paragraph counterpart of GetMergedCharRun, for alignment and bullets. The mask bits of out
// carry the answer: a cleared bit means no common value, and the field beside it must then not be
// read.
void PrezmoShapeController::GetMergedParaRun(PZEngine::ZV_PPT_RichText& text, PptParaProperty& out, int start,
                                             int length) const
{
    uint32_t pos = start < 0 ? PZEngine::ZV_RichText::None : text.GetStartParaRunPos(uint32_t(start));
    const uint32_t end = mergedEnd(text, start, length);
    PptParaProperty probe;
    if (pos == PZEngine::ZV_RichText::None || !text.GetParaProps(probe, pos))
    {
        text.GetDefParaProps(out, nullptr);
        return;
    }
    PptParaProperty running;
    text.MergeParaProperty(running, pos);
    bool haveAlignment = false, alignmentMixed = false, bulleted = false, notAll = false;
    int32_t alignment = 0;
    while (pos < end)
    {
        if (running.m_mask & PptParaProperty::AlignmentDefined)
        {
            if (!haveAlignment)
                alignment = running.m_alignment;
            else if (alignment != running.m_alignment)
                alignmentMixed = true;
            haveAlignment = true;
        }
        // A bullet needs both the mask bit and the lowest flag bit. A run that defines its bullet
        // as off has the mask bit alone and counts as not bulleted.
        const bool bullet = (running.m_mask & PptParaProperty::HasBullet) && (running.m_bulletFlags & 1);
        if (!bulleted)
            bulleted = bullet;
        else if (!bullet)
            notAll = true;
        // The same guard against a zero or wrapping step as in the character walk.
        const uint32_t step = text.GetParaRunLen(pos);
        if (step == 0 || pos + step < pos)
            break;
        pos += step;
        running.reset();
        text.MergeParaProperty(running, pos);
    }
    // The default run is asked just when no paragraph gave an alignment. Differing alignments
    // leave haveAlignment set, so they skip this and end with the bit cleared.
    if (!haveAlignment)
    {
        const PptParaRun* defaults = text.GetDefParaRun().get();
        if (defaults && (defaults->m_properties.m_mask & PptParaProperty::AlignmentDefined))
        {
            alignment = defaults->m_properties.m_alignment;
            haveAlignment = true;
        }
    }
    if (haveAlignment && !alignmentMixed)
    {
        out.m_alignment = alignment;
        out.m_mask |= PptParaProperty::AlignmentDefined;
    }
    else
        out.m_mask &= ~uint32_t(PptParaProperty::AlignmentDefined);
    if (bulleted && !notAll)
    {
        out.m_bulletFlags = uint16_t(out.m_bulletFlags | 1);
        out.m_mask |= PptParaProperty::HasBullet;
    }
    else
        out.m_mask &= ~uint32_t(PptParaProperty::HasBullet);
}

namespace {

// Shared by the character getters below, which each merge over a fresh copy of the shape's text,
// so calling several of them in a row repeats the whole walk.
PptCharProperty merged(const PrezmoShapeController& shape, PZEngine::ZV_PPT_RichText& text, int start, int length)
{
    PptCharProperty out;
    shape.GetMergedCharRun(text, out, start, length);
    return out;
}

} // namespace

// In a mixed range the first run that gives the style decides: on followed by off answers 1, off
// followed by on answers 0. A shape without styled text answers 0. Italic and underline work the
// same way.
int PrezmoShapeController::IsBold(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    return text && (merged(*this, *text, start, length).m_style & PptCharProperty::Bold) ? 1 : 0;
}

int PrezmoShapeController::IsItalic(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    return text && (merged(*this, *text, start, length).m_style & PptCharProperty::Italic) ? 1 : 0;
}

int PrezmoShapeController::IsUnderline(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    return text && (merged(*this, *text, start, length).m_style & PptCharProperty::Underline) ? 1 : 0;
}

std::u16string PrezmoShapeController::GetFontName(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return std::u16string();
    const PptCharProperty property = merged(*this, *text, start, length);
    // Differing fonts and a missing font both answer an empty name, so a caller cannot tell the
    // two apart.
    if (!(property.m_attributeMask & PptCharProperty::FontDefined) || int16_t(property.m_font) < 0)
        return std::u16string();
    return platformString(text->GetFontName(property.m_font));
}

uint32_t PrezmoShapeController::GetFontSize(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return 0;
    // A common size of 18 gives 360. Sizes 12 and 18 arrive as -12, become -240 and are answered
    // as 240 with bit 31 set, so a caller must mask that bit off before using the number.
    const int32_t twentieths = int32_t(float(int16_t(merged(*this, *text, start, length).m_size)) * 20.0f);
    return twentieths < 0 ? uint32_t(-twentieths) | 0x80000000u : uint32_t(twentieths);
}

bool PrezmoShapeController::GetTextColor(CsColour& colour, int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return false;
    const PptCharProperty property = merged(*this, *text, start, length);
    if (!(property.m_attributeMask & PptCharProperty::ColourDefined))
        return false;
    colour = property.m_colour.m_colour;
    return true;
}

// Path of all the character setters: the run is merged into a copy of the text, and the copy goes
// back to the shape in one call. The shape is not touched before that call.
bool PrezmoShapeController::UpdateAttribute(const PptCharRun& run, int start, int length)
{
    return guardedText("character formatting", [&] {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
        uint32_t first = 0, count = 0;
        if (!formatRange(*text, start, length, first, count))
            return;
        // The caller's run is const and its length is not used; the copy gets the length of the
        // adjusted range.
        PptCharRun applied(run);
        applied.m_length = count;
        text->MergeCharProps(first, first + count, applied);
        CreateSetTextCommandIfNeeded(*text);
    });
}

// Changes the caller's text and not the shape, so the caller has to hand the text back itself. It
// catches its own exceptions, which means that a surrounding guardedText does not see them and the
// answer here is the sign of failure.
bool PrezmoShapeController::UpdateParaAttribute(PZEngine::ZV_PPT_RichText& text, const PptParaRun& run, int start,
                                                int length)
{
    try
    {
        uint32_t first = 0, count = 0;
        if (!formatRange(text, start, length, first, count))
            return false;
        PptParaRun applied;
        applied = run;
        applied.m_length = count;
        text.MergeParaProps(first, first + count, applied);
        return true;
    }
    catch (...)
    {
        ChLogF("shape controller: paragraph formatting failed\n");
        return false;
    }
}

// Switching off takes the same path as switching on: a run carrying the off value is merged, so it
// overrides bold already in the range.
bool PrezmoShapeController::SetBold(int start, int length, bool on)
{
    PptCharRun run;
    run.m_properties.setBold(on);
    return UpdateAttribute(run, start, length);
}

bool PrezmoShapeController::SetItalic(int start, int length, bool on)
{
    PptCharRun run;
    run.m_properties.setItalic(on);
    return UpdateAttribute(run, start, length);
}

bool PrezmoShapeController::SetUnderline(int start, int length, bool on)
{
    PptCharRun run;
    run.m_properties.setUnderline(on);
    return UpdateAttribute(run, start, length);
}

bool PrezmoShapeController::SetFontColor(const CsColour& colour, int start, int length)
{
    PptCharRun run;
    run.m_properties.m_colour.m_colour = colour;
    run.m_properties.m_colour.m_index = PptColor::Explicit;
    // The mask names the colour alone, so the run marks no other attribute as given. The explicit
    // index makes readers take m_colour and not look up the scheme.
    run.m_properties.m_attributeMask = PptCharProperty::ColourDefined;
    return UpdateAttribute(run, start, length);
}

// The index leaves the closure by reference and stays -1 when the shape has no styled text or when
// adding the font throws.
int PrezmoShapeController::AddFont(const std::u16string& name)
{
    int index = -1;
    guardedText("adding a font", [&] {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
        index = text->AddFont(engineString(name));
        m_controller.GetDocument()->GetDom()->ResetRenderer();
    });
    return index;
}

bool PrezmoShapeController::SetFont(const std::u16string& name, int size, int start, int length)
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape))
        return false;
    // Sizes come in twentieths of a point and whole points are stored: 360 gives 18, 370 also
    // gives 18, and 19 gives 0, which means that the size is kept.
    const int points = size / 20;
    int font = -1;
    {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
        // Compares names exactly, case included, and stops at the first match, so a font already
        // in the table is used again and not added twice.
        for (uint32_t i = 0; i < text->GetFontsCount() && font < 0; ++i)
            if (platformString(text->GetFontName(i)) == name)
                font = int(i);
    }
    // Must be read before AddFont, or the count would already include the new font and undo could
    // not tell that it was added.
    const uint32_t fontsBefore = m_presentation.FontTable().FontCount();
    if (font < 0 && !name.empty())
        font = AddFont(name);
    // Nothing is left to apply when there is no usable font and no size.
    if (font < 0 && points <= 0)
        return false;
    PptCharRun run;
    if (font >= 0)
    {
        run.m_properties.m_font = uint16_t(font);
        run.m_properties.m_ansiFont = uint16_t(font);
        run.m_properties.m_attributeMask |= PptCharProperty::FontDefined | PptCharProperty::AnsiFontDefined;
    }
    // With no size asked for, the size bit stays unset and the run gives no size of its own.
    // Larger sizes are cut to 4000 points.
    if (points > 0)
    {
        run.m_properties.m_size = uint16_t(std::min(points, 4000));
        run.m_properties.m_attributeMask |= PptCharProperty::SizeDefined;
    }
    // Outside editing the change is a step of its own, whose undo takes
    // back the font it added.
    m_fontsBeforeCommand = fontsBefore;
    const bool updated = UpdateAttribute(run, start, length);
    // The count is valid for this one command. guardedText catches what the change throws, so this
    // reset is also reached after a failure.
    m_fontsBeforeCommand = kNoFontCount;
    return updated;
}

int32_t PrezmoShapeController::GetVerticalAlignment() const
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape))
        return 0;
    const auto anchor = PZEngine::getFlattenedTextAnchor(m_shape, *m_slide, m_presentation);
    // An ambiguous anchor and an absent one both answer 0, the same as a shape without styled
    // text.
    if (!anchor.isUnambiguous() || !anchor.value().hasValue())
        return 0;
    return *anchor.value().get();
}

// Looks at the anchor first: for the five values tested the answer is 1 whatever the paragraphs
// say. Otherwise the paragraphs' merged alignment counts, and differing alignments answer 0.
int32_t PrezmoShapeController::GetHorizontalAlignment() const
{
    const int32_t vertical = GetVerticalAlignment();
    if (vertical == 3 || vertical == 4 || vertical == 5 || vertical == 8 || vertical == 9)
        return 1;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return 0;
    PptParaProperty property;
    // While editing the selection decides, and a bare caret is read as one character; outside
    // editing it is the whole text.
    if (m_editing)
        GetMergedParaRun(*text, property, m_selectedRange.location, m_selectedRange.length);
    else
        GetMergedParaRun(*text, property, 0, -1);
    return (property.m_mask & PptParaProperty::AlignmentDefined) ? property.m_alignment : 0;
}

// Sets the anchor on the whole shape, but the alignment just on the selection while editing. Both
// are changed under guardedText, which puts both back when the change throws.
bool PrezmoShapeController::SetAlignment(int32_t anchor, int32_t alignment)
{
    PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(m_shape);
    if (!textable)
        return false;
    PptParaRun run;
    run.m_properties.m_mask = PptParaProperty::AlignmentDefined;
    run.m_properties.m_alignment = alignment;
    const ObjectOrNothing<int32_t> value(anchor);
    return guardedText("alignment", [&] {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
        if (m_editing)
        {
            // While editing both values go straight into the shape without a command. The
            // notification and the dirty mark are therefore made here and not by record.
            textable->SetTextAnchor(value);
            UpdateParaAttribute(*text, run, m_selectedRange.location, m_selectedRange.length);
            text->ApplyRichText(m_shape);
            pf::NotificationCenter::defaultCenter().post(ChangeShapeContentNotification);
            setTextDirty(true);
            return;
        }
        // A text without paragraph runs has nothing to carry the alignment, so default runs are
        // made first.
        if (text->GetParaRunCount() == 0)
            text->CreateDefaultParaAndCharRuns();
        UpdateParaAttribute(*text, run, 0, -1);
        // Anchor and text share one aggregate so that a single undo takes both back. The anchor
        // command may be null, and the step then holds the text alone.
        Smart_ptr<Aggregate> aggregate(new Aggregate);
        if (CommandPtr command = PZEngine::createTextAnchorCommand(m_shape, value))
            aggregate->add(command);
        aggregate->add(PZEngine::createSetTextCommand(*textable, *m_slide, m_presentation, *text));
        record(CommandPtr(aggregate.get()));
    });
}

// Reads the bullet state of the range from a copy of the text, writes the opposite to the same
// range and hands the copy back.
void PrezmoShapeController::BulletAction()
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape))
        return;
    PzTextRange range{0, GetTextLength()};
    if (m_editing)
    {
        range = m_selectedRange;
        setTextDirty(true);
    }
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    // Missing runs are created before the state is read, so that the merge and the update that
    // follows see the same runs.
    if (text->GetParaRunCount() == 0 || text->GetCharRunCount() == 0)
        text->CreateDefaultParaAndCharRuns();
    PptParaProperty property;
    GetMergedParaRun(*text, property, range.location, range.length);
    const bool bulleted = (property.m_mask & PptParaProperty::HasBullet) && (property.m_bulletFlags & 1);
    PptParaRun run;
    run.m_properties.m_mask = PptParaProperty::HasBullet;
    // The mask bit is set in both cases: clearing the flag under a set mask states that there is
    // no bullet, where a cleared mask would leave the matter open.
    run.m_properties.m_bulletFlags = bulleted ? 0 : 1;
    // When the update fails the copy is dropped and the shape's text is not replaced.
    if (UpdateParaAttribute(*text, run, range.location, range.length))
        CreateSetTextCommandIfNeeded(*text);
}

// Steps each paragraph run of the range on its own, so paragraphs with different indents keep
// their differences until one reaches a limit. The indent is stored as a position of its own and
// not as an offset from the left margin, so moving a whole paragraph has to change both.
void PrezmoShapeController::ChangeParagraphIndents(bool firstLineOnly, bool increase)
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape))
        return;
    PzTextRange range{0, GetTextLength()};
    if (m_editing)
    {
        range = m_selectedRange;
        setTextDirty(true);
    }
    // A caret still has to reach the paragraph it stands in, so it counts as one character.
    if (range.length == 0)
        range.length = 1;
    if (range.location < 0 || range.length < 0)
        return;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (text->GetParaRunCount() == 0 || text->GetCharRunCount() == 0)
        text->CreateDefaultParaAndCharRuns();
    const uint32_t end = uint32_t(std::min<int64_t>(int64_t(range.location) + range.length, 0xFFFFFFFFll));
    uint32_t pos = text->GetStartParaRunPos(uint32_t(range.location));
    bool stepped = false;
    while (pos != PZEngine::ZV_RichText::None && pos < end)
    {
        PptParaProperty set;
        // The starting values come from the merged property, while the results are written to the
        // run's own properties further down.
        text->MergeParaProperty(set, pos);
        if (PptParaRun* run = text->GetParaRun(pos))
        {
            // Brings the value onto the grid of 200 first: 350 counts as 200, so an increase gives
            // 400. An undefined margin counts as 0.
            const int L0 = (set.m_mask & PptParaProperty::LeftMarginDefined) ? set.m_leftMargin / 200 * 200 : 0;
            const int I0 = (set.m_mask & PptParaProperty::IndentDefined) ? set.m_indent / 200 * 200 : 0;
            int L = L0;
            bool done = false;
            if (!firstLineOnly)
            {
                if (increase ? L0 < 1200 : L0 > 0)
                {
                    L = increase ? L0 + 200 : std::max(L0 - 200, 0);
                    stepped = true;
                }
                else
                    done = true;
                run->m_properties.m_leftMargin = int16_t(L);
                run->m_properties.m_mask |= PptParaProperty::LeftMarginDefined;
            }
            if (!done)
            {
                // The offset of the first line from the new margin. With both at 200, an increase
                // makes the margin 400 and d -200, which the step brings to 0, so the first line
                // lands on 400 too. For the first line alone the margin stays at 200, d goes from
                // 0 to 200 and the indent becomes 400.
                int d = I0 - L;
                if (increase && d < 1000)
                {
                    d += 200;
                    stepped = true;
                }
                else if (!increase && I0 > 0)
                {
                    d -= 200;
                    stepped = true;
                }
                // The sum is clamped because the field holds 16 bits and a plain cast could change
                // the sign.
                run->m_properties.m_indent = int16_t(std::max(-32768, std::min(32767, L + d)));
                run->m_properties.m_mask |= PptParaProperty::IndentDefined;
            }
        }
        const uint32_t step = text->GetParaRunLen(pos);
        if (step == 0 || pos + step < pos)
            break;
        pos += step;
    }
    // When each run was already at its limit no text goes back, although margins in the copy may
    // have been rounded, so no undo step arises from a press without effect.
    if (stepped)
        CreateSetTextCommandIfNeeded(*text);
}

} // namespace PZ_App
} // namespace ORX
