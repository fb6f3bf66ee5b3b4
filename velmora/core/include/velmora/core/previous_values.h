#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/error.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "velmora/core/directory_limits.h"
#include "velmora/core/script_style.h"
#include "velmora/core/script_summary.h"
#include "velmora/core/user_table.h"

namespace velmora {

// The record an unattended run keeps of what it changed, beside its script:
// the header line DN;Attribut;Vorher;Geschrieben, then one line for each
// attribute it changed, with the user's distinguished name, the attribute's
// LDAP name (sn, givenName, title, department, telephoneNumber, mobile,
// facsimileTelephoneNumber), the value before the run and the value it
// wrote; a user's lines stand together. It is read as a user list is, by the
// list's field rules, in any of its encodings; the script made from it goes
// back.

// Whether `text`, a list as read (rtl::ReadText, rtl::DecodeText), is such a
// record: the first four cells of its first line are those of the header.
bool IsPreviousValuesRecord(const rtl::Text& text);

// The window's refusal to take a record for a user list:
// "Das ist eine Liste der vorherigen Werte, keine Benutzerliste: <path>".
rtl::Error RecordIsNoUserList(const std::string& path);

// An attribute to go back on.
struct WayBackValue {
    std::string_view target;    // the value before the run, to put back
    std::string_view expected;  // the value the run wrote: the directory must still hold it
    int line;                   // the record's line
};

// A user of the way back: the record's lines that name it one after the
// other, with the same distinguished name.
struct WayBackUser {
    int line;  // the first of its lines in the record (the header is line 1)
    std::string_view dn;
    // By the user list's columns: sn, givenName, title, department,
    // telephoneNumber, mobile, facsimileTelephoneNumber; nothing for an
    // attribute the run did not change.
    std::array<std::optional<WayBackValue>, detail::kWrittenColumns> values;
    // The values to put back that are longer than the directory takes, by
    // their lines.
    std::vector<ValueTooLong> targetsTooLong;
    // Every first line of this user when the record names it again further
    // down, under any spelling (UserIdentity), else empty.
    std::vector<int> sameUserLines;
};

// A record read: its users, in the order of their first lines, and its
// blank lines, which are left out. The values are views into the table read,
// in its encoding.
struct PreviousValues {
    std::vector<WayBackUser> users;
    std::vector<int> blankLinesLeftOut;
    rtl::TextEncoding encoding = rtl::TextEncoding::kAnsi;
};

// A record that no script can go back by. Its message names the record's
// line, as the converter names a list's lines, and is shown as it stands
// (a full stop would read as part of a value it ends in).
class UntrustedRecord : public rtl::Error {
public:
    UntrustedRecord(int line, const std::string& what);
};

// Reads the record that the table holds (ListImport::record, the import of
// a text that IsPreviousValuesRecord). Throws UntrustedRecord at the first
// line the record's writer could not have written, or that makes its user's
// way back unclear: "Zeile 5: kein DN", "Zeile 5: kein Attribut", "Zeile 5:
// unbekanntes Attribut: foo", "Zeile 6: title steht für diesen Benutzer schon
// in Zeile 5", "Zeile 5: mehr als vier Felder".
PreviousValues ReadPreviousValues(const UserTable& record);

// Writes the script that goes back, in `style` (a style that keeps the
// previous values, see ScriptStyleTraits): the head and tail of
// that style's script, with a line for each user that puts its values back
// where the directory still holds what the run wrote. What it reports is
// what the record's users are: blank lines left out, values too long, users
// named again. The file is written as WriteUpdateScript writes it.
ScriptSummary WriteWayBackScript(const PreviousValues& record, const std::string& scriptPath, ScriptStyle style);

// The same script into `writer`, which the caller closes.
ScriptSummary WriteWayBackScript(const PreviousValues& record, rtl::TextWriter& writer, ScriptStyle style);

}  // namespace velmora
