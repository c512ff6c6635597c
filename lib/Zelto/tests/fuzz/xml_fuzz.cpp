// The XML wrapper: documents from any bytes walked through the wrapper's
// calls, texts converted from the program's code pages, and texts written by
// the writer and read back. The first byte picks the form and the code page.
#include <algorithm>
#include <string>
#include <vector>

#include "Zelto/formats/XmlWrapper.h"
#include "testsupport/FuzzTarget.h"

using namespace LibXMLWrapper;

namespace {

const char* const kEncodings[] = {"ISO-8859-1", "WINDOWS-1252", "CP850", "ISO-8859-15", "UTF-8", "UTF-16LE"};
constexpr size_t kSingleByte = 4;  // the first four give one character per byte

// Parsed with the library's defaults: no DTD is loaded and no entity expanded.
void Walk(const std::string& bytes) {
    XMLDoc doc(bytes.data(), static_cast<int>(bytes.size()), "fuzz.xml", nullptr, 0);
    if (!doc.IsOk()) return;
    XMLNode root = doc.GetRootElement();
    if (!root.get()) return;
    std::vector<XMLNode> todo{root};
    for (int visited = 0; !todo.empty() && visited < 5000; ++visited) {
        XMLNode n = todo.back();
        todo.pop_back();
        n.GetName();
        n.GetContent();
        n.GetTextContent();
        n.GetElementType();
        XMLAttr attr;
        for (bool more = n.GetFirstAttr(attr); more; more = attr.GetNextSibling(attr)) {
            n.GetAttrByName(attr.GetName());
            attr.GetValue();
        }
        XMLNode child;
        for (bool more = n.GetFirstChild(child); more; more = child.GetNextSibling(child))
            todo.push_back(child);
    }
    try {
        XMLXPathResult all = doc.GetNodesByXPath(XMLString("/*/*", "UTF-8"));
        for (int i = 0; i < all.GetNodeSetCount() && i < 100; ++i) all.GetNode(i).GetName();
    } catch (const XMLException&) {
    }
}

bool PrintableSingleBytes(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20) return false;
    return true;
}

}  // namespace

ZT_FUZZ_TARGET(xml) {
    if (size < 1) return;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t encoding = (data[0] >> 2) % (sizeof kEncodings / sizeof kEncodings[0]);
    switch (data[0] & 3) {
        case 0:
            Walk(bytes);
            break;
        case 1:
            try {
                const XMLString s(bytes, kEncodings[encoding]);
                // A converted text is a C string: it ends at a NUL byte.
                if (encoding < kSingleByte)
                    ztfuzz::Require(
                        static_cast<size_t>(s.Length()) == std::min(bytes.find('\0'), bytes.size()),
                        "characters lost in conversion");
            } catch (const XMLException&) {
                // A byte with no character in the code page.
            }
            break;
        default: {
            // Written as element text and attribute, read back unchanged.
            XMLString text;
            try {
                text = XMLString(bytes, kEncodings[encoding % kSingleByte]);
            } catch (const XMLException&) {
                return;
            }
            XMLBuffer buffer;
            {
                XMLWriterMemory w(buffer, 0);
                w.StartDocument(nullptr, "UTF-8", nullptr);
                w.StartElement(XMLString("r", "UTF-8"));
                w.WriteAttribute(XMLString("a", "UTF-8"), text);
                w.WriteString(text);
                w.EndElement();
                w.EndDocument();
            }
            const std::string written = buffer.getContent().str();
            XMLDoc doc(written.data(), static_cast<int>(written.size()), "fuzz.xml", nullptr, 0);
            if (!PrintableSingleBytes(bytes)) return;  // control characters have no place in XML 1.0
            ztfuzz::Require(doc.IsOk(), "the writer wrote a document the reader refuses");
            XMLNode root = doc.GetRootElement();
            ztfuzz::Require(root.GetTextContent().str() == text.str(), "element text changed");
            ztfuzz::Require(root.GetAttrByName(XMLString("a", "UTF-8")).str() == text.str(),
                            "attribute changed");
            break;
        }
    }
}
