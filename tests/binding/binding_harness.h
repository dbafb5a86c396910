// Test harness for deferred binding: a host hook table that records every
// notification and answers as a test asks, and a vectored exception handler
// that observes the binding exceptions and lets execution continue.
#pragma once
#include <windows.h>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "library/deferred_binding.h"

namespace bindtest {

using zfc::binding::BindingRecord;

// One call of a hook, with the record as the hook saw it.
struct Seen {
    DWORD code;
    BindingRecord record;   // copy; record.fileName / name point into the descriptor
    const BindingRecord* address;
    std::string fileName;
    std::string name;       // empty when bound by ordinal
};

// What the hooks of the test's table do.  Hooks may run on several threads.
class HookScript {
public:
    // The answer to give for a code (0: no answer).
    FARPROC answer[6] = {};
    // Runs before the answer is looked up; a non-null result is the answer.
    std::function<FARPROC(DWORD code, BindingRecord* record)> onCall;

    FARPROC Handle(DWORD code, BindingRecord* record);
    std::vector<DWORD> Codes();
    std::vector<Seen> Calls();
    void Clear();

private:
    std::mutex lock_;
    std::vector<Seen> seen_;
};

// The table the hook variable names in these tests: entry 0 and entry 1
// both lead to the current script.  `TableValue` gives the variable's text.
extern zfc::binding::HostHookTable g_hostTable;
extern HookScript* g_script;
std::string TableValue(const zfc::binding::HostHookTable* table);

FARPROC WINAPI NotifyHook(DWORD code, BindingRecord* record);
FARPROC WINAPI FailureHook(DWORD code, BindingRecord* record);

// Observes 0xC06D007E / 0xC06D007F while alive.  Each is recorded with a
// copy of its record; the handler writes `continueWith` into the record's
// function field and lets execution continue.
class ExceptionCatcher {
public:
    struct Raised {
        DWORD code;
        DWORD flags;
        DWORD parameterCount;
        ULONG_PTR argument;
        BindingRecord record;
        std::string fileName;
    };
    explicit ExceptionCatcher(FARPROC continueWith = nullptr);
    ~ExceptionCatcher();
    ExceptionCatcher(const ExceptionCatcher&) = delete;
    ExceptionCatcher& operator=(const ExceptionCatcher&) = delete;

    std::vector<Raised> raised;
    FARPROC continueWith;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info);
    static ExceptionCatcher* current_;
    PVOID handle_;
};

// Lets `count` threads meet; false when they did not all arrive in time.
class Meeting {
public:
    explicit Meeting(int count) : waiting_(count) {}
    bool Arrive();
private:
    std::mutex lock_;
    std::condition_variable all_;
    int waiting_;
};

// Address conversions for answers.
template <typename Fn>
FARPROC AsAnswer(Fn fn) {
    return zfc::binding::FunctionCast<FARPROC>(fn);
}
inline FARPROC AsAnswer(HMODULE module) { return reinterpret_cast<FARPROC>(module); }

}  // namespace bindtest
