/*
 * Loads a presentation, saves it to another file and binds it to that file afterwards. The
 * constructor fills the model; save writes it together with the source file and keeps the
 * reconnector that the filter returns. Reconnecting uses that object, so a save has to come first,
 * and only then do the picture and sound counts get their values.
 */
#include "engines/presentation/ppt/PptRoundTrip.h"

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_SoundList.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/SaveBeside.h"

namespace ORX {
namespace PptFilter {

using namespace PZEngine;

namespace {

// Serves as its own progress updater, so one object on the stack is enough for a load or a save.
class SilentFilterProgress : public iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void Warn(const CsString&) override {}
    void updateProgress(double) override {}
};

} // namespace

struct PptRoundTrip::Saved
{
    Smart_ptr<iPZMFilter::Reconnector> reconnector;
};

PptRoundTrip::PptRoundTrip(FILE* source)
    : m_source(source), m_presentation(new PZ_Presentation()), m_saved(new Saved()), m_pictures(0), m_sounds(0)
{
    std::unique_ptr<PptFilter> filter(PptFilter::NewPptL());
    SilentFilterProgress progress;
    bool password = false;
    filter->LoadFile(source, *m_presentation, progress, password);
}

PptRoundTrip::~PptRoundTrip()
{
    // The reconnector, made by saving this presentation, goes before the presentation itself.
    m_saved.reset();
    // The pictures, sounds and fonts hold the readers of the files.
    m_presentation.reset();
}

uint32_t PptRoundTrip::slides() const
{
    return m_presentation->SlideCount();
}

void PptRoundTrip::save(FILE* target)
{
    std::unique_ptr<PptFilter> filter(PptFilter::NewPptL());
    SilentFilterProgress progress;
    m_saved->reconnector = filter->SaveFile(target, m_source, *m_presentation, progress);
}

void PptRoundTrip::saveAs(const std::string& path, SaveFailure* failure)
{
    // The exception ends inside the callback, which reports false so that saveBeside can finish
    // its own handling; the code is kept here and thrown again afterwards. It stays 0 when the
    // failure was not a CsException from save, and 1 is thrown then.
    int32_t code = 0;
    const bool saved = saveBeside(path, [&](FILE* out) {
        try
        {
            save(out);
            return true;
        }
        catch (const CsException& e)
        {
            code = e.m_code;
            return false;
        }
    }, failure);
    if (!saved)
        throw CsException(code != 0 ? code : 1);
}

void PptRoundTrip::reconnect(FILE* written)
{
    if (!m_saved->reconnector)
        throw CsException(1003);
    m_saved->reconnector->ReconnectFile(written);
    // Counted from zero on each call, so reconnecting twice does not add up. Entries that yield no
    // picture or sound are left out.
    m_pictures = m_sounds = 0;
    for (const auto& entry : m_presentation->GetImageList().getImages())
        if (entry.second && entry.second->getImage())
            ++m_pictures;
    for (const auto& entry : m_presentation->GetSoundList().getSounds())
        if (entry.second && entry.second->getSound())
            ++m_sounds;
}

} // namespace PptFilter
} // namespace ORX
