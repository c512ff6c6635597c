#include "Zelto/formats/XmlWrapper.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlwriter.h>
#include <libxml/xpath.h>

#include <cstdarg>
#include <cstring>

#include "Zelto/translation/Taal.h"
#include "system/Paths.h"

namespace LibXMLWrapper {
namespace {

[[noreturn]] void Raise(const char* dutch) {
    throw XMLException(_TAAL(dutch));
}

// The program's single-byte texts are Windows-1252; callers name them
// "ISO-8859-1", which would turn 0x80..0x9F (the euro sign among them) into
// control characters.
const char* EffectiveEncoding(const char* encoding) {
    if (encoding && (strcasecmp(encoding, "ISO-8859-1") == 0 || strcasecmp(encoding, "ISO8859-1") == 0 ||
                     strcasecmp(encoding, "latin1") == 0))
        return "WINDOWS-1252";
    return encoding;
}

// File names are the program's Windows-form paths; libxml2 opens native ones.
std::string Native(const char* fileName) {
    std::string native;
    return sys::MapPath(AnsiString(fileName), native) ? native : std::string(fileName);
}

xmlChar* Dup(const xmlChar* s) {
    return s ? xmlStrdup(s) : nullptr;
}

XMLString Take(xmlChar* owned) {
    XMLString s(owned);
    xmlFree(owned);
    return s;
}

// Checked once when the library starts: the libxml2 in use must be compatible.
const bool g_versionChecked = [] {
    xmlCheckVersion(20626);
    return true;
}();

}  // namespace

// --- XMLString -------------------------------------------------------------

XMLString::XMLString(const xmlChar* text) : text_(Dup(text)) {}

XMLString::XMLString(const char* text, const AnsiString& encoding) {
    if (text) Convert(text, std::strlen(text), encoding);
}

XMLString::XMLString(const AnsiString& text, const AnsiString& encoding) {
    Convert(text.c_str(), static_cast<size_t>(text.Length()), encoding);
}

XMLString::XMLString(const std::string& text, const AnsiString& encoding) {
    Convert(text.c_str(), text.size(), encoding);
}

XMLString::XMLString(const XMLString& other) : text_(Dup(other.text_)) {}

XMLString::~XMLString() {
    Free();
}

XMLString& XMLString::operator=(const XMLString& other) {
    if (this == &other) return *this;
    xmlChar* copy = Dup(other.text_);
    Free();
    text_ = copy;
    return *this;
}

void XMLString::Convert(const char* text, size_t length, const AnsiString& encoding) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(EffectiveEncoding(encoding.c_str()));
    if (!handler) Raise("Onbekende codering");
    // Windows-1252 needs up to three UTF-8 bytes for a character (the euro
    // sign), so the space is sized for that rather than for Latin-1's two.
    const size_t room = 3 * length + 1;
    auto* out = static_cast<xmlChar*>(xmlMalloc(room));
    if (!out) {
        xmlCharEncCloseFunc(handler);
        Raise("Onvoldoende geheugen");
    }
    int outLen = static_cast<int>(room - 1);
    int inLen = static_cast<int>(length);
    int rc = 0;
    if (length > 0) {
        if (handler->input) {
            rc = handler->input(out, &outLen, reinterpret_cast<const unsigned char*>(text), &inLen);
        } else {
            // iconv-backed handlers have no direct input function. Each call
            // converts what fits the converter's own buffer and reports success,
            // so it goes on until all input is used; a round that uses nothing
            // met a byte that does not convert.
            xmlBufferPtr in = xmlBufferCreateStatic(const_cast<char*>(text), length);
            xmlBufferPtr res = xmlBufferCreate();
            rc = (in && res) ? 0 : -1;
            while (rc >= 0 && xmlBufferLength(in) > 0) {
                const int before = xmlBufferLength(in);
                rc = xmlCharEncInFunc(handler, res, in);
                if (rc >= 0 && xmlBufferLength(in) >= before) rc = -1;
            }
            if (rc >= 0 && static_cast<size_t>(xmlBufferLength(res)) < room) {
                outLen = xmlBufferLength(res);
                std::memcpy(out, xmlBufferContent(res), static_cast<size_t>(outLen));
                inLen = static_cast<int>(length);
            } else {
                rc = -1;
            }
            if (in) xmlBufferFree(in);
            if (res) xmlBufferFree(res);
        }
    } else {
        outLen = 0;
    }
    xmlCharEncCloseFunc(handler);
    if (rc < 0 || static_cast<size_t>(inLen) != length) {
        xmlFree(out);
        Raise("Kon tekst niet converteren");
    }
    auto* shrunk = static_cast<xmlChar*>(xmlRealloc(out, static_cast<size_t>(outLen) + 1));
    if (shrunk) out = shrunk;
    out[outLen] = 0;
    text_ = out;
}

int XMLString::Size() const {
    return text_ ? xmlStrlen(text_) : 0;
}

int XMLString::Length() const {
    return text_ ? xmlUTF8Strlen(text_) : 0;
}

bool XMLString::operator==(const XMLString& other) const {
    if (!text_ || !other.text_) return !text_ && !other.text_;
    return xmlStrcmp(text_, other.text_) == 0;
}

void XMLString::Append(const XMLString& other) {
    if (!text_) {
        text_ = Dup(other.text_);
        return;
    }
    if (!other.text_) return;
    xmlChar* joined = xmlStrncatNew(text_, other.text_, -1);
    if (!joined) Raise("Onvoldoende geheugen");
    xmlFree(text_);
    text_ = joined;
}

void XMLString::Free() {
    if (text_) xmlFree(text_);
    text_ = nullptr;
}

AnsiString XMLString::a_str() {
    return text_ ? AnsiString(reinterpret_cast<const char*>(text_)) : AnsiString();
}

std::string XMLString::str() {
    return text_ ? std::string(reinterpret_cast<const char*>(text_)) : std::string();
}

// --- XMLBuffer -------------------------------------------------------------

XMLBuffer::XMLBuffer() : buffer_(xmlBufferCreate()) {
    if (!buffer_) Raise("Kan XMLBuffer niet alloceren. Onvoldoende geheugen?");
}

XMLBuffer::~XMLBuffer() {
    Free();
}

XMLString XMLBuffer::getContent() const {
    return XMLString(buffer_ ? xmlBufferContent(buffer_) : nullptr);
}

void XMLBuffer::Free() {
    if (buffer_) xmlBufferFree(buffer_);
    buffer_ = nullptr;
}

// --- XMLAttr ---------------------------------------------------------------

_xmlAttr* XMLAttr::Checked() const {
    if (!attr_) Raise("Ongeldig attribuut");
    return attr_;
}

bool XMLAttr::GetNextSibling(XMLAttr& next) {
    xmlAttrPtr n = Checked()->next;
    if (!n) return false;
    next = XMLAttr(n);
    return true;
}

XMLString XMLAttr::GetName() {
    return XMLString(Checked()->name);
}

XMLString XMLAttr::GetValue() {
    xmlAttrPtr a = Checked();
    return a->children ? XMLString(a->children->content) : XMLString();
}

// --- XMLNode ---------------------------------------------------------------

_xmlNode* XMLNode::Checked() const {
    if (!node_) Raise("Ongeldige node");
    return node_;
}

bool XMLNode::GetFirstChild(XMLNode& child) {
    xmlNodePtr c = Checked()->children;
    if (!c) return false;
    child = XMLNode(c);
    return true;
}

bool XMLNode::GetNextSibling(XMLNode& next) {
    xmlNodePtr n = Checked()->next;
    if (!n) return false;
    next = XMLNode(n);
    return true;
}

bool XMLNode::GetFirstAttr(XMLAttr& attr) {
    xmlNodePtr n = Checked();
    if (n->type != XML_ELEMENT_NODE || !n->properties) return false;
    attr = XMLAttr(n->properties);
    return true;
}

bool XMLNode::GetAttrByName(const XMLString& name, XMLAttr& attr) {
    xmlNodePtr n = Checked();
    if (n->type != XML_ELEMENT_NODE || !name.get()) return false;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (xmlStrcmp(a->name, name.get()) == 0) {
            attr = XMLAttr(a);
            return true;
        }
    }
    return false;
}

XMLString XMLNode::GetAttrByName(const XMLString& name) {
    XMLAttr attr;
    return GetAttrByName(name, attr) ? attr.GetValue() : XMLString();
}

bool XMLNode::GetSubNodeByName(const XMLString& name, XMLNode& sub) {
    xmlNodePtr n = Checked();
    if (!name.get()) return false;
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->name && xmlStrcmp(c->name, name.get()) == 0) {
            sub = XMLNode(c);
            return true;
        }
    }
    return false;
}

std::vector<XMLNode> XMLNode::GetSubElementsByName(const XMLString& name) {
    std::vector<XMLNode> out;
    xmlNodePtr n = Checked();
    if (!name.get()) return out;
    for (xmlNodePtr c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, name.get()) == 0) out.emplace_back(c);
    return out;
}

XMLString XMLNode::GetContentOfSubNodeByName(const XMLString& name) {
    XMLNode sub;
    return GetSubNodeByName(name, sub) ? sub.GetTextContent() : XMLString();
}

XMLString XMLNode::GetValueFromAttrByNameOrContent(const XMLString& name) {
    XMLAttr attr;
    if (GetAttrByName(name, attr)) return attr.GetValue();
    XMLNode child;
    return GetFirstChild(child) ? child.GetContent() : XMLString();
}

XMLString XMLNode::GetValueFromAttrOrSubNodeByName(const XMLString& name) {
    XMLAttr attr;
    if (GetAttrByName(name, attr)) return attr.GetValue();
    return GetContentOfSubNodeByName(name);
}

XMLString XMLNode::GetName() {
    return XMLString(Checked()->name);
}

XMLString XMLNode::GetContent() {
    xmlNodePtr n = Checked();
    if (n->type == XML_ELEMENT_NODE) return XMLString();
    return XMLString(n->content);
}

XMLString XMLNode::GetTextContent() {
    XMLString out;
    for (xmlNodePtr c = Checked()->children; c; c = c->next)
        if (c->type == XML_TEXT_NODE) out.Append(XMLString(c->content));
    return out;
}

short XMLNode::GetElementType() {
    return static_cast<short>(Checked()->type);
}

// --- XMLXPathResult --------------------------------------------------------

XMLXPathResult::XMLXPathResult(_xmlXPathObject* result)
    : result_(result, [](xmlXPathObjectPtr p) {
          if (p) xmlXPathFreeObject(p);
      }) {}

int XMLXPathResult::GetNodeSetCount() const {
    if (!result_ || !result_->nodesetval) return 0;
    return result_->nodesetval->nodeNr;
}

XMLNode XMLXPathResult::GetNode(int i) {
    if (i < 0 || i >= GetNodeSetCount()) throw XMLException(_TAAL("Ongeldige node"));
    return XMLNode(result_->nodesetval->nodeTab[i]);
}

// --- XMLDoc ----------------------------------------------------------------

XMLDoc::XMLDoc(const char* buffer, int size, const AnsiString& url, const char* encoding, int options)
    : doc_(buffer && size >= 0
               ? xmlReadMemory(buffer, size, url.c_str(), EffectiveEncoding(encoding), options)
               : nullptr) {}

XMLDoc::XMLDoc(const char* fileName, const char* encoding, int options)
    : doc_(fileName ? xmlReadFile(Native(fileName).c_str(), EffectiveEncoding(encoding), options) : nullptr) {
}

XMLDoc::~XMLDoc() {
    Free();
}

void XMLDoc::Free() {
    if (doc_) xmlFreeDoc(doc_);
    doc_ = nullptr;
}

void XMLDoc::Validate() {
    // The document serves as its own schema; nothing in the system names another.
    xmlSchemaParserCtxtPtr parser = doc_ ? xmlSchemaNewDocParserCtxt(doc_) : nullptr;
    if (!parser) Raise("Kan parser context voor xmlschema validatie niet maken.");
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    if (!schema) {
        xmlSchemaFreeParserCtxt(parser);
        Raise("Ongelding xmlschema.");
    }
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    if (!valid) {
        xmlSchemaFree(schema);
        xmlSchemaFreeParserCtxt(parser);
        Raise("Kan validatie context niet aanmaken.");
    }
    int rc = xmlSchemaValidateDoc(valid, doc_);
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(schema);
    xmlSchemaFreeParserCtxt(parser);
    if (rc != 0) Raise("Document voldoet niet aan bijbehorend xmlschema.");
}

XMLNode XMLDoc::GetRootElement() {
    xmlNodePtr root = doc_ ? xmlDocGetRootElement(doc_) : nullptr;
    if (!root) Raise("Geen root element");
    return XMLNode(root);
}

XMLXPathResult XMLDoc::GetNodesByXPath(const XMLString& expression) {
    xmlXPathContextPtr ctx = doc_ ? xmlXPathNewContext(doc_) : nullptr;
    if (!ctx) throw XMLException("Fout tijdens initaliseren XPath context");
    xmlXPathObjectPtr result = expression.get() ? xmlXPathEvalExpression(expression.get(), ctx) : nullptr;
    xmlXPathFreeContext(ctx);
    return XMLXPathResult(result);
}

// --- XMLWriter -------------------------------------------------------------

XMLWriter::~XMLWriter() {
    Free();
}

void XMLWriter::Free() {
    if (writer_) xmlFreeTextWriter(writer_);
    writer_ = nullptr;
}

_xmlTextWriter* XMLWriter::Checked(const char* message) const {
    if (!writer_) Raise(message);
    return writer_;
}

#define ZT_XML_WRITE(call, message)     \
    do {                                \
        if ((call) < 0) Raise(message); \
    } while (0)

void XMLWriter::StartDocument(const char* version, const char* encoding, const char* standalone) {
    const char* m = "Fout tijdens start van document";
    ZT_XML_WRITE(xmlTextWriterStartDocument(Checked(m), version, encoding, standalone), m);
}

void XMLWriter::EndDocument() {
    const char* m = "Fout tijdens einde document";
    ZT_XML_WRITE(xmlTextWriterEndDocument(Checked(m)), m);
}

void XMLWriter::StartElement(const XMLString& name) {
    const char* m = "Fout tijdens start element";
    ZT_XML_WRITE(xmlTextWriterStartElement(Checked(m), name.get()), m);
}

void XMLWriter::StartElementNS(const xmlChar* prefix, const xmlChar* name, const xmlChar* namespaceURI) {
    const char* m = "Fout tijdens start element";
    ZT_XML_WRITE(xmlTextWriterStartElementNS(Checked(m), prefix, name, namespaceURI), m);
}

void XMLWriter::EndElement() {
    const char* m = "Fout tijdens einde element";
    ZT_XML_WRITE(xmlTextWriterEndElement(Checked(m)), m);
}

void XMLWriter::WriteElement(const XMLString& name, const XMLString& content) {
    const char* m = "Fout tijdens einde WriteElement";
    ZT_XML_WRITE(xmlTextWriterWriteElement(Checked(m), name.get(), content.get()), m);
}

void XMLWriter::FormatElement(const XMLString& name, const char* format, ...) {
    const char* m = "Fout tijdens FormatElement";
    va_list args;
    va_start(args, format);
    int rc = writer_ ? xmlTextWriterWriteVFormatElement(writer_, name.get(), format, args) : -1;
    va_end(args);
    if (rc < 0) Raise(m);
}

void XMLWriter::WriteAttribute(const XMLString& name, const XMLString& value) {
    const char* m = "Fout tijdens AddAttribute";
    ZT_XML_WRITE(xmlTextWriterWriteAttribute(Checked(m), name.get(), value.get()), m);
}

void XMLWriter::FormatAttribute(const XMLString& name, const char* format, ...) {
    const char* m = "Fout tijdens FormatAttribute";
    va_list args;
    va_start(args, format);
    int rc = writer_ ? xmlTextWriterWriteVFormatAttribute(writer_, name.get(), format, args) : -1;
    va_end(args);
    if (rc < 0) Raise(m);
}

void XMLWriter::WriteString(const XMLString& text) {
    const char* m = "Fout tijdens WriteString";
    ZT_XML_WRITE(xmlTextWriterWriteString(Checked(m), text.get()), m);
}

void XMLWriter::SetIndent(int width) {
    const char* m = "Fout tijdens SetIndent";
    ZT_XML_WRITE(xmlTextWriterSetIndent(Checked(m), width), m);
    if (width >= 1) {
        std::string spaces(static_cast<size_t>(width), ' ');
        ZT_XML_WRITE(xmlTextWriterSetIndentString(writer_, reinterpret_cast<const xmlChar*>(spaces.c_str())),
                     m);
    }
}

#undef ZT_XML_WRITE

XMLWriterMemory::XMLWriterMemory(XMLBuffer& buffer, int compression) {
    writer_ = buffer.get() ? xmlNewTextWriterMemory(buffer.get(), compression) : nullptr;
    if (!writer_) Raise("Kan XMLWriterMemory niet alloceren. Onvoldoende geheugen?");
}

XMLWriterFilename::XMLWriterFilename(const AnsiString& fileName, int compression)
    : XMLWriterFilename(fileName.str(), compression) {}

XMLWriterFilename::XMLWriterFilename(const std::string& fileName, int compression) {
    writer_ = xmlNewTextWriterFilename(Native(fileName.c_str()).c_str(), compression);
    if (!writer_) Raise("Kan XMLWriterFilename niet alloceren. Onvoldoende geheugen?");
}

// --- XMLReader -------------------------------------------------------------

XMLReader::~XMLReader() {
    Free();
}

void XMLReader::Free() {
    if (reader_) xmlFreeTextReader(reader_);
    reader_ = nullptr;
}

bool XMLReader::Read() {
    int rc = reader_ ? xmlTextReaderRead(reader_) : -1;
    if (rc < 0) throw EXMLReader("Fout tijdens lezen van XML.");
    return rc == 1;
}

XMLString XMLReader::ConstName() {
    return XMLString(reader_ ? xmlTextReaderConstName(reader_) : nullptr);
}

XMLString XMLReader::ConstValue() {
    return XMLString(reader_ ? xmlTextReaderConstValue(reader_) : nullptr);
}

XMLString XMLReader::GetAttribute(const XMLString& name) {
    if (!reader_ || !name.get()) return XMLString();
    return Take(xmlTextReaderGetAttribute(reader_, name.get()));
}

int XMLReader::NodeType() {
    int rc = reader_ ? xmlTextReaderNodeType(reader_) : -1;
    if (rc < 0) throw EXMLReader("Fout tijdens NodeType");
    return rc;
}

bool XMLReader::IsEmptyElement() {
    int rc = reader_ ? xmlTextReaderIsEmptyElement(reader_) : -1;
    if (rc < 0) throw EXMLReader("Fout tijdens IsEmptyElement");
    return rc == 1;
}

bool XMLReader::HasValue() {
    int rc = reader_ ? xmlTextReaderHasValue(reader_) : -1;
    if (rc < 0) throw EXMLReader("Fout tijdens HasValue");
    return rc == 1;
}

int XMLReader::Depth() {
    int rc = reader_ ? xmlTextReaderDepth(reader_) : -1;
    if (rc < 0) throw EXMLReader("Fout tijdens Depth");
    return rc;
}

XMLReaderMemory::XMLReaderMemory(const char* buffer, int size, const AnsiString& url, const char* encoding,
                                 int options) {
    reader_ = buffer ? xmlReaderForMemory(buffer, size, url.c_str(), EffectiveEncoding(encoding), options)
                     : nullptr;
}

XMLReaderFilename::XMLReaderFilename(const AnsiString& fileName, const char* encoding, int options) {
    reader_ = xmlReaderForFile(Native(fileName.c_str()).c_str(), EffectiveEncoding(encoding), options);
}

}  // namespace LibXMLWrapper
