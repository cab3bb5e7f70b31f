#include "formats/officeart/EshTextPath.h"

// The table belongs to the group's owner.
EshTextPath::~EshTextPath() {}
