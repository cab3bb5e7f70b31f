#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"

// The atoms of the external-object list (embedded and linked OLE objects,
// controls, media, CD audio, embedded sounds, hyperlinks) and of interactive
// actions. Each holds a few fixed-width fields; assignment copies the header,
// persist id and every field. Fields the reader fills start at 0.

#define PPT_EXTERNAL_ATOM(Class, Type)                                                                                \
public:                                                                                                               \
    enum : uint16_t { RecordType = Type };                                                                           \
    Class() : PptAtom(RecordType, 0) { clearFields(); }                                                              \
    explicit Class(const EshHeader& header) : PptAtom(header) { clearFields(); }                                     \
    bool accept(EshVisitor& visitor) override;                                                                        \
                                                                                                                      \
private:                                                                                                              \
    void clearFields();                                                                                               \
                                                                                                                      \
public:

// The seed for new external object ids (type 1034).
class PptExObjListAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExObjListAtom, 0x040A)
    int32_t m_seed;
};

// The external object a shape refers to (type 3009).
class PptExObjRefAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExObjRefAtom, 0x0BC1)
    int32_t m_objectId;
};

// One value of an OLE object record kept for writing back (type 4034).
class PptExOleObj : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExOleObj, 0x0FC2)
    int32_t m_value;
};

// An OLE object (type 4035).
class PptExOleObjAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExOleObjAtom, 0x0FC3)
    int32_t m_drawAspect;
    int32_t m_objectType;
    int32_t m_objectId;
    uint32_t m_subType;
    int32_t m_persistId; // of the object's storage record
};

// An embedded OLE object (type 4045). The bools are bit 0 of three bytes.
class PptExEmbedAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExEmbedAtom, 0x0FCD)
    int32_t m_followColorScheme;
    bool m_cantLockServer;
    bool m_noSizeToServer;
    bool m_isTable;
};

// A linked OLE object (type 4049): the flag is bit 0 of the first 32-bit
// field, the value the second field. The first field's other bits are kept
// as read, so that they come back on save.
class PptExLinkAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExLinkAtom, 0x0FD1)
    bool m_flag;
    int32_t m_value;
    uint32_t m_otherBits; // bits 1 to 31 of the first field
};

// An OLE control (type 4091): the slide it belongs to.
class PptExControlAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExControlAtom, 0x0FFB)
    int32_t m_slideId;
};

// A media clip (type 4100). The bools are bits 0 to 2 of a flags field.
class PptExMediaAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExMediaAtom, 0x1004)
    int32_t m_objectId;
    bool m_loop;
    bool m_rewind;
    bool m_narration;
};

// A CD audio track range (type 4114), positions as the file stores them.
class PptExCDAudioAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExCDAudioAtom, 0x1012)
    int32_t m_start;
    int32_t m_end;
};

// An embedded wave sound (type 4115).
class PptExWaveAudioEmbeddedAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExWaveAudioEmbeddedAtom, 0x1013)
    uint32_t m_soundIdRef;
    uint32_t m_soundLength; // 0xE8D80000 when new
};

// A hyperlink (type 4051).
class PptExHyperlinkAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExHyperlinkAtom, 0x0FD3)
    int32_t m_hyperlinkId;
};

// A hyperlink's extra flags (type 4120).
class PptExHyperlinkExtraAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptExHyperlinkExtraAtom, 0x1018)
    uint32_t m_flags;
};

// What happens when a shape or text range is clicked (type 4083). The three
// bools are bits 0 to 2 of one flag byte; its bits 3 to 7 (bit 3 marks a
// link already followed) are kept as read, so that they come back on save.
class PptInteractiveInfoAtom : public PptAtom
{
    PPT_EXTERNAL_ATOM(PptInteractiveInfoAtom, 0x0FF3)
    uint32_t m_soundIdRef;
    uint32_t m_hyperlinkIdRef;
    uint32_t m_action;
    uint8_t m_oleVerb;
    uint32_t m_jump;
    bool m_animated;
    bool m_stopSound;
    bool m_customShowReturn;
    uint8_t m_hyperlinkType;
    uint8_t m_otherFlags; // bits 3 to 7 of the flag byte
};

#undef PPT_EXTERNAL_ATOM
