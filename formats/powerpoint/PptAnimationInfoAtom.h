#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptColor.h"

// A shape's build in the older per-shape animation form (type 4081).
//
// Effect and direction follow the model's convention: for file effects 2, 3,
// 8, 9, 10 and 11 the direction is held increased by 30, 40, 50, 60, 60 and
// 70; file effect 12 is held as 42 (directions 8-11), 32 (12-15), 72 (16-21),
// 62 (22-26), 82 (27) or 52 (28) with the direction unchanged; everything else
// is held as in the file. A file pair that already looks like a held value
// (effect 32 to 82 in steps of 10 but 12, or a direction of 30 or more with
// effect 2, 3 or 8 to 11) is kept as read and marked, and written back as
// read, so every file pair comes back unchanged.
class PptAnimationInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FF1 };

    PptAnimationInfoAtom();
    explicit PptAnimationInfoAtom(const EshHeader& header);
    bool accept(EshVisitor& visitor) override;

    // The reader's conversion of the file's effect and direction bytes.
    void setEffectFromFile(uint8_t effect, uint8_t direction);
    // The writer's: the marked pair as read, any other held pair converted
    // back (values beyond a byte keep their low 8 bits).
    void getEffectForFile(uint8_t& effect, uint8_t& direction) const;

    // The conventions alone. fileToModel answers whether the pair was kept
    // as read because it already looked like a held value.
    static bool fileToModel(uint8_t effect, uint8_t direction, int32_t& heldEffect, int32_t& heldDirection);
    static void modelToFile(int32_t heldEffect, int32_t heldDirection, uint8_t& effect, uint8_t& direction);

    PptColor m_dimColor;
    bool m_reverse;
    bool m_automatic;
    bool m_play;
    bool m_synchronous;
    bool m_hide;
    bool m_animateBackground;
    uint32_t m_soundRef;
    uint32_t m_delayTime; // milliseconds
    uint16_t m_order;
    uint16_t m_slideCount;
    int32_t m_buildType;
    int32_t m_effect;
    int32_t m_effectDirection;
    int32_t m_afterEffect;
    int32_t m_subEffect;
    uint8_t m_oleVerb;
    // The effect pair was kept as read (see above).
    bool m_effectKeptAsRead;

private:
    void clearFields();
};

// An exit build; no record of the model is built as one. It exists for its
// visitor operation, which defaults to the animation info's.
class PptBPTAnimExitInfoAtom : public PptAnimationInfoAtom
{
public:
    PptBPTAnimExitInfoAtom() = delete;
};
