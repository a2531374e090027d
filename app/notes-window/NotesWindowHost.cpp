// The interface has no code of its own; this unit carries its meta-object.
#include "app/notes-window/NotesWindowHost.h"
