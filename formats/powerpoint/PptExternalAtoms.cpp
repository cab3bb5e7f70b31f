/*
 * Gives the external-object and interactive-action atoms their start values and defines how they
 * accept a visitor. Both constructors made by the header's macro call clearFields, so a record
 * built from a file header also has defined fields before it is filled. A field added to a class
 * must be added to its clearFields too.
 */
#include "formats/powerpoint/PptExternalAtoms.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

void PptExObjListAtom::clearFields()
{
    m_seed = 0;
}

void PptExObjRefAtom::clearFields()
{
    m_objectId = 0;
}

void PptExOleObj::clearFields()
{
    m_value = 0;
}

void PptExOleObjAtom::clearFields()
{
    m_drawAspect = 0;
    m_objectType = 0;
    m_objectId = 0;
    m_subType = 0;
    m_persistId = 0;
}

void PptExEmbedAtom::clearFields()
{
    m_followColorScheme = 0;
    m_cantLockServer = false;
    m_noSizeToServer = false;
    m_isTable = false;
}

void PptExLinkAtom::clearFields()
{
    m_flag = false;
    m_value = 0;
    // Zero for a new link, so only one read from a file carries bits besides the flag.
    m_otherBits = 0;
}

void PptExControlAtom::clearFields()
{
    m_slideId = 0;
}

void PptExMediaAtom::clearFields()
{
    m_objectId = 0;
    m_loop = false;
    m_rewind = false;
    m_narration = false;
}

void PptExCDAudioAtom::clearFields()
{
    m_start = 0;
    m_end = 0;
}

void PptExWaveAudioEmbeddedAtom::clearFields()
{
    m_soundIdRef = 0;
    // The one field here that does not start at 0 or false.
    m_soundLength = 0xE8D80000u;
}

void PptExHyperlinkAtom::clearFields()
{
    m_hyperlinkId = 0;
}

void PptExHyperlinkExtraAtom::clearFields()
{
    m_flags = 0;
}

void PptInteractiveInfoAtom::clearFields()
{
    m_soundIdRef = 0;
    m_hyperlinkIdRef = 0;
    m_action = 0;
    m_oleVerb = 0;
    m_jump = 0;
    m_animated = false;
    m_stopSound = false;
    m_customShowReturn = false;
    m_hyperlinkType = 0;
    m_otherFlags = 0;
}

// One line for each class in which the header's macro declares accept; a new atom class without
// its line has no definition of it.
PPT_RECORD_ACCEPT(PptExObjListAtom)
PPT_RECORD_ACCEPT(PptExObjRefAtom)
PPT_RECORD_ACCEPT(PptExOleObj)
PPT_RECORD_ACCEPT(PptExOleObjAtom)
PPT_RECORD_ACCEPT(PptExEmbedAtom)
PPT_RECORD_ACCEPT(PptExLinkAtom)
PPT_RECORD_ACCEPT(PptExControlAtom)
PPT_RECORD_ACCEPT(PptExMediaAtom)
PPT_RECORD_ACCEPT(PptExCDAudioAtom)
PPT_RECORD_ACCEPT(PptExWaveAudioEmbeddedAtom)
PPT_RECORD_ACCEPT(PptExHyperlinkAtom)
PPT_RECORD_ACCEPT(PptExHyperlinkExtraAtom)
PPT_RECORD_ACCEPT(PptInteractiveInfoAtom)
