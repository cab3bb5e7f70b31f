#include "formats/word/WrdObjectFactory.h"

#include "formats/officeart/EshObjectFactory.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/ChLog.h"

WrdObjectFactory::WrdObjectFactory() : m_pEshObjectFactory(nullptr) {}

WrdObjectFactory::~WrdObjectFactory()
{
    delete m_pEshObjectFactory;
    m_pEshObjectFactory = nullptr;
}

void WrdObjectFactory::takeEshObjectFactory(EshObjectFactory* factory)
{
    if (factory == m_pEshObjectFactory)
        return;
    delete m_pEshObjectFactory;
    m_pEshObjectFactory = factory;
}

WrdObject* WrdObjectFactory::createObject(WordObjectEnum kind) const
{
    switch (static_cast<uint32_t>(kind)) {
    case eWrdBorder:
        return new WrdBorder();
    case eWrdDateTime:
        return new WrdDateTime();
    case eWrdShading:
        return new WrdShading();
    case eWrdCharacterProperties: {
        WrdShading* shading = static_cast<WrdShading*>(createObject(eWrdShading));
        WrdBorder* border = static_cast<WrdBorder*>(createObject(eWrdBorder));
        WrdDateTime* dates[5];
        for (WrdDateTime*& date : dates)
            date = static_cast<WrdDateTime*>(createObject(eWrdDateTime));
        return new WrdCharacterProperties(shading, border, dates[0], dates[1], dates[2], dates[3], dates[4]);
    }
    case eWrdCharacterTextRun: {
        WrdCharacterProperties* first = static_cast<WrdCharacterProperties*>(createObject(eWrdCharacterProperties));
        WrdCharacterProperties* second = static_cast<WrdCharacterProperties*>(createObject(eWrdCharacterProperties));
        return new WrdCharacterTextRun(eMainText, 0, first, second, true);
    }
    case eWrdCPTable:
        return new WrdCPTable();
    case eWrdCPTableHeaders:
        return new WrdCPTableHeaders();
    case eWrdStory:
        return new WrdStory();
    case eWrdStoryTable:
        return new WrdStoryTable(eMainText);
    case eWrdText:
        return new WrdText();
    case eWrdTextRun:
        return new WrdTextRun(eMainText, 0);
    default:
        // Kinds outside 0-75, and kinds whose classes this library does not
        // have yet, are refused alike.
        ChLog("Unknown object type passed to WrdObjectFactory\n", ChLogAreaWord, ChLogLevelError);
        return nullptr;
    }
}
