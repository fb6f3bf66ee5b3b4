#pragma once
// The system call that swaps a new file into an existing one's place,
// reached through one pointer: tests put in a call that fails half-way, as
// Windows can and Wine never does.

#include <windows.h>

namespace rtl {

// ReplaceFileW as PutInPlace calls it: the earlier file `replaced` is moved
// to `backup`, `replacement` takes its name. Sets the last error on failure.
using ReplaceFileCall = BOOL (*)(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup);

// The call PutInPlace makes: the system's, unless a ScopedReplaceFileCall
// put another in.
ReplaceFileCall CurrentReplaceFileCall();

// Puts `call` in place for its lifetime.
class ScopedReplaceFileCall {
public:
    explicit ScopedReplaceFileCall(ReplaceFileCall call);
    ~ScopedReplaceFileCall();
    ScopedReplaceFileCall(const ScopedReplaceFileCall&) = delete;
    ScopedReplaceFileCall& operator=(const ScopedReplaceFileCall&) = delete;

private:
    ReplaceFileCall previous_;
};

}  // namespace rtl
