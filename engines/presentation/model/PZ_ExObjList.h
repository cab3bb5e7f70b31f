#pragma once
#include <cstdint>
#include <map>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"

class PptExMediaAtom;
class PptExWaveAudioEmbeddedAtom;

namespace ORX {
namespace PZEngine {

// An external object of the presentation.
class PZ_ExObj : public ChAutoPointable, public RefCount
{
};

// An embedded wave sound: its media record (whose external-object id is its
// id in the list) and its embedded-audio record (whose sound id names the
// sound in the sound store); owns both.
class PZ_ExObjWav : public PZ_ExObj
{
public:
    PZ_ExObjWav(PptExMediaAtom* media, PptExWaveAudioEmbeddedAtom* audio) : m_media(media), m_audio(audio) {}
    ~PZ_ExObjWav() override;
    PZ_ExObjWav(const PZ_ExObjWav&) = delete;
    PZ_ExObjWav& operator=(const PZ_ExObjWav&) = delete;

    PptExMediaAtom* getMediaAtom() const { return m_media; }
    PptExWaveAudioEmbeddedAtom* getAudioAtom() const { return m_audio; }

private:
    PptExMediaAtom* m_media;
    PptExWaveAudioEmbeddedAtom* m_audio;
};

// The external objects by id: those read from the file (ids up to the
// file's seed) apart from those added since.
class PZ_ExObjList
{
public:
    PZ_ExObjList() : m_seed(0), m_nextId(1) {}

    uint32_t GetSeed() const { return m_seed; }
    void SetSeed(uint32_t seed) { m_seed = seed; }
    uint32_t GetNextID() const { return m_nextId; }
    void SetNextID(uint32_t id) { m_nextId = id; }
    uint32_t GetLastID() const { return m_nextId - 1; }

    // Stores (or replaces) the object under the id: loaded when the id is
    // not above the seed, added otherwise. The next id stays.
    void AddExObj(const Smart_ptr<PZ_ExObjWav>& object, uint32_t id);
    Smart_ptr<PZ_ExObjWav> GetExObj(uint32_t id) const;

    const std::map<uint32_t, Smart_ptr<PZ_ExObjWav>>& getLoaded() const { return m_loaded; }
    const std::map<uint32_t, Smart_ptr<PZ_ExObjWav>>& getAdded() const { return m_added; }

private:
    uint32_t m_seed;
    uint32_t m_nextId;
    std::map<uint32_t, Smart_ptr<PZ_ExObjWav>> m_loaded;
    std::map<uint32_t, Smart_ptr<PZ_ExObjWav>> m_added;
};

} // namespace PZEngine
} // namespace ORX
