#include "formats/officeart/EshSkew.h"

// The table belongs to the group's owner.
EshSkew::~EshSkew() {}
