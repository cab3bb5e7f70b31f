/*
 * Holds stories by raw pointer and deletes them in clear(), which both the destructor and
 * assignment use. Copying is deep: clone() builds an empty table and assigns to it, and assignment
 * appends a clone of each story.
 */
#include "formats/word/WrdStoryTable.h"

#include "formats/word/WrdStory.h"
#include "foundation/base/ChAutoPtr.h"

WrdStoryTable::WrdStoryTable(TextTypeEnums story) : textType(story), m_stories(10) {}

WrdStoryTable::~WrdStoryTable()
{
    clear();
}

void WrdStoryTable::clear()
{
    for (uint32_t i = 0; i < m_stories.m_count; ++i) {
        delete m_stories[i];
        m_stories[i] = nullptr;
    }
    m_stories.resize(0);
}

WrdStory* WrdStoryTable::getStory(uint32_t i) const
{
    return m_stories.at(i);
}

void WrdStoryTable::append(WrdStory* story)
{
    ChAutoPtr<WrdStory> held(story);
    m_stories.push_back(story);
    // The guard lets go only after push_back has returned, when clear() becomes responsible for
    // the deletion.
    held.releaseValue();
}

WrdStoryTable& WrdStoryTable::operator=(const WrdStoryTable& other)
{
    if (this == &other)
        return *this;
    clear();
    textType = other.textType;
    for (uint32_t i = 0; i < other.m_stories.m_count; ++i)
        append(other.m_stories[i]->clone());
    return *this;
}

WrdStoryTable* WrdStoryTable::clone() const
{
    ChAutoPtr<WrdStoryTable> copy(new WrdStoryTable(textType));
    *copy = *this;
    return copy.releaseValue();
}
