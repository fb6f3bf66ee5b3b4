// import_write_fuzzer: the input is the bytes of a user list, in any
// encoding. Its first line goes through the field tokenizer on its own; then
// the whole list is imported as every program imports it and, unless the
// import refuses it or finds no row below the header, the update script
// written from the table of its lines, in every style, is checked against
// the table's cells. A record of previous values, in a table of its own, is
// read as one too, and the way back in both styles that go back is checked
// against its lines. Everything happens in memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "require.h"
#include "rtl/error.h"
#include "script_check.h"
#include "tokenizer_check.h"
#include "rtl/text_reader.h"
#include "rtl/text_writer.h"
#include "velmora/core/imported_user_list.h"
#include "velmora/core/previous_values.h"
#include "velmora/core/update_script_writer.h"
#include "velmora/core/user_table.h"
#include "way_back_check.h"

namespace {

// The script `write` writes into memory. Every script of the process goes
// through one writer into one string that keeps its capacity: the templates
// are tens of kilobytes, and fresh blocks for each script (fresh pages too
// under AddressSanitizer, whose quarantine holds the freed ones) cost more
// than writing and checking it. The view lasts until the next script.
template <class Write>
std::string_view WrittenScript(Write&& write)
{
    static std::string script;
    static rtl::TextWriter writer(script);
    script.clear();
    write(writer);
    writer.Close();
    return script;
}

// A record of previous values read, and the way back in both styles that
// go back checked against it.
void CheckWayBack(const velmora::UserTable& table)
{
    fuzz::WayBackOracle oracle(table);
    velmora::PreviousValues record;
    std::string refusal;
    try {
        record = velmora::ReadPreviousValues(table);
    } catch (const velmora::UntrustedRecord& untrusted) {
        refusal = untrusted.what();
    }
    fuzz::Require(refusal == oracle.Refusal(), "a record is refused at its first line it cannot trust, and only then");
    if (!refusal.empty()) return;
    fuzz::Require(record.users.size() == oracle.Users(), "a user for each run of lines with one DN");
    if (record.users.empty()) return;  // refused by the converter
    for (const velmora::ScriptStyle style : {velmora::ScriptStyle::kOnlyChanges, velmora::ScriptStyle::kPowerShell})
        oracle.Check(WrittenScript([&](rtl::TextWriter& writer) { velmora::WriteWayBackScript(record, writer, style); }),
                     style);
}

void CheckImportThenWrite(std::string_view list)
{
    velmora::ImportedUserList imported;
    velmora::ListImport import;
    try {
        import = imported.Import(rtl::DecodeText(list, "benutzer.csv"));
    } catch (const rtl::IoError&) {
        fuzz::Require(false, "a list in memory imports without an I/O error");
    } catch (const rtl::Error&) {
        return;  // no text, or a broken encoding
    }
    if (import.content == velmora::ListContent::kNoUserRow) return;
    // The lines of a record go to a table of their own.
    const bool record = import.content == velmora::ListContent::kPreviousValues;
    const velmora::UserTable& table = record ? *import.record : imported.Table();
    fuzz::ScriptOracle oracle(table);
    for (const velmora::ScriptStyle style :
         {velmora::ScriptStyle::kStopAtFirstError, velmora::ScriptStyle::kContinueOnError,
          velmora::ScriptStyle::kOnlyChanges, velmora::ScriptStyle::kPowerShell})
        oracle.Check(WrittenScript([&](rtl::TextWriter& writer) { velmora::WriteUpdateScript(table, writer, style); }),
                     style);
    fuzz::Require(record == fuzz::WayBackOracle::IsRecord(table), "a record is known by its header's first four cells");
    if (record) CheckWayBack(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string firstLine(input.substr(0, input.find('\n')));
    fuzz::CheckTokenizer(firstLine, ';');
    fuzz::CheckTokenizer(firstLine, '\t');
    CheckImportThenWrite(input);
    return 0;
}
