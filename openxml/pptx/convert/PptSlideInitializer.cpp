/*
 * Builds the .ppt records and page objects of slides, masters and notes pages from providers that
 * describe the .pptx pages. The page initializers share the steps of a common base, which reaches
 * its page through Slide() and its source through InfoProv(). InitSlide, InitMaster and InitNotes
 * fix the order of the steps: the ids come first, as the drawing reads the persist reference back
 * from the page; the page's record container follows, as later records are added to it; the
 * drawing precedes the shapes, as each shape raises its count. What the .ppt cannot hold ends as
 * text in the warnings list, if there is one.
 */
#include "openxml/pptx/convert/PptSlideInitializer.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <memory>

#include "openxml/pptx/convert/DuotonePicture.h"

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "engines/presentation/objects/Comment.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "openxml/pptx/convert/BackgroundConverter.h"
#include "openxml/pptx/convert/ColorSchemeProvider.h"
#include "openxml/pptx/convert/FillSetters.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PatternPicture.h"
#include "openxml/pptx/convert/PptSlideInfoProvider.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/convert/ShapeInitializers.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "openxml/pptx/convert/TimeNodeConverter.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

const uint16_t MainMasterContainerType = 0x03F8;
const uint16_t NotesContainerType = 0x03F0;
const uint16_t HeadersFootersType = 0x0FD9;
// The two bases keep the ids of masters and slides in separate ranges: source id 1 becomes
// 0x80000001 for a master and 0x101 for a slide. Links between pages are built by adding the same
// base again, so a change here must reach GetSlideId, the notes and master links in InitSlide, and
// SameSchemeAsMaster alike.
const uint32_t MasterIdBase = 0x80000000u;
const uint32_t SlideIdBase = 0x100;
const uint8_t SlideAtomVersion = 2;
const uint8_t NotesAtomVersion = 1;
const char ProgTagName[] = "___PPT10";
// The slide show record's flags: the show moves on at a click, passes
// over the slide, moves on by itself after the slide's time.
const uint16_t kManualAdvance = 0x0001;
const uint16_t kHiddenSlide = 0x0004;
const uint16_t kAutoAdvance = 0x0400;

// A transition kind's .ppt effect type; -1 for none.
int32_t EffectType(const PZX_Engine::PZX_Transition& t)
{
    using T = PZX_Engine::PZX_Transition;
    // The numbers are stored in the file as they stand, and they have gaps (12, 14 to 16, 24 and
    // 25 are not produced), so they can't be replaced by the enum's own order. The switch has no
    // default: None and a kind not listed both reach the -1 at the end, which AppendSlideShowInfo
    // turns into type 0.
    switch (t.kind)
    {
    case T::Cut: return 0;
    case T::Random: return 1;
    case T::Blinds: return 2;
    case T::Checker: return 3;
    case T::Cover: return 4;
    case T::Dissolve: return 5;
    // Through black is the .ppt's plain fade; a smooth fade has its own.
    case T::Fade: return t.thruBlk ? 6 : 23;
    case T::Pull: return 7;
    case T::RandomBar: return 8;
    case T::Strips: return 9;
    case T::Wipe: return 10;
    case T::Zoom: return 11;
    case T::Split: return 13;
    case T::Diamond: return 17;
    case T::Plus: return 18;
    case T::Wedge: return 19;
    case T::Push: return 20;
    case T::Comb: return 21;
    case T::Newsflash: return 22;
    case T::Wheel: return 26;
    case T::Circle: return 27;
    case T::None: break;
    }
    return -1;
}

// The effect's direction byte as the .ppt codes it for the kind.
uint8_t EffectDirection(const PZX_Engine::PZX_Transition& t)
{
    using T = PZX_Engine::PZX_Transition;
    // The meaning of the byte depends on the effect type, so this must be read together with
    // EffectType for the same transition.
    switch (t.kind)
    {
    // A cut has one type whether or not it passes through black, so the difference goes into the
    // direction; for a fade it is already in the type, and its direction stays 0 by the default.
    case T::Cut: return t.thruBlk ? 1 : 0;
    // The .ppt's blinds count vertical first, the others horizontal.
    case T::Blinds: return t.dir == 0 ? 1 : 0;
    // Two independent choices share the byte: orientation counts 2 and direction counts 1. A
    // vertical split with a nonzero dir gives 3, a horizontal one with dir 0 gives 0.
    case T::Split: return static_cast<uint8_t>((t.vertical ? 2 : 0) + (t.dir ? 1 : 0));
    // The spoke count takes the place of a direction. It is capped before the cast, as 256 would
    // otherwise wrap to 0 in one byte.
    case T::Wheel: return static_cast<uint8_t>(t.spokes > 255 ? 255 : t.spokes);
    case T::Checker:
    case T::Comb:
    case T::RandomBar:
    case T::Cover:
    case T::Pull:
    case T::Push:
    case T::Wipe:
    case T::Strips:
    case T::Zoom: return t.dir;
    // The remaining kinds carry no direction, so whatever dir holds for them is dropped.
    default: return 0;
    }
}

EshContainer& containerOf(PZ_Object& object)
{
    // The cast is unchecked: the object must have a record, and that record must be a container.
    // The caller here passes the master list, to which a child record is added.
    return static_cast<EshContainer&>(*object.getEshObject());
}

// Appends the child to the parent's objects; its header is not recorded in
// the parent's record, as the .ppt reader leaves tag and header records.
template <class T>
void adopt(PZ_Object& parent, std::unique_ptr<T>& child)
{
    // The child is released only after the parent has taken it, so an exception from AppendChild
    // still frees it. Afterwards the caller's pointer is empty; whoever needs the object later
    // must keep a plain pointer from before the call or find it again through the parent.
    parent.AppendChild(*child);
    child.release();
}

} // namespace

namespace Utils {

// Makes a second, independent persist atom with the same header version, instance and fields. The
// master list needs it because its object tree takes ownership of its entry, while the source atom
// stays with the master. A field added to the atom has to be copied here as well.
GenericObjDecorator<PptSlidePersistAtom>::auto_ptr CreateGenObj(const PptSlidePersistAtom& source)
{
    GenericObjDecorator<PptSlidePersistAtom>::auto_ptr object = CreateGenObj<PptSlidePersistAtom>();
    PptSlidePersistAtom& copy = object->record();
    copy.setVersion(source.getVersion());
    copy.setInstance(source.getInstance());
    copy.m_persistId = source.m_persistId;
    copy.m_textCount = source.m_textCount;
    copy.m_slideId = source.m_slideId;
    copy.m_collapse = source.m_collapse;
    return object;
}

GenericObjDecorator<PptContainer>::auto_ptr CreateContainer(uint16_t type)
{
    // The record is held by its own pointer until the decorator exists, so it is freed if creating
    // the decorator throws; after that the decorator has it and the release prevents a second
    // deletion.
    std::unique_ptr<PptContainer> record(new PptContainer(GetTypedEshHeader(type)));
    GenericObjDecorator<PptContainer>::auto_ptr object(new GenericObjDecorator<PptContainer>(*record));
    record.release();
    return object;
}

EshHeader GetTypedEshHeader(uint16_t type)
{
    EshHeader header;
    header.m_recordType = type;
    return header;
}

CsString StrConv(const zvstring& text)
{
    CsString out;
    out.append(text.c_str(), static_cast<uint32_t>(text.size()));
    return out;
}

// Reads a date such as 2024-02-29T10:20:30.5 strictly by position: fixed digit counts, fixed
// separators, an optional fraction. Text after the seconds or the fraction, such as a zone mark,
// is accepted and ignored, so no shift of time is made. On failure it returns false with time and
// milliseconds both zero, because they are cleared first and filled only after all checks have
// passed.
bool ParseDateTime(const zvstring& text, struct tm& time, uint32_t& milliseconds)
{
    std::memset(&time, 0, sizeof time);
    milliseconds = 0;
    size_t at = 0;
    // A field of exactly n digits, then the separator (0: the text's end or
    // anything that may follow the seconds).
    const auto field = [&](size_t n, unsigned short separator, int& value) {
        // The position is shared by all calls through the capture, so the fields have to be read
        // in text order. A failed field leaves the position where it stopped, which does no harm
        // as the whole parse then ends.
        value = 0;
        for (size_t k = 0; k < n; ++k, ++at)
        {
            if (at >= text.size() || text[at] < '0' || text[at] > '9')
                return false;
            value = value * 10 + (text[at] - '0');
        }
        if (separator == 0)
            return true;
        if (at >= text.size() || text[at] != separator)
            return false;
        ++at;
        return true;
    };
    int year, month, day, hour, minute, second;
    // The chain stops at the first field that fails, so the later variables may still be unset;
    // they are read only once all six fields have succeeded.
    if (!field(4, '-', year) || !field(2, '-', month) || !field(2, 'T', day) || !field(2, ':', hour) ||
        !field(2, ':', minute) || !field(2, 0, second))
        return false;
    uint32_t fraction = 0;
    if (at < text.size() && text[at] == '.')
    {
        uint32_t digits = 0;
        // Every digit is consumed but only the first three count, so .9876 gives 987, cut and not
        // rounded. A point with no digit after it is refused.
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
            if (digits < 3)
                fraction = fraction * 10 + (text[at] - '0');
        if (digits == 0)
            return false;
        // Short fractions are scaled up to thousandths: .5 is read as 5 with one digit and becomes
        // 500 after two rounds.
        for (; digits < 3; ++digits)
            fraction *= 10;
    }
    // February is listed with 29 days, and the separate leap test refuses the 29th in other years.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes the table, so the order of these conditions matters.
    // Second 60 is let through for leap seconds. The lower bound on the year also keeps the era
    // below from being negative, so the plain divisions are exact floors.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 60)
        return false;
    // The day of the week by the civil calendar (0 Sunday).
    const int y = month <= 2 ? year - 1 : year;
    // Years are counted from March so that a leap day falls at the end of its year. For 2024-02-29
    // the year is 2023, era 5, year of era 23 and day of year 365, which gives 19782 days after
    // 1970-01-01.
    const int era = y / 400, yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t days = int64_t(era) * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    // Day 0 was a Thursday, number 4, which 11 modulo 7 yields; adding 11 and not 4 keeps the sum
    // positive for dates before 1970, where the remainder can be down to -6. For 19782 days the
    // remainder is 0, so the result is 4, again a Thursday.
    time.tm_wday = static_cast<int>(((days % 7) + 11) % 7);
    milliseconds = fraction;
    return true;
}

PZ_Object* GetChild(PZ_Object& parent, uint16_t type, uint32_t n)
{
    // Callers count from 0 while the object's own lookup counts from 1, so the first child is
    // asked for as 1.
    return parent.GetChild(type, n + 1);
}

} // namespace Utils

uint32_t PptCommonSlideInitializer::GetSlideId(bool master) const
{
    return InfoProv().GetId() + (master ? MasterIdBase : SlideIdBase);
}

void PptCommonSlideInitializer::SetSlideIds(bool master)
{
    // AppendPptDrawingObj takes the drawing id from the persist reference set here, so this has to
    // run before it.
    Slide().SetSlideId(GetSlideId(master));
    Slide().SetPersistRef(InfoProv().GetRefId());
}

void PptCommonSlideInitializer::SetupSlideContainer(uint16_t type)
{
    PptContainer* container = new PptContainer(Utils::GetTypedEshHeader(type));
    Slide().SetSlideContainer(container);
    // The container is tagged with the same reference that the persist atom carries, which ties
    // the page's record to its entry.
    container->setId(static_cast<int32_t>(InfoProv().GetRefId()));
}

// Creates the slide record with what slides and masters have in common and returns it, so that
// InitSlide can fill in the links to the notes and the master. The notes id starts at 0, which
// stays when the page has no notes. The page's container must exist already.
PptSlideAtom& PptCommonSlideInitializer::AppendSlideAtom()
{
    PptSlideAtom* atom = new PptSlideAtom;
    Slide().SetSlideAtom(atom);
    atom->setVersion(SlideAtomVersion);
    atom->m_geometry = InfoProv().GetLayoutType();
    atom->m_notesId = 0;
    Slide().GetSlideContainer()->addChild(*atom);
    PptPlaceholder slots[PptSlideAtom::PlaceholderCount];
    InfoProv().GetPlaceholdersArray(slots);
    for (uint32_t i = 0; i < PptSlideAtom::PlaceholderCount; ++i)
        atom->m_placeholders[i] = slots[i];
    return *atom;
}

// InitSlideOutline and the master list read this atom back from the page, so it has to be set
// before they run.
void PptCommonSlideInitializer::SetupSlidePersistAtom(bool master)
{
    PptSlidePersistAtom* atom = new PptSlidePersistAtom;
    atom->m_slideId = static_cast<int32_t>(GetSlideId(master));
    atom->m_persistId = InfoProv().GetRefId();
    Slide().SetPersistAtom(atom);
}

// Builds the nested drawing: the page's container holds the drawing container, that holds the
// root, and the root holds a container with the drawing record, the shape group and the background
// shape. The page gets a pointer to each level, since later steps, such as the shape count, find
// them there and not by searching the records.
void PptCommonSlideInitializer::AppendPptDrawingObj()
{
    PZ_SlideBase& page = Slide();
    const PptSlideCommonInfoProvider& provider = InfoProv();

    PptContainer* drawing = new PptContainer(Utils::GetTypedEshHeader(PZRecordType::DrawingType));
    page.SetDrawingContainer(drawing);
    page.GetSlideContainer()->addChild(*drawing);
    EshRoot* root = new EshRoot;
    page.SetDrawingRoot(root);
    drawing->addChild(*root);
    PptContainer* drawingContainer = new PptContainer(Utils::GetTypedEshHeader(PZRecordType::DrawingContainerType));
    page.SetEshDrawingContainer(drawingContainer);
    root->appendChild(*drawingContainer);
    EshDg* dg = new EshDg;
    page.SetEshDg(dg);
    dg->setLastShapeId(provider.GetDrawingGroupLastShapeId());
    // The drawing id is the page's persist reference.
    dg->setInstance(static_cast<int16_t>(page.GetPersistRef()));
    // The count starts at 0 and AppendShape raises it by one for each shape that the page really
    // gets, so hidden or skipped shapes don't count.
    dg->setShapeCount(0);
    drawingContainer->addChild(*dg);
    PptContainer* group = new PptContainer(Utils::GetTypedEshHeader(PZRecordType::GroupContainerType));
    page.SetGroupContainer(group);
    drawingContainer->addChild(*group);
    // The background shape takes the page's background fill.
    GenericObjDecorator<PptEshBackground>::auto_ptr background = Utils::CreateGenObj<PptEshBackground>();
    if (const PptBackgroundInfoProvider* source = provider.GetBackgroundInfoProvider())
        if (PZ_Utils::OptionalConst<const PptFillInfoProvider> fill = source->GetFillInfoProvider())
        {
            EshFillSetter setter(background->record().getFill());
            // A duotone picture is kept recoloured, a pattern as its picture
            // (a pattern fill without one draws nothing).
            const PptFillInfoProviderImpl* own = dynamic_cast<const PptFillInfoProviderImpl*>(fill.get());
            if (own && Pictures() && (own->m_duotoneDark || own->m_kind == PptFillInfoProviderImpl::PatternFill))
            {
                // The provider is const and may be asked again, so the picture replacements work
                // on a copy of the fill, which is then written to the background.
                PptFillInfoProviderImpl copy(*own);
                UseDuotoneCopy(copy, *Pictures());
                UsePatternPicture(copy, *Pictures());
                copy.Fill(setter);
            }
            else
                fill->Fill(setter);
        }
    // The background shape is a shape of the drawing too: it takes the id
    // after the page's shapes, while that is still in the page's block (the
    // next block is another page's).
    const uint32_t last = dg->getLastShapeId();
    // Shape ids are handed out in blocks of 1024. With a last id of 1030 the background may take
    // the next one, 1031; with 2047 the next would be 2048, the start of another block, so the
    // background keeps no reserved id. A last id of 0 means no id has been used, and none is taken
    // either. The sum is made in 64 bits so that it can't wrap.
    const uint32_t kShapeIdsPerBlock = 1024;
    if (last != 0 && (uint64_t(last) + 1) % kShapeIdsPerBlock != 0)
        background->record().getContentData().getSp().setShapeId(page.reserveShapeId());
    drawingContainer->addChild(background->record());
    page.SetBackground(background.get());
    background.release();
    EshPatriarch* patriarch = new EshPatriarch;
    page.SetTopGroup(patriarch);
    patriarch->setShapeID(provider.GetPatriarchShapeId());
}

PptColorSchemeAtom* PptCommonSlideInitializer::AppendColorScheme()
{
    // A null result means that the page brings no colours of its own; InitSlide then lets the
    // slide follow its master's scheme.
    const PptColorSchemeInfoProvider* colours = InfoProv().GetColorSchemeInfoProvider();
    if (!colours)
        return nullptr;
    std::unique_ptr<PptColorSchemeAtom> atom(new PptColorSchemeAtom);
    // Instance 1: the scheme the page is drawn with.
    atom->setInstance(1);
    FillColorSchemeAtom(*colours, *atom);
    Slide().GetSlideContainer()->addChild(*atom);
    // The plain pointer is taken before the release, as the page holds the atom from then on and
    // the caller still compares its colours.
    PptColorSchemeAtom* kept = atom.get();
    Slide().AppendColorScheme(atom.release());
    return kept;
}

void PptCommonSlideInitializer::AppendShapes(PptShapeProcessorBase& processor)
{
    const PptSlideCommonInfoProvider& provider = InfoProv();
    // The processor gets the warnings here, once for all page kinds; the callers set only what
    // differs, such as the pictures or the slide.
    processor.warnings = m_warnings;
    for (uint32_t i = 0; i < provider.GetShapesCount(); ++i)
    {
        const PptShapeInfoProviderBaseImpl& shape = provider.GetShapeInfoProvider(i);
        // A master shape the page's layout hides gets no object.
        if (shape.IsHidden())
            continue;
        std::unique_ptr<PZ_Object> object = PptShapeInitializerBase::Initialize(processor, shape);
        if (!object)
            continue;
        // A table left for the pass after loading is queued once the page
        // owns it.
        Postconstructable* pending = processor.slide ? dynamic_cast<Postconstructable*>(object.get()) : nullptr;
        AppendShape(shape, object);
        // The pointer had to be fetched before AppendShape, which empties the unique pointer. It
        // remains valid because the page now owns the object.
        if (pending)
            processor.slide->PushToPostconstructionQueue(pending);
    }
}

void PptCommonSlideInitializer::AppendShape(const PptShapeInfoProviderBaseImpl&, std::unique_ptr<PZ_Object>& object)
{
    Slide().AppendChild(*object);
    object.release();
    // Needs the drawing record that AppendPptDrawingObj sets on the page; the shape count is kept
    // there.
    IncDgShapesNumber();
}

void PptCommonSlideInitializer::IncDgShapesNumber()
{
    EshDg& dg = *Slide().GetEshDg();
    dg.setShapeCount(dg.getShapeCount() + 1);
}

PptSlideInitializer::PptSlideInitializer(PZ_Presentation& presentation, PZ_Slide& slide,
                                         const PptSlideInfoProvider& provider)
    : m_presentation(presentation), m_slide(slide), m_provider(provider)
{
}

PZ_SlideBase& PptSlideInitializer::Slide()
{
    return m_slide;
}

const PptSlideCommonInfoProvider& PptSlideInitializer::InfoProv() const
{
    return m_provider;
}

// Builds a whole slide in one pass. The colour scheme is made before the master links because the
// follow flags depend on comparing the two, the tags before the time nodes because these go into
// the tags' data container, and the persist atom before the outline that refers to it.
void PptSlideInitializer::InitSlide()
{
    SetSlideIds(false);
    SetupSlideContainer(PZRecordType::SlideContainerType);
    PptSlideAtom& atom = AppendSlideAtom();
    // The notes are linked as the .ppt reader links them: the slide record
    // names the notes page's slide id.
    if (const PptNotesInfoProvider* notes = m_provider.GetNotesInfoProvider())
        atom.m_notesId = notes->GetId() + SlideIdBase;
    PptColorSchemeAtom* scheme = AppendColorScheme();
    const uint32_t master = m_provider.GetMasterId();
    if (master != 0)
    {
        // The base sets the top bit, so the signed field holds a negative number with the same
        // bits. Master id 0 means none: the field and the follow flags for objects and scheme are
        // then left alone.
        atom.m_masterId = static_cast<int32_t>(master + MasterIdBase);
        atom.m_followMasterObjects = m_provider.IsShowMasterShapes();
        // A slide that maps its colours otherwise than its master is drawn
        // with its own scheme.
        atom.m_followMasterScheme = !scheme || SameSchemeAsMaster(*scheme);
    }
    // A slide without a background fill of its own shows its master's,
    // unless its colours differ: then the background it inherits is drawn
    // as resolved with the slide's own colours.
    atom.m_followMasterBackground = master != 0 && !m_provider.HasOwnBackground() && atom.m_followMasterScheme;
    AppendHeadersFooters();
    AppendPptDrawingObj();
    AppendProgTags();
    AppendSlideShowInfo(m_provider.GetTransition(), m_provider.IsShown());
    SetupSlidePersistAtom(false);
    PptInitializerUtils::InitSlideOutline(m_slide);
    PptSlideShapeProcessor processor;
    processor.slide = &m_slide;
    processor.presentation = &m_presentation;
    // The slide, presentation and jumps are handed over only for slides; the slide also makes
    // AppendShapes queue the tables that are finished after loading.
    processor.slideJumps = m_slideJumps;
    processor.pictures = Pictures();
    AppendShapes(processor);
    AppendTimeNodes();
    AppendComments();
    if (Warnings().list && m_provider.GetAnimationNotes())
        for (const std::string& note : *m_provider.GetAnimationNotes())
            Warnings().list->push_back(note + " on " + Warnings().page + " not kept in the builds of its .ppt");
}

// Writes the slide show record for a transition, a hidden slide or both. A shown slide without a
// transition gets no record. A hidden slide that also moves on by click and by time carries
// 0x0004, 0x0001 and 0x0400, together 0x0405.
void PptCommonSlideInitializer::AppendSlideShowInfo(const PZX_Engine::PZX_Transition* transition, bool shown)
{
    if (!transition && shown)
        return;
    GenericObjDecorator<PptSSSlideInfoAtom>::auto_ptr show = Utils::CreateGenObj<PptSSSlideInfoAtom>();
    PptSSSlideInfoAtom& record = show->record();
    if (!shown)
        record.m_flags |= kHiddenSlide;
    if (transition)
    {
        // A transition without a kind of its own only times the slide: the
        // .ppt's cut without black is no effect.
        const int32_t type = EffectType(*transition);
        record.m_effectType = type < 0 ? 0 : type;
        record.m_direction = type < 0 ? 0 : EffectDirection(*transition);
        record.setSpeed(static_cast<PptSlideTransSpeedType>(transition->speed));
        if (transition->advClick)
            record.m_flags |= kManualAdvance;
        // A negative time means that no automatic advance is set, while 0 is a real value and sets
        // the flag with no waiting time. Times too large for the signed field are held at its
        // maximum.
        if (transition->advTm >= 0)
        {
            record.m_flags |= kAutoAdvance;
            record.m_slideTime =
                static_cast<int32_t>(transition->advTm > INT32_MAX ? INT32_MAX : transition->advTm);
        }
    }
    // The record enters the page's record container while the object goes to the page's list; the
    // pointer is released only after both have it.
    Slide().GetSlideContainer()->addChild(record);
    Slide().AppendSlideObject(show.get());
    show.release();
}

void PptSlideInitializer::AppendComments()
{
    const std::vector<PZX_Engine::PZX_Comment>* comments = m_provider.GetComments();
    if (!comments)
        return;
    for (const PZX_Engine::PZX_Comment& model : *comments)
    {
        std::unique_ptr<PptCommentContainer> container(new PptCommentContainer());
        std::unique_ptr<Comment> comment(new Comment(*container));
        container.release();
        // The position in this array is the instance number that tells the three strings apart in
        // the file: 0 the author, 1 the text, 2 the initials. Reordering it would swap their
        // roles.
        const zvstring* strings[] = {&model.author, &model.text, &model.initials};
        for (int16_t instance = 0; instance < 3; ++instance)
        {
            GenericObjDecorator<PptCString>::auto_ptr text = Utils::CreateGenObj<PptCString>();
            text->record().setInstance(instance);
            text->record().m_text = Utils::StrConv(*strings[instance]);
            adopt(*comment, text);
        }
        GenericObjDecorator<PptCommentAtom>::auto_ptr atom = Utils::CreateGenObj<PptCommentAtom>();
        PptCommentAtom& record = atom->record();
        record.m_index = model.index;
        uint32_t milliseconds = 0;
        // The result is not tested: a date that can't be read leaves the time fields and the
        // milliseconds at zero, and the comment is still kept.
        Utils::ParseDateTime(model.date, record.m_time, milliseconds);
        // The two bytes are stored low byte first: 500 is 0x01F4, so 0xF4 comes first and 0x01
        // second.
        record.m_milliseconds[0] = static_cast<uint8_t>(milliseconds & 0xFF);
        record.m_milliseconds[1] = static_cast<uint8_t>(milliseconds >> 8);
        record.m_anchor = CsPoint<int32_t>(model.x, model.y);
        adopt(*comment, atom);
        m_slide.AppendChild(*comment);
        comment.release();
    }
}

PZ_ImageList* PptSlideInitializer::Pictures()
{
    return &m_presentation.GetImageList();
}

bool PptSlideInitializer::SameSchemeAsMaster(const PptColorSchemeAtom& scheme) const
{
    // The master is looked up by its .ppt id, so the masters need to be in the presentation before
    // their slides are built. One that isn't found, or has no scheme, counts as the same, and the
    // slide then follows it.
    const Smart_ptr<PZ_MasterSlide> master = m_presentation.FindMasterSlide(m_provider.GetMasterId() + MasterIdBase);
    if (!master || master->GetColorSchemeCount() == 0)
        return true;
    // The last scheme of the master is the one compared; colours must match in every slot for the
    // slide to follow.
    const PptColorSchemeAtom& own = *master->GetColorScheme(master->GetColorSchemeCount() - 1);
    for (uint32_t i = 0; i < PptColorSchemeAtom::ColourCount; ++i)
        if (own.m_colours[i] != scheme.m_colours[i])
            return false;
    return true;
}

void PptSlideInitializer::AppendHeadersFooters()
{
    GenericObjDecorator<PptContainer>::auto_ptr container = Utils::CreateContainer(HeadersFootersType);
    GenericObjDecorator<PptHeadersFootersAtom>::auto_ptr atom = Utils::CreateGenObj<PptHeadersFootersAtom>();
    PptHeadersFootersAtom& flags = atom->record();
    // The record is written even though nothing is switched on, so each flag is given a definite
    // value.
    flags.m_hasDate = flags.m_hasTodayDate = flags.m_hasUserDate = false;
    flags.m_hasSlideNumber = flags.m_hasHeader = flags.m_hasFooter = false;
    adopt(*container, atom);
    m_slide.SetHeadersFooters(container.get());
    container.release();
}

// Builds a tag list with one named binary tag whose data container is still empty. AppendTimeNodes
// later finds that container by type, going from the list to the tag to the data, and fills it if
// the slide has timing.
void PptSlideInitializer::AppendProgTags()
{
    GenericObjDecorator<PptContainer>::auto_ptr tags = Utils::CreateContainer(PZRecordType::ProgTagsType);
    GenericObjDecorator<PptContainer>::auto_ptr tag = Utils::CreateContainer(PZRecordType::ProgBinaryTagType);
    GenericObjDecorator<PptCString>::auto_ptr name = Utils::CreateGenObj<PptCString>();
    name->record().m_text.append(ProgTagName);
    adopt(*tag, name);
    GenericObjDecorator<PptContainer>::auto_ptr data = Utils::CreateContainer(PZRecordType::BinaryTagDataType);
    adopt(*tag, data);
    adopt(*tags, tag);
    m_slide.GetSlideContainer()->addChild(tags->record());
    m_slide.SetProgTags(tags.get());
    tags.release();
}

namespace {

// Each shape of the page (those in groups too) by its .pptx id, with its
// .ppt id and where the paragraphs of its .ppt text start.
void CollectTimeTargets(const PptShapeInfoProviderBaseImpl& shape, PptTimeTargets& targets, unsigned int depth)
{
    // Hidden shapes get no object on the page, so an animation must not find them as targets. The
    // depth limit ends the recursion for groups nested more than 64 deep.
    if (depth > 64 || shape.IsHidden())
        return;
    if (const PptGroupInfoProviderImpl* group = dynamic_cast<const PptGroupInfoProviderImpl*>(&shape))
    {
        for (const PptShapeInfoProviderPtr& child : group->Shapes())
            if (child)
                CollectTimeTargets(*child, targets, depth + 1);
        return;
    }
    const PptShapeInfoProviderImpl* own = dynamic_cast<const PptShapeInfoProviderImpl*>(&shape);
    // A shape with file id 0 can't be named by the timing, which refers to shapes by that id.
    if (!own || own->GetFileId() == 0)
        return;
    PptTimeTarget target;
    target.shapeId = own->GetId();
    // Paragraphs end with a paragraph mark; the last one's end counts one
    // past the text, as if it had one.
    target.paragraphStarts.push_back(0);
    if (own->GetText())
    {
        const zvstring& text = own->GetText()->GetPlainText();
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == 0x000D)
                target.paragraphStarts.push_back(static_cast<uint32_t>(i + 1));
        // For a text of ab, paragraph mark, cd the length is 5 and the list is 0, 3, 6: each
        // paragraph runs from its entry to the next one, so there is always one entry more than
        // paragraphs. A shape without text gets 0 and 1, as an empty text would.
        target.paragraphStarts.push_back(static_cast<uint32_t>(text.size() + 1));
    }
    else
        target.paragraphStarts.push_back(1);
    targets.emplace(own->GetFileId(), target);
}

} // namespace

void PptSlideInitializer::AppendTimeNodes()
{
    const OfficeOpenXML::XmlNode* timing = m_provider.GetTiming();
    PZ_Object* tags = m_slide.GetProgTags();
    PZ_Object* tag = tags ? tags->GetChildByType(PZRecordType::ProgBinaryTagType) : nullptr;
    PZ_Object* data = tag ? tag->GetChildByType(PZRecordType::BinaryTagDataType) : nullptr;
    // Without timing, or without the container made by AppendProgTags, there is nothing to fill
    // and the step ends without a warning.
    if (!timing || !data)
        return;
    PptTimeTargets targets;
    for (uint32_t i = 0; i < m_provider.GetShapesCount(); ++i)
        CollectTimeTargets(m_provider.GetShapeInfoProvider(i), targets, 0);
    // The notes are gathered first and get the page's name only here, so the tree conversion needs
    // to know nothing about the page.
    std::vector<std::string> notes;
    AppendTimeNodeTree(*data, *timing, targets, &notes);
    if (Warnings().list)
        for (const std::string& note : notes)
            Warnings().list->push_back(note + " on " + Warnings().page);
}

PptMasterSlideInitializer::PptMasterSlideInitializer(PptPresentationInitializerBase& presentation, PZ_MasterSlide& master,
                                                     const PptMasterInfoProvider& provider)
    : m_presentation(presentation), m_master(master), m_provider(provider)
{
}

PZ_SlideBase& PptMasterSlideInitializer::Slide()
{
    return m_master;
}

const PptSlideCommonInfoProvider& PptMasterSlideInitializer::InfoProv() const
{
    return m_provider;
}

// Builds a master much like a slide but with master ids, text styles and an entry in the
// document's master list. The persist atom has to be made before the outline and that entry, since
// both read it from the master.
void PptMasterSlideInitializer::InitMaster()
{
    SetSlideIds(true);
    SetupSlideContainer(MainMasterContainerType);
    AppendSlideAtom();
    // The title, body and other styles (text types 0, 1 and 4), each with
    // its levels.
    const PptMasterSlideTextStyleInfoProvider& styles = m_provider.GetMasterTextStyles();
    for (int i = 0; i < 3; ++i)
    {
        const PptMasterSlideTextStyleInfoProvider::TextTypeIndex index =
            PptMasterSlideTextStyleInfoProvider::TextTypeIndex(i);
        const PZ_Utils::OptionalConst<const PptMasterTextStyleInfoProvider> style = styles.GetMasterTextStyle(index);
        // A style that is missing or has no levels gets no atom, so the master may end with fewer
        // than three.
        if (!style || style->GetLevelsCount() == 0)
            continue;
        std::unique_ptr<PptTxMasterStyleAtom> atom =
            PptInitializerUtils::CreateMasterStyleAtom(*style, styles.GetPptTextType(index));
        m_master.GetSlideContainer()->addChild(*atom);
        m_master.AppendTxStyle(atom.release());
    }
    // A master's transition stands in its own slide show record, after the
    // text styles as a .ppt master holds it.
    AppendSlideShowInfo(m_provider.GetTransition(), true);
    AppendColorScheme();
    AppendPptDrawingObj();
    SetupSlidePersistAtom(true);
    PptInitializerUtils::InitSlideOutline(m_master);
    // The document's master list holds a copy of the master's persist atom.
    PZ_Object& list = m_presentation.GetMasterSlideListWText();
    // The list's object tree gets the copy, while the list's record refers to the master's own
    // atom, added just below.
    GenericObjDecorator<PptSlidePersistAtom>::auto_ptr entry = Utils::CreateGenObj(*m_master.GetPersistAtom());
    adopt(list, entry);
    containerOf(list).addChild(*m_master.GetPersistAtom());
    PptSlideShapeProcessor processor;
    processor.pictures = Pictures();
    AppendShapes(processor);
}

PZ_SlideBase& PptNotesInitializer::Slide()
{
    return m_notes;
}

const PptSlideCommonInfoProvider& PptNotesInitializer::InfoProv() const
{
    return m_provider;
}

void PptNotesInitializer::InitNotes()
{
    // Ordinary notes pages take their id from the slide range, which is what InitSlide assumes
    // when it links a slide to its notes; only the notes master uses the master range.
    SetSlideIds(m_notesMaster);
    SetupSlideContainer(NotesContainerType);
    PptNotesAtom* atom = new PptNotesAtom;
    atom->setVersion(NotesAtomVersion);
    // Links back from the notes to their slide; a notes page has this record in place of the slide
    // record, so AppendSlideAtom is not called here.
    atom->m_slideId = m_provider.GetSlideRefId();
    m_notes.GetSlideContainer()->addChild(*atom);
    m_notes.SetSlideAtom(atom);
    AppendColorScheme();
    AppendPptDrawingObj();
    SetupSlidePersistAtom(m_notesMaster);
    PptDefShapeProcessor processor;
    processor.pictures = Pictures();
    AppendShapes(processor);
}

namespace PptInitializerUtils {

void InitSlideOutline(PZ_Slide& page)
{
    std::unique_ptr<PptTextOnSlide> outline(new PptTextOnSlide);
    // A page without a persist atom still gets an outline, only an empty one.
    if (PptSlidePersistAtom* persist = page.GetPersistAtom())
        outline->push_back(persist);
    page.SetOutlineText(outline.release());
}

std::unique_ptr<PptTxMasterStyleAtom> CreateMasterStyleAtom(const PptMasterTextStyleInfoProvider& style,
                                                            int32_t textType)
{
    std::unique_ptr<PptTxMasterStyleAtom> atom(new PptTxMasterStyleAtom);
    // The instance carries the text type, and CorrectMasterStyleAtomForPres later reads it to tell
    // derived styles from basic ones.
    atom->setInstance(static_cast<int16_t>(textType));
    const uint8_t levels = style.GetLevelsCount();
    for (uint8_t k = 0; k < levels; ++k)
    {
        const PptMasterTextStylePair& pair = style.GetLevel(k);
        atom->addLevel(*pair.GetParaProps().CreatePptParaProps(), *pair.GetCharProps().CreatePptCharProps());
    }
    // The count is set from the same number that drove the loop, so it agrees with the levels
    // added.
    atom->m_levelCount = levels;
    return atom;
}

// Completes the style for use in the presentation: a basic style gets defaults under its first
// level, then each level loses one mask bit. An atom without levels is left unchanged, as there is
// no level 0 to work on.
void CorrectMasterStyleAtomForPres(PptTxMasterStyleAtom& atom)
{
    if (atom.m_levelCount == 0 || atom.getParaPropertyCount() == 0)
        return;
    if (!PptTxMasterStyleAtom::isDerivedInstance(atom.getInstance()))
    {
        // The defaults (alignment left, margin and indent 288, the wrap
        // flags) under what level 0 gives.
        PptParaProperty base;
        base.reset(0x440D00);
        // What level 0 gives is laid over the defaults and the result replaces it, so its own
        // values win and only gaps are filled. Doing it the other way round would overwrite the
        // style with defaults.
        PptParaProperty& level0 = atom.getParaPropertyReference(0);
        base.apply(level0);
        level0 = base;
    }
    for (uint32_t k = 0; k < atom.getParaPropertyCount(); ++k)
        CorrectParaPropsForPres(atom.getParaPropertyReference(static_cast<int16_t>(k)));
}

void CorrectParaPropsForPres(PptParaProperty& props)
{
    // Only the mask bit is cleared, the stored value stays: a mask of 0x0A00 becomes 0x0800. Other
    // properties are untouched, and a second call changes nothing.
    props.m_mask &= ~uint32_t(0x200);
}

} // namespace PptInitializerUtils

} // namespace PZX_Engine_Conv
} // namespace ORX
