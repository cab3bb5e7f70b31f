// The shape controller's text editing: the end marker, the character
// operations that change the shape at once, reading text out, and the two
// ways a changed copy of the text goes back to the shape.
#include <algorithm>
#include <memory>

#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/ViewedUiState.h"
#include "engines/presentation/commands/PropertySetCommand.h"
#include "engines/presentation/commands/SetStyledTextCommand.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "platform/runtime/PfNotificationCenter.h"

// Runs a text editing session on the shape, and text changes outside one. StartTextEditing keeps a
// copy of the text, adds an end marker and shows number fields as plain digits, their places held
// in m_shownFields. The character operations then take a fresh copy of the shape's text, change
// it, apply it at once and move those places along. FinishTextEditing removes the marker, restores
// the fields, puts the old text back on the shape and records one undo step if the text is dirty.
// Outside a session, CreateSetTextCommandIfNeeded records its own step.
const char* const TextEditModeChangedNotification = "TextEditModeChangedNotification";
const char* const TextEditModeKey = "TextEditMode";

namespace ORX {
namespace PZ_App {

namespace {

typedef AggregateCommand<PZEngine::CommandVisitor> Aggregate;

// Stands after the last character during a session, so the text is then one longer than what the
// user typed. StartTextEditing adds it and FinishTextEditing takes it off.
const uint16_t kEndMarker = 0x000B;

} // namespace

// Answers a new copy owned by the caller, or null when the shape holds no styled text. Changing
// the copy does not reach the shape until ApplyRichText is called, and a caller that has already
// checked the capability uses the result without a test.
std::unique_ptr<PZEngine::ZV_PPT_RichText> PrezmoShapeController::copyText() const
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape))
        return nullptr;
    return std::unique_ptr<PZEngine::ZV_PPT_RichText>(
        PZEngine::ZV_PPT_RichText::GetRichText(m_presentation, *m_slide, m_shape));
}

// Records no undo step: during a session the dirty flag set here is what makes FinishTextEditing
// record one for all the edits together.
void PrezmoShapeController::applyInPlace(PZEngine::ZV_PPT_RichText& text)
{
    text.ApplyRichText(m_shape);
    setTextDirty(true);
}

void PrezmoShapeController::setTextDirty(bool dirty)
{
    // Posts only when the flag really changes, so a run of typed characters sends one notification
    // and not one each.
    if (dirty == m_textDirty)
        return;
    m_textDirty = dirty;
    pf::Value::Dictionary info;
    info[u"DocumentIsDirtyKey"] = pf::Value(dirty);
    pf::NotificationCenter::defaultCenter().post(DocumentIsDirtyNotification, nullptr, pf::Value(info));
}

void PrezmoShapeController::StartTextEditing()
{
    PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(m_shape);
    if (!textable)
        return;
    // Two separate copies are needed: one is changed and shown, the other stays as the text to
    // return to.
    std::unique_ptr<PZEngine::ZV_PPT_RichText> working = copyText();
    std::unique_ptr<PZEngine::ZV_PPT_RichText> before = copyText();
    before->CreateDefaultParaAndCharRuns();
    m_preEditText = std::move(before);
    // The counts of hyperlinks and fonts are noted before any edit, so that FinishTextEditing can
    // tell those made during the session from the older ones.
    m_hyperlinksAtEditStart = m_presentation.HyperlinksMade();
    m_fontsAtEditStart = m_presentation.FontTable().FontCount();
    working->InsertChar(working->GetLength(), kEndMarker, nullptr);
    // Each pair holds the place and the number of digits of a field now shown as text. The marker
    // sits behind all of them, so adding it first does not shift these places.
    m_shownFields = working->ResolveAndRemoveNumFields();
    // Applied directly and not through applyInPlace, because showing the marker and the digits is
    // not an edit and must not make the text dirty.
    working->ApplyRichText(m_shape);
    m_startTextAnchor = textable->GetTextAnchor();
    m_editing = true;
    setTextDirty(false);
    pf::Value::Dictionary info;
    info[u"TextEditMode"] = pf::Value(true);
    pf::NotificationCenter::defaultCenter().post(TextEditModeChangedNotification, nullptr, pf::Value(info));
}

void PrezmoShapeController::FinishTextEditing()
{
    if (!m_editing)
        return;
    // Cleared before the work begins, so a further call made while this one is still running
    // returns at once.
    m_editing = false;
    if (PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(m_shape))
    {
        std::unique_ptr<PZEngine::ZV_PPT_RichText> edited = copyText();
        const uint32_t length = edited->GetLength();
        if (length > 0 && edited->GetSymbol(length - 1) == kEndMarker)
            edited->Remove(length - 1, length);
        // The number fields whose digits are still whole go back to their
        // placeholder, the field at its new place.
        std::vector<int> fields;
        std::vector<PZEngine::UrlInfoT> links;
        edited->GetFields(fields, links);
        // Counts the characters already removed by earlier fields, which relies on m_shownFields
        // being in ascending order. With fields (3, 2) and (10, 2), the first shrinks to one
        // character at 3, shift becomes 1, and the second is found at 9.
        uint32_t shift = 0;
        for (const std::pair<uint32_t, uint32_t>& shown : m_shownFields)
        {
            const uint32_t at = shown.first - shift;
            // Summed in 64 bits so that it cannot wrap. A field that no longer fits in the text is
            // skipped and its characters stay as they are.
            if (uint64_t(at) + shown.second > edited->GetLength())
                continue;
            bool digits = true;
            for (uint32_t i = at; i < at + shown.second; ++i)
                digits = digits && edited->GetSymbol(i) >= '0' && edited->GetSymbol(i) <= '9';
            if (!digits)
                continue;
            // All digits but the first are removed and the first becomes the placeholder, so a
            // field of n digits shortens the text by n - 1.
            edited->Remove(at + 1, at + shown.second);
            edited->ReplaceSymbol(at, '*');
            fields.push_back(int(at));
            shift += shown.second - 1;
        }
        m_shownFields.clear();
        // The restored fields were appended after those already in the list, so the list is put in
        // order before it is handed on.
        std::sort(fields.begin(), fields.end());
        edited->InsertSlideNumberFields(fields, edited->GetSlideNumber(), 0);
        // Read before the shape is set back, since the start anchor is written over it a few lines
        // below.
        const ObjectOrNothing<int32_t> anchor = textable->GetTextAnchor();
        // The shape as before editing, so that the step's undo brings back
        // exactly that text (its fields included) and anchor.
        if (m_preEditText)
            m_preEditText->ApplyRichText(m_shape);
        m_presentation.RemoveHyperlinksMadeAfter(m_hyperlinksAtEditStart);
        textable->SetTextAnchor(m_startTextAnchor);
        if (m_textDirty)
        {
            Smart_ptr<Aggregate> aggregate(new Aggregate);
            // The anchor may be absent on either side. The values are compared only when both are
            // present, because a difference in presence has already decided the first test.
            const bool anchorChanged =
                anchor.hasValue() != m_startTextAnchor.hasValue() ||
                (anchor.hasValue() && *anchor.get() != *m_startTextAnchor.get());
            if (anchorChanged)
                if (CommandPtr command = PZEngine::createTextAnchorCommand(m_shape, anchor))
                    aggregate->add(command);
            CommandPtr set = PZEngine::createSetTextCommand(*textable, *m_slide, m_presentation, *edited);
            // Undoing the edit takes back the fonts it added (a paste's, a
            // font chosen).
            static_cast<PZEngine::RichTextSetCommand&>(*set).TakeFontsMadeFrom(m_fontsAtEditStart);
            aggregate->add(set);
            // Recording may delete this controller, so the code after this point uses locals and
            // no members.
            record(CommandPtr(aggregate.get()));
        }
        else
            m_presentation.RemoveFontsAfter(m_fontsAtEditStart);
    }
    pf::Value::Dictionary info;
    info[u"TextEditMode"] = pf::Value(false);
    pf::NotificationCenter::defaultCenter().post(TextEditModeChangedNotification, nullptr, pf::Value(info));
}

// Inserts one character and applies the text. The number fields are moved along by one place so
// that they still point at their digits.
void PrezmoShapeController::InsertChar(uint32_t position, uint16_t character, const PptCharRun* run)
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return;
    text->InsertChar(position, character, run);
    applyInPlace(*text);
    followEdit(position, 0, 1);
}

// Replaces the range by the string. An empty string just deletes the range, and a length of 0 just
// inserts.
void PrezmoShapeController::InsertText(const PzTextRange& range, const std::u16string& string)
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape) || range.location < 0)
        return;
    boost::shared_ptr<PptCharRun> run;
    if (range.length != 0)
    {
        // The format must be read before the removal, while the replaced characters still exist.
        // It goes to the first new character.
        run = GetCharRun(uint32_t(range.location));
        RemoveChars(range);
    }
    if (string.empty())
        return;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    for (size_t i = 0; i < string.size(); ++i)
    {
        // Line feeds become carriage returns, one for one, so the number of units inserted equals
        // the string's size and the positions need no correction.
        const uint16_t unit = string[i] == 0x000A ? 0x000D : uint16_t(string[i]);
        text->InsertChar(uint32_t(range.location) + uint32_t(i), unit, i == 0 ? run.get() : nullptr);
    }
    applyInPlace(*text);
    followEdit(uint32_t(range.location), 0, uint32_t(string.size()));
}

// A length of 0 works as a backspace and removes the character before the location; at location 0
// it removes nothing. So (5, 0) removes character 4, while (5, 2) removes 5 and 6.
void PrezmoShapeController::RemoveChars(const PzTextRange& range)
{
    if (!PZEngine::StyledTextable::queryForCapability(m_shape) || range.location < 0 || range.length < 0)
        return;
    const uint32_t at = uint32_t(range.location), count = uint32_t(range.length);
    const int length = GetTextLength();
    // A removal reaching the end marker gives it the format of a neighbour:
    // typing goes on in the format of the character before the deleted one.
    if ((at || count) && int64_t(at) + count == int64_t(length) - 1)
    {
        boost::shared_ptr<PptCharRun> run = GetCharRun(count == 0 && at > 1 ? at - 2 : at);
        if (run)
        {
            // The run is narrowed to one character because only the last one is to take the
            // format.
            run->m_length = 1;
            UpdateAttribute(*run, length - 1, 1);
        }
    }
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    const uint32_t before = text->GetLength();
    if (count)
        text->Remove(at, at + count);
    else if (at)
        text->Remove(at - 1, at);
    // Nothing is applied, and the text is not made dirty, when the length did not change.
    if (text->GetLength() != before)
    {
        applyInPlace(*text);
        // A backspace begins one place before the location, so the fields must be moved from
        // there.
        followEdit(count ? at : at - 1, before - text->GetLength(), 0);
    }
}

void PrezmoShapeController::InsertPptRichText(uint32_t position, const PZEngine::ZV_PPT_RichText* insert)
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text || !insert)
        return;
    const uint32_t before = text->GetLength();
    text->InsertRichText(position, *insert);
    // While editing the text holds no number field but the pasted ones.
    std::vector<std::pair<uint32_t, uint32_t>> pasted;
    if (m_editing)
        pasted = text->ResolveAndRemoveNumFields();
    applyInPlace(*text);
    // The length is taken after the pasted fields were turned into digits, so it counts what was
    // really inserted. The older fields are moved first and the pasted ones added afterwards,
    // since their places are already right and must not be moved again.
    followEdit(position, 0, text->GetLength() - before);
    m_shownFields.insert(m_shownFields.end(), pasted.begin(), pasted.end());
    // FinishTextEditing walks the fields in ascending order, and the pasted ones may lie between
    // older ones.
    std::sort(m_shownFields.begin(), m_shownFields.end());
}

// Keeps m_shownFields in step with an edit that removed count characters at position and inserted
// others. A field for which FollowEdit answers false is dropped from the list, and its digits then
// stay ordinary text when the session ends.
void PrezmoShapeController::followEdit(uint32_t position, uint32_t count, uint32_t inserted)
{
    std::vector<std::pair<uint32_t, uint32_t>> kept;
    for (std::pair<uint32_t, uint32_t> shown : m_shownFields)
        if (PZEngine::ZV_PPT_RichText::FollowEdit(shown.first, shown.second, position, count, inserted))
            kept.push_back(shown);
    m_shownFields.swap(kept);
}

// Includes the end marker during a session, and is 0 for a shape without styled text.
int PrezmoShapeController::GetTextLength() const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    return text ? int(text->GetLength()) : 0;
}

std::u16string PrezmoShapeController::CopyText(int start, int length) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    std::u16string out;
    if (!text || length <= 0)
        return out;
    // The bounds are worked out in 64 bits, so a large length cannot overflow, and are then cut to
    // the text. A start of -2 with length 5 gives characters 0 to 2.
    const int64_t first = std::max<int64_t>(0, start);
    const int64_t end = std::min<int64_t>(int64_t(start) + length, text->GetLength());
    for (int64_t i = first; i < end; ++i)
        out += char16_t(text->GetSymbol(uint32_t(i)));
    return out;
}

// Copies a range with its formats and number fields. A length of 0 takes the character before the
// location, the same one RemoveChars would delete; at location 0 there is none and the result is
// null.
boost::shared_ptr<PZEngine::ZV_PPT_RichText> PrezmoShapeController::Copy(const PzTextRange& range) const
{
    boost::shared_ptr<PZEngine::ZV_PPT_RichText> out;
    if ((range.location == 0 && range.length == 0) || range.location < 0 || range.length < 0)
        return out;
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    if (!text)
        return out;
    const uint32_t at = uint32_t(range.location), count = uint32_t(range.length);
    const uint32_t first = count == 0 ? at - 1 : at;
    out = text->Copy(first, at + count);
    if (!out)
        return out;
    // The digits of a number field shown while editing go back to its
    // placeholder: the copy holds the field.
    std::vector<int> numbers;
    std::vector<PZEngine::UrlInfoT> links;
    out->GetFields(numbers, links);
    uint32_t removed = 0;
    for (const std::pair<uint32_t, uint32_t>& shown : m_shownFields)
    {
        // A field is restored only when all its digits lie inside the copied range; otherwise the
        // digits are copied as text.
        if (shown.first < first || uint64_t(shown.first) + shown.second > uint64_t(at) + count || !shown.second)
            continue;
        // Changes a place in the text into one in the copy. With the copy starting at 3 and a
        // field (5, 2), the placeholder goes to 2, one character is removed, and numbers already
        // listed beyond 2 move down by one.
        const uint32_t place = shown.first - first - removed;
        out->Remove(place + 1, place + shown.second);
        out->ReplaceSymbol(place, '*');
        for (int& number : numbers)
            if (number > int(place))
                number -= int(shown.second - 1);
        numbers.push_back(int(place));
        removed += shown.second - 1;
    }
    std::sort(numbers.begin(), numbers.end());
    out->InsertSlideNumberFields(numbers, text->GetSlideNumber(), 0);
    if (count == 0)
        return out;
    // Whole paragraphs copied without their break get one.
    const uint32_t end = at + count;
    const uint32_t paragraph = text->GetStartParaRunPos(end - 1);
    const uint32_t paragraphLength = text->GetParaRunLen(end - 1);
    const uint32_t copied = out->GetLength();
    const uint16_t last = copied ? out->GetSymbol(copied - 1) : 0;
    // The first part asks whether the range stops just short of its paragraph's last character. A
    // paragraph at 0 of length 6 copied as (0, 5) ends at 5, which is 0 + 6 - 1, so a break is
    // added. A piece from the middle of a single paragraph gets none, since it neither starts the
    // paragraph nor spans several.
    if (paragraph != PZEngine::ZV_RichText::None && paragraphLength && paragraph + paragraphLength - 1 == end && copied &&
        last != 0x000D && last != 0x000A && last != kEndMarker && (out->GetParaRunCount() > 1 || paragraph == at))
        out->InsertChar(copied, 0x000A, nullptr);
    return out;
}

boost::shared_ptr<PZEngine::ZV_PPT_RichText> PrezmoShapeController::GetRichText() const
{
    return boost::shared_ptr<PZEngine::ZV_PPT_RichText>(copyText().release());
}

boost::shared_ptr<PptCharRun> PrezmoShapeController::GetCharRun(uint32_t position) const
{
    std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText();
    const PptCharRun* run = text ? text->GetCharRun(position) : nullptr;
    // The run found belongs to the local text, which is gone when the method returns, so the
    // caller gets a copy of its own.
    return run ? boost::shared_ptr<PptCharRun>(new PptCharRun(*run)) : boost::shared_ptr<PptCharRun>();
}

// Without styled text, first and last keep the values the caller gave them.
void PrezmoShapeController::GetParaPosFromCharPos(int position, int& first, int& last) const
{
    if (std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText())
        text->GetParaPosFromCharPos(position, first, last);
}

void PrezmoShapeController::GetWordPosFromCharPos(int position, int& first, int& last) const
{
    if (std::unique_ptr<PZEngine::ZV_PPT_RichText> text = copyText())
        text->GetWordPosFromCharPos(position, first, last);
}

// Takes a copy of the text changed by the caller. During a session it is applied at once and
// FinishTextEditing records it with the other edits; a step of its own here would split the
// session. Outside a session it becomes one undo step.
void PrezmoShapeController::CreateSetTextCommandIfNeeded(PZEngine::ZV_PPT_RichText& text)
{
    PZEngine::StyledTextable* textable = PZEngine::StyledTextable::queryForCapability(m_shape);
    if (!textable)
        return;
    if (m_editing)
    {
        text.ApplyRichText(m_shape);
        pf::NotificationCenter::defaultCenter().post(ChangeShapeContentNotification);
        setTextDirty(true);
        return;
    }
    m_controller.setMergeAllowed(false);
    CommandPtr set = PZEngine::createSetTextCommand(*textable, *m_slide, m_presentation, text);
    // kNoFontCount means that no font count was noted before the change, so the command is given
    // no fonts to take back.
    if (m_fontsBeforeCommand != kNoFontCount)
        static_cast<PZEngine::RichTextSetCommand&>(*set).TakeFontsMadeFrom(m_fontsBeforeCommand);
    record(set);
}

} // namespace PZ_App
} // namespace ORX
