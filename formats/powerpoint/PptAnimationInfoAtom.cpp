/*
 * Converts an animation's effect and direction between the file's byte pair and the held form. The
 * two static functions do the arithmetic; the member functions apply them to the record and use
 * m_effectKeptAsRead to choose between converting back and writing the pair as it stands.
 */
#include "formats/powerpoint/PptAnimationInfoAtom.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

namespace {

// The direction offset of a file effect, 0 when it has none.
int32_t directionOffset(int32_t effect)
{
    // A result of 0 also tells fileToModel that the effect has no shifted directions.
    switch (effect)
    {
    case 2:
        return 30;
    case 3:
        return 40;
    case 8:
        return 50;
    case 9:
    case 10:
        return 60;
    case 11:
        return 70;
    default:
        return 0;
    }
}

// The effects that stand for file effect 12.
bool isHeldEffect12(int32_t effect)
{
    return effect == 32 || effect == 42 || effect == 52 || effect == 62 || effect == 72 || effect == 82;
}

} // namespace

PptAnimationInfoAtom::PptAnimationInfoAtom() : PptAtom(RecordType, 0)
{
    clearFields();
}

PptAnimationInfoAtom::PptAnimationInfoAtom(const EshHeader& header) : PptAtom(header)
{
    clearFields();
}

void PptAnimationInfoAtom::clearFields()
{
    // Shared by both constructors, since these fields have no initializers. m_dimColor is left to
    // its own constructor.
    m_reverse = false;
    m_automatic = false;
    m_play = false;
    m_synchronous = false;
    m_hide = false;
    m_animateBackground = false;
    m_soundRef = 0;
    m_delayTime = 0;
    m_order = 0;
    m_slideCount = 0;
    m_buildType = 0;
    m_effect = 0;
    m_effectDirection = 0;
    m_afterEffect = 0;
    m_subEffect = 0;
    m_oleVerb = 0;
    m_effectKeptAsRead = false;
}

PPT_RECORD_ACCEPT(PptAnimationInfoAtom)

bool PptAnimationInfoAtom::fileToModel(uint8_t effect, uint8_t direction, int32_t& heldEffect,
                                       int32_t& heldDirection)
{
    heldEffect = effect;
    heldDirection = direction;
    const int32_t offset = directionOffset(effect);
    // Such a pair would not survive modelToFile: (2, 30) would come back as (2, 0), and effect 42
    // as 12.
    if (isHeldEffect12(effect) || (offset && direction >= 30))
        return true;
    if (offset)
        heldDirection = direction + offset;
    else if (effect == 12)
    {
        // Directions outside these ranges, such as 0 to 7, leave the effect at 12. The pair (12,
        // 17) becomes (72, 17).
        if (direction >= 8 && direction <= 11)
            heldEffect = 42;
        else if (direction >= 12 && direction <= 15)
            heldEffect = 32;
        else if (direction >= 16 && direction <= 21)
            heldEffect = 72;
        else if (direction >= 22 && direction <= 26)
            heldEffect = 62;
        else if (direction == 27)
            heldEffect = 82;
        else if (direction == 28)
            heldEffect = 52;
    }
    return false;
}

void PptAnimationInfoAtom::modelToFile(int32_t heldEffect, int32_t heldDirection, uint8_t& effect,
                                       uint8_t& direction)
{
    int32_t e = heldEffect;
    int32_t d = heldDirection;
    if (isHeldEffect12(e))
        e = 12;
    else
        d -= directionOffset(e);
    // A held direction below its offset goes negative and wraps: (2, 10) gives -20, written as
    // 236.
    effect = static_cast<uint8_t>(e & 0xFF);
    direction = static_cast<uint8_t>(d & 0xFF);
}

void PptAnimationInfoAtom::setEffectFromFile(uint8_t effect, uint8_t direction)
{
    m_effectKeptAsRead = fileToModel(effect, direction, m_effect, m_effectDirection);
}

void PptAnimationInfoAtom::getEffectForFile(uint8_t& effect, uint8_t& direction) const
{
    // Assigning m_effect directly doesn't change the flag; while it is set, values go out
    // unconverted.
    if (m_effectKeptAsRead)
    {
        effect = static_cast<uint8_t>(m_effect & 0xFF);
        direction = static_cast<uint8_t>(m_effectDirection & 0xFF);
    }
    else
        modelToFile(m_effect, m_effectDirection, effect, direction);
}
