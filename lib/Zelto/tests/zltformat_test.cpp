#include "Zelto/text/ZltFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Zelto/translation/Taal.h"

namespace {

std::string Fill(const std::string& format, const std::vector<std::string>& args) {
    ZltFormat f(format);
    for (const auto& a : args) f << a;
    return AnsiString(f).str();
}

class ZltFormatTest : public ::testing::Test {
protected:
    void SetUp() override { _TAAL_ClearWoordAliassen(); }
    void TearDown() override { _TAAL_ClearWoordAliassen(); }
};

TEST_F(ZltFormatTest, NumberedPlaceholders) {
    struct Case {
        std::string format;
        std::vector<std::string> args;
        std::string result;
    } cases[] = {
        {"{1} van {2}", {"3", "10"}, "3 van 10"},
        {"{1} van {2}", {"10", "3"}, "10 van 3"},
        {"{2}, {1}", {"a"}, "{2}, a"},
        {"{1}{1}", {"a", "b"}, "aa"},
        {"{{1}", {"a"}, "{1}"},
        {"a{{b", {}, "a{b"},
        {"}} and x}", {}, "}} and x}"},
        {"{} and {1 and a brace at the very end{", {"a"}, "{} and {1 and a brace at the very end{"},
        {"{0} and {-1}", {"a"}, "{0} and {-1}"},
        {"{1}", {"x{1}y{2}"}, "x{1}y{2}"},
        {"{+1}", {"a"}, "a"},
        {"{01}", {"a"}, "a"},
        {"{ 1}", {"a"}, "{ 1}"},
        {"{1a}", {"a"}, "{1a}"},
        {"end {1}", {"a"}, "end a"},
        {"{1}", {""}, ""},
        {"", {"a"}, ""},
        {"x{", {}, "x{"},
        {"x{1", {"a"}, "x{1"},
        // Numbers that do not fit 32 bits are no numbers (4294967297 would wrap to 1).
        {"{4294967297} {99999999999999999999999}", {"a"}, "{4294967297} {99999999999999999999999}"},
        {"{-2147483648}", {"a"}, "{-2147483648}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fill(c.format, c.args), c.result) << c.format;
}

TEST_F(ZltFormatTest, InsertedTextIsNeverScannedAgain) {
    // An argument ending in "{" must not pair with a brace of the format.
    EXPECT_EQ(Fill("{1}{2}", {"x{", "b"}), "x{b");
    EXPECT_EQ(Fill("{1}{{2}", {"x{", "b"}), "x{{2}");
    _TAAL_SetWoordAlias("tafel", "{1}");
    EXPECT_EQ(Fill("{tafel} {1}", {"a"}), "{1} a");
}

TEST_F(ZltFormatTest, ConversionLeavesTheObjectUnchangedAndChains) {
    ZltFormat f("{1}-{2}");
    f << "a" << AnsiString(5) << 2.5;  // values convert through AnsiString
    EXPECT_EQ(AnsiString(f).str(), "a-5");
    EXPECT_EQ(AnsiString(f).str(), "a-5");
}

TEST_F(ZltFormatTest, WordAliases) {
    EXPECT_EQ(Fill("{tafel}", {}), "{tafel}");  // nothing filled yet
    for (const char* w : {"tafel", "tafels", "gast"}) _TAAL_SetWoordAlias(w, w);
    EXPECT_EQ(Fill("{Tafel}", {}), "Tafel");
    EXPECT_EQ(Fill("{tafel}", {}), "tafel");
    EXPECT_EQ(Fill("{TAFEL}", {}), "Tafel");
    EXPECT_EQ(Fill("{stoel}", {}), "{stoel}");
    _TAAL_SetWoordAlias("tafel", "kamer");
    EXPECT_EQ(Fill("{Tafel} {1} {tafels}", {"7"}), "Kamer 7 tafels");
    _TAAL_SetWoordAlias("leeg", "");
    EXPECT_EQ(Fill("{Leeg}!", {}), "!");
    _TAAL_SetWoordAlias("0", "nul");
    EXPECT_EQ(Fill("{0}", {"a"}), "nul");
    _TAAL_SetWoordAlias("Stoel", "zetel");  // stored as given: never found by a placeholder
    EXPECT_EQ(Fill("{Stoel}", {}), "{Stoel}");
    t_WoordAliassen all = _TAAL_GetWoordAliassen();
    EXPECT_EQ(all.size(), 6u);
    EXPECT_EQ(all["tafel"].str(), "kamer");
    _TAAL_ClearWoordAliassen();
    EXPECT_TRUE(_TAAL_GetWoordAliassen().empty());
}

TEST(MakeReadable, ConnectionMessages) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"FATAL:  database \"x\" does not exist\n", "De database (\"x\") bestaat niet."},
        {"FATAL:  database \"\" does not exist", "De database bestaat niet."},
        {"FATAL:  password authentication failed for user \"Piet\"\n",
         "Het gebruikte wachtwoord voor gebruiker \"Piet\" is niet geldig."},
        {"FATAL:  password authentication failed for user \"", "Het gebruikte wachtwoord is niet geldig."},
        {"could not translate host name \"kassa1\" to address: Unknown host\n",
         "Het adres van de server (\"kassa1\") kan niet worden bepaald. Onbekend adres."},
        {"could not translate host name \"\" to address: Unknown server error",
         "Het adres van de server kan niet worden bepaald. Onbekende server."},
        {"could not translate host name \"kassa1\" to address: Temporary failure in name resolution\n",
         "Het adres van de server (\"kassa1\") kan niet worden bepaald. [Temporary failure in name "
         "resolution]"},
        {"could not translate host name \"kassa1\" to address:  ",
         "Het adres van de server (\"kassa1\") kan niet worden bepaald."},
        {"could not connect to server: Connection refused\n\tIs the server running on host \"h\" and "
         "accepting\n"
         "\tTCP/IP connections on port 5432?\n",
         "De verbinding is geweigerd.\n\nDraait de server op adres h en accepteert deze TCP/IP-verbindingen "
         "op poort 5432?"},
        {"could not connect to server: Connection timed out\n\tIs the server running on host \"\" and "
         "accepting\n"
         "\tTCP/IP connections on port 5433?",
         "Het maken van de verbinding duurt te lang (time-out).\n\nAccepteert de server TCP/IP-verbindingen "
         "op poort 5433?"},
        {"could not connect to server: Network is unreachable\n\tIs the server running on host \"db\" and "
         "accepting",
         "Het netwerk is onbereikbaar.\n\nDraait de server op adres db?"},
        {"could not connect to server: No such file or directory\n\tIs the server running on host \"db.lan\" "
         "(10.0.0.1) "
         "and accepting",
         "Kan niet verbinden met de server.\n\nDraait de server?"},
        {"could not connect to server: Connection refused", "De verbinding is geweigerd."},
        {"ERROR:  relation \"x\" does not exist", "ERROR:  relation \"x\" does not exist"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(_TAAL_MakeReadable(c.in).str(), c.out) << c.in;
}

TEST(MakeReadable, ResultsAreTranslated) {
    t_Vertalingen v{{"De database ({1}) bestaat niet.", "unused"},
                    {"De database (\"{1}\") bestaat niet.", "Database \"{1}\" does not exist."}};
    ztlib::taal_detail::Sort(v);
    ztlib::taal_detail::Install("en", v, {});
    EXPECT_EQ(_TAAL_MakeReadable("FATAL:  database \"kassa\" does not exist").str(),
              "Database \"kassa\" does not exist.");
    ztlib::taal_detail::Install("", {}, {});
}

}  // namespace
