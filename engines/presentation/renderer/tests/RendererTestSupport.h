#pragma once
// What the renderer's tests share: a .ppt loaded into the presentation model
// through the presentation reader, a fake of the slide renderer's hooks over
// the real tag search, and small record trees built in memory.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/renderer/PptRendererHooks.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/engine/ProgressDivisor.h"

namespace renderertest {

const std::string kRendererData = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/";
const std::string kRecordData = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";

// A whole .ppt in the presentation model; the reader stays open for the
// pictures read on demand.
class LoadedPpt
{
public:
    explicit LoadedPpt(const std::string& path) : m_file(std::fopen(path.c_str(), "rb"))
    {
        if (!m_file)
            throw std::runtime_error("cannot open " + path);
        try
        {
            m_reader = ORX::Smart_ptr<ORX::PptFilter::PZ_PptFileReader>(new ORX::PptFilter::PZ_PptFileReader(m_file));
            m_presentation.reset(new ORX::PZEngine::PZ_Presentation());
            NoProgress progress;
            m_reader->Read(*m_presentation, progress);
        }
        catch (...)
        {
            close();
            throw;
        }
    }
    ~LoadedPpt() { close(); }
    LoadedPpt(const LoadedPpt&) = delete;
    LoadedPpt& operator=(const LoadedPpt&) = delete;

    ORX::PZEngine::PZ_Presentation& presentation() { return *m_presentation; }
    PptObjectFactory& factory() { return m_reader->getObjectFactory(); }

private:
    class NoProgress : public ORX::ProgressUpdater
    {
    public:
        void updateProgress(double) override {}
    };

    void close()
    {
        if (m_reader)
            m_reader->bindPresentation(nullptr);
        m_presentation.reset();
        m_reader = ORX::Smart_ptr<ORX::PptFilter::PZ_PptFileReader>();
        std::fclose(m_file);
    }

    FILE* m_file;
    ORX::Smart_ptr<ORX::PptFilter::PZ_PptFileReader> m_reader;
    std::unique_ptr<ORX::PZEngine::PZ_Presentation> m_presentation;
};

// The slide renderer's hooks: the tag search is the real one, the master
// state is set by the test, objects come from a record factory; the calls
// are counted.
class FakeHooks : public ORX::PZEngine::Renderer::PptRendererHooks
{
public:
    FakeHooks() { m_factory.init(); }

    EshIterator<EshObject>* findProgBinaryTagData(const EshChildrenIteratorCreator& children, uint32_t offset,
                                                  const unsigned short* name) override
    {
        ++m_tagSearches;
        return ORX::PZEngine::Renderer::findProgBinaryTag(children, offset, name);
    }
    EshIterator<EshObject>* findProgBinaryTagData(const ORX::PZEngine::PZ_SlideBase& slide,
                                                  const unsigned short* name) override
    {
        ++m_tagSearches;
        return ORX::PZEngine::Renderer::findProgBinaryTag(slide, name);
    }
    bool isMasterMode() const override { return m_masterMode; }
    EshObject* createObject(uint16_t type, uint8_t version) override
    {
        ++m_created;
        return m_factory.createObject(type, version);
    }
    // The shape renderer's operations do nothing here.
    bool getRenderMasterObjects() const override { return true; }
    void resetCurrentPlaceholder() override {}
    void setCurrentPlaceholder(const PptOEPlaceholderAtom&) override {}
    bool isPlaceholderRendered(const PptOEPlaceholderAtom&) override { return false; }
    void cachePlaceholderShape(const EshShape&) override {}
    void mergeMasterPlaceholder(EshShape&) override {}
    void cacheTextRulerAtom(PptTextRulerAtom*) override {}
    void cacheBulletStyleAtom(PptTxBulletStyleAtom*) override {}
    ORX::PZEngine::Renderer::PptAnimationResolver& getAnimationResolver() override
    {
        throw std::logic_error("no animation resolver in this fake");
    }
    void renderRecord(EshObject&, ORX::PZEngine::Renderer::PptEshRenderVisitor&) override {}

    bool m_masterMode = false;
    int m_tagSearches = 0;
    int m_created = 0;

private:
    PptObjectFactory m_factory;
};

// An engine object over a record, for building trees in tests.
inline ORX::PZEngine::GenericObject* object(EshObject* record)
{
    return new ORX::PZEngine::GenericObject(*record);
}

// Appends the child object and answers it.
inline ORX::PZEngine::PZ_Object* add(ORX::PZEngine::PZ_Object& parent, EshObject* record)
{
    ORX::PZEngine::GenericObject* child = object(record);
    parent.AppendChild(*child);
    return child;
}

} // namespace renderertest
