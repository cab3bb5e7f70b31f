#pragma once
// The one entry to saving a .ppt: a presentation loaded through the .ppt
// filter, saved into a new file with the source's other records and
// streams, and reconnected to that file once it replaced the source, every
// picture and sound fetched again from it. The host verb, the tests and the
// fuzz target all go through it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace ORX {
struct SaveFailure;
namespace PZEngine {
class PZ_Presentation;
}
namespace PptFilter {

class PptRoundTrip
{
public:
    // Loads the file, which stays open (and the caller's) until this object
    // is gone. Failures throw their CsException.
    explicit PptRoundTrip(FILE* source);
    ~PptRoundTrip();
    PptRoundTrip(const PptRoundTrip&) = delete;
    PptRoundTrip& operator=(const PptRoundTrip&) = delete;

    // Writes the whole presentation into the target (open "w+b"); failures
    // throw and leave the target incomplete.
    void save(FILE* target);
    // Saves as the file at the path: written beside it and renamed into
    // place only when complete (the path may be the source's). Failures
    // throw their CsException (1 when no code is known) and leave the file
    // as it was; with `failure`, one of the new file itself (the step and
    // errno of a write, sync or rename that failed) is put there first.
    void saveAs(const std::string& path, SaveFailure* failure = nullptr);
    // Rebinds the model to the written file, now in place of the source,
    // and fetches every picture and sound from it.
    void reconnect(FILE* written);

    uint32_t slides() const;
    uint32_t pictures() const { return m_pictures; }
    uint32_t sounds() const { return m_sounds; }
    PZEngine::PZ_Presentation& presentation() { return *m_presentation; }

private:
    struct Saved;

    FILE* m_source;
    std::unique_ptr<PZEngine::PZ_Presentation> m_presentation;
    std::unique_ptr<Saved> m_saved;
    uint32_t m_pictures;
    uint32_t m_sounds;
};

} // namespace PptFilter
} // namespace ORX
