/*
 * Keeps one date-time object for each numbering revision and copies, resets and compares it by
 * value along with the text, author, mark and level arrays. The constructor makes sure the
 * date-time exists before reset() uses it. clone() fills a fresh object through operator=, so the
 * original and the copy share no date-time.
 */
#include "formats/word/WrdNumberRevisionMarkData.h"

#include "formats/word/WrdDateTime.h"

#include <memory>

// Takes over the caller's date-time: reset() runs on it at once, and the destructor deletes it.
WrdNumberRevisionMarkData::WrdNumberRevisionMarkData(WrdDateTime* dateTime)
    : m_pDateTime(dateTime ? dateTime : new WrdDateTime())
{
    reset();
}

WrdNumberRevisionMarkData::~WrdNumberRevisionMarkData()
{
    delete m_pDateTime;
}

void WrdNumberRevisionMarkData::init()
{
    if (!m_pDateTime)
        m_pDateTime = new WrdDateTime();
}

void WrdNumberRevisionMarkData::reset()
{
    author = 0;
    numberRevisionMark = 0;
    m_pDateTime->reset();
    for (uint32_t i = 0; i < kLevels; ++i) {
        m_numberFormats[i] = eNumberFormatArabic;
        m_numberValue[i] = 0;
        m_indexIntoNumberPlaceHolders[i] = 0;
    }
}

WrdNumberRevisionMarkData* WrdNumberRevisionMarkData::clone() const
{
    std::unique_ptr<WrdNumberRevisionMarkData> copy(new WrdNumberRevisionMarkData(nullptr));
    copy->init();
    *copy = *this;
    return copy.release();
}

WrdNumberRevisionMarkData& WrdNumberRevisionMarkData::operator=(const WrdNumberRevisionMarkData& other)
{
    // The date-time is copied by content, not by pointer, as two owners of one object would both
    // delete it. Both sides must have one, which the constructor sees to.
    if (this != &other) {
        *m_pDateTime = *other.m_pDateTime;
        text = other.text;
        author = other.author;
        numberRevisionMark = other.numberRevisionMark;
        for (uint32_t i = 0; i < kLevels; ++i) {
            m_numberFormats[i] = other.m_numberFormats[i];
            m_numberValue[i] = other.m_numberValue[i];
            m_indexIntoNumberPlaceHolders[i] = other.m_indexIntoNumberPlaceHolders[i];
        }
    }
    return *this;
}

bool WrdNumberRevisionMarkData::operator==(const WrdNumberRevisionMarkData& other) const
{
    if (*m_pDateTime != *other.m_pDateTime || numberRevisionMark != other.numberRevisionMark ||
        !(text == other.text) || author != other.author)
        return false;
    for (uint32_t i = 0; i < kLevels; ++i)
        if (m_numberFormats[i] != other.m_numberFormats[i] || m_numberValue[i] != other.m_numberValue[i] ||
            m_indexIntoNumberPlaceHolders[i] != other.m_indexIntoNumberPlaceHolders[i])
            return false;
    return true;
}
