#pragma once
// Converts a .pptx presentation read into the open-XML model into the
// presentation engine's model: the document records of the presentation,
// one engine master per .pptx layout and every slide with its notes page.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "openxml/pptx/model/PZX_Base.h"

namespace ORX {
struct ProgressDivisor;
namespace PZEngine { class PZ_Presentation; }
namespace PZX_Engine { class PZX_Presentation; }
namespace PZX_Engine_Conv {

using PZX_Engine::PZX_Base;

class PZX_EngineConverter : public PZX_Base
{
public:
    // A converter of the model into the engine presentation, which already
    // holds the blank presentation the conversion builds on. Both and the
    // divisor must outlive it, as must the warning list when given: what
    // the conversion draws otherwise than the file says is noted there.
    // Converts nothing yet.
    static std::unique_ptr<PZX_EngineConverter> Create(const PZX_Engine::PZX_Presentation& model,
                                                       PZEngine::PZ_Presentation& presentation,
                                                       ProgressDivisor& divisor,
                                                       std::vector<std::string>* warnings = nullptr);
    // The whole conversion (later calls do nothing): one step of the caller's divisor, a
    // quarter for reading the model in .ppt terms, three sixteenths for the
    // masters, nine for the slides. Throws the CsException of whatever
    // fails; pages appended before then stay in the presentation.
    virtual void Convert() = 0;
};

// Where the shapes of one page note what they draw otherwise than the file
// says: the load's warning list (null: nothing is noted) and the page as the
// warnings name it ("slide 2", "layout 1", "notes page 3").
struct PptPageWarnings
{
    std::vector<std::string>* list = nullptr;
    std::string page;
};

// Draws (slide id, persist reference) pairs for the pages of a conversion.
class PptSlideIdGenerator : public PZX_Base
{
public:
    virtual void GeneratePptSlideId(uint32_t& id, uint32_t& reference) const = 0;
};

// The engine presentation's counters: each id and each reference one above
// every one in use or handed out before.
class PptSlideIdGeneratorImpl : public PptSlideIdGenerator
{
public:
    explicit PptSlideIdGeneratorImpl(const PZEngine::PZ_Presentation& presentation) : m_presentation(presentation) {}
    void GeneratePptSlideId(uint32_t& id, uint32_t& reference) const override;

private:
    const PZEngine::PZ_Presentation& m_presentation;
};

// The shape ids of one drawing.
class PptShapeIdGenerator : public PZX_Base
{
public:
    virtual uint32_t Generate() = 0;
};

} // namespace PZX_Engine_Conv
} // namespace ORX
