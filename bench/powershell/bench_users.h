#pragma once
// The PowerShell benchmark's users: where each count's users live, what the
// directory holds for each before a run, and the user list written of them.

#include <string>

namespace bench_users {

// Every hundredth user of the changed list has another title.
constexpr int kChangedEvery = 100;

// Each count's users live under a unit of their own below OU=Benutzer of
// the domain's naming context `base`.
std::string Unit(const std::string& base, int users);
std::string Dn(const std::string& base, int users, int user);

// The title `user` has in the directory, or in the changed list.
std::string Title(int user, bool changed);

// The unit and its users as the directory holds them before every run, as
// LDIF for adding them.
std::string Ldif(const std::string& base, int users);

// The user list of `users` users (';'-separated, a header line, CRLF); with
// `changed`, every kChangedEvery-th user's title differs from the directory's.
std::string List(const std::string& base, int users, bool changed);

// How many users of the changed list differ from the directory.
int ChangedUsers(int users);

}  // namespace bench_users
