/* What one test effect module does: a record that zfc_add_fixture_module
 * (fixture_module.cmake) writes from its keywords into the module's own
 * fixture_variant.h, read by fixture_module.c and fixture_params.c with plain
 * ifs.  A field left out is 0 or NULL; the function fills in the defaults
 * the comments give.  Which entries the module exports is not here (an
 * export cannot be an if): the same function writes the module's .def. */
#ifndef FIXTURE_BEHAVIOUR_H
#define FIXTURE_BEHAVIOUR_H
#include <windows.h>

typedef struct FIXTURE_BEHAVIOUR {
    /* What it says of itself (keywords GROUP TITLE DESC TYPE NUMBER FLAGS
     * DEFAULT_FLAGS HW_EFFECT OPTION_BYTES VERSION NAME_TITLE DEPEND PADDING) */
    const char* name;           /* its file's base name */
    const char* group;          /* "Fixtures" */
    const char* title;          /* "Fixture" */
    const char* desc;           /* "A test effect module" */
    LONG number;                /* n > 0: values 0x11110000 + n, 0x33000000 + n
                                   and 0x22220000 + n, type n, flags 0, default
                                   flags 0; 0: 0x11111111, 0x22222222,
                                   0x44444444, type 7, flags 0x80 and 0x33 */
    LONG type;                  /* nTEType */
    DWORD flags;
    DWORD default_flags;
    DWORD hw_effect;
    LONG option_bytes;
    LONG version;               /* interface version it leaves (40) */
    int name_title;             /* title = own base name, group "Bench " + its last digit */
    int(__cdecl* depend)(void); /* FxDepValue of FXDEP.DLL, the type: an import */
    const volatile char* padding; /* bytes that make a bigger file; the
                                   first (1) lands in reserved268[0] */
    /* How its info entry answers (call 1: null record; call 2: a record
     * without a file name; call 3: the table slot, file name filled in) */
    int fail_call;              /* answer 0 to call n (1, 2 or 3) */
    int fault_call;             /* call n writes to address 0: an access
                                   violation that ends the process; 4: its
                                   shutdown code (process detach) ends the
                                   process itself */
    int call2_result;           /* the other answers (1) */
    int call3_result;
    int blank;                  /* call 3 writes nothing, call 2 the version alone */
    int bare_call2;             /* call 2 writes the interface version alone */
    int reserved;               /* writes a byte pattern into the reserved fields */
    const char* claim;          /* writes another module's file name */
    int no_nul;                 /* texts fill their fields, no NUL, with each
                                   text's first letter ('X' for an empty one) */
    int no_nul_name;            /* the file name too, with 'F' */
    int numbers;                /* writes 77 / 78 into nEffectNo / nEffectNoCopy */
    int overrun;                /* calls 2 and 3 write n bytes of 0x5A past the
                                   descriptor's 300 */
    int defaults_overrun;       /* the defaults entry writes n bytes past the
                                   option block */
    /* Its other entries (the render entry answers 0 to anything else) */
    int options;                /* the options request asks the callback for
                                   both preview pictures and for request 3,
                                   leaves the answers in the record's first
                                   three words and answers 0x600D0000 + number */
    int record;                 /* the render entry keeps every render block
                                   it receives (fixture_module.h) */
    int fpu_meddle;             /* every entry leaves x87 and SSE rounding toward
                                   zero and their zero-divide exception unmasked */
    int fpu_pending;            /* every entry leaves the exception flags that
                                   ZFCFX_FPU_PENDING names pending and unmasked:
                                   x87 flags in bits 0-5, SSE flags in bits 8-13
                                   (decimal) */
    /* Its parameter description (fixture_params.c, keywords PARAMS PRESET) */
    int params;                 /* 0: well formed; n: damaged as FXP_* n says */
    const char* preset;         /* the second preset's name ("shared") */
} FIXTURE_BEHAVIOUR;

extern const FIXTURE_BEHAVIOUR g_fixture;

/* Of FXDEP.DLL; only the DEPEND module's record refers to it. */
int __cdecl FxDepValue(void);

#endif
