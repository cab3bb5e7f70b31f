#pragma once
#include <cstdint>

#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBinaryDataAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"

// Print settings (type 6000).
class PptPrintOptions : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x1770 };

    PptPrintOptions() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptPrintOptions(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    int32_t m_printWhat;  // a byte value
    int32_t m_colourMode; // a byte value
    bool m_printHidden;
    bool m_scaleToFit;
    bool m_frameSlides;

private:
    void clearFields();
};

// The scale and origin of a view (type 1021).
class PptViewInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x03FD };

    PptViewInfoAtom() : PptAtom(RecordType, 0), m_zoomToFit(false), m_draftMode(true) {}
    explicit PptViewInfoAtom(const EshHeader& header) : PptAtom(header), m_zoomToFit(false), m_draftMode(true) {}
    bool accept(EshVisitor& visitor) override;

    PptGScalingAtom m_currentScale;
    PptGScalingAtom m_previousScale;
    PptGPointAtom m_viewSize;
    PptGPointAtom m_origin;
    bool m_zoomToFit;
    bool m_draftMode;
};

// The normal view's portions and bar states (type 1045), kept for writing
// back.
class PptViewSettingsAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0415 };
    enum : uint32_t { ValueCount = 5 };

    PptViewSettingsAtom() : PptAtom(RecordType, 0) { clearFields(); }
    explicit PptViewSettingsAtom(const EshHeader& header) : PptAtom(header) { clearFields(); }
    bool accept(EshVisitor& visitor) override;

    uint32_t m_values[ValueCount];

private:
    void clearFields();
};

// Whether reviewing marks are shown (type 14001).
class PptReviewAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x36B1 };

    PptReviewAtom() : PptAtom(RecordType, 0), m_showReviewing(false) {}
    explicit PptReviewAtom(const EshHeader& header) : PptAtom(header), m_showReviewing(false) {}
    bool accept(EshVisitor& visitor) override;

    bool m_showReviewing;
};

// The next free sound id (type 2021).
class PptSoundCollAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x07E5 };

    PptSoundCollAtom() : PptAtom(RecordType, 0), m_seed(0) {}
    explicit PptSoundCollAtom(const EshHeader& header) : PptAtom(header), m_seed(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_seed;
};

// A sound file (type 2023); the payload stays in the stream until asked for.
class PptSoundDataAtom : public PptBinaryDataAtom
{
public:
    enum : uint16_t { RecordType = 0x07E7 };

    PptSoundDataAtom() : PptBinaryDataAtom(RecordType, 0) {}
    explicit PptSoundDataAtom(const EshHeader& header) : PptBinaryDataAtom(header) {}
    ~PptSoundDataAtom() override;
    bool accept(EshVisitor& visitor) override;
    using PptBinaryDataAtom::operator=;
};

// The line-breaking (kinsoku) level (type 4050).
class PptSrKinsokuAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0FD2 };

    PptSrKinsokuAtom() : PptAtom(RecordType, 0), m_level(0) {}
    explicit PptSrKinsokuAtom(const EshHeader& header) : PptAtom(header), m_level(0) {}
    bool accept(EshVisitor& visitor) override;

    int32_t m_level;
};

// The VBA project storage's persist id, the has-macros flag and a version
// (type 1024).
class PptVBAInfoAtom : public PptAtom
{
public:
    enum : uint16_t { RecordType = 0x0400 };

    PptVBAInfoAtom() : PptAtom(RecordType, 0), m_persistId(0), m_hasMacros(0), m_version(0) {}
    explicit PptVBAInfoAtom(const EshHeader& header) : PptAtom(header), m_persistId(0), m_hasMacros(0), m_version(0) {}
    bool accept(EshVisitor& visitor) override;

    uint32_t m_persistId;
    uint32_t m_hasMacros;
    uint32_t m_version;
};
