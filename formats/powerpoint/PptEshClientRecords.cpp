/*
 * Defines accept for the text box record; the other two client records keep the one they inherit.
 */
#include "formats/powerpoint/PptEshClientRecords.h"

#include "formats/powerpoint/MaybeClientSpecificVisitor.h"

PPT_RECORD_ACCEPT(PptEshClientTextBox)
