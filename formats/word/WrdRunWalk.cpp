/*
 * Drives the reader through each story by asking for the run at a position, passing it to the
 * matching callback and moving on by its length. A single object of each run type is reused
 * throughout, so a callback that needs a run after it returns has to copy what it wants.
 */
#include "formats/word/WrdRunWalk.h"

#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdTextRun.h"

#include <memory>

void walkWordRuns(WrdBinaryReader& reader, const WrdRunCallbacks& callbacks)
{
    WrdObjectFactory factory;
    std::unique_ptr<WrdObject> paragraphMade(factory.createObject(eWrdParagraphTextRun));
    std::unique_ptr<WrdObject> characterMade(factory.createObject(eWrdCharacterTextRun));
    // The cast relies on the factory returning the class that belongs to the enumerator asked for.
    WrdParagraphTextRun& paragraph = static_cast<WrdParagraphTextRun&>(*paragraphMade);
    WrdCharacterTextRun& character = static_cast<WrdCharacterTextRun&>(*characterMade);
    std::unique_ptr<WrdObject> sectionMade(factory.createObject(eWrdSectionTextRun));
    WrdSectionTextRun& section = static_cast<WrdSectionTextRun&>(*sectionMade);
    const WrdFileInformationBlock& fib = reader.getFib();
    for (int story = 0; story < 8; ++story) {
        const int32_t count = fib.getNumberOfCharInText(static_cast<TextTypeEnums>(story));
        if (count <= 0)
            continue;
        if (story == eMainText) {
            section.cp = 0;
            // A run of length 0 ends the loop. The step bound also ends it if the reader never
            // returns one: a count of 3 allows 4 reads, three one-character runs and the empty
            // one.
            for (int32_t step = 0; step <= count; ++step) {
                reader.read(section);
                if (section.length == 0)
                    break;
                if (callbacks.section)
                    callbacks.section(section);
                section.cp += section.length;
            }
        }
        // The story and position must be set before the first read, as positions restart at 0 in
        // each story.
        paragraph.textType = static_cast<TextTypeEnums>(story);
        paragraph.cp = 0;
        for (int32_t step = 0; step <= count; ++step) {
            reader.read(paragraph);
            if (paragraph.length == 0)
                break;
            // An unset callback is skipped, but the position still advances.
            if (callbacks.paragraph)
                callbacks.paragraph(paragraph);
            paragraph.cp += paragraph.length;
        }
        character.textType = static_cast<TextTypeEnums>(story);
        character.cp = 0;
        for (int32_t step = 0; step <= count; ++step) {
            reader.read(character);
            if (character.length == 0)
                break;
            if (callbacks.character)
                callbacks.character(character);
            character.cp += character.length;
        }
    }
}
