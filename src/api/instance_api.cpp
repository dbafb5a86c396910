// Instance records: creation, release, comparison, direction and the packed
// stream.
#include "zfctxeff.h"
#include "api/host_call.h"
#include "instance/instance_record.h"
#include "instance/instance_stream.h"

// Hands each instance-record request to the instance layer; no state is kept here, and the host
// object serves only as the way in. Every plain export takes the route export, CallHost, member,
// zfc function, so a change made in a member reaches C++ and C callers alike.
int CzTxEffect::vxClipAdd(GETEFF* pEff) {
    return zfc::ClipAdd(pEff);
}

int CzTxEffect::vxClipDelete(GETEFF* pEff) {
    // The release reports nothing, so the member answers 1 whatever the record held.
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

// The call carries no length: the room in pBuffer is the caller's to ensure, unlike vxUnpack,
// which is told cbBuffer.
int CzTxEffect::vxPack(GETEFF* pEff, BYTE* pBuffer) {
    return zfc::PackInstance(pEff, pBuffer);
}

int CzTxEffect::vxUnpack(GETEFF* pEff, BYTE* pBuffer, int cbBuffer) {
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

int vxUnpack(ZFCTXHOST* pHost, GETEFF* pEff, BYTE* pBuffer, int cbBuffer) {
    return zfc::CallHost(pHost, &CzTxEffect::vxUnpack, pEff, pBuffer, cbBuffer);
}

}  // extern "C"
