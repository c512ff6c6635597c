#include "Zelto/formats/XmlWrapper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "testsupport/TempDir.h"

using namespace LibXMLWrapper;

namespace {

XMLString S(const char* ascii) {
    return XMLString(ascii, "ISO-8859-1");
}

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const XMLException& e) {
        return e.Message.str();
    }
    return "<no exception>";
}

struct Doc {
    explicit Doc(const char* text) : doc(text, static_cast<int>(std::strlen(text)), "test.xml", nullptr, 0) {}
    XMLDoc doc;
};

}  // namespace

TEST(XMLString, ConversionSizesAndEquality) {
    XMLString empty(AnsiString(""), "ISO-8859-1");
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_NE(empty.get(), nullptr);
    EXPECT_TRUE(empty != XMLString());
    EXPECT_TRUE(XMLString() == XMLString());

    XMLString e(AnsiString("\xe9"), "ISO-8859-1");
    EXPECT_EQ(e.Size(), 2);
    EXPECT_EQ(e.Length(), 1);
    EXPECT_EQ(e.a_str(), "\xc3\xa9");

    // The program's single-byte texts are Windows-1252: the euro sign survives.
    XMLString euro(AnsiString("\x80 5"), "ISO-8859-1");
    EXPECT_EQ(euro.str(), "\xe2\x82\xac 5");
    XMLString euros(std::string(50, '\x80'), "ISO-8859-1");
    EXPECT_EQ(euros.Length(), 50);

    EXPECT_EQ(MessageOf([] { XMLString("x", "GEEN-CODERING"); }), "Onbekende codering");
    EXPECT_EQ(XMLString(static_cast<const char*>(nullptr), "ISO-8859-1").get(), nullptr);

    XMLString joined;
    joined.Append(S("ab"));
    joined.Append(S("cd"));
    EXPECT_EQ(joined.str(), "abcd");
    XMLString copy = joined;
    copy = copy;
    EXPECT_TRUE(copy == joined);
}

// Long texts convert whole or fail: the converter stops at its own buffer
// size, and what did not fit was dropped without an error.
TEST(XMLString, LongTextsConvertWholeOrFail) {
    struct Case {
        std::string text;
        const char* encoding;
        size_t utf8Bytes;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {std::string(1366, '\x80'),   "ISO-8859-1",   3 * 1366,   "just past the converter's buffer: text dropped"},
        {std::string(100000, '\x80'), "WINDOWS-1252", 3 * 100000, "many times the buffer"},
        {std::string(70000, '\xe9'),  "CP1252",       2 * 70000,  "two bytes a character"},
        {std::string(70000, 'a'),      "ISO-8859-15",  70000,      "another single-byte code page"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const XMLString s(c.text, c.encoding);
        EXPECT_EQ(static_cast<size_t>(s.Size()), c.utf8Bytes);
        EXPECT_EQ(static_cast<size_t>(s.Length()), c.text.size());
    }
    // A byte with no character in the code page fails the whole text.
    EXPECT_EQ(MessageOf([] { XMLString(std::string(5000, 'a') + "\x81", "WINDOWS-1252"); }),
              "Kon tekst niet converteren");
}

TEST(XMLDoc, MalformedDocumentHasNoRoot) {
    Doc d("<a><b></a>");
    EXPECT_FALSE(d.doc.IsOk());
    EXPECT_EQ(MessageOf([&] { d.doc.GetRootElement(); }), "Geen root element");
    EXPECT_EQ(MessageOf([] { XMLNode().GetName(); }), "Ongeldige node");
    EXPECT_EQ(MessageOf([] { XMLAttr().GetValue(); }), "Ongeldig attribuut");
}

TEST(XMLNode, WalksChildrenTextAndAttributes) {
    Doc d(
        "<r id=\"7\" x=\"y\">\n  <naam>kaas</naam><v>1<!--c-->2<i/></v><naam attr=\"a\">tweede</naam>"
        "<only><k/></only><both naam=\"attr\"><naam>sub</naam></both></r>");
    ASSERT_TRUE(d.doc.IsOk());
    XMLNode root = d.doc.GetRootElement();
    EXPECT_EQ(root.GetName().str(), "r");
    EXPECT_EQ(root.GetElementType(), 1);

    XMLNode first;
    ASSERT_TRUE(root.GetFirstChild(first));
    EXPECT_EQ(first.GetElementType(), 3);  // white space comes back as a text node
    EXPECT_EQ(first.GetName().str(), "text");
    EXPECT_EQ(first.GetContent().str(), "\n  ");

    EXPECT_EQ(root.GetAttrByName(S("id")).str(), "7");
    EXPECT_EQ(root.GetAttrByName(S("zz")).get(), nullptr);
    XMLAttr attr;
    ASSERT_TRUE(root.GetFirstAttr(attr));
    EXPECT_EQ(attr.GetName().str(), "id");
    ASSERT_TRUE(attr.GetNextSibling(attr));
    EXPECT_EQ(attr.GetValue().str(), "y");
    EXPECT_FALSE(attr.GetNextSibling(attr));

    EXPECT_EQ(root.GetSubElementsByName(S("naam")).size(), 2u);
    EXPECT_EQ(root.GetContentOfSubNodeByName(S("naam")).str(), "kaas");
    EXPECT_EQ(root.GetContentOfSubNodeByName(S("v")).str(), "12");
    XMLNode only;
    ASSERT_TRUE(root.GetSubNodeByName(S("only"), only));
    EXPECT_EQ(only.GetTextContent().get(), nullptr);
    EXPECT_EQ(only.GetValueFromAttrByNameOrContent(S("q")).get(), nullptr);

    XMLNode both;
    ASSERT_TRUE(root.GetSubNodeByName(S("both"), both));
    EXPECT_EQ(both.GetValueFromAttrOrSubNodeByName(S("naam")).str(), "attr");
    auto naams = root.GetSubElementsByName(S("naam"));
    EXPECT_EQ(naams[1].GetValueFromAttrByNameOrContent(S("attr")).str(), "a");
    EXPECT_EQ(naams[1].GetValueFromAttrByNameOrContent(S("none")).str(), "tweede");
    EXPECT_EQ(naams[0].GetValueFromAttrOrSubNodeByName(S("none")).get(), nullptr);
}

TEST(XMLDoc, XPathCountsNodes) {
    Doc d("<r><a/><a/><b/></r>");
    EXPECT_EQ(d.doc.GetNodesByXPath(S("//a")).GetNodeSetCount(), 2);
    EXPECT_EQ(d.doc.GetNodesByXPath(S("//a")).GetNode(1).GetName().str(), "a");
    EXPECT_EQ(d.doc.GetNodesByXPath(S("//[")).GetNodeSetCount(), 0);
}

TEST(XMLDoc, ParsesSingleByteDocumentsAsWindows1252) {
    const char text[] = "<?xml version=\"1.0\"?><r>\x80\xe9</r>";
    XMLDoc d(text, static_cast<int>(sizeof text - 1), "", "ISO-8859-1", 0);
    ASSERT_TRUE(d.IsOk());
    EXPECT_EQ(d.GetRootElement().GetTextContent().str(), "\xe2\x82\xac\xc3\xa9");
}

TEST(XMLWriter, WritesIndentedDocumentIntoMemory) {
    XMLBuffer buffer;
    {
        XMLWriterMemory w(buffer, 0);
        w.SetIndent(2);
        w.StartDocument(nullptr, "ISO-8859-1", nullptr);
        w.StartElement(S("order"));
        w.WriteAttribute(S("nr"), S("12"));
        w.WriteElement(S("naam"), XMLString(AnsiString("caf\xe9 \x80"), "ISO-8859-1"));
        w.FormatElement(S("bedrag"), "%.2f", 2.5);
        w.EndElement();
        w.EndDocument();
        w.Free();
        w.Free();
    }
    EXPECT_EQ(buffer.getContent().str(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
              "<order nr=\"12\">\n  <naam>caf\xe9 &#8364;</naam>\n  <bedrag>2.50</bedrag>\n</order>\n");
}

TEST(XMLWriter, IndentZeroSwitchesOff) {
    XMLBuffer buffer;
    XMLWriterMemory w(buffer, 0);
    w.SetIndent(0);
    w.StartDocument(nullptr, nullptr, nullptr);
    w.StartElement(S("a"));
    w.WriteElement(S("b"), S("c"));
    w.EndDocument();
    w.Free();
    EXPECT_EQ(buffer.getContent().str(), "<?xml version=\"1.0\"?>\n<a><b>c</b></a>\n");
}

TEST(XMLWriter, FileRoundTripThroughReader) {
    zttest::TempDir dir;
    std::string file = dir / "uit.xml";
    {
        XMLWriterFilename w(file, 0);
        w.StartDocument(nullptr, "UTF-8", nullptr);
        w.StartElement(S("r"));
        w.StartElement(S("e"));
        w.WriteAttribute(S("k"), S("v"));
        w.EndElement();
        w.WriteString(S("tekst"));
        w.EndDocument();
    }
    XMLReaderFilename r(AnsiString(file), nullptr, 0);
    std::vector<std::string> seen;
    while (r.Read()) {
        seen.push_back(r.ConstName().str() + "/" + std::to_string(r.Depth()) + "/" +
                       std::to_string(r.NodeType()));
        if (r.ConstName().str() == "e") {
            EXPECT_EQ(r.GetAttribute(S("k")).str(), "v");
            EXPECT_TRUE(r.IsEmptyElement());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"r/0/1", "e/1/1", "#text/1/3", "r/0/15"}));
    EXPECT_FALSE(r.Read());

    XMLReaderMemory bad("<a>", 3, "", nullptr, 0);
    EXPECT_THROW(
        {
            while (bad.Read()) {
            }
        },
        EXMLReader);
    XMLReaderFilename missing(AnsiString(dir / "none.xml"), nullptr, 0);
    EXPECT_THROW(missing.Read(), EXMLReader);
}

TEST(XMLDoc, ValidateUsesTheDocumentAsSchema) {
    Doc notSchema("<r/>");
    EXPECT_EQ(MessageOf([&] { notSchema.doc.Validate(); }), "Ongelding xmlschema.");
}
