/*
 * Defines the virtual destructor out of line; there is nothing to free.
 */
#include "formats/common/OcDocumentProperties.h"

OcDocumentProperties::~OcDocumentProperties() = default;
