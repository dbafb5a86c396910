// Plans by job address.  The job record has no room for a plan of its own,
// so the library keeps up to kSlots of them; slots are claimed with an
// interlocked exchange, so jobs on different threads do not collide (one
// job must not be used by two threads at once).  One ended plan is kept
// for reuse.
#include "resample.h"

namespace svcbase {

namespace {

constexpr int kSlots = 64;

struct Slot {
    void* volatile job;
    Plan* volatile plan;
};
Slot g_slots[kSlots];   // zero-initialised: no start-up code needed
volatile LONG g_evict = -1;

Slot* Find(const void* job) {
    for (Slot& s : g_slots)
        if (s.job == job) return &s;
    return nullptr;
}

// The plan of the last job ended, kept for the next job of the same sizes:
// a render prepares one job per frame, all alike.
Plan* volatile g_spare = nullptr;

bool SameSizes(const Plan* p, DWORD w, LONG h, DWORD W, DWORD H) {
    return p->sourceWidth == w && p->topDown == (h < 0) &&
           p->sourceHeight == DWORD(h < 0 ? -int64_t(h) : h) && p->x.target == W && p->y.target == H;
}

}  // namespace

Plan* PlanFor(DWORD w, LONG h, DWORD W, DWORD H) {
    Plan* spare = static_cast<Plan*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_spare), nullptr));
    const Level level = KernelLevel();
    if (spare && SameSizes(spare, w, h, W, H) && spare->level == level) return spare;
    FreePlan(spare);
    return NewPlan(w, h, W, H, level);
}

void RetirePlan(Plan* plan) {
    FreePlan(static_cast<Plan*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&g_spare), plan)));
}

void AttachPlan(const void* job, Plan* plan) {
    if (Slot* s = Find(job)) {   // prepared again without an end: the new plan wins
        FreePlan(static_cast<Plan*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&s->plan), plan)));
        return;
    }
    for (Slot& s : g_slots) {
        if (InterlockedCompareExchangePointer(&s.job,
                                              const_cast<void*>(job), nullptr) == nullptr) {
            s.plan = plan;
            return;
        }
    }
    // All taken: a caller that stops after a failed run never ends its job
    // (the manager does so), so the slots would fill up for good.  The
    // slots are taken over in turn (round robin); a job so displaced, should it
    // still run, finds no plan and fails without writing.
    Slot& victim = g_slots[DWORD(InterlockedIncrement(&g_evict)) % kSlots];
    FreePlan(static_cast<Plan*>(InterlockedExchangePointer(reinterpret_cast<void* volatile*>(&victim.plan), nullptr)));
    victim.job = const_cast<void*>(job);
    victim.plan = plan;
}

Plan* FindPlan(const void* job) {
    Slot* s = Find(job);
    return s ? s->plan : nullptr;
}

Plan* DetachPlan(const void* job) {
    Slot* s = Find(job);
    if (!s) return nullptr;
    Plan* plan = s->plan;
    s->plan = nullptr;
    InterlockedExchangePointer(&s->job, nullptr);
    return plan;
}

}  // namespace svcbase
