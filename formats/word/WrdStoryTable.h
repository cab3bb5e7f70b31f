#pragma once
// The sub-stories of the text-box story (6) or header text-box story (7); the
// table owns them.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

class WrdStory;

class WrdStoryTable : public WrdObject
{
public:
    explicit WrdStoryTable(TextTypeEnums story);
    ~WrdStoryTable() override;
    WrdStoryTable& operator=(const WrdStoryTable& other);
    virtual WrdStoryTable* clone() const;

    void clear();
    // 1005 past the end; the table keeps the story.
    WrdStory* getStory(uint32_t i) const;
    uint32_t getNumberOfStories() const { return m_stories.m_count; }
    // The table takes ownership.
    void append(WrdStory* story);

    TextTypeEnums textType;

private:
    WrdStoryTable(const WrdStoryTable&) = delete;
    ChVector<WrdStory*> m_stories;
};
