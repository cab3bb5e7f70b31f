#pragma once
// The descriptive properties of a binary Office document, as kept in its
// "SummaryInformation" and "DocumentSummaryInformation" property sets, and
// the hyperlinks of the document summary's user-defined section.
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/OcText.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/base/WinTime.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

// One hyperlink: the hash, the application value, the OfficeArt shape id and
// the info value, then the target and the location within it.
class OcHyperlink : public ChAutoPointable
{
public:
    OcHyperlink() : m_firstI4(0), m_secondI4(0), m_thirdI4(0), m_fourthI4(0) {}
    ~OcHyperlink() override;

    int32_t m_firstI4;
    int32_t m_secondI4;
    int32_t m_thirdI4;
    int32_t m_fourthI4;
    CsString m_firstString;
    CsString m_secondString;

private:
    OcHyperlink(const OcHyperlink&) = delete;
    OcHyperlink& operator=(const OcHyperlink&) = delete;
};

// The strings are held in the code page of their set (the encoding of each
// OcText); the hyperlink base is UTF-16. Times of all zero are not set.
class OcSummary : public ChAutoPointable
{
public:
    OcSummary();
    // Deletes the hyperlinks.
    ~OcSummary() override;

    // Deletes every hyperlink and empties the list.
    void clearHyperlinks();

    OcText m_title;
    OcText m_subject;
    OcText m_author;
    OcText m_keywords;
    OcText m_comments;
    OcText m_template;
    OcText m_lastAuthor;
    OcText m_revNum;
    OcText m_appName;
    OcText m_hyperlinkBase;
    OcText m_category;
    OcText m_presFormat;
    OcText m_manager;
    OcText m_company;
    // The content status, the language tag and the document's version of
    // the document summary set (strings of its code page).
    OcText m_contentStatus;
    OcText m_language;
    OcText m_docVersion;
    tagChWinTime m_editTime;
    tagChWinTime m_lastPrinted;
    tagChWinTime m_created;
    tagChWinTime m_lastSaved;
    // The 4-byte clipboard format tag followed by the picture bytes.
    OcBinaryData m_thumbnail;
    bool m_scale;
    bool m_linksDirty;
    ChVector<OcHyperlink*> m_hyperlinks; // owned

private:
    OcSummary(const OcSummary&) = delete;
    OcSummary& operator=(const OcSummary&) = delete;
};
