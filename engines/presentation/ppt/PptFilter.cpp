/*
 * Connects the engine's filter interface to the .ppt reader and writer, which do the parsing and
 * output. Each load or save builds its own reader or writer, and the only state kept between calls
 * is the new-document flag.
 */
#include "engines/presentation/ppt/PptFilter.h"

#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PZ_PptFileWriter.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"

namespace ORX {
namespace PptFilter {

PptFilter* PptFilter::NewPptL()
{
    return new PptFilter();
}

void PptFilter::LoadFile(FILE* file, PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress,
                         bool& passwordNeeded)
{
    // Set before reading, so the caller has a defined value even if Read throws.
    passwordNeeded = false;
    Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
    reader->Read(presentation, progress.getProgressUpdate());
    // Reached only when Read returns: a repaired file still loads, with a warning.
    if (reader->wasRepaired())
    {
        CsString text;
        text.append(PptPersistDir::kRepairedNotice);
        progress.Warn(text);
    }
}

Smart_ptr<PZEngine::iPZMFilter::Reconnector> PptFilter::SaveFile(FILE* target, FILE* source,
                                                                  PZEngine::PZ_Presentation& presentation,
                                                                  iPZMFilterProgress& progress)
{
    PZ_PptFileWriter writer(target, source);
    // Passed ahead of Write, which takes no such argument.
    writer.SetNewDocument(m_newDocument);
    writer.Write(&presentation, progress.getProgressUpdate());
    // Failures while the directory, user edit and "Current User" are
    // written pass to the caller.
    writer.Finish();
    // The writer is local and ends here, so the reconnector is returned in a pointer of its own.
    return Smart_ptr<Reconnector>(writer.GetReconnector().get());
}

} // namespace PptFilter
} // namespace ORX
