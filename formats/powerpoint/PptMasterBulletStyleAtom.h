#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "foundation/containers/ChVector.h"

class PptBulletStyle;

// The bullet style of each indent level of one text type of a master
// (type 4013); the record instance is the text type (a PptTextType). The
// atom owns one style per level, level 0 first.
class PptMasterBulletStyleAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FAD };

    PptMasterBulletStyleAtom();
    explicit PptMasterBulletStyleAtom(const EshHeader& header);
    ~PptMasterBulletStyleAtom() override;

    bool accept(EshVisitor& visitor) override;
    // Header, persist id, the spare value and own copies of the styles.
    // Assigned to itself it stays as it is.
    virtual PptMasterBulletStyleAtom& operator=(const PptMasterBulletStyleAtom& other);

    uint32_t getLevelCount() const { return m_styles.m_count; }
    // The style of a level; null when the level is not below the count. A
    // negative level fails the list's check (CsException 1005).
    const PptBulletStyle* getBulletStyle(int16_t level) const;
    // CsException 1005 for a level outside the list.
    PptBulletStyle& getBulletStyleReference(int16_t level);
    // Appends a copy of the style as the next level.
    void addBulletStyle(const PptBulletStyle& style);
    // Deletes every style.
    void cleanup();

    int16_t m_spare;

private:
    PptMasterBulletStyleAtom(const PptMasterBulletStyleAtom&) = delete;

    ChVector<PptBulletStyle*> m_styles;
};
