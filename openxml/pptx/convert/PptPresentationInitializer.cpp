#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "formats/officeart/EshRecord.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "openxml/pptx/convert/MasterTextStyles.h"
#include "openxml/pptx/convert/PptFontInfoProvider.h"
#include "openxml/pptx/convert/PptPresInfoProvider.h"
#include "openxml/pptx/convert/PptSlideInitializer.h"

namespace ORX {
namespace PZX_Engine_Conv {

using namespace PZEngine;

namespace {

const uint16_t SlideListWithTextType = 0x0FF0;
const uint16_t DocumentAtomType = 0x03E9;
const uint16_t EnvironmentType = 0x03F2;
const uint16_t FontCollectionType = 0x07D5;
const uint16_t DocumentHeadersFootersType = 0x0FD9;
const int16_t SlideHeadersFootersInstance = 3;
const uint8_t DefaultCharset = 1;
const int32_t OtherTextType = 4;

// A record of the blank presentation the steps rewrite. Every .ppt has
// them; CsException 1003 when one is missing.
PZ_Object& requiredChild(PZ_Object* parent, uint16_t type)
{
    PZ_Object* child = parent ? Utils::GetChild(*parent, type, 0) : nullptr;

    if (!child || !child->getEshObject())
        throw CsException(1003);
    return *child;
}

// The record of the environment's first child of its type. The blank
// presentation may lack one of the default text records (it has no
// paragraph defaults): a new one is appended, as a .ppt carries them all.
template <class T>
T& recordOf(PZ_Object& environment)
{
    if (PZ_Object* child = Utils::GetChild(environment, T::RecordType, 0))
    {
        T* record = dynamic_cast<T*>(child->getEshObject());
        if (!record)
            throw CsException(1003);
        return *record;
    }
    EshContainer* container = dynamic_cast<EshContainer*>(environment.getEshObject());
    if (!container)
        throw CsException(1003);
    typename GenericObjDecorator<T>::auto_ptr made = Utils::CreateGenObj<T>();
    T& record = made->record();
    container->addChild(record);
    environment.AppendChild(*made);
    made.release();
    return record;
}

PZ_Object& document(PZ_Presentation& presentation)
{
    PZ_Object* doc = presentation.GetDocument();
    if (!doc || !doc->getEshObject())
        throw CsException(1003);
    return *doc;
}

} // namespace

void PptPresentationInitializer::InitPresentation()
{
    PZ_Object& doc = document(m_presentation);
    m_masterList = &requiredChild(&doc, SlideListWithTextType);
    const CsPoint<long> size = m_provider.GetSlidesSize();
    m_presentation.setSlideSize(static_cast<int>(size[0]), static_cast<int>(size[1]));
    InitFirstSlideNum();
    InitHeadersFooters();
    InitSlideShow();
    InitEnvironment();
    InitializeImageList();
}

PZ_Object& PptPresentationInitializer::GetMasterSlideListWText()
{
    if (!m_masterList)
        throw CsException(1003);
    return *m_masterList;
}

void PptPresentationInitializer::InitFirstSlideNum()
{
    PptDocumentAtom* atom = dynamic_cast<PptDocumentAtom*>(
        requiredChild(&document(m_presentation), DocumentAtomType).getEshObject());
    if (!atom)
        throw CsException(1003);
    // The record keeps the low 16 bits.
    atom->m_firstSlideNumber = static_cast<int16_t>(static_cast<uint16_t>(m_provider.GetFirstSlideNum()));
    // The record states the size a .ppt save writes: the package's, not the
    // blank's 4:3 (a size of its own is a custom one).
    const CsPoint<long> size = m_provider.GetSlidesSize();
    if (size[0] > 0 && size[1] > 0 && (size[0] != atom->m_slideSize[0] || size[1] != atom->m_slideSize[1]))
    {
        atom->m_slideSize = CsPoint<int32_t>(static_cast<int32_t>(size[0]), static_cast<int32_t>(size[1]));
        atom->m_slideSizeType = 6;
    }
    // So do the notes pages: the package's size, where it states one.
    const CsPoint<long> notes = m_provider.GetNotesSize();
    if (notes[0] > 0 && notes[1] > 0)
        atom->m_notesSize = CsPoint<int32_t>(static_cast<int32_t>(notes[0]), static_cast<int32_t>(notes[1]));
}

void PptPresentationInitializer::InitHeadersFooters()
{
    // Every converted slide shows none of its master's date, number, header
    // or footer (each has its own settings saying so); a slide made later
    // takes the document's, the blank presentation's (date and footer on),
    // which put the master's placeholder texts on it: they are the same.
    PZ_Object& doc = document(m_presentation);
    for (uint32_t i = 0; i < doc.NumChildren(); ++i)
    {
        PZ_Object* container = doc.GetChild(i);
        const EshRecord* record = container ? dynamic_cast<const EshRecord*>(container->getEshObject()) : nullptr;
        if (!record || record->getRecordType() != DocumentHeadersFootersType ||
            record->getInstance() != SlideHeadersFootersInstance)
            continue;
        for (uint32_t j = 0; j < container->NumChildren(); ++j)
        {
            PZ_Object* child = container->GetChild(j);
            PptHeadersFootersAtom* atom = child ? dynamic_cast<PptHeadersFootersAtom*>(child->getEshObject()) : nullptr;
            if (atom)
            {
                atom->m_hasDate = atom->m_hasTodayDate = atom->m_hasUserDate = false;
                atom->m_hasSlideNumber = atom->m_hasHeader = atom->m_hasFooter = false;
            }
        }
    }
}

void PptPresentationInitializer::InitSlideShow()
{
    // The package's show settings over the blank's: advancing by the
    // slides' timings, the animations, the narration and looping until Esc.
    const PZX_Engine::PZX_PresentationShowProps* show = m_provider.GetShowProps();
    PZ_Object* child = show ? Utils::GetChild(document(m_presentation), PptSSDocInfoAtom::RecordType, 0) : nullptr;
    PptSSDocInfoAtom* atom = child ? dynamic_cast<PptSSDocInfoAtom*>(child->getEshObject()) : nullptr;
    if (!atom)
        return;
    atom->m_autoAdvance = show->useTimings;
    atom->m_skipBuilds = !show->showAnimation;
    atom->m_skipNarration = !show->showNarration;
    atom->m_loop = show->loop;
}

void PptPresentationInitializer::InitEnvironment()
{
    PZ_Object& environment = requiredChild(&document(m_presentation), EnvironmentType);
    InitFontCollection(requiredChild(&environment, FontCollectionType));

    // The document's default text: level 0 of the presentation's default
    // text style, and the style itself as the master style of other text.
    const PptMasterTextStyleInfoProvider& defaults = m_provider.GetDefaultTextStyle();
    const PptMasterTextStylePair& level0 = defaults.GetLevel(0);
    recordOf<PptTxCFStyleAtom>(environment).m_properties = *level0.GetCharProps().CreatePptCharProps();
    PptTxPFStyleAtom& paragraphs = recordOf<PptTxPFStyleAtom>(environment);
    paragraphs.m_properties = *level0.GetParaProps().CreatePptParaProps();
    PptInitializerUtils::CorrectParaPropsForPres(paragraphs.m_properties);
    PptSpecialInfo info;
    info.m_hasSpelling = info.m_hasLanguage = info.m_hasAltLanguage = true;
    info.m_spelling = 2;
    info.m_language = 0x0419;
    info.m_altLanguage = 0;
    recordOf<PptTxSIStyleAtom>(environment).m_info = info;
    std::unique_ptr<PptTxMasterStyleAtom> other = PptInitializerUtils::CreateMasterStyleAtom(defaults, OtherTextType);
    PptInitializerUtils::CorrectMasterStyleAtomForPres(*other);
    recordOf<PptTxMasterStyleAtom>(environment) = *other;
}

void PptPresentationInitializer::InitFontCollection(PZ_Object& fontCollection)
{
    while (fontCollection.NumChildren() != 0)
        fontCollection.DeleteChild(fontCollection.NumChildren() - 1);
    EshContainer* record = dynamic_cast<EshContainer*>(fontCollection.getEshObject());
    if (!record)
        throw CsException(1003);
    record->removeChildren();
    m_presentation.FontTable().clear();

    // The collection record and the engine's font table list the same
    // fonts in the same order: a font index names the entry of both.
    const PptFontCollectionInfoProvider& fonts = m_provider.GetFontCollInfoProvider();
    for (uint32_t i = 0; i < fonts.GetFontsCount(); ++i)
    {
        GenericObjDecorator<PptFontEntityAtom>::auto_ptr entity = Utils::CreateGenObj<PptFontEntityAtom>();
        std::unique_ptr<PptFontEntityAtom> atom(new PptFontEntityAtom);
        SetFontInfo(entity->record(), fonts.GetFont(i));
        SetFontInfo(*atom, fonts.GetFont(i));
        // Each entity's instance is its index: readers map the runs' font
        // index by it.
        entity->record().setInstance(static_cast<int16_t>(i));
        atom->setInstance(static_cast<int16_t>(i));
        record->addChild(entity->record());
        fontCollection.AppendChild(*entity);
        entity.release();
        m_presentation.FontTable().AppendFont(atom.get());
        atom.release();
    }
}

void PptPresentationInitializer::SetFontInfo(PptFontEntityAtom& atom, const PptFontInfoProvider& font)
{
    // The record writes at most 32 units of the name.
    atom.setFaceName(Utils::StrConv(font.GetFaceName()));
    atom.m_pitchAndFamily = 0;
    atom.m_charSet = DefaultCharset;
}

PZEngine::PZ_ImageList* PptPresentationInitializer::GetPictures()
{
    return &m_presentation.GetImageList();
}

void PptPresentationInitializer::InitializeImageList()
{
    // Picture i of the model is blip i + 1.
    PZ_ImageList& list = m_presentation.GetImageList();
    for (uint32_t i = 0; i < m_provider.GetImagesCount(); ++i)
    {
        const PptImageInfoProvider& picture = m_provider.GetImageInfoProvider(i);
        std::unique_ptr<PZ_Utils::Buf> bytes = picture.GetImageData();
        Smart_ptr<PZ_ImageBase> image(new PZ_PptImageInternal(*bytes, picture.GetImageType()));
        list.SetImage(image, i + 1);
    }
}

} // namespace PZX_Engine_Conv
} // namespace ORX
