#include "engines/wordprocessing/model/SC_PropsRetrievers.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"

namespace ORX {
namespace SCEngine {

const SC_CharacterProperties* SC_CharPropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                                   const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.PropertiesIndex());
}

const SC_CharacterProperties* SC_CharPropsRetriever::GetOrig(const Scribent_DOM& document, Story_t story,
                                                             const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
}

SC_CharacterProperties* SC_CharPropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                             const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.TrackedPropertiesIndex());
}

SC_CharacterProperties* SC_CharPropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                          const SC_AttributeRun& run)
{
    return document.GetStory(story).CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
}

const ORX::Smart_ptr<SC_CharacterProperties>& SC_CharPropsRetriever::GetResolvedProperties(
    const Scribent_DOM& document, Story_t story, const SC_AttributeRun& run, uint32_t paragraphStyleIndex)
{
    return document.GetStory(story).CharacterPropertiesTable().RetrieveResolved(run.PropertiesIndex(),
                                                                                paragraphStyleIndex);
}

const ORX::Smart_ptr<SC_CharacterProperties>& SC_CharPropsRetriever::GetResolvedOrig(const Scribent_DOM& document,
                                                                                   Story_t story,
                                                                                   const SC_AttributeRun& run,
                                                                                   uint32_t paragraphStyleIndex)
{
    return document.GetStory(story).CharacterPropertiesTable().RetrieveResolved(run.OriginalPropertiesIndex(),
                                                                                paragraphStyleIndex);
}

const SC_ParagraphProperties* SC_ParaPropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                                   const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.PropertiesIndex());
}

SC_ParagraphProperties* SC_ParaPropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                             const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.TrackedPropertiesIndex());
}

SC_ParagraphProperties* SC_ParaPropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                          const SC_Paragraph& paragraph)
{
    return document.GetStory(story).ParagraphPropertyTable().Retrieve(paragraph.OriginalPropertiesIndex());
}

const SC_TableProperties* SC_TablePropsRetriever::GetProperties(const Scribent_DOM& document, Story_t story,
                                                               const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.TablePropertiesIndex());
}

SC_TableProperties* SC_TablePropsRetriever::GetTrackedRef(Scribent_DOM& document, Story_t story,
                                                         const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.TrackedTablePropertiesIndex());
}

SC_TableProperties* SC_TablePropsRetriever::GetOrigRef(Scribent_DOM& document, Story_t story,
                                                      const SC_Paragraph& paragraph)
{
    return document.GetStory(story).TablePropertiesTable().Retrieve(paragraph.OriginalTablePropertiesIndex());
}

const SC_SectionProperties* SC_SectionPropsRetriever::GetProperties(const Scribent_DOM& document,
                                                                   const SC_Section& section)
{
    return document.SectionPropertyTable().Retrieve(section.PropertiesIndex());
}

} // namespace SCEngine
} // namespace ORX
