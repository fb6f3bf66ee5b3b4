/*
 * Holds the pointer through which one file is swapped for another. Scoped replacements can nest:
 * each restores the call it found, so they have to end in reverse order.
 */
#include "replace_file_call.h"

#include <utility>

namespace rtl {

namespace {

BOOL SystemReplaceFile(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup)
{
    return ReplaceFileW(replaced, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}

// Shared by all threads without a lock: change it only while no other thread uses it.
ReplaceFileCall current = &SystemReplaceFile;

}  // namespace

ReplaceFileCall CurrentReplaceFileCall()
{
    return current;
}

ScopedReplaceFileCall::ScopedReplaceFileCall(ReplaceFileCall call) : previous_(std::exchange(current, call)) {}

ScopedReplaceFileCall::~ScopedReplaceFileCall()
{
    current = previous_;
}

}  // namespace rtl
