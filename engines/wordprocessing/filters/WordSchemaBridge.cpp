/*
 * Turns a Word character run into an attribute run of a story. Both public operations share one
 * helper, which attaches the property sets to the story's property table and builds the run from
 * the entry numbers it gets back. They differ in where the position comes from and in how the run
 * enters the list: added directly, or through the inserter.
 */
#include "engines/wordprocessing/filters/WordSchemaBridge.h"

#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/operations/SC_BaseRunInserter.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdTextRun.h"

namespace ORX {
namespace SCEngine {

namespace {

// The run's two property sets attached through wrappers that do not own
// them (the table keeps its own copies); entry 0 for a missing set.
Smart_ptr<SC_AttributeRun> makeRun(Scribent_DOM& document, Story_t story, const WrdCharacterTextRun& run,
                                   uint32_t anchor, uint32_t length)
{
    SC_CharacterPropertiesTable& table = document.GetStory(story).CharacterPropertiesTable();
    uint32_t original = 0, tracked = 0;
    bool useTracked = false;
    if (run.characterProperties)
        original = table.Attach(SC_CharacterProperties(run.characterProperties, false));
    if (run.characterRevisionProperties)
    {
        tracked = table.Attach(SC_CharacterProperties(run.characterRevisionProperties, false));
        // A revision set can be attached and still not be in use: the run is flagged as tracked
        // only if the set reports revisions.
        useTracked = run.characterRevisionProperties->doRevisionsExist();
    }
    return Smart_ptr<SC_AttributeRun>(new SC_AttributeRun(anchor, length, original, tracked, useTracked));
}

} // namespace

void WordSchemaBridge::AddSchemaRun(Scribent_DOM& document, Story_t story, const WrdCharacterTextRun& run,
                                    bool expandable)
{
    Smart_ptr<SC_AttributeRun> made = makeRun(document, story, run, run.cp, run.length);
    made->SetExpandable(expandable);
    document.GetStory(story).RunList().AddAttributeRun(made);
}

void WordSchemaBridge::InsertSchemaRun(Scribent_DOM& document, Story_t story, const WrdCharacterTextRun& run,
                                       uint32_t anchor, uint32_t length)
{
    // The caller's anchor and length replace the Word run's own cp and length, which are ignored
    // here, so properties read at one place can be applied at another.
    Smart_ptr<SC_AttributeRun> made = makeRun(document, story, run, anchor, length);
    SC_BaseRunInserter()(document, document.GetStory(story).RunList(), made);
}

} // namespace SCEngine
} // namespace ORX
