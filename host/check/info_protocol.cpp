/*
 * Plays the info entry's calls in registration's order and notes each answer, the record's content
 * and what the call did to the stack and control state. The records live in local guarded buffers
 * and are copied into the InfoRun after the call, so the results outlive them. The first refusal
 * sets the failure text and ends the run; the calls after it keep their default values, with made
 * false.
 */
#include "info_protocol.h"
#include <stdio.h>
#include <string.h>

namespace txhost {

namespace {

constexpr size_t kGuard = 64;
constexpr BYTE kGuardByte = 0xA7;

// A record with guard bytes on both sides.
struct GuardedRecord {
    BYTE bytes[kGuard + sizeof(EFFDESC) + kGuard];
    explicit GuardedRecord(BYTE fill) {
        memset(bytes, kGuardByte, sizeof bytes);
        memset(record(), fill, sizeof(EFFDESC));
    }
    EFFDESC* record() { return reinterpret_cast<EFFDESC*>(bytes + kGuard); }
    // Tests both guards in one pass: with a 300-byte record the front one is bytes 0 to 63, the
    // rear one 364 to 427.
    bool intact() const {
        for (size_t i = 0; i < kGuard; ++i)
            if (bytes[i] != kGuardByte || bytes[kGuard + sizeof(EFFDESC) + i] != kGuardByte) return false;
        return true;
    }
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

void callInfo(const EffectModule& m, const void* entry, EFFDESC* record, const char* what, InfoCall& out) {
    FaultWatch watch(m.handle(), what);
    // Entries take 32-bit arguments, so the pointer must fit a DWORD; a null record is passed as
    // 0.
    DWORD arg = (DWORD)(ULONG_PTR)record;
    out.made = true;
    out.call = CallEntry(entry, 1, &arg);
}

void callGuarded(const EffectModule& m, const void* entry, GuardedRecord& g, const char* what, InfoCall& out) {
    callInfo(m, entry, g.record(), what, out);
    out.record = *g.record();
    out.guardsIntact = g.intact();
}

}  // namespace

// CallEntry has already allowed for the pushed arguments: with one argument, a cdecl entry gives 0
// and a stdcall entry gives 4.
std::string CallingFault(const EntryCall& c, int argc) {
    if (c.bytesPopped == 0) return "";
    char text[160];
    if (c.bytesPopped == 4 * argc)
        snprintf(text, sizeof text, "the entry removed its own %d bytes of arguments (stdcall); entries must be cdecl",
                 c.bytesPopped);
    else
        snprintf(text, sizeof text, "the entry moved the stack pointer by %d bytes", c.bytesPopped);
    return text;
}

std::string FpFault(const EntryCall& c) {
    if (!c.fpChanged()) return "";
    char text[160];
    // When both control words changed, only the x87 one is named.
    if (c.before.x87 != c.after.x87)
        snprintf(text, sizeof text, "it left the x87 control word changed (0x%04X before, 0x%04X after)",
                 c.before.x87, c.after.x87);
    else
        snprintf(text, sizeof text, "it left the SSE control word changed (0x%04lX before, 0x%04lX after)",
                 (unsigned long)c.before.mxcsr, (unsigned long)c.after.mxcsr);
    return text;
}

InfoRun RunInfoProtocol(const EffectModule& m, const std::string& path) {
    InfoRun run;
    run.fileName = upper(EffectModule::FileName(path));
    run.loaded = m.handle() != nullptr;
    const void* info = m.entry(TXE_ENTRY_INFO);
    run.hasEntry = info != nullptr;
    if (!run.hasEntry) {
        run.failure = "it has no info entry (no export named " + EntryName(TXE_ENTRY_INFO) + ")";
        return run;
    }
    char text[200];

    callInfo(m, info, nullptr, "info call 1", run.call1);
    if (run.call1.call.result < 1) {
        snprintf(text, sizeof text, "info call 1 (null record) answered %d; 1 or more is needed", run.call1.call.result);
        run.failure = text;
        return run;
    }

    // The scratch record's other bytes are unspecified: fill them with a
    // pattern, so that a module relying on zeros shows it.
    GuardedRecord scratch(0xCD);
    // Cleared after the pattern fill, so that an accepted version is one the module wrote itself.
    scratch.record()->nInterfaceVersion = 0;
    callGuarded(m, info, scratch, "info call 2", run.call2);
    const DWORD version = run.call2.record.nInterfaceVersion;
    if (run.call2.call.result < 1 || version != TXE_INTERFACE_VERSION) {
        if (run.call2.call.result < 1)
            snprintf(text, sizeof text, "info call 2 (scratch record) answered %d; 1 or more is needed",
                     run.call2.call.result);
        else
            snprintf(text, sizeof text, "info call 2 reported interface version %lu; the manager needs %d",
                     (unsigned long)version, TXE_INTERFACE_VERSION);
        run.failure = text;
        return run;
    }

    GuardedRecord slot(0);
    slot.record()->nEffectNo = slot.record()->nEffectNoCopy = 0;
    snprintf(slot.record()->szFileName, sizeof slot.record()->szFileName, "%s", run.fileName.c_str());
    callGuarded(m, info, slot, "info call 3", run.call3);
    // Only 0 refuses the slot: a negative answer passes here, while calls 1 and 2 need at least 1.
    if (run.call3.call.result == 0) {
        run.failure = "info call 3 (the table slot) answered 0";
        return run;
    }

    GuardedRecord fresh(0);
    // This answer is recorded but sets no failure, since the slot has been accepted by then;
    // Checker::checkInfo judges it.
    callGuarded(m, info, fresh, "info query", run.query);
    return run;
}

}  // namespace txhost
