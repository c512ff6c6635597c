#include "Devudo/PostcodeService.h"

#include "Devudo/ZadirSettings.h"
#include "Zelto/formats/XmlWrapper.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/GlobalSettings.h"
#include "ZltCurl/HTTPResponseParser.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

struct PostcodeSettings {
    bool actief = false;
    AnsiString url = "https://postcode.zelto.nl/postcode/search/postcode/";
    int timeout = 4;
    bool adresHoofdLetters = false;
    bool plaatsHoofdLetters = false;
};

PostcodeSettings ReadSettings() {
    PostcodeSettings s;
    ztlib::GlobalSettings global("PostcodeService");
    s.actief = global.ReadBool("Actief", s.actief);
    s.url = global.ReadString("URL", s.url);
    s.timeout = global.ReadInteger("Timeout", s.timeout);
    s.adresHoofdLetters = global.ReadBool("AdresHoofdLetters", s.adresHoofdLetters);
    s.plaatsHoofdLetters = global.ReadBool("PlaatsHoofdLetters", s.plaatsHoofdLetters);
    if (ztlib::IsOrvApp()) {
        s.actief = ZadirSettings::ReadBool("services", "postcode", "actief", s.actief);
        s.url = ZadirSettings::ReadString("services", "postcode", "URL", s.url);
        s.timeout = ZadirSettings::ReadInteger("services", "postcode", "timeout", s.timeout);
        s.adresHoofdLetters =
            ZadirSettings::ReadBool("services", "postcode", "AdresHoofdLetters", s.adresHoofdLetters);
        s.plaatsHoofdLetters =
            ZadirSettings::ReadBool("services", "postcode", "PlaatsHoofdLetters", s.plaatsHoofdLetters);
    }
    return s;
}

// The raw reply of a GET of url, with a time-out in whole seconds.
AnsiString Get(const AnsiString& url, int seconds) {
    ZltCurl::ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, url.c_str());
    // No time-out at all would hold the address screen for ever.
    easy.SetOpt(CURLOPT_TIMEOUT, static_cast<long>(seconds > 0 ? seconds : 4));
    easy.SetOpt(CURLOPT_HEADER, 1L);
    ZltCurl::ZltCurlSlist headers;
    headers.Add("Accept: application/xml");
    easy.SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(headers.Handle()));
    return easy.Perform();
}

using LibXMLWrapper::XMLNode;
using LibXMLWrapper::XMLString;

// The content of the element's first child, converted to the till's code
// page; false when it has no child.
bool FirstChildText(XMLNode& element, AnsiString& text) {
    XMLNode child;
    if (!element.GetFirstChild(child)) return false;
    text = Utf8ToAnsi(AnsiString(child.GetContent().str()));
    return true;
}

}  // namespace

bool PostcodeService_IsActief() {
    const PostcodeSettings s = ReadSettings();
    return s.actief && !s.url.IsEmpty();
}

PostcodeSearchResult PostcodeService_SearchPostcode(const AnsiString& postcode) {
    const PostcodeSettings s = ReadSettings();
    PostcodeSearchResult result;
    if (!s.actief || s.url.IsEmpty()) return result;

    // Escaped so that a stray "/", "?" or blank cannot change the address;
    // "1234AB" goes out as it is.
    ZltCurl::HTTPResponseParser reply;
    reply.Read(Get(s.url + ZltCurl::ZltCurlEasy::Escape(postcode), s.timeout));
    if (reply.GetResult() != 200)
        throw EPostcodeService("Postcode service communication error, got HTTP error " +
                               AnsiString(reply.GetResult()) + " " + AnsiString(reply.GetReasonPhrase()));

    const std::string body = reply.GetBody();
    LibXMLWrapper::XMLDoc doc(body.data(), static_cast<int>(body.size()), "", "utf-8", 0);
    XMLNode root = doc.GetRootElement();
    const std::string rootName = root.GetName().str();
    if (rootName == "error") {
        XMLNode child;
        root.GetFirstChild(child);  // none: the next call raises the reader's invalid-node error
        throw EPostcodeService("De postcode service heeft de volgende fout geretourneerd: " +
                               Utf8ToAnsi(AnsiString(child.GetContent().str())));
    }
    if (rootName != "result") throw EPostcodeService("Antwoord van postcode service heeft ongeldige opmaak.");

    XMLNode node;
    for (bool more = root.GetFirstChild(node); more; more = node.GetNextSibling(node)) {
        if (node.GetElementType() != 1) continue;  // elements only
        const std::string name = node.GetName().str();
        if (name == "postcode")
            FirstChildText(node, result.Postcode);
        else if (name == "city")
            FirstChildText(node, result.City);
        else if (name == "areacode")
            FirstChildText(node, result.Areacode);
        else if (name == "streets") {
            XMLNode street;
            for (bool s2 = node.GetFirstChild(street); s2; s2 = street.GetNextSibling(street)) {
                if (street.GetElementType() != 1 || street.GetName().str() != "street") continue;
                AnsiString text;
                if (FirstChildText(street, text)) result.Streets.push_back(text);
            }
        }
    }
    if (s.adresHoofdLetters)
        for (AnsiString& street : result.Streets) street = AnsiUpperCase(street);
    if (s.plaatsHoofdLetters) result.City = AnsiUpperCase(result.City);
    return result;
}

}  // namespace Devudo
