#pragma once
// The presentation writer of a .ppt file: a full rewrite into a new compound
// file, the document, masters, slides, notes, pictures and sounds from the
// model, the other records of the source transcribed and its other streams
// copied. One writer serves one save.
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "engines/presentation/model/iPZMFilter.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class EshContainer;
class EshObject;
class EshRoot;
class PptBinaryReader;
class PptBinaryWriter;
class PptContainer;
class PptObjectFactory;
class PptTextOnSlide;
template <class T>
class EshIterator;

namespace ORX {
struct ProgressDivisor;
class ProgressUpdater;
namespace PZEngine {
class PZ_EmbeddedFontInt;
class PZ_FontEntity;
class PZ_Image;
class PZ_ImageBase;
class PZ_Object;
class PZ_Presentation;
class PZ_SlideBase;
class PZ_SoundBase;
} // namespace PZEngine
namespace PptFilter {

class PZ_PptFileWriter : public ChAutoPointable
{
public:
    // Where one payload record was written: its header's position in the
    // new document stream, its type and version.
    struct BinaryData
    {
        uint32_t m_offset;
        uint16_t m_type;
        uint8_t m_version;
    };

    // Rebinds the model to the new file once it replaced the old one:
    // pictures, sounds, fonts, programmable tags and comments through a new
    // reader, and every payload written from a retriever to its new place.
    class Reconnector : public PZEngine::iPZMFilter::Reconnector
    {
    public:
        explicit Reconnector(PZEngine::PZ_Presentation& presentation) : m_presentation(&presentation) {}
        void ReconnectFile(FILE* file) override;

        std::map<PZEngine::PZ_Object*, BinaryData>& getMap() { return m_map; }

    private:
        PZEngine::PZ_Presentation* m_presentation;
        std::map<PZEngine::PZ_Object*, BinaryData> m_map;
    };

    // Target first (opened "w+"), source second (opened "r", may be null).
    // CsException 23556 for a null target.
    PZ_PptFileWriter(FILE* target, FILE* source);
    // Finishes when Write ran and Finish did not; never throws.
    ~PZ_PptFileWriter() override;
    PZ_PptFileWriter(const PZ_PptFileWriter&) = delete;
    PZ_PptFileWriter& operator=(const PZ_PptFileWriter&) = delete;

    void Start(FILE* target, FILE* source);
    // A new presentation (written from its template): the summary
    // information copied gets the times it is created and saved with.
    void SetNewDocument(bool on) { m_newDocument = on; }
    // Writes the whole file; complete only after Finish.
    void Write(PZEngine::PZ_Presentation* presentation, ProgressUpdater& progress);
    // Ends the streams and closes the compound file; failures pass.
    void Finish();
    const Smart_ptr<Reconnector>& GetReconnector() const { return m_reconnector; }

    // The steps of a save.
    void WriteEshRoot(EshRoot& source, ProgressDivisor& progress);
    void WriteDocument(ProgressDivisor& progress);
    void UpdateDocument();
    PZEngine::PZ_Object* GetSlideList();
    PZEngine::PZ_Object* GetNoteSlideList();
    void SetImageList(PZEngine::PZ_Object& document);
    void WriteImageList(PZEngine::PZ_Object& store);
    void WriteImages(EshRoot& root, ProgressDivisor& progress);
    void WriteEnvironment(PZEngine::PZ_Object& environment);
    void WriteFont(PZEngine::PZ_FontEntity& font);
    void WriteFont(PZEngine::PZ_EmbeddedFontInt& font);
    void WriteExObjList(PZEngine::PZ_Object& list);
    void WriteExObjs();
    void WriteSoundCollection(ProgressDivisor& progress);
    void WriteSounds(ProgressDivisor& progress);
    void WriteSound(PZEngine::PZ_SoundBase& sound);
    void WriteMasterSlides(ProgressDivisor& progress);
    void WriteSlides(ProgressDivisor& progress);
    void WriteSlide(PZEngine::PZ_SlideBase* slide);
    void WriteSlideShapes(PZEngine::PZ_Object* object);
    void WriteTextOnSlideObjects(PptTextOnSlide* texts);
    void WriteAnimCont(PZEngine::PZ_Object& object);
    void WriteChildren(EshIterator<EshObject>& iterator);

    // Transcription of the source's records the model does not hold.
    void TranscribeChildObjects(EshObject& parent, uint32_t first);
    void TranscribeContainer(EshContainer* container);
    void TranscribeAtom(EshObject& atom, uint16_t& textLength);

    PptBinaryWriter& getBinaryWriter() const;
    PptBinaryReader* getSourceReader() const { return m_sourceReader; }

private:
    void writeChildrenOf(PZEngine::PZ_Object& object);
    void writePayload(PZEngine::PZ_Object& object);
    void writeBinaryTagBlob(PZEngine::PZ_Object& object);
    void writeFileProxy(PZEngine::PZ_Object& object);
    // Whether the picture of the id yields bytes to write, and the size of
    // the blip record that holds them.
    bool writesImage(uint32_t id, uint32_t* recordSize);
    // The deflated bytes of a metafile picture held only in memory, made
    // once per save and picture id.
    const std::vector<unsigned char>& deflatedMetafile(uint32_t id, const unsigned char* data, uint32_t size);
    void writeMetafileFromBytes(PptBinaryWriter& writer, uint32_t id, PZEngine::PZ_ImageBase& image,
                                const PZEngine::PZ_Image& bytes);

    friend class WriterObjectVisitor;

    Smart_ptr<Reconnector> m_reconnector;
    PptBinaryReader* m_sourceReader;
    PptBinaryWriter* m_writer;
    bool m_newDocument = false;
    FILE* m_source;
    FILE* m_target;
    PZEngine::PZ_Presentation* m_presentation;
    bool m_inDrawing;
    Smart_ptr<PZEngine::PZ_SlideBase> m_currentSlide;
    PptObjectFactory* m_factory;
    bool m_finished;
    std::map<uint32_t, std::vector<unsigned char>> m_deflatedMetafiles;
};

} // namespace PptFilter
} // namespace ORX
