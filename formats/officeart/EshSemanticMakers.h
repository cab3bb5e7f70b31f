#pragma once

class EshObject;

// The factory's makers of the drawing objects; each returns a new object
// owned by the caller.
EshObject* EshMakeShapeDefaults();
EshObject* EshMakePatriarch();
// A group made ready for use (its init has run).
EshObject* EshMakeGroup();
EshObject* EshMakeShape();
EshObject* EshMakeBackground();
