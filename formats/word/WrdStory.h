/*
 * A plain record whose own fields hold no pointers, so the defaulted copy operations duplicate
 * them in full and clone() can rely on them for the new object the caller receives.
 */
#pragma once
// One text-box sub-story of the text-box or header text-box story.
#include "formats/word/WrdObject.h"

#include <cstdint>

class WrdStory : public WrdObject
{
public:
    WrdStory() = default;
    WrdStory(const WrdStory& other) = default;
    WrdStory& operator=(const WrdStory& other) = default;
    virtual WrdStory* clone() const { return new WrdStory(*this); }

    int32_t startCP = -1;
    int32_t numberOfCharacters = 0;
    int32_t numberOfTextBoxesInStoryChain = 0;
    int32_t officeArtShapeID = -1;
    int32_t nextTextBoxIndex = -1;
    int32_t numberOfReusableTextBoxStories = -1;
    bool inUse = false;
};
