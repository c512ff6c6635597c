#pragma once
// A thin owning layer over libxml2: every libxml2 object the wrapper makes has
// exactly one owner that frees it, and every failure is an XMLException.
//
// Texts are UTF-8 inside; the single-byte code page of the program is named
// "ISO-8859-1" by the callers, and is taken as Windows-1252 (its superset), so
// that characters such as the euro sign survive.
#include <memory>
#include <string>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

typedef unsigned char xmlChar;
struct _xmlAttr;
struct _xmlNode;
struct _xmlDoc;
struct _xmlBuffer;
struct _xmlXPathObject;
struct _xmlTextWriter;
struct _xmlTextReader;

namespace LibXMLWrapper {

class XMLException : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "XMLException"; }
};

class EXMLReader : public XMLException {
public:
    using XMLException::XMLException;
    const char* ClassName() const override { return "EXMLReader"; }
};

class XMLString {
public:
    XMLString() = default;
    explicit XMLString(const xmlChar* text);
    XMLString(const char* text, const AnsiString& encoding);
    XMLString(const AnsiString& text, const AnsiString& encoding);
    XMLString(const std::string& text, const AnsiString& encoding);
    XMLString(const XMLString& other);
    ~XMLString();
    XMLString& operator=(const XMLString& other);

    int Size() const;
    int Length() const;
    bool operator==(const XMLString& other) const;
    bool operator!=(const XMLString& other) const { return !(*this == other); }
    void Append(const XMLString& other);
    void Free();
    AnsiString a_str();
    std::string str();
    const xmlChar* get() const { return text_; }

private:
    void Convert(const char* text, size_t length, const AnsiString& encoding);
    xmlChar* text_ = nullptr;
};

class XMLBuffer {
public:
    XMLBuffer();
    ~XMLBuffer();
    XMLBuffer(const XMLBuffer&) = delete;
    XMLBuffer& operator=(const XMLBuffer&) = delete;
    XMLString getContent() const;
    void Free();
    _xmlBuffer* get() { return buffer_; }

private:
    _xmlBuffer* buffer_ = nullptr;
};

class XMLAttr {
public:
    XMLAttr() = default;
    explicit XMLAttr(_xmlAttr* attr) : attr_(attr) {}
    bool GetNextSibling(XMLAttr& next);
    XMLString GetName();
    XMLString GetValue();

private:
    _xmlAttr* Checked() const;
    _xmlAttr* attr_ = nullptr;
};

class XMLNode {
public:
    XMLNode() = default;
    explicit XMLNode(_xmlNode* node) : node_(node) {}
    bool GetFirstChild(XMLNode& child);
    bool GetNextSibling(XMLNode& next);
    bool GetFirstAttr(XMLAttr& attr);
    bool GetAttrByName(const XMLString& name, XMLAttr& attr);
    XMLString GetAttrByName(const XMLString& name);
    bool GetSubNodeByName(const XMLString& name, XMLNode& sub);
    std::vector<XMLNode> GetSubElementsByName(const XMLString& name);
    XMLString GetContentOfSubNodeByName(const XMLString& name);
    XMLString GetValueFromAttrByNameOrContent(const XMLString& name);
    XMLString GetValueFromAttrOrSubNodeByName(const XMLString& name);
    XMLString GetName();
    XMLString GetContent();
    XMLString GetTextContent();
    short GetElementType();
    _xmlNode* get() const { return node_; }

private:
    _xmlNode* Checked() const;
    _xmlNode* node_ = nullptr;
};

class XMLXPathResult {
public:
    explicit XMLXPathResult(_xmlXPathObject* result);
    int GetNodeSetCount() const;
    XMLNode GetNode(int i);

private:
    std::shared_ptr<_xmlXPathObject> result_;
};

class XMLDoc {
public:
    XMLDoc(const char* buffer, int size, const AnsiString& url, const char* encoding, int options);
    XMLDoc(const char* fileName, const char* encoding, int options);
    virtual ~XMLDoc();
    XMLDoc(const XMLDoc&) = delete;
    XMLDoc& operator=(const XMLDoc&) = delete;
    bool IsOk() const { return doc_ != nullptr; }
    void Validate();
    XMLNode GetRootElement();
    XMLXPathResult GetNodesByXPath(const XMLString& expression);
    void Free();

private:
    _xmlDoc* doc_ = nullptr;
};

class XMLWriter {
public:
    explicit XMLWriter(_xmlTextWriter* writer) : writer_(writer) {}
    virtual ~XMLWriter();
    XMLWriter(const XMLWriter&) = delete;
    XMLWriter& operator=(const XMLWriter&) = delete;
    void StartDocument(const char* version, const char* encoding, const char* standalone);
    void EndDocument();
    void StartElement(const XMLString& name);
    void StartElementNS(const xmlChar* prefix, const xmlChar* name, const xmlChar* namespaceURI);
    void EndElement();
    void WriteElement(const XMLString& name, const XMLString& content);
    void FormatElement(const XMLString& name, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void WriteAttribute(const XMLString& name, const XMLString& value);
    void FormatAttribute(const XMLString& name, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    void WriteString(const XMLString& text);
    void SetIndent(int width);
    void Free();

protected:
    XMLWriter() = default;
    _xmlTextWriter* writer_ = nullptr;

private:
    _xmlTextWriter* Checked(const char* message) const;
};

class XMLWriterMemory : public XMLWriter {
public:
    XMLWriterMemory(XMLBuffer& buffer, int compression);
    ~XMLWriterMemory() override = default;
};

class XMLWriterFilename : public XMLWriter {
public:
    XMLWriterFilename(const AnsiString& fileName, int compression);
    XMLWriterFilename(const std::string& fileName, int compression);
    ~XMLWriterFilename() override = default;
};

class XMLReader {
public:
    explicit XMLReader(_xmlTextReader* reader) : reader_(reader) {}
    virtual ~XMLReader();
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;
    bool Read();
    XMLString ConstName();
    XMLString ConstValue();
    XMLString GetAttribute(const XMLString& name);
    int NodeType();
    bool IsEmptyElement();
    bool HasValue();
    int Depth();
    void Free();

protected:
    XMLReader() = default;
    _xmlTextReader* reader_ = nullptr;
};

class XMLReaderMemory : public XMLReader {
public:
    XMLReaderMemory(const char* buffer, int size, const AnsiString& url, const char* encoding, int options);
    ~XMLReaderMemory() override = default;
};

class XMLReaderFilename : public XMLReader {
public:
    XMLReaderFilename(const AnsiString& fileName, const char* encoding, int options);
    ~XMLReaderFilename() override = default;
};

}  // namespace LibXMLWrapper
