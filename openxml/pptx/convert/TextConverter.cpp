/*
 * Converts text bodies into text providers, and providers into .ppt text records. InitText
 * flattens the paragraphs into one string with paragraph runs, character runs, fields and links,
 * all tied together by character counts. Postprocess then fills the runs from the master's levels.
 * CreateTextRecords writes the runs, fields, links, tabs and numbering as records, and
 * AppendClientTextBox hangs these on a shape. Since later steps find their place by adding up run
 * lengths, whatever adds or removes a character must change a run's length as well.
 */
#include "openxml/pptx/convert/TextConverter.h"

#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshContainer.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "openxml/pptx/convert/PptSlideJumps.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace ORX {
namespace PZX_Engine_Conv {

namespace {

// Paragraphs in the flat text are separated by the first of these characters, and lines within a
// paragraph by the second.
const unsigned short TextParagraphMark = 0x000D;
const unsigned short TextLineBreakChar = 0x000B;
const unsigned short TextSpaceChar = 0x0020;
// The character a slide-number or date field stands on in the text.
const unsigned short TextFieldChar = 0x002A;
// The action "hyperlink" and the link kind "URL" of an interactive-info
// action record.
const uint32_t kHyperlinkAction = 4;
const uint8_t kUrlHyperlink = 8;

// Folds the letters A to Z and leaves other characters as they are, which is enough for comparing
// with the ASCII field names below.
zvstring fieldTypeLower(const zvstring& s)
{
    zvstring out(s);
    for (unsigned short& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned short>(c - 'A' + 'a');
    return out;
}

// Widens byte by byte without decoding, so it suits ASCII literals and not UTF-8 text.
zvstring asciiText(const char* s)
{
    zvstring out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    return out;
}

// Gives the copy a run of its own, so that postprocessing one text leaves the other unchanged.
boost::shared_ptr<PptCharRunInfoProviderImpl> copyCharRun(const PptCharRunInfoProviderImpl& run)
{
    return boost::shared_ptr<PptCharRunInfoProviderImpl>(new PptCharRunInfoProviderImpl(run));
}

// Visits the elements of one paragraph, appending to the text and runs.
class TextElementVisitor : public PZX_Engine::PZX_TextElemConstVisitor
{
public:
    // One visitor serves one paragraph, because defRPr belongs to the paragraph. The text, runs
    // and links are the caller's and go on growing from paragraph to paragraph, so offsets count
    // from the start of the whole text. defRPr may be null.
    TextElementVisitor(zvstring& text, std::vector<MetaChar>& meta,
                   std::vector<boost::shared_ptr<PptCharRunInfoProviderImpl>>& runs, std::vector<TextLink>& links,
                   PptFontInfoProviderBuilder& fontBuilder, const PZX_Engine::PZX_TextCharProps* defRPr)
        : m_text(text), m_meta(meta), m_runs(runs), m_links(links), m_fontBuilder(fontBuilder), m_defRPr(defRPr)
    {
    }

    void visit(const PZX_Engine::PZX_TextRun& run) override { AppendRun(run.text, &run.rPr); }

    void visit(const PZX_Engine::PZX_TextLineBreak& br) override
    {
        // Tells InitText that the element just visited was a break. The false passed below keeps
        // the break character from being turned into a space.
        lineBreak = true;
        AppendRun(zvstring(1, TextLineBreakChar), &br.rPr, false);
    }

    void visit(const PZX_Engine::PZX_TextField& field) override
    {
        // A field without a type is handled like one of an unknown type.
        const int32_t kind = field.GetType().IsSet() ? PptTextInfoConverter::ConvertFieldType(field.GetType().Get())
                                                     : PptTextInfoConverter::NoMetaChar;
        if (kind == PptTextInfoConverter::NoMetaChar) {
            // A field that makes no meta character shows the text the file
            // cached for it, as a plain run.
            AppendRun(field.GetText().IsSet() ? field.GetText().Get() : zvstring(), field.rPr.get());
            return;
        }
        boost::shared_ptr<PptCharRunInfoProviderImpl> out(new PptCharRunInfoProviderImpl);
        // The paragraph's default properties go in first, so that the field's own are laid over
        // them.
        if (m_defRPr)
            CharPropsConverterUtils::Convert(*m_defRPr, m_fontBuilder, out->props);
        if (field.rPr)
            CharPropsConverterUtils::Convert(*field.rPr, m_fontBuilder, out->props);
        // Both branches below write exactly one character, so this length holds for either.
        out->length = 1;
        m_runs.push_back(out);
        // The record holds a 16-bit position: a field past it stays a space.
        // A field's own character is '*', as PowerPoint stores it: readers
        // of the .ppt (LibreOffice, and the editing here, which turns the
        // field into its digits and back) know the field by it.
        if (m_text.size() <= 0xFFFF) {
            m_text.push_back(TextFieldChar);
            // The position is that of the character just added: after five characters of text the
            // size is now 6 and the position 5. The last position that fits is 65535.
            m_meta.push_back(MetaChar{kind, static_cast<uint16_t>(m_text.size() - 1)});
            // Kind 0 is the slide number; date formats count from 1.
            if (kind == 0)
                hasSlideNumber = true;
            else
                hasDateTime = true;
        } else {
            m_text.push_back(TextSpaceChar);
        }
    }

    // InitText resets this before each element, while the two flags below stay set for the rest of
    // the paragraph.
    bool lineBreak = false;
    bool hasDateTime = false;
    bool hasSlideNumber = false;

private:
    void AppendRun(const zvstring& text, const PZX_Engine::PZX_TextCharProps* rPr, bool clean = true)
    {
        boost::shared_ptr<PptCharRunInfoProviderImpl> out(new PptCharRunInfoProviderImpl);
        if (m_defRPr)
            CharPropsConverterUtils::Convert(*m_defRPr, m_fontBuilder, out->props);
        // An empty run takes the defaults alone. It is still added with length 0, so InitText sees
        // that the paragraph has a run and lets that run carry the paragraph mark.
        if (rPr && !text.empty())
            CharPropsConverterUtils::Convert(*rPr, m_fontBuilder, out->props);
        out->length = static_cast<uint32_t>(text.size());
        m_runs.push_back(out);
        // Marks where this run's characters begin, for the clean-up and the link range. Replacing
        // characters one for one leaves the run's length true.
        const size_t start = m_text.size();
        m_text += text;
        // A paragraph mark or line break inside a run's own text would end a
        // paragraph the runs do not know of: it shows as a space.
        if (clean)
            for (size_t i = start; i < m_text.size(); ++i)
                if (m_text[i] == TextParagraphMark || m_text[i] == TextLineBreakChar)
                    m_text[i] = TextSpaceChar;
        // A linked run next to a run of the same link makes one link.
        if (clean && rPr && !rPr->hyperlink.empty() && !text.empty() && m_text.size() <= 0x7FFFFFFF) {
            // The range includes begin and excludes end. "See " followed by a linked "here" gives
            // 4 to 8, and a further run of four characters with the same target stretches it to 4
            // to 12. Links do not join across paragraphs, because the paragraph mark leaves a gap
            // of one. The size limit above keeps both ends within the signed 32-bit fields of the
            // range record.
            const uint32_t begin = static_cast<uint32_t>(start), end = static_cast<uint32_t>(m_text.size());
            if (!m_links.empty() && m_links.back().end == begin && m_links.back().target == rPr->hyperlink)
                m_links.back().end = end;
            else
                m_links.push_back(TextLink{begin, end, rPr->hyperlink});
        }
    }

    zvstring& m_text;
    std::vector<MetaChar>& m_meta;
    std::vector<boost::shared_ptr<PptCharRunInfoProviderImpl>>& m_runs;
    std::vector<TextLink>& m_links;
    PptFontInfoProviderBuilder& m_fontBuilder;
    const PZX_Engine::PZX_TextCharProps* m_defRPr;
};

// The id of the presentation's hyperlink entry for the target: one the
// presentation has for it, else a new entry in its external-object list, so
// that a .ppt save writes it with the link.
uint32_t hyperlinkIdFor(PZEngine::PZ_Presentation& presentation, const zvstring& target)
{
    // The lookup takes the text in the engine's own string type.
    CsString text;
    text.append(target.c_str(), static_cast<uint32_t>(target.size()));
    const int32_t id = presentation.HyperlinkFor(0, text);
    // An id of zero or less means there is no entry, and becomes 0.
    return id > 0 ? static_cast<uint32_t>(id) : 0;
}

// Takes the record into the object: recorded by a container's record, and
// its wrapping object appended to the object's children.
void adoptTextRecord(PZEngine::PZ_Object& parent, EshObject* record)
{
    // Takes ownership from the start, so the record is freed if the wrapper cannot be built. When
    // the parent's record is no container, the record is reached through the object tree alone.
    std::unique_ptr<EshObject> owned(record);
    std::unique_ptr<PZEngine::GenericObject> object(new PZEngine::GenericObject(*owned));
    owned.release();
    if (EshContainer* container = dynamic_cast<EshContainer*>(parent.getEshObject()))
        container->addChild(*record);
    parent.AppendChild(*object);
    object.release();
}

} // namespace

// Defaulted here and not inline, because deleting through the unique_ptr members needs the full
// record types, which this file includes.
PptTextRecords::PptTextRecords() = default;
PptTextRecords::PptTextRecords(PptTextRecords&&) = default;
PptTextRecords::~PptTextRecords() = default;

// Builds the records without attaching them to a shape. Paragraph and character runs go into the
// style record first, since the ruler, the capitals and the numbering are then worked out from the
// runs stored there. With no presentation the ordinary links keep id 0, and with no slideJumps the
// jumps of the show are left out.
PptTextRecords PptTextInitializer::CreateTextRecords(const PptTextInfoProvider& text, int32_t textType,
                                                     PZEngine::PZ_Presentation* presentation,
                                                     PptSlideJumps* slideJumps)
{
    const zvstring& plain = text.GetPlainText();
    PptTextRecords records;
    records.header.reset(new PptTextHeaderAtom);
    records.header->m_textType = textType;

    records.chars.reset(new PptTextCharsAtom);
    records.chars->m_text.append(plain.c_str(), static_cast<uint32_t>(plain.size()));

    records.style.reset(new PptStyleTextPropertyAtom);
    // The record's length is 16 bits: a longer text keeps the most it can.
    records.style->m_textLength = static_cast<uint16_t>(plain.size() < 0xFFFF ? plain.size() : 0xFFFF);
    const PptTextStyleInfoProvider& runs = text.GetTextStyleInfo();
    // Kept for the numbering step, which needs to know where each paragraph ends.
    std::vector<uint32_t> paraLengths;
    for (unsigned i = 0; i < runs.GetParaRunsCount(); ++i) {
        std::unique_ptr<PptParaRun> run = runs.GetParaRun(i).CreatePptParaRun();
        paraLengths.push_back(run->m_length);
        records.style->addParaRun(*run);
    }
    for (unsigned i = 0; i < runs.GetCharRunsCount(); ++i)
        records.style->addCharRun(*runs.GetCharRun(i).CreatePptCharRun());
    // A text has one ruler, so the first paragraph with tab stops supplies it and the loop stops
    // there. Tab stops of later paragraphs do not reach the ruler.
    for (uint32_t i = 0; i < records.style->getParaRunCount() && !records.ruler; ++i) {
        const PptParaProperty& para = records.style->getParaRun(i).m_properties;
        if (!(para.m_mask & PptParaProperty::TabStopsDefined) || para.getTabCount() == 0)
            continue;
        records.ruler.reset(new PptTextRulerAtom);
        records.ruler->m_mask = PptTextRulerAtom::TabStopsPresent;
        for (uint32_t t = 0; t < para.getTabCount(); ++t)
            if (const PptTab* tab = para.getTab(static_cast<int16_t>(t)))
                records.ruler->addTab(*tab);
    }
    // Capitals (cap="all") are no property a .ppt record holds: the text of
    // such runs is kept in the capitals it is drawn in, so that a .ppt save
    // shows it so too.
    CsString& chars = records.chars->m_text;
    // Counted in 64 bits so that the sum of 32-bit lengths does not wrap. The runs also count the
    // mark after the last paragraph, which the text does not hold: for "ab" the run is 3 long, and
    // the check against m_ulCount stops at 2. Capitals replace characters one for one, so the run
    // lengths stay right.
    uint64_t runStart = 0;
    for (uint32_t c = 0; c < records.style->getCharRunCount(); ++c) {
        const PptCharRun& run = records.style->getCharRun(c);
        if (run.m_properties.isAllCaps())
            for (uint64_t k = runStart; k < runStart + run.m_length && k < chars.m_ulCount; ++k)
                chars.m_pBuffer[k] = PptCharProperty::capitalOf(chars.m_pBuffer[k]);
        runStart += run.m_length;
    }

    // Numbered paragraphs name a numbering style through the style bits of
    // their character runs (bits 10 to 13: at most 15 styles, a later
    // scheme beyond them taking the last), as a .ppt's shapes do.
    std::vector<std::pair<int32_t, int32_t>> numberings;
    // One entry per paragraph: 0 for no numbering, otherwise the 1-based place of its scheme and
    // start number in numberings.
    std::vector<uint16_t> styleOfPara;
    for (unsigned i = 0; i < runs.GetParaRunsCount(); ++i) {
        int32_t start = 1;
        const int32_t scheme = runs.GetParaRun(i).GetAutoNumber(start);
        uint16_t index = 0;
        if (scheme >= 0) {
            const std::pair<int32_t, int32_t> key(scheme, start);
            // A pair already listed is used again. Paragraphs with (3,1), none, (3,1) and (5,1)
            // give 1, 0, 1 and 2. A sixteenth different pair finds the list full and takes 15. The
            // limit follows from the four bits that hold the index.
            size_t k = 0;
            while (k < numberings.size() && numberings[k] != key)
                ++k;
            if (k == numberings.size() && numberings.size() < 15)
                numberings.push_back(key);
            index = static_cast<uint16_t>(k < numberings.size() ? k + 1 : numberings.size());
        }
        styleOfPara.push_back(index);
    }
    if (!numberings.empty()) {
        records.bulletStyles.reset(new PptTxBulletStyleAtom);
        // An empty style fills place 0, so that index 1 names the first real numbering and 0 can
        // go on meaning none.
        records.bulletStyles->addBulletStyle(PptBulletStyle());
        for (const std::pair<int32_t, int32_t>& numbering : numberings) {
            PptBulletStyle style;
            style.m_mask = PptBulletStyle::NumberedDefined | PptBulletStyle::SchemeDefined;
            style.m_numberedFlag = 1;
            style.m_scheme = numbering.first;
            style.m_startNumber = static_cast<int16_t>(numbering.second);
            records.bulletStyles->addBulletStyle(style);
        }
        // Paragraph and character runs walked together by their lengths.
        uint64_t paraEnd = 0, charStart = 0;
        // paraEnd is the end of the paragraphs already passed, and so the start of paragraph p.
        // With paragraphs of 4 and 6 characters, a run starting at 4 meets 4 >= 0 + 4, which moves
        // p to 1 and paraEnd to 4. A run is judged by its start alone, which is enough because
        // InitText begins new runs for each paragraph.
        uint32_t p = 0;
        for (uint32_t c = 0; c < records.style->getCharRunCount(); ++c) {
            PptCharRun& run = records.style->getCharRun(c);
            while (p < styleOfPara.size() && charStart >= paraEnd + paraLengths[p]) {
                paraEnd += paraLengths[p];
                ++p;
            }
            // The low ten bits keep the run's other style flags and the bits above are replaced:
            // index 2 adds 0x0800, index 15 adds 0x3C00.
            if (p < styleOfPara.size() && styleOfPara[p] != 0)
                run.m_properties.m_style =
                    static_cast<uint16_t>((run.m_properties.m_style & 0x03FFu) | (styleOfPara[p] << 10));
            charStart += run.m_length;
        }
    }

    for (const MetaChar& meta : text.GetMetaText()) {
        if (meta.kind == 0) {
            std::unique_ptr<PptSlideNumberMCAtom> atom(new PptSlideNumberMCAtom);
            atom->m_position = meta.position;
            records.fields.push_back(std::move(atom));
        } else {
            std::unique_ptr<PptDateTimeMCAtom> atom(new PptDateTimeMCAtom);
            atom->m_position = meta.position;
            // Date kinds start at 1 because 0 is the slide number, while the record's format index
            // starts at 0: kind 3 is written as 2.
            atom->m_formatIndex = static_cast<uint32_t>(meta.kind - 1);
            records.fields.push_back(std::move(atom));
        }
    }
    // Hyperlinks as a .ppt's text holds them: an action of kind hyperlink
    // and the range of characters it covers.
    for (const TextLink& link : text.GetLinks()) {
        // A jump of the show goes to its slide, or nowhere outside the
        // slides (a notes page's text).
        const uint32_t slide = slideJumps ? slideJumps->SlideOf(link.target) : 0;
        if (slide == 0 && PptSlideJumps::IsShowJump(link.target))
            continue;
        PptTextRecords::Link out;
        out.action.reset(new PptInteractiveInfoAtom);
        out.action->m_action = kHyperlinkAction;
        out.action->m_hyperlinkType = kUrlHyperlink;
        // A jump leaves its reference to slideJumps, as its target is a slide and not an address.
        // Other targets are looked up or entered in the presentation here.
        if (slide != 0)
            slideJumps->Defer(*out.action, slide);
        else
            out.action->m_hyperlinkIdRef = presentation ? hyperlinkIdFor(*presentation, link.target) : 0;
        out.range.reset(new PptTxInteracInfoAtom);
        // Both ends are copied unchanged, end still being the position after the last linked
        // character.
        out.range->m_begin = static_cast<int32_t>(link.begin);
        out.range->m_end = static_cast<int32_t>(link.end);
        records.links.push_back(std::move(out));
    }
    return records;
}

void PptTextInitializer::AppendClientTextBox(PZEngine::PZ_Object& shape, const PptTextInfoProvider& text,
                                             int32_t textType, PZEngine::PZ_Presentation* presentation,
                                             PptSlideJumps* slideJumps)
{
    // A shape without text gets no text box at all, and no numbering styles either.
    if (text.GetPlainText().empty())
        return;
    PptTextRecords records = CreateTextRecords(text, textType, presentation, slideJumps);
    std::unique_ptr<PptEshClientTextBox> boxRecord(new PptEshClientTextBox);
    // The wrapper is made around the empty box record first; the text records then join both the
    // record and the wrapper.
    std::unique_ptr<PZEngine::PZ_Object> box(new PZEngine::GenericObject(*boxRecord));
    boxRecord.release();
    // The order matters in the .ppt format: the header opens the text and gives its type, and the
    // characters and their styling follow it.
    adoptTextRecord(*box, records.header.release());
    adoptTextRecord(*box, records.chars.release());
    adoptTextRecord(*box, records.style.release());
    for (std::unique_ptr<EshObject>& field : records.fields)
        adoptTextRecord(*box, field.release());
    for (PptTextRecords::Link& link : records.links) {
        // The container's action is its child object, as a .ppt's text box
        // is read: a container whose child headers the .ppt writer sets from
        // its child objects (one holding records of its own would be
        // written empty, and the records after it would fall out of the
        // text box).
        std::unique_ptr<PptContainer> containerRecord(new PptContainer(PZRecordType::InteractiveInfoType));
        std::unique_ptr<PZEngine::PZ_Object> container(new PZEngine::GenericObject(*containerRecord));
        containerRecord.release();
        std::unique_ptr<PZEngine::PZ_Object> action(new PZEngine::GenericObject(*link.action));
        link.action.release();
        container->AppendChild(*action);
        action.release();
        box->AppendChild(*container);
        container.release();
        // The range comes directly after its action container, since a .ppt pairs the two by their
        // order.
        adoptTextRecord(*box, link.range.release());
    }
    if (records.ruler)
        adoptTextRecord(*box, records.ruler.release());
    // These go to the shape's client data and not into the box, so they are handed over
    // separately.
    if (records.bulletStyles)
        AppendBulletStyles(shape, std::move(records.bulletStyles));
    // As the engine's own new text shapes do, the box is a child object of
    // the shape, not a record of the shape's own container.
    shape.AppendChild(*box);
    box.release();
}

// Builds the nesting from the inside out: the styles go into a data container, this into a named
// binary tag, the tag into a tag list, and the list into the client data. The wrappers are joined
// by AppendChild, and the two atoms are also recorded in their containers.
void PptTextInitializer::AppendBulletStyles(PZEngine::PZ_Object& shape, std::unique_ptr<PptTxBulletStyleAtom> styles)
{
    // In the shape's client data (made when the shape has none), under a
    // "___PPT9" programmable tag, where the renderer looks for a shape's
    // numbering styles.
    PZEngine::PZ_Object* data = shape.GetChildByType(PptEshClientData::RecordType);
    // Holds client data made here until the shape takes it. Client data that was found belongs to
    // the shape and must not be put in this pointer.
    std::unique_ptr<PZEngine::PZ_Object> made;
    if (!data) {
        std::unique_ptr<PptEshClientData> record(new PptEshClientData);
        made.reset(new PZEngine::GenericObject(*record));
        record.release();
        data = made.get();
    }
    std::unique_ptr<PptContainer> tagsRecord(new PptContainer(Utils::GetTypedEshHeader(PZRecordType::ProgTagsType)));
    std::unique_ptr<PZEngine::PZ_Object> tags(new PZEngine::GenericObject(*tagsRecord));
    tagsRecord.release();
    std::unique_ptr<PptContainer> tagRecord(new PptContainer(Utils::GetTypedEshHeader(PZRecordType::ProgBinaryTagType)));
    std::unique_ptr<PZEngine::PZ_Object> tag(new PZEngine::GenericObject(*tagRecord));
    tagRecord.release();
    std::unique_ptr<PptCString> name(new PptCString);
    for (const unsigned short* c = PptProgBinaryTag::getPPT_97(); *c; ++c)
        name->m_text.append(*c);
    // The name goes in ahead of the data, because a reader learns from it how to read the data
    // container that follows.
    adoptTextRecord(*tag, name.release());
    std::unique_ptr<PptContainer> bytesRecord(new PptContainer(Utils::GetTypedEshHeader(PZRecordType::BinaryTagDataType)));
    std::unique_ptr<PZEngine::PZ_Object> bytes(new PZEngine::GenericObject(*bytesRecord));
    bytesRecord.release();
    adoptTextRecord(*bytes, styles.release());
    tag->AppendChild(*bytes);
    bytes.release();
    tags->AppendChild(*tag);
    tag.release();
    data->AppendChild(*tags);
    tags.release();
    // New client data joins the shape last, when it is filled, so a failure on the way leaves the
    // shape as it was.
    if (made) {
        shape.AppendChild(*made);
        made.release();
    }
}

std::unique_ptr<PptCharRun> PptCharRunInfoProviderImpl::CreatePptCharRun() const
{
    std::unique_ptr<PptCharRun> run(new PptCharRun);
    // The length includes the paragraph mark when this is the last run of its paragraph.
    run->m_length = length;
    props.FillPptCharProps(run->m_properties);
    return run;
}

int32_t PptParaRunInfoProviderImpl::GetAutoNumber(int32_t& start) const
{
    // Returns -1 for no scheme, a negative one, or bullets explicitly turned off, and then leaves
    // start alone. When hasBullet is not set, the scheme still counts.
    if (!props.autoNumberScheme.IsSet() || props.autoNumberScheme.Get() < 0 ||
        (props.hasBullet.IsSet() && !props.hasBullet.Get()))
        return -1;
    start = props.autoNumberStart;
    return props.autoNumberScheme.Get();
}

std::unique_ptr<PptParaRun> PptParaRunInfoProviderImpl::CreatePptParaRun() const
{
    std::unique_ptr<PptParaRun> run(new PptParaRun);
    run->m_length = length;
    run->m_level = level;
    props.FillPptParaProps(run->m_properties);
    return run;
}

// Starts empty and copies by assignment, so that the deep copy is written in one place.
PptTextStyleInfoProviderImpl::PptTextStyleInfoProviderImpl(const PptTextStyleInfoProviderImpl& other)
    : PptTextStyleInfoProvider()
{
    *this = other;
}

PptTextStyleInfoProviderImpl& PptTextStyleInfoProviderImpl::operator=(const PptTextStyleInfoProviderImpl& other)
{
    // Needed because the clearing below would empty the source as well when both are the same
    // object.
    if (this == &other)
        return *this;
    paraRuns.clear();
    charRuns.clear();
    // New run objects are made instead of sharing the pointers, because Postprocess changes runs
    // in place.
    for (const auto& run : other.paraRuns)
        paraRuns.push_back(boost::shared_ptr<PptParaRunInfoProviderImpl>(new PptParaRunInfoProviderImpl(*run)));
    for (const auto& run : other.charRuns)
        charRuns.push_back(copyCharRun(*run));
    return *this;
}

// Walks paragraphs and character runs side by side, so that a character run is filled from the
// master level of the paragraph it stands in. Character runs have no level of their own, which
// makes the lengths the one link between the two lists.
void PptTextStyleInfoProviderImpl::Postprocess(const PptMasterTextStyleInfoProviderImpl& levels,
                                               PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors,
                                               PZ_Utils::OptionalConst<const PZX_Engine::PZX_TextAutofitChoice> autofit)
{
    uint64_t paraEnd = 0;
    uint64_t charEnd = 0;
    size_t c = 0;
    for (const boost::shared_ptr<PptParaRunInfoProviderImpl>& para : paraRuns) {
        // The level indexes the master's styles, so it must be one they have; InitText caps it at
        // 4.
        const PptMasterTextStylePairImpl& pair = levels.GetLevelImpl(para->level);
        paraEnd += para->length;
        if (c < charRuns.size() && charEnd < paraEnd) {
            // The bullet follows the first run of its paragraph, with gaps filled from the level.
            // This works on a copy taken before the loop below postprocesses the run itself.
            // Passing false keeps the run's own values where it has them.
            PptCharPropsProviderImpl bulletChars(charRuns[c]->props);
            bulletChars.Merge(pair.GetCharPropsImpl(), false);
            ParaPropsConverterUtils::Postprocess(para->props, pair.GetParaPropsImpl(), bulletChars, colors);
        } else {
            // No character run starts in this paragraph, so the bullet is based on the level's
            // characters alone.
            ParaPropsConverterUtils::Postprocess(para->props, pair.GetParaPropsImpl(), pair.GetCharPropsImpl(),
                                                 colors);
        }
        // charEnd is the start of run c until the run is added. With paraEnd at 5 and runs of 3
        // and 2, it goes from 0 to 3 to 5, where the loop stops and the next run is left for the
        // next paragraph.
        while (c < charRuns.size() && charEnd < paraEnd) {
            CharPropsConverterUtils::Postprocess(charRuns[c]->props, pair.GetCharPropsImpl(), colors, autofit);
            charEnd += charRuns[c]->length;
            ++c;
        }
    }
}

PptTextInfoProviderImpl::PptTextInfoProviderImpl(const PptTextInfoProviderImpl& other,
                                                 const PptTextInfoProviderMergeParam& param)
    : PptTextInfoProvider()
{
    // Without withText the new provider has empty text but still gets copies of the list style and
    // the autofit, as when a shape inherits formatting and not words.
    if (param.withText)
        text = other.text;
    if (other.listStyle)
        listStyle.reset(new PptMasterTextStyleInfoProviderImpl(*other.listStyle));
    if (other.autofit)
        autofit = other.autofit->CloneSp();
}

void PptTextInfoProviderImpl::Merge(const PptTextInfoProviderImpl& other, bool override,
                                    const PptTextInfoProviderMergeParam& param)
{
    // The text is taken whole or not at all, never run by run. With override a non-null text of
    // other wins; without it, other's text just fills a null one.
    if (param.withText && ((override && !other.text.IsNull()) || (!override && text.IsNull())))
        text = other.text;
    if (other.listStyle) {
        // With no list style here a copy is made, so that later merges into this one do not change
        // other's.
        if (!listStyle)
            listStyle.reset(new PptMasterTextStyleInfoProviderImpl(*other.listStyle));
        else
            listStyle->Merge(*other.listStyle, override);
    }
    // The autofit is one choice, so it is replaced as a whole and its settings are not mixed.
    if (other.autofit && (override || !autofit))
        autofit = other.autofit->CloneSp();
}

void PptTextInfoProviderImpl::Postprocess(const PptMasterTextStyleInfoProviderImpl& levels,
                                          PZ_Utils::OptionalConst<const PZX_ColorMapSchemeRefPair> colors)
{
    // The provider's own listStyle is not consulted, so whatever it should contribute has to be in
    // levels before this call.
    text.style.Postprocess(levels, colors, autofit.get());
}

boost::shared_ptr<PptTextInfoProviderImpl> PptTextInfoConverter::Convert(const PZX_Engine::PZX_TextBody& body)
{
    boost::shared_ptr<PptTextInfoProviderImpl> out(new PptTextInfoProviderImpl);
    InitText(body, *out);
    // Made even when the body has no list style, from a null pointer, so the result has a list
    // style object in either case.
    out->listStyle.reset(new PptMasterTextStyleInfoProviderImpl(body.lstStyle.get(), m_fontBuilder));
    return out;
}

// Flattens the body into text, runs, fields and links. Paragraphs "ab" and "c" become four
// characters with the mark between them, while the paragraph runs are 3 and 2 long. Run lengths
// thus add up to one more than the text, because the last paragraph's mark is counted but not
// stored. Character runs add up to the same total.
void PptTextInfoConverter::InitText(const PZX_Engine::PZX_TextBody& body, PptTextInfoProviderImpl& out)
{
    zvstring text;
    std::vector<MetaChar> meta;
    std::vector<TextLink> links;
    std::vector<boost::shared_ptr<PptCharRunInfoProviderImpl>>& charRuns = out.text.style.charRuns;
    std::vector<boost::shared_ptr<PptParaRunInfoProviderImpl>>& paraRuns = out.text.style.paraRuns;
    charRuns.clear();
    paraRuns.clear();
    const PZX_Engine::PZX_TextAutofitChoice* autofit = body.bodyPr.autofit.get();
    bool hasDateTime = false;
    bool hasSlideNumber = false;
    // Where the current paragraph begins in the flat text.
    size_t start = 0;
    const size_t count = body.paragraphs.GetCount();
    for (size_t i = 0; i < count; ++i) {
        const PZX_Engine::PZX_TextPara& para = body.paragraphs.Get(unsigned(i));
        boost::shared_ptr<PptParaRunInfoProviderImpl> r(new PptParaRunInfoProviderImpl);
        const PZX_Engine::PZX_TextCharProps* defRPr = nullptr;
        if (para.pPr) {
            // A .ppt has five levels, 0 to 4, so deeper paragraphs take level 4.
            if (const PZ_Utils::TextIndentLevel* lvl = para.pPr->members.PrvGet<6>())
                r->level = static_cast<uint8_t>(lvl->Get() > 4 ? 4 : lvl->Get());
            ParaPropsConverterUtils::Convert(*para.pPr, r->props, m_fontBuilder, autofit);
            const boost::shared_ptr<PZX_Engine::PZX_TextCharProps>* d = para.pPr->members.PrvGet<15>();
            // The member can be set and still hold a null pointer, hence the two checks before it.
            if (d && *d)
                defRPr = d->get();
        }
        // Compared after the visit to learn whether the paragraph added a run.
        const size_t runsBefore = charRuns.size();
        TextElementVisitor visitor(text, meta, charRuns, links, m_fontBuilder, defRPr);
        bool afterBreak = false;
        size_t breakRun = 0;
        size_t breakOffset = 0;
        for (unsigned e = 0; e < para.elements.GetCount(); ++e) {
            visitor.lineBreak = false;
            para.elements.Get(e).accept(visitor);
            // Remembers the latest break: its run is the last one added, and its offset is the
            // position just after the break, counted from the start of the paragraph.
            if (visitor.lineBreak) {
                afterBreak = true;
                breakRun = charRuns.size() - 1;
                breakOffset = text.size() - start;
            }
        }
        hasDateTime = hasDateTime || visitor.hasDateTime;
        hasSlideNumber = hasSlideNumber || visitor.hasSlideNumber;
        // Taken before the mark is added, so it is the length of the paragraph's own characters.
        const size_t length = text.size() - start;
        if (i + 1 < count)
            text.push_back(TextParagraphMark);
        // A paragraph without elements still needs a run for its mark. The end-of-paragraph
        // properties go over the defaults, giving the empty line its size and font.
        if (charRuns.size() == runsBefore) {
            boost::shared_ptr<PptCharRunInfoProviderImpl> mark(new PptCharRunInfoProviderImpl);
            if (defRPr)
                CharPropsConverterUtils::Convert(*defRPr, m_fontBuilder, mark->props);
            if (para.endParaRPr)
                CharPropsConverterUtils::Convert(*para.endParaRPr, m_fontBuilder, mark->props);
            mark->length = 1;
            charRuns.push_back(mark);
        } else {
            // The mark belongs to the paragraph's last run, which may be an empty one and then
            // becomes 1 long.
            charRuns.back()->length += 1;
            // True when nothing but empty runs follows the last break, so that the paragraph ends
            // in an empty line: "ab" and a break give offset 3 and length 3. The break's run then
            // takes the end-of-paragraph properties. It is found by index because an empty run may
            // have been added after it.
            if (para.endParaRPr && afterBreak && breakOffset == length)
                CharPropsConverterUtils::Convert(*para.endParaRPr, m_fontBuilder, charRuns[breakRun]->props);
        }
        r->length = static_cast<uint32_t>(length + 1);
        paraRuns.push_back(r);
        start = text.size();
    }
    out.text.plain = text;
    out.text.meta = meta;
    out.text.links = links;
    out.text.hasDateTime = hasDateTime;
    out.text.hasSlideNumber = hasSlideNumber;
    // Cleared first, so that a body without autofit leaves none from before.
    out.autofit.reset();
    if (autofit)
        out.autofit = autofit->CloneSp();
}

// Maps a field type to its meta character kind, ignoring ASCII case: "slidenum" gives 0,
// "datetime3" gives 3, and a plain "datetime" or "datetimeFigureOut" gives 1. Other types give
// NoMetaChar, and their cached text is shown.
int32_t PptTextInfoConverter::ConvertFieldType(const zvstring& type)
{
    static const zvstring figureOut = asciiText("datetimefigureout");
    static const zvstring dateTime = asciiText("datetime");
    static const zvstring slideNum = asciiText("slidenum");
    const zvstring lower = fieldTypeLower(type);
    if (lower == figureOut)
        return 1;
    if (lower.find(dateTime) != zvstring::npos) {
        if (lower.size() > dateTime.size()) {
            // A date-time field with a format of no number is still a date:
            // kind 0 would turn it into the slide number.
            const int32_t n = ParseDatetimeFormatNumber(lower.substr(dateTime.size()));
            return n != 0 ? n : 1;
        }
        return 1;
    }
    if (lower == slideNum)
        return 0;
    return NoMetaChar;
}

// Accepts "1" to "9" and "10" to "13" as whole strings. Anything else, such as "14", "03" or an
// empty string, gives 0, which the caller turns into format 1.
int32_t PptTextInfoConverter::ParseDatetimeFormatNumber(const zvstring& s)
{
    if (s.size() == 1 && s[0] >= '1' && s[0] <= '9')
        return s[0] - '0';
    if (s.size() == 2 && s[0] == '1' && s[1] >= '0' && s[1] <= '3')
        return 10 + (s[1] - '0');
    return 0;
}

} // namespace PZX_Engine_Conv
} // namespace ORX
