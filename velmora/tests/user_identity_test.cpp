/*
 * Checks that differently written distinguished names of one user give one key, and that names of
 * different users do not. Each Spellings entry becomes one run of the parameterised test, which
 * sends both texts through velmora::UserIdentity, each with its own encoding, and compares the two
 * keys as sameUser demands. Where the keys must agree, the hashes from UserIdentityHash must agree
 * too. A separate test pins down the German wording SameUserText makes from line numbers.
 */
#include "velmora/core/user_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtl::TextEncoding;

// Two spellings of distinguished names and whether they name one user.
struct Spellings {
    // Also becomes the last part of the test's name, so gtest needs it unique within the table and
    // free of blanks and punctuation.
    const char* name;
    // Raw bytes, to be read by the encoding beside them: \xf6 under kAnsi and \xc3\xb6 under kUtf8
    // are the same letter.
    std::string first;
    TextEncoding firstEncoding;
    std::string second;
    TextEncoding secondEncoding;
    bool sameUser;
};

// gtest finds this by argument-dependent lookup and prints the case's name in a failure; without
// it the struct would appear as a dump of its bytes.
void PrintTo(const Spellings& spellings, std::ostream* out)
{
    *out << spellings.name;
}

// Shares its name with the function under test, so calls in the test body need the velmora::
// prefix; the bare name would mean this class there.
class UserIdentity : public testing::TestWithParam<Spellings> {};

TEST_P(UserIdentity, GivesOneKeyForEverySpellingOfOneName)
{
    const Spellings& spellings = GetParam();
    const std::string first = velmora::UserIdentity(spellings.first, spellings.firstEncoding);
    const std::string second = velmora::UserIdentity(spellings.second, spellings.secondEncoding);
    // Equal keys with unequal hashes would hide a repeat. The reverse is no error: two different
    // names may share a hash, so the other branch compares keys alone.
    if (spellings.sameUser) {
        EXPECT_EQ(first, second);
        // A repeat is looked for among the names of one hash only.
        EXPECT_EQ(velmora::UserIdentityHash(spellings.first, spellings.firstEncoding),
                  velmora::UserIdentityHash(spellings.second, spellings.secondEncoding));
    } else
        EXPECT_NE(first, second);
}

constexpr TextEncoding kAnsi = TextEncoding::kAnsi;
constexpr TextEncoding kUtf8 = TextEncoding::kUtf8;

// Pairs marked false guard against folding too much. In the row of @ and [, the partners ` and {
// lie 0x20 higher, just as small letters do above capitals, so folding by that bit alone would
// wrongly merge them. Hex escapes in a name stand for UTF-8 bytes even when the partner is ANSI:
// \c3\b6 matches the single byte f6. In "CN=Vera ,OU=Benutzer" the blank is the eighth byte and
// the comma the ninth, so dropping the blank needs a look across the boundary.
INSTANTIATE_TEST_SUITE_P(
    Names, UserIdentity,
    testing::Values(
        Spellings{"BlanksAfterAComma", "CN=Vera Var,OU=Benutzer,DC=firma,DC=de", kUtf8,
                  "CN=Vera Var, OU=Benutzer,DC=firma,DC=de", kUtf8, true},
        Spellings{"BlanksAroundEveryEqualsSignCommaAndPlus", "CN=Ada+SN=Lovelace,OU=B", kUtf8,
                  " CN = Ada + SN = Lovelace , OU = B ", kUtf8, true},
        Spellings{"AnEscapedCommaAndItsHexEscape", "CN=Wert\\, Wil,OU=B", kUtf8, "CN=Wert\\2C Wil,OU=B", kUtf8,
                  true},
        Spellings{"HexEscapesInEitherCase", "CN=a\\2b,OU=B", kUtf8, "CN=a\\+,OU=B", kUtf8, true},
        Spellings{"CaseOfTypesAndValues", "CN=Vera Var,OU=Benutzer", kUtf8, "cn=VERA VAR,ou=benutzer", kUtf8, true},
        Spellings{"CaseOfUmlauts", "CN=J\xc3\xb6rg M\xc3\xbcller", kUtf8, "CN=J\xc3\x96RG M\xc3\x9cLLER", kUtf8, true},
        Spellings{"CaseOfLettersBeyondLatin1", "CN=\xc5\x81ukasz \xce\xa3\xd0\x96", kUtf8,
                  "CN=\xc5\x82ukasz \xcf\x83\xd0\xb6", kUtf8, true},
        Spellings{"AnAnsiUmlautAndItsUtf8HexEscape", "CN=J\xf6rg", kAnsi, "CN=J\\c3\\b6rg", kUtf8, true},
        Spellings{"AnAnsiListAndAUtf8List", "CN=J\xd6RG,OU=B", kAnsi, "CN=j\xc3\xb6rg,OU=B", kUtf8, true},
        Spellings{"BlanksInsideAValueCount", "CN=Vera Var", kUtf8, "CN=Vera  Var", kUtf8, false},
        Spellings{"AnEscapedBlankAtTheEndCounts", "CN=Vera\\ ,OU=B", kUtf8, "CN=Vera,OU=B", kUtf8, false},
        Spellings{"AnEscapedCommaIsNoSeparator", "CN=a\\,OU=b,OU=c", kUtf8, "CN=a,OU=b,OU=c", kUtf8, false},
        Spellings{"AnEscapedPlusIsNoSeparator", "CN=a\\+SN=b", kUtf8, "CN=a+SN=b", kUtf8, false},
        Spellings{"AnUmlautIsNoPlainLetter", "CN=M\xc3\xbcller", kUtf8, "CN=Muller", kUtf8, false},
        Spellings{"TheNeighboursOfTheCapitalsAreNoLetters", "CN=@[@[@[@[@[@[,OU=B", kUtf8, "CN=`{`{`{`{`{`{,OU=B",
                  kUtf8, false},
        Spellings{"ALongNameInEitherCase", "CN=ABCDEFGHIJKLMNOPQRSTUVWXYZ,OU=Benutzer", kAnsi,
                  "cn=abcdefghijklmnopqrstuvwxyz,ou=benutzer", kAnsi, true},
        Spellings{"AnotherUnit", "CN=Vera Var,OU=Einkauf", kUtf8, "CN=Vera Var,OU=Verkauf", kUtf8, false},
        // The hash takes a name eight bytes at a time: blanks, letters beyond
        // ASCII and the name's end fall at every place of those eight.
        Spellings{"ABlankBeforeACommaThatEndsEightBytes", "CN=Vera ,OU=Benutzer", kAnsi, "CN=Vera,OU=Benutzer",
                  kAnsi, true},
        Spellings{"ABlankAfterACommaThatEndsEightBytes", "CN=Vera, OU=Benutzer", kAnsi, "CN=Vera,OU=Benutzer", kAnsi,
                  true},
        Spellings{"AnUmlautEndingEightBytes", "CN=Ann\xe4,OU=B", kAnsi, "cn=ANN\xc4,ou=b", kAnsi, true},
        Spellings{"AnUmlautBeginningEightBytes", "CN=Anna\xe4,OU=B", kAnsi, "CN=Anna\\c3\\84,OU=B", kUtf8, true},
        Spellings{"UmlautsSideBySide", "CN=\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f,OU=B", kUtf8, "cn=\xc4\xd6\xdc\xdf,ou=b",
                  kAnsi, true},
        Spellings{"AShortName", "CN=A", kAnsi, "cn=a", kUtf8, true},
        Spellings{"ANameOfSixteenBytes", "CN=Abc,OU=Defghi", kAnsi, "cn=ABC,ou=DEFGHI", kAnsi, true},
        Spellings{"ABlankBeforeTheLastComma", "CN=Vera Var,OU=Benutzer,DC=firma,DC=de", kAnsi,
                  "CN=Vera Var,OU=Benutzer,DC=firma ,DC=de", kAnsi, true},
        Spellings{"ABlankAtTheEndOfALongName", "CN=Vera Var,OU=Benutzer,DC=firma,DC=de", kUtf8,
                  "CN=Vera Var,OU=Benutzer,DC=firma,DC=de ", kUtf8, true},
        Spellings{"ACyrillicCapitalBeyondTheAlphabet", "CN=\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0", kUtf8,
                  "CN=\xd1\x91\xd0\xbb\xd0\xba\xd0\xb0", kUtf8, true},
        Spellings{"ALetterOfTheCodePageBeyondLatin1", "CN=\x8aimon", kAnsi, "CN=\x9aimon", kAnsi, true},
        Spellings{"TwoUmlautsApart", "CN=J\xf6rg M\xfcller", kAnsi, "CN=J\xfcrg M\xf6ller", kAnsi, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SameUserText, NamesTheOtherLinesOfTheUser)
{
    // One number stands alone, "und" joins the last two, and commas separate those before: 5, 9,
    // 12 gives "5, 9 und 12".
    EXPECT_EQ(velmora::SameUserText(std::vector<int>{5}), "derselbe Benutzer wie Zeile 5");
    EXPECT_EQ(velmora::SameUserText(std::vector<int>{5, 12}), "derselbe Benutzer wie Zeile 5 und 12");
    EXPECT_EQ(velmora::SameUserText(std::vector<int>{5, 9, 12}), "derselbe Benutzer wie Zeile 5, 9 und 12");
}

}  // namespace
