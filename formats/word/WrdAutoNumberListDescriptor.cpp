#include "formats/word/WrdAutoNumberListDescriptor.h"

#include "formats/word/WrdAutoNumberLevelDescriptor.h"

#include <memory>

WrdAutoNumberListDescriptor::WrdAutoNumberListDescriptor(WrdAutoNumberLevelDescriptor* level)
    : m_pLevelDescriptor(level ? level : new WrdAutoNumberLevelDescriptor())
{
    reset();
}

WrdAutoNumberListDescriptor::~WrdAutoNumberListDescriptor()
{
    delete m_pLevelDescriptor;
}

WrdAutoNumberListDescriptor* WrdAutoNumberListDescriptor::clone() const
{
    std::unique_ptr<WrdAutoNumberLevelDescriptor> level(m_pLevelDescriptor->clone());
    WrdAutoNumberListDescriptor* copy = new WrdAutoNumberListDescriptor(level.get());
    level.release();
    *copy = *this;
    return copy;
}

void WrdAutoNumberListDescriptor::reset()
{
    restartHeading = 0;
    number1 = 0;
    numberAcross = 0;
    text.clear();
    m_pLevelDescriptor->reset();
}

WrdAutoNumberListDescriptor& WrdAutoNumberListDescriptor::operator=(const WrdAutoNumberListDescriptor& other)
{
    if (this != &other) {
        *m_pLevelDescriptor = *other.m_pLevelDescriptor;
        text = other.text;
        restartHeading = other.restartHeading;
        number1 = other.number1;
        numberAcross = other.numberAcross;
    }
    return *this;
}

bool WrdAutoNumberListDescriptor::operator==(const WrdAutoNumberListDescriptor& other) const
{
    return *m_pLevelDescriptor == *other.m_pLevelDescriptor && restartHeading == other.restartHeading &&
           number1 == other.number1 && numberAcross == other.numberAcross && text == other.text;
}
