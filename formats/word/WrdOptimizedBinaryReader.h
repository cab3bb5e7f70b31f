#pragma once
// The reader the word processor imports with. While the style sheet and the
// paragraph runs are read it notes which list overrides they use; reading
// the override table then builds level formats only for those, and passes
// over the others' by their sizes. A damaged level area keeps every list
// (with no levels from the damaged one on) instead of dropping lists.
#include "formats/word/WrdBinaryReader.h"
#include "foundation/containers/ChMap.h"

#include <cstdint>

class WrdParagraphProperties;

class WrdOptimizedBinaryReader : public WrdBinaryReader
{
public:
    WrdOptimizedBinaryReader();
    ~WrdOptimizedBinaryReader() override;

    using WrdBinaryReader::read;
    int start(FILE* file, const unsigned char* password) override;
    int start(FILE* file, const unsigned short* password) override;
    void start(const unsigned char* buffer, uint32_t length) override;

    void read(WrdParagraphTextRun& run) override;
    void read(WrdStyleSheet& styles) override;
    void read(WrdListFormatTable& lists) override;
    void read(WrdListFormatOverrideTable& overrides) override;

    // Notes an IndexToList value (0 is no list).
    void insertListIndex(uint16_t index);
    // Fills in the list identifiers of the noted overrides.
    void mapListIDsToListIndices();
    void skipListLevelFormat(SsrwOOStream* stream);
    // The noted IndexToList values with their list identifiers (-1 unknown).
    const ChMap<uint16_t, int32_t>& getUsedOverrides() const { return m_usedOverrides; }

private:
    void noteParagraph(const WrdParagraphProperties& paragraph);

    ChMap<uint16_t, int32_t> m_usedOverrides;
};
