/*
 * Leads both entries of g_hostTable to the HookScript that g_script points at, which logs each
 * call and picks the answer. ExceptionCatcher notes the two binding exceptions through one static
 * pointer, so only one catcher may be alive at a time. Meeting holds threads until the expected
 * number has arrived.
 */
#include "binding_harness.h"
#include <chrono>

namespace bindtest {

zfc::binding::HostHookTable g_hostTable = {&NotifyHook, &FailureHook};
HookScript* g_script = nullptr;

std::string TableValue(const zfc::binding::HostHookTable* table) {
    return std::to_string(reinterpret_cast<UINT_PTR>(table));
}

FARPROC HookScript::Handle(DWORD code, BindingRecord* record) {
    Seen seen{code, *record, record, record->fileName ? record->fileName : "",
              record->byName && record->name ? record->name : ""};
    {
        // Held for the log alone, so that onCall may block, as it does in a Meeting, while another
        // thread's hook call still gets through.
        std::lock_guard<std::mutex> guard(lock_);
        seen_.push_back(seen);
    }
    if (onCall) {
        if (FARPROC answer = onCall(code, record)) return answer;
    }
    // There are six answers, so a code of 6 or more gets none instead of reading past the array.
    return code < 6 ? answer[code] : nullptr;
}

std::vector<DWORD> HookScript::Codes() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<DWORD> codes;
    for (const Seen& s : seen_) codes.push_back(s.code);
    return codes;
}

std::vector<Seen> HookScript::Calls() {
    std::lock_guard<std::mutex> guard(lock_);
    return seen_;
}

void HookScript::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    seen_.clear();
}

FARPROC WINAPI NotifyHook(DWORD code, BindingRecord* record) {
    return g_script ? g_script->Handle(code, record) : nullptr;
}

FARPROC WINAPI FailureHook(DWORD code, BindingRecord* record) {
    return g_script ? g_script->Handle(code, record) : nullptr;
}

ExceptionCatcher* ExceptionCatcher::current_ = nullptr;

ExceptionCatcher::ExceptionCatcher(FARPROC continueWith) : continueWith(continueWith) {
    current_ = this;
    handle_ = AddVectoredExceptionHandler(1, &Handler);
}

ExceptionCatcher::~ExceptionCatcher() {
    RemoveVectoredExceptionHandler(handle_);
    current_ = nullptr;
}

LONG CALLBACK ExceptionCatcher::Handler(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* e = info->ExceptionRecord;
    if (!current_ || (e->ExceptionCode != zfc::binding::kExceptionModuleNotFound &&
                      e->ExceptionCode != zfc::binding::kExceptionProcNotFound))
        return EXCEPTION_CONTINUE_SEARCH;
    Raised r{e->ExceptionCode, e->ExceptionFlags, e->NumberParameters, 0, {}, {}};
    if (e->NumberParameters >= 1) {
        r.argument = e->ExceptionInformation[0];
        auto* record = reinterpret_cast<BindingRecord*>(r.argument);
        r.record = *record;
        if (record->fileName) r.fileName = record->fileName;
        // Goes into the raiser's own record, not the copy in r, so that the code resuming after
        // the exception finds the address.
        record->function = current_->continueWith;
    }
    current_->raised.push_back(r);
    return EXCEPTION_CONTINUE_EXECUTION;
}

bool Meeting::Arrive() {
    std::unique_lock<std::mutex> guard(lock_);
    // With a count of 2, the first arrival leaves 1 and waits; the second leaves 0 and wakes it.
    if (--waiting_ <= 0) {
        all_.notify_all();
        return true;
    }
    return all_.wait_for(guard, std::chrono::seconds(10), [this] { return waiting_ <= 0; });
}

}  // namespace bindtest
