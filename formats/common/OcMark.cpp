/*
 * Defines the virtual destructor out of line, with an empty body.
 */
#include "formats/common/OcMark.h"

OcMark::~OcMark() {}
