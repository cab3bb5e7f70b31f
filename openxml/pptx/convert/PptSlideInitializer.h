#pragma once
// The writers of the conversion: the presentation's document records, and
// per master, slide and notes page the records a .ppt reader would have
// attached to it.
#include <cstdint>
#include <ctime>
#include <memory>

#include "engines/presentation/objects/GenericObject.h"
#include "foundation/engine/zvstring.h"
#include "openxml/pptx/convert/PZX_EngineConverter.h"

class CsString;
class EshHeader;
class PptColorSchemeAtom;
class PptContainer;
class PptFontEntityAtom;
class PptParaProperty;
class PptSlideAtom;
class PptSlidePersistAtom;
class PptTxMasterStyleAtom;

namespace ORX {
namespace PZEngine {
class PZ_ImageList;
class PZ_MasterSlide;
class PZ_Notes;
class PZ_Slide;
class PZ_SlideBase;
}
namespace PZX_Engine {
struct PZX_Transition;
}
namespace PZX_Engine_Conv {

class PptFontInfoProvider;
class PptMasterInfoProvider;
class PptMasterTextStyleInfoProvider;
class PptNotesInfoProvider;
class PptPresInfoProvider;
class PptShapeInfoProviderBaseImpl;
class PptShapeProcessorBase;
class PptSlideCommonInfoProvider;
class PptSlideInfoProvider;
class PptSlideJumps;

// An engine object that owns one record of class T and holds children.
template <class T>
class GenericObjDecorator : public PZEngine::GenericObject
{
public:
    explicit GenericObjDecorator(T& record) : GenericObject(record) {}
    T& record() { return static_cast<T&>(*getEshObject()); }
    typedef std::unique_ptr<GenericObjDecorator<T>> auto_ptr;
};

namespace Utils {
// A new record made by its default constructor, wrapped in an object that
// owns it.
template <class T>
typename GenericObjDecorator<T>::auto_ptr CreateGenObj()
{
    std::unique_ptr<T> record(new T);
    typename GenericObjDecorator<T>::auto_ptr object(new GenericObjDecorator<T>(*record));
    record.release();
    return object;
}
// A wrapped copy of a persist atom.
GenericObjDecorator<PptSlidePersistAtom>::auto_ptr CreateGenObj(const PptSlidePersistAtom& source);
// A wrapped container of the record type.
GenericObjDecorator<PptContainer>::auto_ptr CreateContainer(uint16_t type);
// A header that carries only the record type.
EshHeader GetTypedEshHeader(uint16_t type);
// The units of the string up to the first zero unit.
CsString StrConv(const zvstring& text);
// An xsd:dateTime text ("2026-05-04T13:14:15", a fraction of a second and a
// zone allowed, the zone not applied) as a calendar time with its day of
// the week and its milliseconds; false, leaving both cleared, for any other
// text or an impossible date.
bool ParseDateTime(const zvstring& text, struct tm& time, uint32_t& milliseconds);
// The n-th (from 0) child of the parent whose record has the type; null
// when there are not that many.
PZEngine::PZ_Object* GetChild(PZEngine::PZ_Object& parent, uint16_t type, uint32_t n);
} // namespace Utils

class PptPresentationInitializerBase : public PZX_Base
{
public:
    // The object of the slide list that takes one persist atom per master.
    virtual PZEngine::PZ_Object& GetMasterSlideListWText() = 0;
    // The presentation's pictures, where duotone pictures get their
    // recoloured copies; null when there are none to add to.
    virtual PZEngine::PZ_ImageList* GetPictures() { return nullptr; }
};

// Rewrites the blank presentation's document records that the conversion
// decides: slide size, first slide number, fonts and pictures.
class PptPresentationInitializer : public PptPresentationInitializerBase
{
public:
    PptPresentationInitializer(PZEngine::PZ_Presentation& presentation, const PptPresInfoProvider& provider)
        : m_presentation(presentation), m_provider(provider)
    {
    }
    // Once, before the masters. CsException 1003 when the presentation
    // lacks a record the steps rewrite (the document, its document atom,
    // environment, font collection or first slide list).
    void InitPresentation();
    PZEngine::PZ_Object& GetMasterSlideListWText() override;
    PZEngine::PZ_ImageList* GetPictures() override;

    void InitFirstSlideNum();
    void InitHeadersFooters();
    void InitSlideShow();
    void InitEnvironment();
    void InitFontCollection(PZEngine::PZ_Object& fontCollection);
    static void SetFontInfo(PptFontEntityAtom& atom, const PptFontInfoProvider& font);
    void InitializeImageList();

private:
    PZEngine::PZ_Presentation& m_presentation;
    const PptPresInfoProvider& m_provider;
    PZEngine::PZ_Object* m_masterList = nullptr;
};

// What the three page initializers share.
class PptCommonSlideInitializer : public PZX_Base
{
public:
    virtual PZEngine::PZ_SlideBase& Slide() = 0;
    virtual const PptSlideCommonInfoProvider& InfoProv() const = 0;
    // Where the page's shapes note what they draw otherwise than the file
    // says (nothing is noted by default).
    void SetWarnings(const PptPageWarnings& warnings) { m_warnings = warnings; }

protected:
    const PptPageWarnings& Warnings() const { return m_warnings; }
    // Master ids are the provider's id + 0x80000000, others + 0x100.
    uint32_t GetSlideId(bool master) const;
    void SetSlideIds(bool master);
    void SetupSlideContainer(uint16_t type);
    PptSlideAtom& AppendSlideAtom();
    void SetupSlidePersistAtom(bool master);
    void AppendPptDrawingObj();
    // The page's colours as its current .ppt colour scheme; the new atom,
    // null when the page has none.
    PptColorSchemeAtom* AppendColorScheme();
    // The page's shapes in drawing order, hidden ones left out.
    void AppendShapes(PptShapeProcessorBase& processor);
    // Takes the shape's object into the page and counts it in the drawing.
    virtual void AppendShape(const PptShapeInfoProviderBaseImpl& shape, std::unique_ptr<PZEngine::PZ_Object>& object);
    void IncDgShapesNumber();
    // The page's slide show record when it has a transition or is hidden
    // (a slide's inherited one, a master's own); nothing otherwise.
    void AppendSlideShowInfo(const PZX_Engine::PZX_Transition* transition, bool shown);
    // Where the page's duotone pictures get their recoloured copies (none
    // by default: notes pages).
    virtual PZEngine::PZ_ImageList* Pictures() { return nullptr; }

private:
    PptPageWarnings m_warnings;
};

class PptSlideInitializer : public PptCommonSlideInitializer
{
public:
    PptSlideInitializer(PZEngine::PZ_Presentation& presentation, PZEngine::PZ_Slide& slide,
                        const PptSlideInfoProvider& provider);
    void InitSlide();
    // Where the shapes' and texts' links to slides wait for their entries
    // (none by default: such links go to the slide's part as to a file).
    void SetSlideJumps(PptSlideJumps* jumps) { m_slideJumps = jumps; }
    PZEngine::PZ_SlideBase& Slide() override;
    const PptSlideCommonInfoProvider& InfoProv() const override;

protected:
    PZEngine::PZ_ImageList* Pictures() override;

private:
    void AppendHeadersFooters();
    void AppendProgTags();
    // The slide's time-node tree and build list into its "___PPT10" tag,
    // once its shapes have their .ppt ids.
    void AppendTimeNodes();
    // The slide's comments, after its shapes, as the .ppt reader leaves them:
    // each a comment container of author, text and initials strings and the
    // comment atom (number, date, marker corner).
    void AppendComments();
    // Whether the slide's colours are its master's.
    bool SameSchemeAsMaster(const PptColorSchemeAtom& scheme) const;

    PZEngine::PZ_Presentation& m_presentation;
    PZEngine::PZ_Slide& m_slide;
    const PptSlideInfoProvider& m_provider;
    PptSlideJumps* m_slideJumps = nullptr;
};

class PptMasterSlideInitializer : public PptCommonSlideInitializer
{
public:
    PptMasterSlideInitializer(PptPresentationInitializerBase& presentation, PZEngine::PZ_MasterSlide& master,
                              const PptMasterInfoProvider& provider);
    void InitMaster();
    PZEngine::PZ_SlideBase& Slide() override;
    const PptSlideCommonInfoProvider& InfoProv() const override;

protected:
    PZEngine::PZ_ImageList* Pictures() override { return m_presentation.GetPictures(); }

private:
    PptPresentationInitializerBase& m_presentation;
    PZEngine::PZ_MasterSlide& m_master;
    const PptMasterInfoProvider& m_provider;
};

class PptNotesInitializer : public PptCommonSlideInitializer
{
public:
    // pictures: the presentation's, where the page's shapes enter the
    // pictures they make (a duotone's copy, a pattern's); none by default.
    PptNotesInitializer(PZEngine::PZ_Notes& notes, const PptNotesInfoProvider& provider, bool notesMaster,
                        PZEngine::PZ_ImageList* pictures = nullptr)
        : m_notes(notes), m_provider(provider), m_notesMaster(notesMaster), m_pictures(pictures)
    {
    }
    void InitNotes();
    PZEngine::PZ_SlideBase& Slide() override;
    const PptSlideCommonInfoProvider& InfoProv() const override;

protected:
    // Every shape of a notes page, the notes text and any other, goes into
    // its drawing as on a slide.
    PZEngine::PZ_ImageList* Pictures() override { return m_pictures; }

private:
    PZEngine::PZ_Notes& m_notes;
    const PptNotesInfoProvider& m_provider;
    bool m_notesMaster;
    PZEngine::PZ_ImageList* m_pictures;
};

namespace PptInitializerUtils {
// The page's outline list, the persist atom its first entry (the list owns
// it).
void InitSlideOutline(PZEngine::PZ_Slide& page);
// The master-style record of a text style: one paragraph and character set
// per level, instance the text type.
std::unique_ptr<PptTxMasterStyleAtom> CreateMasterStyleAtom(const PptMasterTextStyleInfoProvider& style,
                                                            int32_t textType);
// Level 0 of a style that is not derived gains the defaults of the values
// it lacks; every level's paragraph set is corrected.
void CorrectMasterStyleAtomForPres(PptTxMasterStyleAtom& atom);
// Clears the paragraph mask bit the .ppt format does not use (0x200).
void CorrectParaPropsForPres(PptParaProperty& props);
} // namespace PptInitializerUtils

} // namespace PZX_Engine_Conv
} // namespace ORX
