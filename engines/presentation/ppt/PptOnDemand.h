#pragma once
// What a .ppt presentation leaves in its file until it is needed: record
// payloads, pictures, sounds and embedded fonts. Each object keeps the reader
// that read the file; every read saves the binary reader's cursor, positions
// the reader itself and puts the cursor back on every way out, so no read
// depends on where an earlier one left it. Nothing is cached.
#include <cstdint>

#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_SoundList.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"

class OcMark;

namespace ORX {
namespace PptFilter {

// The payload of one record of the document stream, found by the record's
// start, type and version.
class PZ_PptFileReader::BinaryDataRetriever : public PZEngine::PZ_Object::BinaryDataRetriever
{
public:
    BinaryDataRetriever(const Smart_ptr<PZ_PptFileReader>& reader, uint32_t position, uint16_t type, uint8_t version);
    ~BinaryDataRetriever() override;

    // Size in: 0 for the whole payload, else at most that many bytes; out:
    // the bytes given. CsException 4001 when the position no longer holds a
    // record of the type and version, 1000 when the record does not fit in
    // the stream.
    unsigned char* getBuffer(uint32_t& size) const override;

    uint32_t getPosition() const { return m_position; }
    uint16_t getType() const { return m_type; }
    uint8_t getVersion() const { return m_version; }

private:
    Smart_ptr<PZ_PptFileReader> m_reader;
    uint32_t m_position;
    uint16_t m_type;
    uint8_t m_version;
};

// A picture of the blip store, read from "Pictures" by its 1-based number.
class PZ_ImageInternal : public PZEngine::PZ_ImageBase
{
public:
    PZ_ImageInternal(uint32_t id, const Smart_ptr<PZ_PptFileReader>& reader);
    ~PZ_ImageInternal() override;

    // A metafile gives its first picture, or its second when the first is a
    // PICT and the second an EMF or WMF, with that picture's attributes.
    // The reader's failures pass through (1000 for a number outside the
    // store or an empty entry).
    Smart_ptr<PZEngine::PZ_Image> getImage() override;
    bool isFromFile() const override { return true; }
    EshBSE* getBSE() override { return m_bse; }
    // The blip record (the caller owns it), or null when it cannot be read.
    EshBlip* retrieveAtom() override;

    uint32_t getId() const { return m_id; }

private:
    EshBlip* readBlip();

    uint32_t m_id;
    Smart_ptr<PZ_PptFileReader> m_reader;
};

// A sound of the sound collection; the first two strings are its name and
// its extension.
class PZ_SoundInternal : public PZEngine::PZ_SoundBase
{
public:
    PZ_SoundInternal(const Smart_ptr<PZ_PptFileReader>& reader, const CsString& name, const CsString& extension);
    ~PZ_SoundInternal() override;

    // The sound data record's payload. CsException 1004 without a mark,
    // 1000 when the stream ends inside the payload.
    Smart_ptr<PZEngine::PZ_Sound> getSound() override;
    bool isFromFile() const override { return true; }
    // Takes the mark of the sound data record, deleting a former one.
    void SetMark(OcMark* mark);

private:
    Smart_ptr<PZ_PptFileReader> m_reader;
    OcMark* m_mark;
};

// An embedded font: the font file a font-embedding record carries.
class PZ_EmbeddedFont : public PZEngine::PZ_EmbeddedFontInt
{
public:
    explicit PZ_EmbeddedFont(const Smart_ptr<PZ_PptFileReader>& reader);
    ~PZ_EmbeddedFont() override;

    CsString GetFontName() const override;
    uint32_t GetSize() const override { return m_size; }
    void SetSize(uint32_t size) { m_size = size; }
    // As PZ_SoundInternal::getSound does.
    unsigned char* GetBuffer() override;
    void SetMark(OcMark* mark);

private:
    Smart_ptr<PZ_PptFileReader> m_reader;
    OcMark* m_mark;
    uint32_t m_size;
};

} // namespace PptFilter
} // namespace ORX
