#include "user_list_generator.h"

#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <string_view>

namespace bench {

namespace {

// The names are kept readable here in UTF-8 and, for an ANSI list, turned
// into Windows-1252 when written; they use only characters both code pages
// share (up to U+00FF) but for one (ı).
constexpr std::array kSurnames = {
    "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz",
    "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann",
    "Schwarz", "Zimmermann", "Braun", "Krüger", "Hartmann", "Lange", "Werner", "Krause", "Lehmann",
    "Köhler", "Herrmann", "König", "Walter", "Huber", "Kaiser", "Fuchs", "Möller", "Weiß", "Jäger",
    "Groß", "Böhm", "Krämer", "Kühn", "Günther", "Schulte-Frohlinde", "von der Heide", "Özdemir",
    "Müller-Lüdenscheidt", "Straßburger", "Nowak", "Kowalski", "Yılmaz"};
constexpr std::array kGivenNames = {
    "Anna", "Hans", "Jörg", "Jürgen", "Sabine", "Petra", "Björn", "Maria", "Elif", "Thomas",
    "Michael", "Andreas", "Stefan", "Christian", "Katrin", "Ursula", "Monika", "Claudia", "Sören",
    "Bärbel", "Jens", "Uwe", "Dieter", "Renate", "Karl-Heinz", "Hans-Jürgen", "Anne-Kathrin",
    "Sönke", "Lena", "Lukas", "Felix", "Frauke", "Gisela", "Heike", "Dörte", "Zoë", "René", "Till"};
constexpr std::array kTitles = {
    "Dr.", "Sachbearbeiterin", "Sachbearbeiter", "Teamleiter Vertrieb", "Referentin Personalentwicklung",
    "Abteilungsleiter", "Dipl.-Ing.", "Systemadministrator", "Assistentin der Geschäftsführung",
    "Auszubildender", "Prof. Dr.", "Leiterin Qualitätssicherung"};

struct Department {
    const char* field;  // as the list holds it, quoted where it contains a semicolon
    const char* unit;   // the organisational unit in the distinguished name
};
constexpr std::array kDepartments = {
    Department{"Einkauf", "Einkauf"},
    Department{"Vertrieb Innendienst", "Vertrieb"},
    Department{"\"Vertrieb; Außendienst\"", "Vertrieb"},
    Department{"Buchhaltung", "Finanzen"},
    Department{"IT/Support", "IT/Support"},
    Department{"Personalwesen", "Personal"},
    Department{"Qualitätssicherung", "Qualität"},
    Department{"Logistik", "Logistik"},
    Department{"Geschäftsführung", "Geschäftsführung"},
    Department{"Forschung und Entwicklung", "Entwicklung"},
    Department{"Kundenservice", "Service"},
    Department{"Marketing", "Marketing"}};
constexpr std::array kAreaCodes = {"30", "40", "89", "221", "69", "711", "331", "351"};
constexpr std::array kMobilePrefixes = {"151", "152", "160", "162", "170", "171", "172", "176", "179"};
constexpr std::array kRemarks = {"Teilzeit", "Elternzeit bis 31.12.", "Homeoffice Mo/Fr",
                                 "Vertretung: Frau Weiß", "Schlüssel Raum 2.14"};

// Appends UTF-8 text as Windows-1252; the tables above hold only characters
// below U+0100, which are one byte there, and one unmappable (ı) becomes "i".
void AppendAnsi(std::string& out, std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i];
            continue;
        }
        const unsigned code = ((lead & 0x1fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3fu);
        out += code <= 0xff ? static_cast<char>(code) : 'i';
    }
}

class Generator {
public:
    Generator(std::uint32_t seed, ListEncoding encoding) : random_(seed), encoding_(encoding) {}

    void AppendUser(std::string& line)
    {
        const std::string_view surname = Pick(kSurnames);
        const std::string_view givenName = Pick(kGivenNames);
        const Department& department = Pick(kDepartments);
        const std::string site = std::string("+49 ") + Pick(kAreaCodes) + " " + Digits(4);

        AppendText(line, surname);
        line += ';';
        AppendText(line, givenName);
        line += ';';
        if (Chance(60)) AppendText(line, Pick(kTitles));
        line += ';';
        AppendText(line, department.field);
        line += ';';
        if (Chance(95)) line += site + "-" + Digits(3);
        line += ';';
        if (Chance(65)) line += std::string("+49 ") + Pick(kMobilePrefixes) + " " + Digits(7);
        line += ';';
        if (Chance(50)) line += site + "-99" + Digits(1);
        line += ';';
        if (Chance(30)) AppendText(line, Pick(kRemarks));
        // Every user has a name of its own, as in a directory: a list that
        // named one user twice would have none of those lines changed.
        line += ";CN=";
        AppendText(line, givenName);
        line += ' ';
        AppendText(line, surname);
        line += ' ' + std::to_string(++users_);
        line += ",OU=";
        AppendText(line, department.unit);
        line += ",OU=Benutzer,DC=firma,DC=de\r\n";
    }

private:
    void AppendText(std::string& out, std::string_view utf8) const
    {
        if (encoding_ == ListEncoding::kUtf8)
            out += utf8;
        else
            AppendAnsi(out, utf8);
    }

    // Plain modulo keeps the bytes the same with every standard library,
    // which the library's distributions do not promise.
    template <typename Table>
    const typename Table::value_type& Pick(const Table& table)
    {
        return table[random_() % table.size()];
    }
    bool Chance(unsigned percent) { return random_() % 100 < percent; }
    std::string Digits(int count)
    {
        std::string digits;
        for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random_() % 10);
        return digits;
    }

    std::mt19937 random_;
    ListEncoding encoding_;
    int users_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::uint64_t WriteUserList(const std::string& path, int users, std::uint32_t seed, ListEncoding encoding)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("cannot create " + path);
    Generator generator(seed, encoding);
    std::string line = encoding == ListEncoding::kUtf8 ? "\xef\xbb\xbf" : "";  // as Excel saves it
    line += "Name;Vorname;Titel;Abteilung;Telefon;Mobil;Fax;Bemerkung;DN\r\n";
    std::uint64_t size = 0;
    for (int user = 0; user <= users; ++user) {
        if (user > 0) generator.AppendUser(line);
        if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size())
            throw std::runtime_error("cannot write " + path);
        size += line.size();
        line.clear();
    }
    if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
    return size;
}

}  // namespace bench
