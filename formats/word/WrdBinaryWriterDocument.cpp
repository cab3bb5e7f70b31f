// The writes of the document-level records.
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"

#include <memory>

// Writes each document-level record to the table stream through the record writer, handing it the
// FIB entry of that record. Ordered writes first call ensureSemanticObjectOrderMaintained, so that
// earlier kinds are completed or supplied before the new bytes go in, and then move m_lastOrder.
// Document properties move m_completedOrder as well. User restrictions and versions stand outside
// this order: they need only an open file and change neither mark.
void WrdBinaryWriter::writeDefaultDocumentProperties()
{
    std::unique_ptr<WrdDocumentProperties> dop(make<WrdDocumentProperties>(eWrdDocumentProperties));
    // The record writer is called directly, so the default goes out without the order check that
    // write makes.
    m_pRecordWriter->write(*dop, m_pFib->getFCLCBReference(eDop), table());
    m_lastOrder = eOrderDocumentProperties;
    m_completedOrder = eOrderDocumentProperties;
}

void WrdBinaryWriter::write(WrdDocumentProperties& properties)
{
    ensureSemanticObjectOrderMaintained(eOrderDocumentProperties);
    m_pRecordWriter->write(properties, m_pFib->getFCLCBReference(eDop), table());
    m_lastOrder = eOrderDocumentProperties;
    m_completedOrder = eOrderDocumentProperties;
}

void WrdBinaryWriter::write(WrdWorkBookTable& workbooks)
{
    ensureSemanticObjectOrderMaintained(eOrderWorkBooks);
    m_pRecordWriter->write(workbooks, m_pFib->getFCLCBReference(ePlcfWkb), table());
    // Only m_lastOrder moves; m_completedOrder keeps its value, as it does for variables,
    // customization and the routing slip.
    m_lastOrder = eOrderWorkBooks;
}

void WrdBinaryWriter::write(WrdVariableTable& variables)
{
    ensureSemanticObjectOrderMaintained(eOrderVariables);
    m_pRecordWriter->write(variables, m_pFib->getFCLCBReference(eStwUser), table());
    m_lastOrder = eOrderVariables;
}

void WrdBinaryWriter::write(WrdCustomization& customization)
{
    ensureSemanticObjectOrderMaintained(eOrderCustomization);
    m_pRecordWriter->write(customization, m_pFib->getFCLCBReference(eCmds), table());
    m_lastOrder = eOrderCustomization;
}

void WrdBinaryWriter::write(WrdRoutingSlip& slip)
{
    ensureSemanticObjectOrderMaintained(eOrderRoutingSlip);
    m_pRecordWriter->write(slip, m_pFib->getFCLCBReference(eRouteSlip), table());
    m_lastOrder = eOrderRoutingSlip;
}

void WrdBinaryWriter::write(WrdUserRestrictionTable& restrictions)
{
    checkInitialized();
    // An empty table adds no bytes and leaves its three FIB entries as they were.
    if (restrictions.getNumberOfUserRestrictions() == 0)
        return;
    m_pRecordWriter->write(restrictions, m_pFib->getFCLCBReference(eSttbfBkmkProt),
                           m_pFib->getFCLCBReference(ePlcfBkfProt), m_pFib->getFCLCBReference(ePlcfBklProt),
                           table());
}

void WrdBinaryWriter::write(WrdVersionInfoTable& versions)
{
    checkInitialized();
    // With no versions the eSttbfUssr entry stays untouched.
    if (versions.getNumberOfVersions() == 0)
        return;
    m_pRecordWriter->write(versions, m_pFib->getFCLCBReference(eSttbfUssr), table());
}
