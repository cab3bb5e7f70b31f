#pragma once
// The presentation filter of PowerPoint binary files (.ppt, .pps, .pot).
#include "engines/presentation/model/iPZMFilter.h"

namespace ORX {
namespace PptFilter {

class PptFilter : public PZEngine::iPZMFilter
{
public:
    // A new filter the caller owns.
    static PptFilter* NewPptL();

    // Reads the file into the empty presentation; the reader stays alive as
    // long as the pictures, sounds and fonts it handed out. Failures pass
    // (the presentation is then partly filled). The flag is always false:
    // an encrypted file fails with 8006 and no password is used.
    void LoadFile(FILE* file, PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress,
                  bool& passwordNeeded) override;
    // Writes the presentation, with the source's other records and streams,
    // into the target; CsException 23556 for a null target. The caller
    // puts the target in place of the old file and then reconnects.
    Smart_ptr<Reconnector> SaveFile(FILE* target, FILE* source, PZEngine::PZ_Presentation& presentation,
                                    iPZMFilterProgress& progress) override;
    // The next save writes a new presentation from its template: dated as
    // created and saved then.
    void SetNewDocument(bool on) { m_newDocument = on; }

private:
    bool m_newDocument = false;
};

} // namespace PptFilter
} // namespace ORX
