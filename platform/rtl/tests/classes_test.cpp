#include "rtl/Classes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "testsupport/TempDir.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::vector<std::string> Entries(const TStrings& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count; ++i) out.push_back(list[i].str());
    return out;
}

using V = std::vector<std::string>;

}  // namespace

TEST(TStringList, AddInsertDeleteAndIndexOf) {
    auto list = std::make_unique<TStringList>();
    TStrings* s = list.get();
    EXPECT_EQ(s->Add("beta"), 0);
    s->Add("Alpha");
    s->Insert(1, "gamma");
    EXPECT_EQ(s->Count, 3);
    EXPECT_EQ(Entries(*s), (V{"beta", "gamma", "Alpha"}));
    EXPECT_EQ(s->IndexOf("ALPHA"), 2);  // case-insensitive
    EXPECT_EQ(s->IndexOf("delta"), -1);
    s->Strings[0] = "Beta";
    s->Strings[1] += "!";
    EXPECT_EQ(s->Strings[0], "Beta");
    EXPECT_EQ(s->Strings[1].Length(), 6);
    s->Delete(0);
    EXPECT_EQ(Entries(*s), (V{"gamma!", "Alpha"}));
    int marker = 0;
    auto* object = reinterpret_cast<TObject*>(&marker);
    s->AddObject("x", object);
    EXPECT_EQ(s->Objects[2], object);
    EXPECT_EQ(s->IndexOfObject(object), 2);
    s->Objects[0] = object;
    EXPECT_EQ(static_cast<TObject*>(s->Objects[0]), object);
    s->Move(2, 0);
    EXPECT_EQ(Entries(*s), (V{"x", "gamma!", "Alpha"}));
    s->Exchange(0, 2);
    EXPECT_EQ(Entries(*s), (V{"Alpha", "gamma!", "x"}));
    for (int bad : {-1, 3}) {
        try {
            s->Strings[bad].Length();
            FAIL();
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message, "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    EXPECT_THROW(s->Insert(4, "y"), EStringListError);
    s->Clear();
    EXPECT_EQ(s->Count, 0);
}

TEST(TStringList, SortedAndDuplicates) {
    TStringList list;
    list.Add("peer");
    list.Add("Appel");
    list.Add("banaan");
    list.Sorted = true;
    EXPECT_EQ(Entries(list), (V{"Appel", "banaan", "peer"}));
    EXPECT_EQ(list.Add("aardbei"), 0);
    EXPECT_EQ(list.Add("APPEL"), 1);  // dupIgnore gives the existing entry
    EXPECT_EQ(list.Count, 4);
    int index = -1;
    EXPECT_FALSE(list.Find("kers", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf("PEER"), 3);
    list.Duplicates = dupError;
    try {
        list.Add("banaan");
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message, "String list does not allow duplicates");
    }
    list.Duplicates = dupAccept;
    EXPECT_EQ(list.Add("Banaan"), 2);
    EXPECT_EQ(list.Count, 5);
    EXPECT_THROW(list.Insert(0, "z"), EStringListError);
    EXPECT_THROW(list.Strings[0] = "z", EStringListError);
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf("PEER"), -1);
}

TEST(TStringList, NamesAndValues) {
    TStringList list;
    list.Text = "Naam=Jansen\r\nPlaats=Utrecht\r\nlos\r\nLeeg=";
    EXPECT_EQ(list.Names[0], "Naam");
    EXPECT_EQ(list.Names[2], "");
    EXPECT_EQ(list.Values["PLAATS"], "Utrecht");
    EXPECT_EQ(list.Values["Onbekend"], "");
    EXPECT_EQ(list.ValueFromIndex[1], "Utrecht");
    EXPECT_EQ(list.ValueFromIndex[2], "");
    EXPECT_EQ(list.IndexOfName("leeg"), 3);
    list.Values["Plaats"] = "Gouda=Zuid";
    list.Values["Nieuw"] = "1";
    EXPECT_EQ(Entries(list), (V{"Naam=Jansen", "Plaats=Gouda=Zuid", "los", "Leeg=", "Nieuw=1"}));
    EXPECT_EQ(list.Values["Plaats"], "Gouda=Zuid");
    list.Values["naam"] = "";  // an empty value removes the entry
    EXPECT_EQ(list.IndexOfName("Naam"), -1);
}

TEST(TStringList, TextSplitsEveryLineBreak) {
    struct Case {
        const char* text;
        V lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}}, {"a\r\nb", {"a", "b"}}, {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},   {"\r\n", {""}},         {"", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Text = c.text;
        EXPECT_EQ(Entries(list), c.lines) << c.text;
    }
    TStringList list;
    list.Add("a");
    list.Add("");
    EXPECT_EQ(list.Text, "a\r\n\r\n");
    EXPECT_EQ(list.Text.Length(), 5);
    EXPECT_EQ(list.Text.SubString(1, 1), "a");
}

TEST(TStringList, CommaAndDelimitedText) {
    struct Case {
        const char* text;
        V items;
    } reads[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b,c", {"a", "b", "c"}},
        {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"  a , b ", {"a", "b"}},
        {"\"open", {"open"}},
        {"a\tb", {"a", "b"}},
        {"", {}},
    };
    for (const Case& c : reads) {
        TStringList list;
        list.CommaText = c.text;
        EXPECT_EQ(Entries(list), c.items) << c.text;
    }
    TStringList list;
    list.Add("plain");
    list.Add("with space");
    list.Add("quote\"d");
    list.Add("");
    list.Add("com,ma");
    EXPECT_EQ(list.CommaText, "plain,\"with space\",\"quote\"\"d\",,\"com,ma\"");
    TStringList back;
    back.CommaText = list.CommaText;
    EXPECT_EQ(Entries(back), Entries(list));
    TStringList nul;
    nul.CommaText = AnsiString(std::string("a,b\0,c", 6));  // a zero byte ends the text
    EXPECT_EQ(Entries(nul), (V{"a", "b"}));
    TStringList one;
    one.Add("");
    EXPECT_EQ(one.CommaText, "\"\"");

    TStringList semi;
    semi.Delimiter = ';';
    semi.StrictDelimiter = true;
    semi.DelimitedText = " a b ;c";
    EXPECT_EQ(Entries(semi), (V{" a b ", "c"}));
    EXPECT_EQ(semi.DelimitedText, " a b ;c");
    EXPECT_EQ(semi.CommaText, "\" a b \",c");  // CommaText keeps its own rules
    EXPECT_EQ(semi.Delimiter, ';');
}

TEST(TStringList, AssignAndAddStrings) {
    TStringList a, b;
    a.Text = "x\r\ny";
    b.Add("old");
    b.Assign(&a);
    EXPECT_EQ(Entries(b), (V{"x", "y"}));
    b.AddStrings(&a);
    EXPECT_EQ(b.Count, 4);
    EXPECT_FALSE(a.Equals(&b));
    b.Assign(a);
    EXPECT_TRUE(a.Equals(&b));
}

TEST(TStringList, FileRoundTripKeepsWindows1252AndCrLf) {
    zttest::TempDir dir;
    std::string path = dir.Path() + "/lijst.txt";
    TStringList list;
    list.Add("caf\xe9 \x80 5,00");
    list.Add("");
    list.Add("na\xefve");
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "caf\xe9 \x80 5,00\r\n\r\nna\xefve\r\n");
    TStringList back;
    back.Add("weg");
    back.LoadFromFile(path);
    EXPECT_EQ(Entries(back), Entries(list));  // the last line break gives no extra entry

    WriteBytes(path, "a\nb\r\nc");
    back.LoadFromFile(path);
    EXPECT_EQ(Entries(back), (V{"a", "b", "c"}));

    EXPECT_THROW(back.LoadFromFile(dir.Path() + "/ontbreekt.txt"), EFOpenError);
    EXPECT_EQ(back.Count, 3);  // a failed load leaves the list alone
    EXPECT_THROW(list.SaveToFile(dir.Path() + "/geen/map/x.txt"), EFCreateError);
}

TEST(TStringList, SaveToFullDeviceRaises) {
    struct stat st {};
    if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    TStringList list;
    list.Add(AnsiString::StringOfChar('x', 100000));
    EXPECT_THROW(list.SaveToFile("/dev/full"), EWriteError);
}

TEST(TMemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream m;
    m.WriteBuffer("hello world", 11);
    EXPECT_EQ(m.Size, 11);
    EXPECT_EQ(m.Position, 11);
    m.Position = 6;
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(m.Read(buf, 8), 0);
    EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
    m.Seek(-5, soEnd);
    m.WriteBuffer("WORLD!", 6);
    EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), 12), "hello WORLD!");
    EXPECT_EQ(m.Seek(0, soFromBeginning), 0);
    m.Size = 5;
    EXPECT_EQ(m.Size, 5);
    m.Position = 20;
    m.WriteBuffer("!", 1);  // writing past the end fills the gap with zero bytes
    EXPECT_EQ(m.Size, 21);
    EXPECT_EQ(static_cast<const char*>(m.Memory())[10], '\0');
    m.Clear();
    EXPECT_EQ(m.Size, 0);
}

TEST(TStream, CopyFromAndStringStream) {
    TStringStream src("abcdefghij");
    EXPECT_EQ(src.ReadString(3), "abc");
    TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(&src, 4), 4);
    EXPECT_EQ(std::string(static_cast<const char*>(dst.Memory()), 4), "defg");
    src.Position = 8;
    EXPECT_EQ(dst.CopyFrom(&src, 0), 10);  // 0 copies everything from the start
    EXPECT_EQ(dst.Size, 14);
    src.Position = 8;
    EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);
    TStringStream out;
    out.WriteString("regel 1\r\n");
    out.WriteString("regel 2");
    EXPECT_EQ(out.DataString, "regel 1\r\nregel 2");
    out.Position = 0;
    TStringList list;
    list.LoadFromStream(&out);
    EXPECT_EQ(Entries(list), (V{"regel 1", "regel 2"}));
}

TEST(TFileStream, ModesAndErrors) {
    zttest::TempDir dir;
    std::string path = dir.Path() + "/data.bin";
    {
        TFileStream f(path, fmCreate);
        f.WriteBuffer("0123456789", 10);
        EXPECT_EQ(f.Size, 10);
        f.Position = 2;
        char c;
        f.ReadBuffer(&c, 1);
        EXPECT_EQ(c, '2');
    }
    {
        TFileStream f(path, fmOpenReadWrite | fmShareDenyNone);
        f.Seek(0, soEnd);
        f.WriteBuffer("AB", 2);
        f.Size = 4;
        EXPECT_EQ(f.Position, 4);
    }
    EXPECT_EQ(ReadBytes(path), "0123");
    {
        TFileStream f(path, fmOpenRead);
        char buf[4];
        EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
        EXPECT_EQ(f.Read(buf, 4), 4);
        EXPECT_EQ(f.Read(buf, 4), 0);
    }
    try {
        TFileStream f(dir.Path() + "/nergens.bin", fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message,
                  "Cannot open file \"" + dir.Path() + "/nergens.bin\". No such file or directory");
    }
    EXPECT_THROW(TFileStream(dir.Path(), fmOpenRead), EFOpenError);  // a folder is no file
    EXPECT_THROW(TFileStream(dir.Path() + "/x/y.bin", fmCreate), EFCreateError);
}

TEST(TFileStream, ShareModesAreHonouredBetweenOpeners) {
    zttest::TempDir dir;
    std::string path = dir.Path() + "/gedeeld.dat";
    WriteBytes(path, "inhoud");
    {
        TFileStream owner(path, fmOpenReadWrite | fmShareExclusive);
        EXPECT_THROW(TFileStream(path, fmOpenRead | fmShareDenyNone), EFOpenError);
        EXPECT_THROW(TFileStream(path, fmOpenRead | fmShareDenyWrite), EFOpenError);
        EXPECT_THROW(TFileStream(path, fmCreate), EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), "inhoud");  // the refused create emptied nothing
    {
        TFileStream reader(path, fmOpenRead | fmShareDenyWrite);
        TFileStream second(path, fmOpenRead | fmShareDenyWrite);
        TFileStream third(path, fmOpenRead | fmShareDenyNone);
        EXPECT_THROW(TFileStream(path, fmOpenWrite | fmShareDenyNone), EFOpenError);
        EXPECT_THROW(TFileStream(path, fmOpenReadWrite | fmShareExclusive), EFOpenError);
    }
    {
        TFileStream writer(path, fmOpenWrite | fmShareDenyNone);
        TFileStream other(path, fmOpenWrite | fmShareDenyNone);
        TFileStream reader(path, fmOpenRead | fmShareDenyNone);
    }
    TFileStream again(path, fmOpenReadWrite | fmShareExclusive);
}

TEST(TStringList, ElementCopiesDoNotWriteBack) {
    TStringList list;
    list.Add("een");
    auto copy = list.Strings[0];
    static_assert(!std::is_assignable_v<decltype(copy)&, const char*>);
    static_assert(std::is_assignable_v<decltype(list.Strings[0]), const char*>);
    AnsiString text = list.Strings[0];
    text = "twee";
    EXPECT_EQ(list.Strings[0], "een");
    EXPECT_EQ(copy.Length(), 3);
}
