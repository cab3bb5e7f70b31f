#include "apps/wordprocessor/core/Clipboard/ScribentClipboard.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/wordprocessor/core/Clipboard/CharFormatConvertor.h"
#include "apps/wordprocessor/core/Clipboard/ParaFormatConvertor.h"
#include "apps/wordprocessor/core/Controller/ScribentWordView.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_ParaUpdateProps.h"
#include "engines/wordprocessing/model/SC_ParagraphProperties.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_RunResolver.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_AttrRunInserter.h"
#include "engines/wordprocessing/operations/SC_CharInsertHelper.h"
#include "engines/wordprocessing/operations/SC_ListOperations.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/operations/SC_ParagraphPropsUpdater.h"
#include "engines/wordprocessing/operations/SC_ParagraphRunInserter.h"
#include "engines/wordprocessing/operations/SC_RangeDeleter.h"
#include "engines/wordprocessing/operations/SC_ResolveDocDrawState.h"
#include "engines/wordprocessing/undo/SC_EditContexts.h"
#include "engines/wordprocessing/undo/SC_ListCommands.h"
#include "engines/wordprocessing/undo/SC_RunCommands.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "platform/store/PfPasteboard.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace ORX {
namespace SC_App {

using SCEngine::SC_CursorRange;

namespace {

const SCEngine::Story_t kMainStory = 0;
const char16_t kParagraphMark = 0x2029;
const uint32_t kNoList = 2047;

// A paragraph format of a paste after the checks; listKnown is false when
// its list is not one of the document's (the target keeps its own).
struct CheckedParagraph
{
    pf::Ref<ClipParaFormat> format;
    bool listKnown = true;
};

// A picture of a copied range: where it stands in the copied rich text, a
// copy of its bytes, the scale that shows them at the size the picture had,
// and the place it floated at (its key reading the copied bytes); pasted
// as a picture the target document holds itself.
struct CopiedPicture
{
    uint32_t position = 0;
    ORX::Smart_ptr<SCEngine::SC_PictureData> data;
    int32_t scaleX = 1000;
    int32_t scaleY = 1000;
    // Of a picture in the line: the fractions cut off each side.
    double crop[4] = {0, 0, 0, 0};
    std::shared_ptr<const SCEngine::SC_FloatingPicture> floating;
};

// The pictures of the last copy made in this process, beside the board: a
// paste takes them while the pasteboard still holds that copy (same change
// count, our marker, the same text), so a copy made since, here or by
// another program, never brings them along.
struct PictureBoard
{
    int64_t changeCount = -1;
    std::u16string text;
    std::vector<CopiedPicture> pictures;
    // The document the copy was made in (its serial: its address may be a
    // later document's): its list numbers hold in it alone.
    uint64_t document = 0;
};


PictureBoard& pictureBoard()
{
    static PictureBoard board;
    return board;
}

// The rich text is the last copy made in this process, still on the board.
bool isBoardCopy(const ClipRichTextBase& rich)
{
    const PictureBoard& board = pictureBoard();
    return board.changeCount >= 0 && Clipboard::isInternalBoardValid() &&
           pf::Pasteboard::general().changeCount() == board.changeCount && rich.Text() == board.text;
}

struct CheckedPaste
{
    std::u16string text;
    // Where each unit of the rich text lands in text (last: its length).
    std::vector<uint32_t> map;
    pf::Ref<ClipRichTextBase> chars; // the text with its checked character formats
    std::vector<CheckedParagraph> paragraphs;
    // Pasted into the document it was copied from: its list numbers and
    // style indexes are the target's own.
    bool sameDocument = false;
};

CsString clipboardCsString(const std::u16string& text)
{
    CsString out;
    out.append(reinterpret_cast<const unsigned short*>(text.data()), static_cast<unsigned long>(text.size()));
    return out;
}

// The new extent of [start, start + length) of the old text, clipped to it;
// false when nothing of it is left.
bool mapExtent(const std::vector<uint32_t>& map, uint32_t start, uint32_t length, uint32_t& newStart,
               uint32_t& newLength)
{
    const uint64_t oldLength = map.size() - 1;
    if (start >= oldLength)
        return false;
    const uint64_t end = std::min<uint64_t>(oldLength, uint64_t(start) + length);
    newStart = map[start];
    const uint32_t newEnd = map[static_cast<size_t>(end)];
    newLength = newEnd - newStart;
    return newLength > 0;
}

CheckedPaste checkPaste(SCEngine::Scribent_DOM& document, const ClipRichTextBase& rich)
{
    CheckedPaste out;
    // The text: CR, LF and CR LF become paragraph marks, a vertical tab a
    // line break, other control characters (tabs kept) go. map[i] is where
    // the old unit i lands (or would land); map[n] the new length.
    const std::u16string& in = rich.Text();
    std::vector<uint32_t> map(in.size() + 1, 0);
    for (size_t i = 0; i < in.size(); ++i)
    {
        map[i] = static_cast<uint32_t>(out.text.size());
        const char16_t c = in[i];
        if (c == u'\r' || c == u'\n' || c == 0x85)
        {
            if (c == u'\n' && i > 0 && in[i - 1] == u'\r')
                continue;
            out.text += kParagraphMark;
        }
        else if (c == 0x0B)
            out.text += char16_t(0x2028);
        else if (c == u'\t' || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)))
            out.text += c;
    }
    map[in.size()] = static_cast<uint32_t>(out.text.size());
    out.map = map;

    out.chars = pf::make<ClipRichTextBase>(out.text);
    const SCEngine::SC_FontTable* fonts = document.GetFontTable();
    std::set<std::u16string> newFonts;
    for (const pf::Ref<ClipCharFormat>& f : rich.charFormats())
    {
        uint32_t start = 0, length = 0;
        if (!f || !mapExtent(map, f->StartPos(), f->NumChars(), start, length))
            continue;
        pf::Ref<ClipCharFormat> c = pf::make<ClipCharFormat>(*f);
        c->setStartPos(start);
        c->setNumChars(length);
        if (c->height() != 0)
            c->set_height(std::min(ClipboardHandler::kMaxFontHeight, std::max(ClipboardHandler::kMinFontHeight, c->height())));
        if (c->subscriptOverridden() && c->subscript() > 2)
            c->set_subscriptOverridden(false);
        if (c->highlighted() && c->highlightColor() > 16 && c->highlightColor() != 255)
            c->set_highlighted(false);
        if (c->fontNameOverridden())
        {
            const std::optional<std::u16string>& name = c->fontName();
            bool keep = name && !name->empty() && name->size() <= ClipboardHandler::kMaxFontNameLength && fonts;
            if (keep && fonts->FontIndex(clipboardCsString(*name)) < 0 && !newFonts.count(*name))
            {
                if (newFonts.size() < ClipboardHandler::kMaxNewFontsPerPaste)
                    newFonts.insert(*name);
                else
                    keep = false;
            }
            if (!keep)
                c->set_fontNameOverridden(false);
        }
        out.chars->ApplyCharFormat(c);
    }

    const SCEngine::SC_StyleTable* styles = document.GetStyleTable();
    const uint32_t styleCount = styles ? styles->GetStyleCount() : 0;
    const uint32_t listCount = document.ListData().Overrides().Count();
    for (const pf::Ref<ClipParaFormat>& f : rich.paraFormats())
    {
        uint32_t start = 0, length = 0;
        if (!f || !mapExtent(map, f->StartPos(), f->NumChars(), start, length))
            continue;
        CheckedParagraph p;
        p.format = pf::make<ClipParaFormat>(*f);
        p.format->setStartPos(start);
        p.format->setNumChars(length);
        if (p.format->baseStyleIndexOverridden() && p.format->baseStyleIndex() >= styleCount)
            p.format->set_baseStyleIndexOverridden(false);
        const uint32_t list = p.format->listFormatOverridenIndex();
        p.listKnown = list == 0 || list == kNoList || list <= listCount;
        out.paragraphs.push_back(p);
    }
    return out;
}

// The first checked paragraph format holding position; null when none.
const CheckedParagraph* paragraphAt(const CheckedPaste& paste, uint32_t position)
{
    for (const CheckedParagraph& p : paste.paragraphs)
        if (p.format->StartPos() <= position && position - p.format->StartPos() < p.format->NumChars())
            return &p;
    return nullptr;
}

// Ends the paragraph holding position there, after a pasted mark (nothing
// when one begins there already): a paragraph with the same properties
// takes the rest.
void splitParagraphAt(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t position)
{
    SCEngine::SC_ParagraphList& list = document.GetStory(story).ParagraphList();
    ORX::Smart_ptr<SCEngine::SC_Paragraph> holder = list.GetParagraphFromTextOffset(position);
    if (!holder)
        throw CsException(1005);
    if (holder->Anchor() == position)
        return;
    // As Enter splits a paragraph after the mark it put in.
    SCEngine::SC_ParagraphRunInserter()(document, story, position);
}

// The checked format applied to a paragraph just put in, and its list
// membership brought to the format's.
void applyParagraphFormat(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, const SC_CursorRange& range,
                          const CheckedPaste& paste, const CheckedParagraph& paragraph)
{
    ORX::Smart_ptr<SCEngine::SC_Paragraph> source =
        document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(range.Lower());
    if (!source)
        throw CsException(1005);
    SCEngine::SC_ParaUpdateProps props;
    // A record of ours brings the paragraph's settings whole. In the
    // document it came from they are taken as they are, list and style
    // included; elsewhere the style is the target's of the same name, with
    // the paragraph's own settings over it, or when the target has no such
    // style the settings in effect over its default style, and list
    // membership is settled below.
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> settings;
    uint32_t style = 0;
    if (paragraph.format->paragraphSettings())
    {
        const std::optional<uint32_t> named =
            paste.sameDocument && paragraph.format->baseStyleIndexOverridden()
                ? std::optional<uint32_t>(paragraph.format->baseStyleIndex())
                : ParaFormatConvertor::TargetStyle(*paragraph.format, document.GetStyleTable());
        if (named || paste.sameDocument)
        {
            settings = ParaFormatConvertor::Settings(*paragraph.format->paragraphSettings(), paste.sameDocument);
            style = named ? *named : 0;
        }
        else if (paragraph.format->effectiveSettings())
            settings = ParaFormatConvertor::Settings(*paragraph.format->effectiveSettings(), false);
    }
    if (settings)
    {
        // The default style is left unnamed, as a paragraph without one has it.
        if (style != 0)
            settings->SetBaseStyleIndex(style);
        props.SetSettings(settings);
        // A list's numbers hold in its own document alone: elsewhere the
        // paragraph's list is settled below, and keeps the indents its
        // list gave it where it was copied.
        if (!paste.sameDocument && paragraph.format->isInList())
        {
            if (paragraph.format->leadingIndentOverridden())
                props.SetLeadingIndent(paragraph.format->leadingIndent());
            if (paragraph.format->firstLineLeadingIndentOverridden())
                props.SetFirstLineLeadingIndent(paragraph.format->firstLineLeadingIndent());
        }
    }
    else
    {
        ParaFormatConvertor::UpdateProps(props, *paragraph.format);
        // Whether a paragraph is a nested table's cell is the target's business.
        const SCEngine::SC_ParagraphProperties* own =
            SCEngine::SC_ParaPropsRetriever::GetProperties(document, story, *source);
        props.SetInnerTableCell(own && own->GetInnerTableCell());
    }
    SCEngine::SC_ParagraphProps_Updater<SCEngine::SC_ParaUpdatePolicy_UpdateAll>()(document, story, props, range);
    if (!paragraph.listKnown || (settings && paste.sameDocument))
        return;
    bool firstInCell = false, lastInRow = false;
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> resolved =
        Scribent_Symbian::ClipboardUtils::ResolveParagraphProperties(document, story, range.Lower(), firstInCell,
                                                                     lastInRow);
    if (!resolved || resolved->IsInList() == paragraph.format->isInList())
        return;
    SCEngine::SC_ParaUpdateProps bullet;
    SC_Operations::SC_ToggleList::SetBullet(document, story, range, bullet);
    if (bullet.ListFormatOverrideIndex() == 0)
        SCEngine::SC_ParagraphProps_Updater<SCEngine::SC_ParaUpdatePolicy_UpdateAll>()(document, story, bullet, range);
    else
        SCEngine::SC_ParagraphProps_Updater<SCEngine::SC_ParaUpdatePolicy_SmartListUpdate>()(document, story, bullet,
                                                                                           range);
}

void insertText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, const SC_CursorRange& range,
                const std::u16string& text)
{
    if (!range.IsEmpty())
        SC_Operations::SC_RangeDeleter()(document, story, SC_CursorRange(range.Lower(), range.Upper()));
    if (text.empty())
        return;
    const uint32_t lower = range.Lower();
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shown =
        SC_Operations::SC_ResolveDocDrawState()(document, story, SC_CursorRange(lower, lower));
    SC_Operations::SC_CharInsertHelper::insertTextNormal(
        document, story, lower, shown ? SCEngine::SC_CharUpdateProps(*shown) : SCEngine::SC_CharUpdateProps(),
        clipboardCsString(text));
}

void insertCharacterRuns(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t lower,
                         const ClipRichTextBase& rich)
{
    const uint32_t length = static_cast<uint32_t>(rich.DocumentLength());
    for (uint32_t position = 0; position < length;)
    {
        pf::Ref<ClipCharFormat> f = rich.CharFormat(position);
        if (!f || f->NumChars() == 0)
            break;
        SCEngine::SC_CharUpdateProps props;
        CharFormatConvertor::UpdateProps(props, document, *f);
        SCEngine::SC_AttrRunInserter()(document, story,
                                       SC_CursorRange(lower + position, lower + position + f->NumChars()), props);
        position += f->NumChars();
    }
}

// The pasted text's paragraphs: every pasted mark ends a paragraph, and
// each paragraph ending with a pasted mark takes its format (the first one
// over the whole paragraph the paste began in); the text after the last
// mark joins the rest of the paragraph the paste began in, which keeps its
// own format.
void insertParagraphRuns(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t lower,
                         const CheckedPaste& paste)
{
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    transactions.AddCommand(ORX::Smart_ptr<SCEngine::SC_Command>(new SCEngine::SC_UpdateListItemDataOnUndo(story)));
    ORX::Smart_ptr<SCEngine::SC_Paragraph> first =
        document.GetStory(story).ParagraphList().GetParagraphFromTextOffset(lower);
    if (!first)
        throw CsException(1005);
    const uint32_t firstStart = first->Anchor();
    std::vector<uint32_t> starts(1, 0);
    for (size_t i = 0; i < paste.text.size(); ++i)
        if (paste.text[i] == kParagraphMark)
            starts.push_back(static_cast<uint32_t>(i + 1));
    const size_t marks = starts.size() - 1;
    for (size_t k = 1; k <= marks; ++k)
        splitParagraphAt(document, story, lower + starts[k]);
    for (size_t k = 0; k < marks; ++k)
        if (const CheckedParagraph* format = paragraphAt(paste, starts[k]))
            applyParagraphFormat(document, story,
                                 SC_CursorRange(k == 0 ? firstStart : lower + starts[k], lower + starts[k + 1]),
                                 paste, *format);
    transactions.AddCommand(
        ORX::Smart_ptr<SCEngine::SC_Command>(new SCEngine::SC_UpdateListItemDataOnApplyRedo(story)));
}

const uint16_t kPicturePlaceholder = 0x0001;
// The character the model puts where an object stands in the text, and the
// control character a copy puts in its place.
const char16_t kObjectMark = 0x8709;
const char16_t kDroppedMark = 0x0003;

// A copy of the bytes the document reads for a picture, owned by the copy;
// null when there are none.
ORX::Smart_ptr<SCEngine::SC_PictureData> copyBytes(const ORX::Smart_ptr<SCEngine::SC_PictureData>& data)
{
    if (!data || !data->getData() || data->getNumBytes() == 0 || data->getNumBytes() > 0x7FFFFFFFu)
        return ORX::Smart_ptr<SCEngine::SC_PictureData>();
    return ORX::Smart_ptr<SCEngine::SC_PictureData>(new SCEngine::SC_PictureDataW2003(
        data->getData(), static_cast<int32_t>(data->getNumBytes()),
        static_cast<int32_t>(std::min<uint32_t>(data->getWidth(), 0x7FFFFFFF)),
        static_cast<int32_t>(std::min<uint32_t>(data->getHeight(), 0x7FFFFFFF)), data->getBlipType(),
        static_cast<int32_t>(std::min<uint32_t>(data->getUncompSize(), 0x7FFFFFFF))));
}

// The scale (thousandths) that shows the bytes, inserted as the user
// inserts a picture, at width x height twips; 1000 when either is unknown.
void scaleFor(const ORX::Smart_ptr<SCEngine::SC_PictureData>& data, int32_t width, int32_t height, int32_t& scaleX,
              int32_t& scaleY)
{
    scaleX = scaleY = 1000;
    SCEngine::SC_PictureAccessorExternal natural;
    std::unique_ptr<SCEngine::SC_Picture> shown = natural.readPicture(SCEngine::SC_PictureAccessorKeyExternal(data));
    const int32_t w = shown ? shown->getWidthInTwips() : 0;
    const int32_t h = shown ? shown->getHeightInTwips() : 0;
    const auto scale = [](int32_t goal, int32_t natural) {
        const int64_t thousandths = (int64_t(goal) * 1000 + natural / 2) / natural;
        return static_cast<int32_t>(std::min<int64_t>(65535, std::max<int64_t>(1, thousandths)));
    };
    if (w > 0 && width > 0)
        scaleX = scale(width, w);
    if (h > 0 && height > 0)
        scaleY = scale(height, h);
}

// The floating place kept with a copy, its key reading the copied bytes.
std::shared_ptr<const SCEngine::SC_FloatingPicture> floatingCopy(const SCEngine::SC_FloatingPicture& floating,
                                                                 const ORX::Smart_ptr<SCEngine::SC_PictureData>& data)
{
    std::shared_ptr<SCEngine::SC_FloatingPicture> copy = std::make_shared<SCEngine::SC_FloatingPicture>(floating);
    copy->key = std::make_shared<SCEngine::SC_PictureAccessorKeyExternal>(data);
    return copy;
}

// The floating place of a .doc drawing's picture shape anchored by the
// address, as the layout places it; false for a shape that is no picture
// (a text box, a drawn shape) or has no room.
bool shapePicture(SCEngine::SC_PictureAccessor& access, const SCEngine::WordShapeAddress& shape,
                  SCEngine::SC_FloatingPicture& floating, ORX::Smart_ptr<SCEngine::SC_PictureData>& data)
{
    const WrdFileShapeAddress* address = shape.GetSchemaAddress();
    const SCEngine::SC_NoteTextRange text = shape.TextBoxRange();
    if (!address || shape.GetOwnLook() || (text.document && text.end > text.start) ||
        address->right <= address->left || address->bottom <= address->top)
        return false;
    data = access.readShapePictureData(address->shapeId, address->right - address->left,
                                       address->bottom - address->top, floating.crop);
    if (!data)
        return false;
    floating.left = address->left;
    floating.top = address->top;
    floating.right = address->right;
    floating.bottom = address->bottom;
    floating.horizontal = address->horizontalRelation <= 2 ? static_cast<int32_t>(address->horizontalRelation) : 0;
    floating.vertical = address->verticalRelation <= 2 ? static_cast<int32_t>(address->verticalRelation) : 0;
    int32_t horizontal = -1, vertical = -1;
    access.readShapeRelations(address->shapeId, horizontal, vertical);
    if (horizontal >= 0 && horizontal <= 3)
        floating.horizontal = horizontal;
    if (vertical >= 0 && vertical <= 3)
        floating.vertical = vertical;
    floating.behindText = address->belowText;
    floating.wrapMode = static_cast<int32_t>(address->wrapMode);
    floating.wrapKind = static_cast<int32_t>(address->wrapKind);
    const SCEngine::SC_PictureAccessor::ShapeLook look = access.readShapeLook(address->shapeId);
    std::copy(look.wrapDistances, look.wrapDistances + 4, floating.wrapDistances);
    return true;
}

// The pictures of [lower, lower + text.size()) of the story, in text order,
// each at its offset in the text, whose character becomes a placeholder the
// rich text drops: inline and floating picture runs, elements kept whole
// that float a picture, and a .doc drawing's picture shapes.
std::vector<CopiedPicture> copyPictures(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t lower,
                                        std::u16string& text)
{
    std::vector<CopiedPicture> out;
    SCEngine::SC_PictureAccessorSet* access = document.pictureAccessor();
    if (!access)
        return out;
    const uint32_t upper = lower + static_cast<uint32_t>(text.size());
    SCEngine::SC_Story& s = document.GetStory(story);
    std::set<uint32_t> taken;
    const auto add = [&](uint32_t at, CopiedPicture picture) {
        if (!picture.data || !taken.insert(at).second)
            return;
        picture.position = at - lower;
        text[picture.position] = kPicturePlaceholder;
        out.push_back(std::move(picture));
    };
    for (const SCEngine::SC_BaseRunList::RunPtr& base : s.PictureList())
    {
        const SCEngine::SC_PictureProperties& run = static_cast<const SCEngine::SC_PictureProperties&>(*base);
        if (run.Anchor() < lower || run.Anchor() >= upper || run.NumChars() == 0 || !run.getKey())
            continue;
        CopiedPicture picture;
        try
        {
            picture.data = copyBytes(access->readPictureData(*run.getKey()));
            if (!picture.data)
                continue;
            if (const auto* external = dynamic_cast<const SCEngine::SC_PictureAccessorKeyExternal*>(run.getKey()))
            {
                picture.scaleX = external->getScaleX();
                picture.scaleY = external->getScaleY();
                std::copy(external->getCropping(), external->getCropping() + 4, picture.crop);
            }
            else if (std::unique_ptr<SCEngine::SC_Picture> shown = access->readPicture(*run.getKey()))
            {
                // A cropped picture keeps its crop and the size it is shown
                // at: the scaled picture is what the crop leaves.
                const double crop[4] = {shown->getCroppingLeft(), shown->getCroppingTop(), shown->getCroppingRight(),
                                        shown->getCroppingBottom()};
                const bool cropped = crop[0] + crop[2] < 1 && crop[1] + crop[3] < 1 &&
                                     (crop[0] > 0 || crop[1] > 0 || crop[2] > 0 || crop[3] > 0);
                if (cropped)
                    std::copy(crop, crop + 4, picture.crop);
                scaleFor(picture.data, cropped ? shown->getFinalWidthInTwips() : shown->getUncroppedWidthInTwips(),
                         cropped ? shown->getFinalHeightInTwips() : shown->getUncroppedHeightInTwips(),
                         picture.scaleX, picture.scaleY);
            }
        }
        catch (const CsException&)
        {
            // A picture the file no longer gives is not copied.
            continue;
        }
        if (run.getFloating())
            picture.floating = floatingCopy(*run.getFloating(), picture.data);
        add(run.Anchor(), std::move(picture));
    }
    for (const SCEngine::SC_BaseRunList::RunPtr& base : s.OpaqueList())
    {
        const SCEngine::SC_OpaqueRun& run = static_cast<const SCEngine::SC_OpaqueRun&>(*base);
        if (run.Anchor() < lower || run.Anchor() >= upper || run.NumChars() == 0 || !run.Data())
            continue;
        CopiedPicture picture;
        try
        {
            const SCEngine::SC_FloatingPicture* floating = run.Data()->FloatingPicture();
            SCEngine::SC_FloatingPicture shape;
            ORX::Smart_ptr<SCEngine::SC_PictureData> data;
            if (floating && floating->key)
                data = access->readPictureData(*floating->key);
            else if (run.DataTypeId() == SCEngine::eOpaqueDocShapeAnchor)
            {
                // A shape anchored just before a picture character is that
                // picture placed as a character: the character holds it.
                ORX::Smart_ptr<SCEngine::SC_PictureProperties> character =
                    s.PictureList().GetPictureFromTextOffset(run.Anchor() + 1);
                if (character && character->Contains(run.Anchor() + 1))
                    continue;
                const auto* address = dynamic_cast<const SCEngine::WordShapeAddress*>(run.Data());
                if (!address || !shapePicture(*access, *address, shape, data))
                    continue;
                floating = &shape;
            }
            picture.data = copyBytes(data);
            if (!picture.data)
                continue;
            picture.floating = floatingCopy(*floating, picture.data);
        }
        catch (const CsException&)
        {
            continue;
        }
        add(run.Anchor(), std::move(picture));
    }
    std::sort(out.begin(), out.end(),
              [](const CopiedPicture& a, const CopiedPicture& b) { return a.position < b.position; });
    return out;
}

// The board's pictures when the rich text is the board's last copy made
// here; none otherwise.
const std::vector<CopiedPicture>* boardPictures(const ClipRichTextBase& rich)
{
    const PictureBoard& board = pictureBoard();
    if (board.pictures.empty() || !isBoardCopy(rich))
        return nullptr;
    return &board.pictures;
}

// Each picture put in at its place in the pasted text (last first, so that
// the places before stay), its character formatted as the text there, as
// an inserted picture of the document: it reads its own copy of the bytes.
void insertPictures(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t lower,
                    const CheckedPaste& paste, const std::vector<CopiedPicture>& pictures)
{
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it)
    {
        if (it->position >= paste.map.size())
            continue;
        const uint32_t at = lower + paste.map[it->position];
        // Each paste its own bytes: the board's outlive any document.
        const ORX::Smart_ptr<SCEngine::SC_PictureData> data = copyBytes(it->data);
        if (!data)
            continue;
        ORX::Smart_ptr<SCEngine::SC_CharacterProperties> shown =
            SC_Operations::SC_ResolveDocDrawState()(document, story, SC_CursorRange(at, at));
        SCEngine::SC_CharUpdateProps props =
            shown ? SCEngine::SC_CharUpdateProps(*shown) : SCEngine::SC_CharUpdateProps();
        props.SetSpecialChar(1);
        SC_Operations::SC_CharInsertHelper::insertCharNormal(document, story, at, props, kPicturePlaceholder);
        SCEngine::SC_AttrRunInserter()(document, story, SC_CursorRange(at, at + 1), props);
        SCEngine::SC_PictureAccessorKeyExternal* key =
            new SCEngine::SC_PictureAccessorKeyExternal(data, it->scaleX, it->scaleY);
        key->setCropping(it->crop[0], it->crop[1], it->crop[2], it->crop[3]);
        SCEngine::SC_PictureProperties* run = new SCEngine::SC_PictureProperties(key);
        if (it->floating)
        {
            std::unique_ptr<SCEngine::SC_FloatingPicture> floating(new SCEngine::SC_FloatingPicture(*it->floating));
            floating->key = std::make_shared<SCEngine::SC_PictureAccessorKeyExternal>(data);
            run->setFloating(std::move(floating));
        }
        ORX::Smart_ptr<SCEngine::SC_BaseRun> picture(run);
        picture->SetTextOffsets2(at, 1);
        document.GetTransactionManager().AddCommand(ORX::Smart_ptr<SCEngine::SC_Command>(
            new SCEngine::SC_InsertRunCommand(document.GetStory(story).PictureList(), picture)));
    }
}

// PasteRichText with the pictures of the copy, when it has some.
bool pasteRichText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SC_CursorRange range,
                   const ClipRichTextBase& text, const std::vector<CopiedPicture>* pictures)
{
    const uint32_t length = document.GetStory(story).GetDocText().GetNumChars();
    if (length == 0)
        return false;
    const uint32_t last = length - 1;
    range = SC_CursorRange(std::min(range.Lower(), last), std::min(range.Upper(), last));
    CheckedPaste paste = checkPaste(document, text);
    paste.sameDocument = isBoardCopy(text) && pictureBoard().document == document.Serial();
    const uint32_t pictureCount = pictures ? static_cast<uint32_t>(pictures->size()) : 0;
    if (paste.text.empty() && pictureCount == 0)
        return false;
    const uint32_t lower = range.Lower();
    SCEngine::SC_TransactionManager& transactions = document.GetTransactionManager();
    try
    {
        transactions.OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>(new SCEngine::SC_RangeReplacedContext(
            lower, range.Length(), static_cast<uint32_t>(paste.text.size()) + pictureCount)));
        insertText(document, story, range, paste.text);
        insertCharacterRuns(document, story, lower, *paste.chars);
        insertParagraphRuns(document, story, lower, paste);
        if (pictures)
            insertPictures(document, story, lower, paste, *pictures);
        transactions.CloseTransaction(true);
    }
    catch (...)
    {
        transactions.RollbackTransaction();
        return false;
    }
    return true;
}

// The characters of [lower, lower + text.size()) that an object of the
// model stands on (a field without a result, a .docx note or comment
// reference, an element kept whole) are no text: each becomes a control
// character, which the rich text drops as it drops a .doc's object marks.
// The same character with nothing kept on it is an ideograph and stays.
void dropObjectMarks(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t lower, std::u16string& text)
{
    const uint32_t upper = lower + static_cast<uint32_t>(text.size());
    SCEngine::SC_OpaqueRunList& runs = document.GetStory(story).OpaqueList();
    for (SCEngine::SC_BaseRunList::iterator it = runs.GetRunIterNearTextOffset(lower);
         it != runs.end() && (*it)->Anchor() < upper; ++it)
    {
        const SCEngine::SC_OpaqueRun& run = static_cast<const SCEngine::SC_OpaqueRun&>(**it);
        if (run.Anchor() < lower || run.NumChars() != 1 || !run.Data() || text[run.Anchor() - lower] != kObjectMark)
            continue;
        switch (run.DataTypeId())
        {
        case SCEngine::eOpaqueDocField:
        case SCEngine::eOpaqueDocNote:
        case SCEngine::eOpaqueDocxObject:
        case SCEngine::eOpaqueDocxMarkup:
        case SCEngine::eOpaqueDocxFootnoteReference:
        case SCEngine::eOpaqueDocxEndnoteReference:
        case SCEngine::eOpaqueDocxRecorded:
            text[run.Anchor() - lower] = kDroppedMark;
            break;
        default:
            break;
        }
    }
}

// The rich text of the range; with pictures, the range's pictures too,
// at their places in the rich text.
pf::Ref<ClipRichTextBase> copyRange(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                    const SC_CursorRange& range, std::vector<CopiedPicture>* pictures)
{
    SCEngine::SC_Story& s = document.GetStory(story);
    const uint32_t lower = range.Lower();
    std::u16string text(range.Length(), u'\0');
    const uint32_t n = text.empty() ? 0
                                    : s.GetDocText().CopyText(lower, reinterpret_cast<unsigned short*>(&text[0]),
                                                              range.Length());
    if (n == 0)
        return nullptr;
    text.resize(n);
    const uint32_t upper = lower + n;
    std::vector<CopiedPicture> copied;
    if (pictures)
        copied = copyPictures(document, story, lower, text);
    dropObjectMarks(document, story, lower, text);
    pf::Ref<ClipRichTextBase> rich = pf::make<ClipRichTextBase>(text);

    std::pair<SCEngine::SC_ParagraphList::iterator, SCEngine::SC_ParagraphList::iterator> paragraphs;
    s.ParagraphList().GetParagraphsFromTextOffset(lower, upper, paragraphs);
    uint32_t offset = 0;
    for (auto it = paragraphs.first; it != paragraphs.second && it != s.ParagraphList().end(); ++it)
    {
        const SCEngine::SC_BaseRun& run = **it;
        bool firstInCell = false, lastInRow = false;
        ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> props =
            Scribent_Symbian::ClipboardUtils::ResolveParagraphProperties(document, story, run.Anchor(), firstInCell,
                                                                         lastInRow);
        const uint32_t end = std::min(run.EndPos(), upper);
        const uint32_t begin = std::max(run.Anchor(), lower + offset);
        const uint32_t length = end > begin ? end - begin : 0;
        if (props)
        {
            pf::Ref<ClipParaFormat> format = ParaFormatConvertor::createWithParaProps(props.get(), offset, length);
            ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph = s.ParagraphList().GetParagraphFromTextOffset(run.Anchor());
            if (const SCEngine::SC_ParagraphProperties* own =
                    paragraph ? SCEngine::SC_ParaPropsRetriever::GetProperties(document, story, *paragraph) : nullptr)
                ParaFormatConvertor::AddSettings(*format, *own, props.get(), document.GetStyleTable());
            rich->ApplyParaFormat(format);
        }
        offset += length;
    }

    for (uint32_t position = 0; position < n;)
    {
        uint32_t length = 0;
        ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props =
            Scribent_Symbian::ClipboardUtils::ResolveCharacterProperties(document, story, lower + position, length);
        if (length == 0)
            break;
        length = std::min(length, n - position);
        if (props)
            rich->ApplyCharFormat(CharFormatConvertor::createWithCharProps(*props, document, position, length));
        position += length;
    }
    std::vector<uint32_t> map;
    rich->Validate(&map);
    for (CopiedPicture& picture : copied)
        picture.position = map[picture.position];
    if (pictures)
        *pictures = std::move(copied);
    return rich;
}

} // namespace

pf::Ref<ClipRichTextBase> ClipboardHandler::CopyRichText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                                          const SC_CursorRange& range)
{
    return copyRange(document, story, range, nullptr);
}

void ClipboardHandler::doTextCopy(SCEngine::Scribent_DOM& document, SCEngine::Story_t story,
                                  const SC_CursorRange& range)
{
    std::vector<CopiedPicture> pictures;
    pf::Ref<ClipRichTextBase> rich = copyRange(document, story, range, &pictures);
    if (!rich)
        return;
    pf::Ref<Clipboard> clipboard = pf::make<Clipboard>();
    clipboard->SetRichText(rich);
    clipboard->Save();
    PictureBoard& board = pictureBoard();
    board.changeCount = pf::Pasteboard::general().changeCount();
    board.text = rich->Text();
    board.pictures = std::move(pictures);
    board.document = document.Serial();
}

void ClipboardHandler::CopyToClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view)
{
    const RTEngine::ZV_CursorSelection s = view.MainTextCursorSelection();
    if (s.anchor == s.cursor)
        return;
    doTextCopy(document, kMainStory, SC_CursorRange(s.Lower(), s.Upper()));
}

void ClipboardHandler::DeleteSelected(SCEngine::Scribent_DOM& document, ScribentWordView& view)
{
    const RTEngine::ZV_CursorSelection s = view.MainTextCursorSelection();
    if (s.anchor == s.cursor)
        return;
    std::vector<SC_CursorRange> ranges;
    view.GetSelectionForRemoval(ranges);
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [](const SC_CursorRange& r) { return r.IsEmpty(); }),
                 ranges.end());
    if (!ranges.empty())
        SC_Operations::SC_RemoveCharRange_MultiRange()(document, kMainStory, ranges);
}

void ClipboardHandler::CutToClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view)
{
    const RTEngine::ZV_CursorSelection s = view.MainTextCursorSelection();
    if (s.anchor == s.cursor)
        return;
    CopyToClipboard(document, view);
    DeleteSelected(document, view);
}

void ClipboardHandler::PasteFromClipboard(SCEngine::Scribent_DOM& document, ScribentWordView& view)
{
    if (!view.IsRangeReplacementAllowed())
        return;
    pf::Ref<Clipboard> clipboard = Clipboard::Load();
    pf::Ref<ClipRichTextBase> rich = clipboard ? clipboard->RichText() : nullptr;
    if (!rich)
        return;
    // A copy of pictures alone has no text: its pictures are what it pastes.
    const std::vector<CopiedPicture>* pictures = boardPictures(*rich);
    if (rich->DocumentLength() == 0 && !pictures)
        return;
    pasteRichText(document, kMainStory, view.GetSelectionForReplacement(), *rich, pictures);
    view.UpdateDrawState();
}

bool ClipboardHandler::PasteRichText(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, SC_CursorRange range,
                                     const ClipRichTextBase& text)
{
    return pasteRichText(document, story, range, text, nullptr);
}

} // namespace SC_App

namespace Scribent_Symbian {

ORX::Smart_ptr<SCEngine::SC_CharacterProperties>
ClipboardUtils::ResolveCharacterProperties(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t offset,
                                           uint32_t& length)
{
    ORX::Smart_ptr<SCEngine::SC_CharacterProperties> props;
    bool inserted = false, deleted = false;
    length = 0;
    SCEngine::SC_RunResolver::ResolveChars(document, story, offset, props, length, inserted, deleted);
    return props;
}

ORX::Smart_ptr<SCEngine::SC_ParagraphProperties>
ClipboardUtils::ResolveParagraphProperties(SCEngine::Scribent_DOM& document, SCEngine::Story_t story, uint32_t offset,
                                           bool& firstInCell, bool& lastInRow)
{
    firstInCell = lastInRow = false;
    SCEngine::SC_Story& s = document.GetStory(story);
    ORX::Smart_ptr<SCEngine::SC_Paragraph> paragraph = s.ParagraphList().GetParagraphFromTextOffset(offset);
    if (!paragraph)
        return nullptr;
    const SCEngine::SC_ParagraphProperties* props = SCEngine::SC_ParaPropsRetriever::GetProperties(document, story, *paragraph);
    const SCEngine::SC_StyleTable* styles = document.GetStyleTable();
    if (!props || !styles)
        return nullptr;
    ORX::Smart_ptr<SCEngine::SC_ParagraphProperties> resolved = styles->Resolve2(*props, document.ListData());
    if (resolved && resolved->IsInTable())
    {
        firstInCell = s.IsFirstParagraphInCell(*paragraph);
        lastInRow = s.IsLastParagraphInRow(*paragraph);
    }
    return resolved;
}

} // namespace Scribent_Symbian
} // namespace ORX
