/*
 * Serves a script's Get, GetInfoEx, Put, PutEx and SetInfo for one directory object. Call unpacks
 * the arguments and forwards them; Put and PutEx both end in Change, which queues the change in
 * pending_ until SetInfo sends the queue. Get looks in cache_ and then in named_, which GetInfoEx
 * fills. Outcomes go to the session's record, and an LdapError from a read or modify is recorded
 * before it is thrown on as a ScriptError.
 */
#include "user_object.h"

#include <array>

#include "directory_testing/adsi_errors.h"

namespace directory_bridge {

namespace {

enum : DISPID { kGet = 1, kGetInfoEx, kPut, kPutEx, kSetInfo };
constexpr DispatchObject::Method kMethods[] = {
    {L"Get", kGet, 1},
    {L"GetInfoEx", kGetInfoEx, 2},
    {L"Put", kPut, 2},
    {L"PutEx", kPutEx, 3},
    {L"SetInfo", kSetInfo, 0},
};

constexpr long kAdsPropertyClear = 1;

ScriptError Refusal(const directory_testing::LdapError& error)
{
    return {directory_testing::AdsiErrorFor(error.Code()), error.ServerText()};
}

}  // namespace

UserObject::UserObject(std::shared_ptr<Session> session, std::wstring dn)
    : DispatchObject(kMethods), session_(std::move(session)), dn_(std::move(dn))
{
}

void UserObject::Call(DISPID id, std::span<const VARIANT* const> arguments, VARIANT& result)
{
    switch (id) {
    case kGet: {
        const std::vector<std::wstring> values = Get(TextArgument(*arguments[0]));
        // One value comes back as plain text, two or more as an array. Get throws rather than
        // return an empty list, so the array is never empty.
        if (values.size() == 1)
            SetText(result, values.front());
        else
            SetTexts(result, values);
        return;
    }
    case kGetInfoEx:
        GetInfoEx(TextsArgument(*arguments[0]));
        return;
    case kPut: {
        const std::wstring name = TextArgument(*arguments[0]);
        std::wstring value = TextArgument(*arguments[1]);
        // Recorded as S_OK because nothing has reached the server yet; a refusal shows up only in
        // the record of SetInfo. It must come before the move of the value below.
        session_->Record(L"Put", dn_, name + L"=" + value, S_OK);
        Change({name, std::move(value)});
        return;
    }
    case kPutEx: {
        const std::wstring name = TextArgument(*arguments[1]);
        // The script passes the operation first, then the name. The third argument is not read,
        // since clearing needs no value.
        if (NumberArgument(*arguments[0]) != kAdsPropertyClear)
            throw ScriptError{E_NOTIMPL, L"Die Br\u00fccke kennt von PutEx nur ADS_PROPERTY_CLEAR."};
        session_->Record(L"PutEx", dn_, name, S_OK);
        Change({name, std::nullopt});
        return;
    }
    case kSetInfo:
        SetInfo();
        return;
    }
}

std::vector<std::wstring> UserObject::Get(const std::wstring& name)
{
    const auto outcome = [&](long number) { session_->Record(L"Get", dn_, name, number); };
    try {
        // The full read happens once. If it fails, cache_ stays empty and the next Get reads
        // again.
        if (!cache_) {
            const std::array<std::wstring, 1> everything{L"*"};
            cache_ = session_->Connection().Read(dn_, everything);
        }
    } catch (const directory_testing::LdapError& error) {
        const ScriptError refusal = Refusal(error);
        outcome(refusal.number);
        throw refusal;
    }
    // Lookups use the lowercase name, so a script may write an attribute in any case; Change
    // stores under the same form of key.
    const auto valuesIn = [key = directory_testing::Lowercase(name)](const directory_testing::Attributes& cache) {
        const auto found = cache.find(key);
        return found == cache.end() ? nullptr : &found->second;
    };
    const std::vector<std::wstring>* values = valuesIn(*cache_);
    if (!values) values = valuesIn(named_);
    // No entry and an entry without values both count as not set.
    if (!values || values->empty()) {
        outcome(directory_testing::kAdsPropertyNotFound);
        throw ScriptError{directory_testing::kAdsPropertyNotFound,
                          L"Die Eigenschaft " + name + L" wurde im Cache nicht gefunden."};
    }
    outcome(S_OK);
    return *values;
}

void UserObject::GetInfoEx(const std::vector<std::wstring>& names)
{
    std::wstring named;
    // Joins the names for the record, so "a" and "b" become "a,b".
    for (const std::wstring& name : names) named += (named.empty() ? L"" : L",") + name;
    try {
        // Replaces the entries read now and keeps those of earlier calls.
        for (auto& [name, values] : session_->Connection().Read(dn_, names)) named_[name] = std::move(values);
    } catch (const directory_testing::LdapError& error) {
        const ScriptError refusal = Refusal(error);
        session_->Record(L"GetInfoEx", dn_, named, refusal.number);
        throw refusal;
    }
    session_->Record(L"GetInfoEx", dn_, named, S_OK);
}

void UserObject::Change(directory_testing::AttributeChange change)
{
    // As in ADSI's cache, the last change of an attribute counts.
    const std::wstring key = directory_testing::Lowercase(change.attribute);
    // Put of "Title" and then of "title" leaves only the second in the queue, so a modify carries
    // at most one change for each attribute.
    std::erase_if(pending_, [&](const auto& earlier) { return directory_testing::Lowercase(earlier.attribute) == key; });
    // With the cache already read, a later Get sees the change before SetInfo sends it. This has
    // to precede the push_back, which moves the change away.
    if (cache_) {
        if (change.value)
            (*cache_)[key] = {*change.value};
        else
            cache_->erase(key);
    }
    pending_.push_back(std::move(change));
}

void UserObject::SetInfo()
{
    try {
        // With nothing pending no modify is sent, yet the call is still recorded as a success.
        if (!pending_.empty()) session_->Connection().Modify(dn_, pending_);
    } catch (const directory_testing::LdapError& error) {
        const ScriptError refusal = Refusal(error);
        session_->Record(L"SetInfo", dn_, {}, refusal.number);
        throw refusal;
    }
    session_->Record(L"SetInfo", dn_, {}, S_OK);
    // Reached only after success: a refused modify leaves the queue as it was, and the next
    // SetInfo sends it again.
    pending_.clear();
}

}  // namespace directory_bridge
