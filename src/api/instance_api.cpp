// Instance records: creation, release, comparison, direction and the packed
// stream.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "instance/instance_record.h"
#include "instance/instance_stream.h"

// A null record or out slot fails with the operation's failure value
// (zfctx.h) before anything is read or written.

int CzTxEffect::vxClipAdd(GETEFF* pEff) {
    if (!pEff) return 0;
    return zfc::ClipAdd(pEff);
}

// Always 1, as the header promises, a null record included.
int CzTxEffect::vxClipDelete(GETEFF* pEff) {
    if (pEff) zfc::ReleaseInstance(pEff);
    return 1;
}

// A null record is the same transition as nothing: 0.
int CzTxEffect::vxCompareGeteff(GETEFF* pFirst, GETEFF* pSecond) {
    if (!pFirst || !pSecond) return 0;
    return zfc::CompareInstances(pFirst, pSecond);
}

int CzTxEffect::vxGetDirection(GETEFF* pEff, int* pnDirection) {
    if (!pEff || !pnDirection) return 0;
    return zfc::GetDirection(pEff, pnDirection);
}

int CzTxEffect::vxSetDirection(GETEFF* pEff, int nDirection) {
    if (!pEff) return 0;
    return zfc::SetDirection(pEff, nDirection);
}

// The call carries no length: the room in pBuffer is the caller's to ensure, unlike vxUnpack,
// which is told cbBuffer.
int CzTxEffect::vxPack(GETEFF* pEff, BYTE* pBuffer) {
    return zfc::PackInstance(pEff, pBuffer);
}

int CzTxEffect::vxUnpack(GETEFF* pEff, BYTE* pBuffer, int cbBuffer) {
    if (pEff && !pBuffer) return 0;   // nothing to read; the record stays as it was
    return zfc::UnpackInstance(pEff, pBuffer, cbBuffer);
}

extern "C" {

int vxClipAdd(ZFCTXHOST* pHost, GETEFF* pEff) {
    return zfc::CallHost(pHost, &CzTxEffect::vxClipAdd, pEff);
}

// As the member itself returns 1, a 0 from here means a null host or a caught exception.
int vxClipDelete(ZFCTXHOST* pHost, GETEFF* pEff) {
    return zfc::CallHost(pHost, &CzTxEffect::vxClipDelete, pEff);
}

int vxCompareGeteff(ZFCTXHOST* pHost, GETEFF* pFirst, GETEFF* pSecond) {
    return zfc::CallHost(pHost, &CzTxEffect::vxCompareGeteff, pFirst, pSecond);
}

int vxGetDirection(ZFCTXHOST* pHost, GETEFF* pEff, int* pnDirection) {
    return zfc::CallHost(pHost, &CzTxEffect::vxGetDirection, pEff, pnDirection);
}

int vxSetDirection(ZFCTXHOST* pHost, GETEFF* pEff, int nDirection) {
    return zfc::CallHost(pHost, &CzTxEffect::vxSetDirection, pEff, nDirection);
}

int vxPack(ZFCTXHOST* pHost, GETEFF* pEff, BYTE* pBuffer) {
    return zfc::CallHost(pHost, &CzTxEffect::vxPack, pEff, pBuffer);
}

// The stream is only read; the member's BYTE* is the editor's ABI.
int vxUnpack(ZFCTXHOST* pHost, GETEFF* pEff, const BYTE* pBuffer, int cbBuffer) {
    return zfc::CallHost(pHost, &CzTxEffect::vxUnpack, pEff, const_cast<BYTE*>(pBuffer), cbBuffer);
}

}  // extern "C"
