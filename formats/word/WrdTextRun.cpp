#include "formats/word/WrdTextRun.h"

#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdTableProperties.h"

#include <memory>

WrdCharacterTextRun::WrdCharacterTextRun(TextTypeEnums story, uint32_t cp, WrdCharacterProperties* properties,
                                         WrdCharacterProperties* revisionProperties, bool owns)
    : WrdTextRun(story, cp), characterProperties(properties), characterRevisionProperties(revisionProperties),
      ownsProperties(owns)
{
}

WrdCharacterTextRun::~WrdCharacterTextRun()
{
    if (ownsProperties) {
        delete characterProperties;
        delete characterRevisionProperties;
    }
}

WrdCharacterTextRun& WrdCharacterTextRun::operator=(const WrdCharacterTextRun& other)
{
    if (this == &other)
        return *this;
    textType = other.textType;
    cp = other.cp;
    length = other.length;
    if (characterProperties && other.characterProperties)
        *characterProperties = *other.characterProperties;
    if (characterRevisionProperties && other.characterRevisionProperties)
        *characterRevisionProperties = *other.characterRevisionProperties;
    return *this;
}

WrdCharacterTextRun* WrdCharacterTextRun::clone() const
{
    WrdCharacterTextRun* copy = new WrdCharacterTextRun(
        textType, cp, characterProperties ? characterProperties->clone() : nullptr,
        characterRevisionProperties ? characterRevisionProperties->clone() : nullptr, true);
    *copy = *this;
    return copy;
}

namespace {

template <typename Test> bool eitherSet(const WrdCharacterProperties* a, const WrdCharacterProperties* b, Test test)
{
    return (a && test(*a)) || (b && test(*b));
}

} // namespace

bool WrdCharacterTextRun::isSpecialCharacter() const
{
    return length != 0 && eitherSet(characterProperties, characterRevisionProperties,
                                     [](const WrdCharacterProperties& p) { return p.isSpecialCharacter(); });
}

bool WrdCharacterTextRun::isPicture() const
{
    const WrdCharacterProperties* a = characterProperties;
    const WrdCharacterProperties* b = characterRevisionProperties;
    return isSpecialCharacter() &&
           !eitherSet(a, b,
                      [](const WrdCharacterProperties& p) { return p.getData() || p.getEmbeddedObject() || p.getOle2(); }) &&
           eitherSet(a, b, [](const WrdCharacterProperties& p) { return p.getOffsetToPictureData() >= 0; });
}

bool WrdCharacterTextRun::isFormFieldData() const
{
    const WrdCharacterProperties* a = characterProperties;
    const WrdCharacterProperties* b = characterRevisionProperties;
    return isSpecialCharacter() && eitherSet(a, b, [](const WrdCharacterProperties& p) { return p.getData() != 0; }) &&
           eitherSet(a, b, [](const WrdCharacterProperties& p) { return p.getOffsetToFormFieldData() >= 0; });
}

WrdParagraphTextRun::WrdParagraphTextRun(TextTypeEnums story, uint32_t cp, WrdParagraphProperties* properties,
                                         WrdParagraphProperties* revisionProperties, WrdTableProperties* table,
                                         WrdTableProperties* tableRevision, bool owns)
    : WrdTextRun(story, cp), paragraphProperties(properties), paragraphRevisionProperties(revisionProperties),
      tableProperties(table), tableRevisionProperties(tableRevision), ownsProperties(owns)
{
}

WrdParagraphTextRun::~WrdParagraphTextRun()
{
    if (ownsProperties) {
        delete paragraphProperties;
        delete paragraphRevisionProperties;
        delete tableProperties;
        delete tableRevisionProperties;
    }
}

WrdParagraphTextRun& WrdParagraphTextRun::operator=(const WrdParagraphTextRun& other)
{
    if (this == &other)
        return *this;
    textType = other.textType;
    cp = other.cp;
    length = other.length;
    if (paragraphProperties && other.paragraphProperties)
        *paragraphProperties = *other.paragraphProperties;
    if (paragraphRevisionProperties && other.paragraphRevisionProperties)
        *paragraphRevisionProperties = *other.paragraphRevisionProperties;
    if (tableProperties && other.tableProperties)
        *tableProperties = *other.tableProperties;
    if (tableRevisionProperties && other.tableRevisionProperties)
        *tableRevisionProperties = *other.tableRevisionProperties;
    return *this;
}

WrdParagraphTextRun* WrdParagraphTextRun::clone() const
{
    std::unique_ptr<WrdParagraphProperties> first(paragraphProperties ? paragraphProperties->clone() : nullptr);
    std::unique_ptr<WrdParagraphProperties> second(
        paragraphRevisionProperties ? paragraphRevisionProperties->clone() : nullptr);
    std::unique_ptr<WrdTableProperties> table(tableProperties ? tableProperties->clone() : nullptr);
    std::unique_ptr<WrdTableProperties> tableRevision(tableRevisionProperties ? tableRevisionProperties->clone()
                                                                              : nullptr);
    WrdParagraphTextRun* copy =
        new WrdParagraphTextRun(textType, cp, first.get(), second.get(), table.get(), tableRevision.get(), true);
    first.release();
    second.release();
    table.release();
    tableRevision.release();
    copy->length = length;
    return copy;
}

WrdSectionTextRun::WrdSectionTextRun(TextTypeEnums story, uint32_t cp, WrdSectionProperties* properties,
                                     WrdSectionProperties* revisionProperties)
    : WrdTextRun(story, cp), sectionProperties(properties), sectionRevisionProperties(revisionProperties)
{
}

WrdSectionTextRun::~WrdSectionTextRun()
{
    delete sectionProperties;
    delete sectionRevisionProperties;
}

WrdSectionTextRun& WrdSectionTextRun::operator=(const WrdSectionTextRun& other)
{
    if (this == &other)
        return *this;
    textType = other.textType;
    cp = other.cp;
    length = other.length;
    if (sectionProperties && other.sectionProperties)
        *sectionProperties = *other.sectionProperties;
    if (sectionRevisionProperties && other.sectionRevisionProperties)
        *sectionRevisionProperties = *other.sectionRevisionProperties;
    return *this;
}

WrdSectionTextRun* WrdSectionTextRun::clone() const
{
    std::unique_ptr<WrdSectionProperties> first(sectionProperties ? sectionProperties->clone() : nullptr);
    std::unique_ptr<WrdSectionProperties> second(sectionRevisionProperties ? sectionRevisionProperties->clone()
                                                                           : nullptr);
    WrdSectionTextRun* copy = new WrdSectionTextRun(textType, cp, first.get(), second.get());
    first.release();
    second.release();
    copy->length = length;
    return copy;
}
