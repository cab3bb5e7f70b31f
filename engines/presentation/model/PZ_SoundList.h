#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace PZEngine {

class PZ_ExObjList;

// Sound bytes in memory, shared through Smart_ptr with the count as its
// first member; owns the bytes.
class PZ_Sound : public RefCount
{
public:
    // Takes the data (a new[] array).
    PZ_Sound(unsigned char* data, uint32_t size, uint32_t soundId) : m_data(data), m_size(size), m_soundId(soundId) {}
    ~PZ_Sound() { delete[] m_data; }
    PZ_Sound(const PZ_Sound&) = delete;
    PZ_Sound& operator=(const PZ_Sound&) = delete;

    const unsigned char* getBuffer() const { return m_data; }
    uint32_t getSize() const { return m_size; }
    uint32_t getSoundId() const { return m_soundId; }

private:
    unsigned char* m_data;
    uint32_t m_size;
    uint32_t m_soundId;
};

// A sound of the store with the texts of its sound record.
class PZ_SoundBase : public ChAutoPointable, public RefCount
{
public:
    virtual Smart_ptr<PZ_Sound> getSound() = 0;
    // Whether the sound is still only a reference into the source file.
    virtual bool isFromFile() const = 0;
    virtual void addString(const CsString& text) { m_strings.push_back(text); }
    virtual std::vector<CsString>& getStrings() { return m_strings; }

private:
    std::vector<CsString> m_strings;
};

// The sounds of a presentation by sound id; sound links reach them through
// the external-object list.
class PZ_SoundList : public ChAutoPointable
{
public:
    explicit PZ_SoundList(PZ_ExObjList& objects) : m_objects(objects), m_seed(0), m_nextId(1) {}

    uint32_t GetSeed() const { return m_seed; }
    void SetSeed(uint32_t seed) { m_seed = seed; }
    uint32_t GetNextID() const { return m_nextId; }
    void SetNextID(uint32_t id) { m_nextId = id; }

    Smart_ptr<PZ_SoundBase> GetSound(uint32_t id) const;
    // Whether the external object of the id is a sound this store holds.
    bool IsSound(uint32_t exObjId) const;
    // Stores the sound under the id unless a sound made in memory is there.
    void SetSoundFromFile(const Smart_ptr<PZ_SoundBase>& sound, uint32_t id);
    // Drops every sound that is only a reference into the source file.
    void DeleteSoundsFromFile();

    const std::map<uint32_t, Smart_ptr<PZ_SoundBase>>& getSounds() const { return m_sounds; }

private:
    PZ_ExObjList& m_objects;
    uint32_t m_seed;
    uint32_t m_nextId;
    std::map<uint32_t, Smart_ptr<PZ_SoundBase>> m_sounds;
};

} // namespace PZEngine
} // namespace ORX
