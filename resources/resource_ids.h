// Identifiers of the resource module's strings and bitmaps.  The strings
// (TXE_STRING_*, TXE_ENTRY_*) are read by programs outside the manager too,
// so they are defined with the other wire values.
#pragma once
#include "zfcwire.h"

#define IDB_PREVIEW_2    4021
#define IDB_PREVIEW_3    4022
#define IDB_PREVIEW_0    4023
#define IDB_PREVIEW_1    4024
#define IDB_PREVIEW_4    4025
#define IDB_PREVIEW_5    4026
#define IDB_DEFAULT_MASK 4032
