// Transition types (EFFDESC::nTEType) of the slide, shape, stylised and mask
// modules, beside the dissolve and wipe types of txe_module.h.  The manager
// hands the value to the editor unchanged; it is the editor's category.
#pragma once
#include <windows.h>

enum TxeGalleryType : LONG {
    kTxeTypeSlide = 3,
    kTxeTypeShape = 4,
    kTxeTypeStylised = 5,
    kTxeTypeMask = 6,
};
