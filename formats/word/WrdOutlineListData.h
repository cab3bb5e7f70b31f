#pragma once
// The outline numbering of a section in the older scheme (OLST): nine level
// descriptors, the number text (at most 32 units on disk) and whether
// numbering restarts after each heading.
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdAutoNumberLevelDescriptor;

class WrdOutlineListData : public WrdObject
{
public:
    static const uint32_t s_bMaxNumberOfCharactersForTextString = 32;
    static const uint32_t kLevels = 9;

    // Owns the prototype (a fresh one when null); init() makes the levels.
    explicit WrdOutlineListData(WrdAutoNumberLevelDescriptor* prototype);
    ~WrdOutlineListData() override;
    virtual WrdOutlineListData* clone() const;
    virtual void reset();
    // Nine clones of the prototype when there are no levels yet.
    virtual void init();
    void cleanup();
    WrdOutlineListData& operator=(const WrdOutlineListData& other);
    bool operator==(const WrdOutlineListData& other) const;
    bool operator!=(const WrdOutlineListData& other) const { return !(*this == other); }

    // Level 0-8; any other index throws 1005.
    WrdAutoNumberLevelDescriptor& getAutoNumberLevelDescriptorReference(uint8_t level);
    const WrdAutoNumberLevelDescriptor& getAutoNumberLevelDescriptor(uint8_t level) const;

    CsString text;
    uint8_t restartHeading;

private:
    WrdOutlineListData(const WrdOutlineListData&) = delete;
    ChVector<WrdAutoNumberLevelDescriptor*> m_levels;
    WrdAutoNumberLevelDescriptor* m_pPrototype;
};
