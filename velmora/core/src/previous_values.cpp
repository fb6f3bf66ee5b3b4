#include "velmora/core/previous_values.h"

#include <algorithm>
#include <array>
#include <string>

#include "apptools/next_field.h"
#include "repeated_users.h"
#include "rtl/ansi_code_page.h"
#include "script_users.h"

namespace velmora {

namespace {

// The record's columns.
enum RecordColumn { kDn = 0, kAttribute, kBefore, kWritten };
constexpr int kRecordColumns = 4;
constexpr std::array<std::string_view, kRecordColumns> kHeader = {"DN", "Attribut", "Vorher", "Geschrieben"};

// The LDAP names of the attributes in the user list's column order.
constexpr std::array<std::string_view, detail::kWrittenColumns> kAttributeNames = {
    "sn", "givenName", "title", "department", "telephoneNumber", "mobile", "facsimileTelephoneNumber"};

// The column of an attribute by its LDAP name, which ignores case, or -1.
int ColumnOfAttribute(std::string_view name)
{
    const auto sameLetters = [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    };
    for (std::size_t column = 0; column < kAttributeNames.size(); ++column)
        if (std::ranges::equal(name, kAttributeNames[column], sameLetters)) return static_cast<int>(column);
    return -1;
}

// A cell as a message shows it, in UTF-8.
std::string Shown(std::string_view cell, rtl::TextEncoding encoding)
{
    return encoding == rtl::TextEncoding::kAnsi ? rtl::AnsiToUtf8(cell) : std::string(cell);
}

// Whether a row holds text beyond its four cells: a line the record's writer
// did not write.
bool HasMoreThanFourCells(const UserTable& record, int row)
{
    std::string_view rest = record.LineOf(row);
    apptools::SkipFields(rest, ';', kRecordColumns);
    while (!rest.empty())
        if (!apptools::NextField(rest, ';').empty()) return true;
    return false;
}

}  // namespace

bool IsPreviousValuesRecord(const rtl::Text& text)
{
    // The first line as the table would hold it, without its carriage returns.
    const std::string_view bytes(text.bytes.data(), text.bytes.size());
    std::string firstLine(bytes.substr(0, bytes.find('\n')));
    rtl::LineCutter cutter(firstLine);
    std::string_view rest;
    if (!cutter.Next(rest)) return false;
    for (const std::string_view cell : kHeader)
        if (apptools::NextField(rest, ';') != cell) return false;
    return true;
}

UntrustedRecord::UntrustedRecord(int line, const std::string& what)
    : rtl::Error("Zeile " + std::to_string(line) + ": " + what)
{
}

rtl::Error RecordIsNoUserList(const std::string& path)
{
    return rtl::Error("Das ist eine Liste der vorherigen Werte, keine Benutzerliste", path);
}

PreviousValues ReadPreviousValues(const UserTable& record)
{
    PreviousValues read;
    read.encoding = record.Encoding();
    if (HasMoreThanFourCells(record, 0)) throw UntrustedRecord(ListLine(0), "mehr als vier Felder");
    RepeatedUsers repeated(record, kDn);
    std::vector<int> firstRows;  // of the users, for their repeats
    for (int row = 1; row < record.RowCount(); ++row) {
        const RowCells cells = record.Row(row);
        const int line = ListLine(row);
        if (HasMoreThanFourCells(record, row)) throw UntrustedRecord(line, "mehr als vier Felder");
        if (IsBlankRow(cells)) {
            read.blankLinesLeftOut.push_back(line);
            continue;
        }
        const std::string_view dn = cells[kDn];
        if (dn.empty()) throw UntrustedRecord(line, "kein DN");
        const std::string_view attribute = cells[kAttribute];
        if (attribute.empty()) throw UntrustedRecord(line, "kein Attribut");
        const int column = ColumnOfAttribute(attribute);
        if (column < 0) throw UntrustedRecord(line, "unbekanntes Attribut: " + Shown(attribute, record.Encoding()));
        // A user's lines stand together: another name begins the next user.
        if (read.users.empty() || read.users.back().dn != dn) {
            read.users.push_back({line, dn, {}, {}, {}});
            firstRows.push_back(row);
            repeated.Add(row, dn);
        }
        WayBackUser& user = read.users.back();
        std::optional<WayBackValue>& value = user.values[static_cast<std::size_t>(column)];
        if (value)
            throw UntrustedRecord(line, std::string(kAttributeNames[static_cast<std::size_t>(column)]) +
                                      " steht für diesen Benutzer schon in Zeile " + std::to_string(value->line));
        value = WayBackValue{cells[kBefore], cells[kWritten], line};
        // Measured by the list's rule, as the value of its column.
        RowCells target{};
        target[static_cast<std::size_t>(column)] = value->target;
        FindValuesTooLong(target, line, record.Encoding(), user.targetsTooLong);
    }
    for (std::size_t user = 0; user < read.users.size(); ++user)
        if (const std::vector<int>* lines = repeated.LinesOf(firstRows[user])) read.users[user].sameUserLines = *lines;
    return read;
}

}  // namespace velmora
