/*
 * Keeps one process-wide fault hook in a function-local static; InjectedFault asks it, and answers
 * 0 when none is installed.
 */
#include "fileops/FaultHooks.h"

namespace tandemo {

namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
}  // namespace

void SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

int InjectedFault(FaultPoint point, const QString& path) {
    const FaultHook& hook = Hook();
    return hook ? hook(point, path) : 0;
}

}  // namespace tandemo
