#pragma once
// The stored descriptor of one text-box sub-story, and the table of them.
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

class WrdTextBoxStory
{
public:
    int32_t getNumberOfTextBoxesInStoryChain() const { return m_numberOfTextBoxesInStoryChain; }
    int32_t getOfficeArtShapeID() const { return m_officeArtShapeID; }
    int32_t getNextTextBoxIndex() const { return m_nextTextBoxIndex; }
    int32_t getNumberOfReusableTextBoxStories() const { return m_numberOfReusableTextBoxStories; }
    bool isReusable() const { return m_reusable; }
    void setReusable(bool reusable) { m_reusable = reusable; }

    // These two describe a sub-story in use: they clear the reusable flag.
    void setNumberOfTextBoxesInStoryChain(int32_t n)
    {
        m_numberOfTextBoxesInStoryChain = n;
        m_reusable = false;
    }
    void setOfficeArtShapeID(int32_t id)
    {
        m_officeArtShapeID = id;
        m_reusable = false;
    }
    // These two describe a reusable sub-story: they set it.
    void setNextTextBoxIndex(int32_t i)
    {
        m_nextTextBoxIndex = i;
        m_reusable = true;
    }
    void setNumberOfReusableTextBoxStories(int32_t n)
    {
        m_numberOfReusableTextBoxStories = n;
        m_reusable = true;
    }

private:
    int32_t m_numberOfTextBoxesInStoryChain = -1;
    int32_t m_officeArtShapeID = -1;
    int32_t m_nextTextBoxIndex = -1;
    int32_t m_numberOfReusableTextBoxStories = -1;
    bool m_reusable = true;
};

class WrdTextBoxStoryTable : public ChAutoPointable
{
public:
    WrdTextBoxStoryTable() : m_count(0), m_pStories(nullptr) {}
    ~WrdTextBoxStoryTable() override { cleanup(); }
    WrdTextBoxStoryTable(const WrdTextBoxStoryTable&) = delete;
    WrdTextBoxStoryTable& operator=(const WrdTextBoxStoryTable&) = delete;

    void setNumberOfTextBoxStories(uint16_t n);
    uint16_t getNumberOfTextBoxStories() const { return m_count; }
    // 1005 past the count.
    WrdTextBoxStory& getTextBoxStory(uint16_t i);
    const WrdTextBoxStory& getTextBoxStory(uint16_t i) const;
    void cleanup();

private:
    uint16_t m_count;
    WrdTextBoxStory* m_pStories;
};
