/*
 * The destructor is defined here, out of line, and has nothing to free.
 */
#include "formats/powerpoint/PptMark.h"

PptMark::~PptMark() {}
