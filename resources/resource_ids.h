// Identifiers of the resource module's strings and bitmaps.
#pragma once

#define IDS_CACHE_FILE_NAME   40010  // file name of the catalog cache file (<= 11 chars)
#define IDS_EFFECT_FOLDER     40014  // effect folder below the resource module, ends in '\'
#define IDS_EFFECT_EXTENSION  40015  // effect module extension with its dot
#define IDS_ENTRY_INFO        40016  // export name of a module's info entry
#define IDS_ENTRY_RENDER      40017  // export name of a module's render entry
#define IDS_ENTRY_DEFAULTS    40026  // export name of a module's option defaults entry
#define IDS_ENTRY_PARAMS      40027  // export name of a module's parameter description entry (optional)

#define IDB_PREVIEW_2    4021
#define IDB_PREVIEW_3    4022
#define IDB_PREVIEW_0    4023
#define IDB_PREVIEW_1    4024
#define IDB_PREVIEW_4    4025
#define IDB_PREVIEW_5    4026
#define IDB_DEFAULT_MASK 4032
