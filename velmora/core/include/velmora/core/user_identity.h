#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "rtl/text_encoding.h"

namespace velmora {

// The user a distinguished name names, as the directory compares names:
// the same key for every spelling of one name. Attribute types and values
// ignore case (umlauts and other letters beyond ASCII too), blanks around
// "," "=" and "+" do not count, and an escaped character is the same
// whether written "\," or as its hex escape "\2C" (hex escapes are UTF-8,
// as in the directory). `dn` is in `encoding`, as the user table holds it.
std::string UserIdentity(std::string_view dn, rtl::TextEncoding encoding);

// A hash of the name that is equal for names of equal UserIdentity, and for
// most names cheaper than the key itself: many more names share it than a
// key, so names of equal hash are compared by their keys.
std::size_t UserIdentityHash(std::string_view dn, rtl::TextEncoding encoding);

// What a report says of a line whose user the list names on `otherLines`
// too: "derselbe Benutzer wie Zeile 5", "… wie Zeile 5, 9 und 12".
std::string SameUserText(std::span<const int> otherLines);

}  // namespace velmora
