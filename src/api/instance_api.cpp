// Instance records: creation, release, comparison, direction and the packed
// stream.
#include "zfctxeff.h"
#include "instance/instance_record.h"
#include "instance/instance_stream.h"

int CzTxEffect::vxClipAdd(GETEFF* pEff) {
    return zfc::ClipAdd(pEff);
}

int CzTxEffect::vxClipDelete(GETEFF* pEff) {
    zfc::ReleaseInstance(pEff);
    return 1;
}

int CzTxEffect::vxCompareGeteff(GETEFF* pFirst, GETEFF* pSecond) {
    return zfc::CompareInstances(pFirst, pSecond);
}

int CzTxEffect::vxGetDirection(GETEFF* pEff, int* pnDirection) {
    return zfc::GetDirection(pEff, pnDirection);
}

int CzTxEffect::vxSetDirection(GETEFF* pEff, int nDirection) {
    return zfc::SetDirection(pEff, nDirection);
}

int CzTxEffect::vxPack(GETEFF* pEff, BYTE* pBuffer) {
    return zfc::PackInstance(pEff, pBuffer);
}

int CzTxEffect::vxUnpack(GETEFF* pEff, BYTE* pBuffer, int cbBuffer) {
    return zfc::UnpackInstance(pEff, pBuffer, cbBuffer);
}
