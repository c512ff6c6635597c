#include "Devudo/ProxyComm.h"

#include <cstdio>

#include "Devudo/ZadirSettings.h"
#include "Zelto/formats/XmlWrapper.h"
#include "Zelto/text/Getallen.h"
#include "ZeltoService/ZtLog.h"
#include "ZltCurl/HTTPResponseParser.h"
#include "ZltCurl/HttpPost.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "rtl/SysUtils.h"

namespace Devudo {

std::atomic<bool> ProxyComm::ProxyConnectieOK{false};

namespace {

using ztlib::StringList;
using Fields = StringList;

// The proxy waits up to TimeOutMsec for its transaction system; the transfer
// gets that long and a margin before it is given up as an open outcome.
constexpr int kTransferMarginMsec = 5000;

int ProxyTimeOutMsec() {
    return ZadirSettings::ReadInteger("CashRegisterProxy", "Proxy", "TimeOutMsec", 30000);
}

long TransferTimeOutMsec() {
    const int timeOut = ProxyTimeOutMsec();
    return static_cast<long>(timeOut > 0 ? timeOut : 0) + kTransferMarginMsec;
}

Fields Split(const std::string& text, char separator) {
    Fields fields;
    fields.SplitString(text, separator);
    return fields;
}

// Line mode: lines at CR, the first split at tabs. A later line's leading LF
// is the rest of a CR LF pair.
std::vector<Fields> SplitLines(const std::string& body) {
    std::vector<Fields> lines;
    for (std::string& line : Split(body, '\r')) {
        Fields fields = Split(line, '\t');
        if (!lines.empty() && !fields.empty() && !fields[0].empty() && fields[0][0] == '\n')
            fields[0].erase(0, 1);
        lines.push_back(std::move(fields));
    }
    return lines;
}

// Flat mode: the whole body at tabs. The reply parser ends every body line
// with CR LF; that last line end is no part of the last field, or an answer
// "OK<tab>" would bring back an id of CR LF instead of no id.
Fields FlatFields(std::string body) {
    if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.resize(body.size() - 2);
    return Split(body, '\t');
}

bool IsOk(const Fields& f) {
    return f.size() >= 2 && f[0] == "OK";
}
bool IsError(const Fields& f) {
    return f.size() >= 2 && f[0] == "ERROR";
}
bool StartsOk(const Fields& f) {
    return !f.empty() && f[0].compare(0, 2, "OK") == 0;
}

AnsiString Field(const Fields& f, size_t index) {
    return index < f.size() ? AnsiString(f[index]) : AnsiString();
}

ProxyError Unexpected(const std::string& body) {
    return ProxyError("", "Onverwacht antwoord: " + AnsiString(body));
}

// An amount with a point or a comma as decimal separator; 0 when not a number.
double ReadAmount(AnsiString text) {
    for (int i = 1; i <= text.Length(); i++)
        if (text[i] == '.' || text[i] == ',') text[i] = FormatSettings.DecimalSeparator;
    double value = 0;
    return TryStrToFloat(text, value) ? value : 0;
}

int ReadWhole(const AnsiString& text) {
    return StrToIntDef(text, 0);
}

// "yyyy-mm-dd hh:nn:ss" by position; the separators are not looked at.
TDateTime ReadDateTime(const AnsiString& text) {
    auto part = [&](int index, int count) {
        return static_cast<Word>(StrToInt(text.SubString(index, count)));
    };
    const Word year = part(1, 4), month = part(6, 2), day = part(9, 2);
    const Word hour = part(12, 2), minute = part(15, 2), second = part(18, 2);
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

// At most 5 decimals in the till's number format, no trailing zeros: 21, 9,5.
AnsiString VatText(double percentage) {
    AnsiString text = FloatToStrF(percentage, ffFixed, 15, 5);
    if (text.Pos(AnsiString(FormatSettings.DecimalSeparator)) > 0) {
        int end = text.Length();
        while (end > 0 && text[end] == '0') end--;
        if (end > 0 && text[end] == FormatSettings.DecimalSeparator) end--;
        text = text.SubString(1, end);
    }
    return text.Trim();
}

AnsiString Cents(double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

using LibXMLWrapper::XMLString;

XMLString X(const AnsiString& text) {
    return XMLString(text, "ISO-8859-1");
}

// The order and delivery documents: ISO-8859-1, no indentation, the root
// holding one "lines" element that fill writes the "line" elements into.
// Characters outside Latin-1 (the euro sign) come out as character references.
template <class Fill>
AnsiString Document(const char* root, Fill fill) {
    LibXMLWrapper::XMLBuffer buffer;
    {
        LibXMLWrapper::XMLWriterMemory writer(buffer, 0);
        writer.StartDocument("1.0", "ISO-8859-1", nullptr);
        writer.StartElement(X(root));
        writer.StartElement(X("lines"));
        fill(writer);
        writer.EndElement();
        writer.EndElement();
        writer.EndDocument();
    }
    return AnsiString(buffer.getContent().str());
}

AnsiString OrderDocument(const std::vector<WalletOrderRegel>& lines) {
    return Document("order", [&](LibXMLWrapper::XMLWriter& writer) {
        for (const WalletOrderRegel& line : lines) {
            writer.StartElement(X("line"));
            writer.WriteElement(X("numberOfProducts"), X(AnsiString(line.NumberOfProducts)));
            writer.WriteElement(X("productId"), X(line.ProductId));
            writer.WriteElement(X("productDescription"), X(line.ProductDescription));
            writer.WriteElement(X("totalAmount"), X(Cents(line.TotalAmount)));
            writer.WriteElement(X("vat"), X(VatText(line.VatPercentage)));
            writer.EndElement();
        }
    });
}

// One "line" per unit: a quantity of 3 sends three lines of count 1.
AnsiString DeliveryDocument(const std::vector<WalletBestelRegel>& lines) {
    return Document("delivery", [&](LibXMLWrapper::XMLWriter& writer) {
        for (const WalletBestelRegel& line : lines) {
            for (int32_t i = 0; i < line.Quantity; i++) {
                writer.StartElement(X("line"));
                writer.WriteElement(X("id"), X(AnsiString(line.Id)));
                writer.WriteElement(X("count"), X("1"));
                writer.WriteElement(X("description"), X(line.Description));
                writer.WriteElement(X("value"), X(Cents(line.Value)));
                writer.WriteElement(X("itemtype"), X("MONETARY"));
                writer.EndElement();
            }
        }
    });
}

AnsiString Esc(const AnsiString& text) {
    return ZltCurl::ZltCurlEasy::Escape(text);
}

// The body of a 200 answer. Another status is logged under the operation's
// name and refused with its text.
std::string Body(const ZltCurl::HTTPResponseParser& reply, const char* operation, const char* failureText) {
    if (reply.GetResult() != 200) {
        Log(LogError, "[ProxyComm::" + AnsiString(operation) +
                          "] Onverwacht HTTP result: " + AnsiString(reply.GetResult()));
        throw ProxyError("", failureText);
    }
    return reply.GetBody();
}

// Line mode: the lines, and the first line's fields (none for an empty body).
struct LineAnswer {
    explicit LineAnswer(std::string text) : body(std::move(text)), lines(SplitLines(body)) {
        if (!lines.empty()) first = lines[0];
    }
    std::string body;
    std::vector<Fields> lines;
    Fields first;
};

}  // namespace

ProxyComm::ProxyComm(unsigned long messageNumber) : messageNumber_(static_cast<uint32_t>(messageNumber)) {}

ProxyComm::~ProxyComm() {
    TearDown();
}

AnsiString ProxyComm::GetLaatsteActie() const {
    std::lock_guard<std::mutex> lock(actieLock_);
    return laatsteActie_;
}

void ProxyComm::SetLaatsteActie(const AnsiString& action) {
    std::lock_guard<std::mutex> lock(actieLock_);
    laatsteActie_ = action;
}

SessionData ProxyComm::GetData() const {
    std::lock_guard<std::mutex> lock(dataLock_);
    return sessionData_;
}

MessageData ProxyComm::GetMessageData() const {
    std::lock_guard<std::mutex> lock(dataLock_);
    return messageData_;
}

DeliveryDTO ProxyComm::GetDeliveryDTO() const {
    std::lock_guard<std::mutex> lock(dataLock_);
    return deliveryData_;
}

void ProxyComm::ClearSessionData() {
    Log(LogDebug, "[Proxy] ClearSessionData");
    std::lock_guard<std::mutex> lock(dataLock_);
    sessionData_ = SessionData();
}

AnsiString ProxyComm::OwnSessionId() const {
    std::lock_guard<std::mutex> lock(dataLock_);
    return sessionData_.SessionId;
}

void ProxyComm::doPost(const AnsiString& body, ZltCurl::HTTPResponseParser& reply) {
    ZltCurl::ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, baseUrl_.c_str());
    easy.SetOpt(CURLOPT_TIMEOUT_MS, TransferTimeOutMsec());
    easy.SetOpt(CURLOPT_POST, 1L);
    easy.SetOpt(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.Length()));
    easy.SetOpt(CURLOPT_POSTFIELDS, body.c_str());
    easy.SetOpt(CURLOPT_HEADER, 1L);
    ZltCurl::ZltCurlSlist headers;
    headers.Add("Expect:");
    easy.SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(headers.Handle()));
    reply.Read(easy.Perform());
}

void ProxyComm::FormPost(const std::vector<std::pair<AnsiString, AnsiString>>& vars,
                         ZltCurl::HTTPResponseParser& reply) {
    std::vector<ZltCurl::PostVar> form;
    for (const auto& [name, value] : vars) form.emplace_back(name, value);
    ZltCurl::HttpPostEx(baseUrl_, form, reply, static_cast<int>(TransferTimeOutMsec()));
}

void ProxyComm::ParseAndThrowProxyError(const StringList& fields) const {
    AnsiString message = Field(fields, 1);
    if (fields.size() > 2) message += " " + Field(fields, 2);
    AnsiString code = Field(fields, 1);
    const Fields words = Split(code.str(), ' ');
    if (words.size() >= 2) {
        code = words[0];
        message = words[1];
        for (size_t i = 2; i < words.size(); i++) message += " " + AnsiString(words[i]);
    }
    throw ProxyError(code, message);
}

void ProxyComm::Refuse(const StringList& fields, const std::string& body, const char* logOperation) const {
    if (IsError(fields)) ParseAndThrowProxyError(fields);
    if (logOperation)
        Log(LogError,
            "[ProxyComm::" + AnsiString(logOperation) + "] Onverwacht antwoord: " + AnsiString(body));
    throw Unexpected(body);
}

AnsiString ProxyComm::GetSessieInformatie() {
    Log(LogInfo, "[Proxy] GetSessieInformatie");
    SetLaatsteActie("requestSession");
    ZltCurl::HTTPResponseParser reply;
    doPost("action=requestSession", reply);
    const LineAnswer answer(
        Body(reply, "GetSessieInformatie", "Proxycomm: Onbekende fout tijdens opvragen sessie informatie"));
    if (!IsOk(answer.first)) Refuse(answer.first, answer.body);
    return Field(answer.first, 1);
}

void ProxyComm::SetWerkplekLocatie(const AnsiString& location, AnsiString& out1, AnsiString& out2) {
    Log(LogInfo, "[Proxy] SetWerkplekLocatie");
    SetLaatsteActie("updateLocation");
    out1 = "";
    out2 = "";
    AnsiString body = "action=updateLocation&location=" + Esc(location);
    if (isWallet2_) body += "&timeout=" + AnsiString(ProxyTimeOutMsec());
    ZltCurl::HTTPResponseParser reply;
    try {
        doPost(body, reply);
    } catch (const ZltCurl::ECurlError&) {
        ProxyConnectieOK = false;
        throw;
    }
    const LineAnswer answer(
        Body(reply, "SetWerkplekLocatie", "Proxycomm: Onbekende fout tijdens instellen van locatie"));
    if (!IsOk(answer.first)) Refuse(answer.first, answer.body);
    ProxyConnectieOK = true;
    out1 = Field(answer.first, 1);
    if (answer.first.size() > 2) out2 = Field(answer.first, 2);
}

std::vector<WalletUitgifteRegel> ProxyComm::GetPendingLocalDeliveries() {
    static const char* const kOperation = "GetPendingLocalDeliveries";
    Log(LogInfo, "[Proxy] GetPendingLocalDeliveries");
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "getPendingLocalDeliveries"}}, reply);
    const LineAnswer answer(
        Body(reply, kOperation, "Proxycomm: Onbekende fout tijdens ophalen van lokale bestellingen."));
    if (!IsOk(answer.first)) Refuse(answer.first, answer.body, kOperation);
    const int count = ReadWhole(Field(answer.first, 1));
    // A list shorter than announced, or a line short of its seven fields,
    // is not a list the till can hand out from.
    if (count > 0 && answer.lines.size() < static_cast<size_t>(count) + 1)
        Refuse(Fields(), answer.body, kOperation);
    std::vector<WalletUitgifteRegel> result;
    for (int i = 1; i <= count; i++) {
        const Fields& f = answer.lines[static_cast<size_t>(i)];
        if (f.size() < 7) Refuse(Fields(), answer.body, kOperation);
        WalletUitgifteRegel regel;
        regel.DeliveryItemId = Field(f, 0);
        regel.DateTime = ReadDateTime(Field(f, 1));
        regel.Number = ReadWhole(Field(f, 2));
        regel.Description = Field(f, 3);
        regel.Text2 = Field(f, 4);
        regel.Amount = ReadAmount(Field(f, 5));
        regel.Flag = Field(f, 6).SubString(1, 4) == "TRUE";
        result.push_back(regel);
    }
    return result;
}

WalletRevokableProductSales ProxyComm::GetRevokableProductSales(const AnsiString& sessionId) {
    static const char* const kOperation = "GetRevokableProductSales";
    const AnsiString id = sessionId.IsEmpty() ? OwnSessionId() : sessionId;
    Log(LogInfo, "[Proxy] GetRevokableProductSales(sessionId=" + id + ")");
    SetLaatsteActie("GetRevokableProductSales");
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "getRevokableProductSales"}, {"sessionId", id}}, reply);
    const LineAnswer answer(
        Body(reply, kOperation, "Proxycomm: Onbekende fout tijdens ophalen van crediteerbare transacties."));
    if (!IsOk(answer.first)) Refuse(answer.first, answer.body, kOperation);
    WalletRevokableProductSales result;
    result.TransactionId = Field(answer.first, 1);
    const int count = ReadWhole(Field(answer.first, 2));
    if (count > 0 && answer.lines.size() < static_cast<size_t>(count) + 1)
        Refuse(Fields(), answer.body, kOperation);
    for (int i = 1; i <= count; i++) {
        const Fields& f = answer.lines[static_cast<size_t>(i)];
        if (f.size() < 5) Refuse(Fields(), answer.body, kOperation);
        WalletOrderRegel regel;
        regel.ProductId = Field(f, 0);
        regel.ProductDescription = Field(f, 1);
        regel.VatPercentage = ReadAmount(Field(f, 2));
        regel.NumberOfProducts = ReadWhole(Field(f, 3));
        regel.TotalAmount = ReadAmount(Field(f, 4));
        result.Lines.push_back(regel);
    }
    return result;
}

bool ProxyComm::SelectDeliveryItemForHandout(AnsiString deliveryItemId) {
    static const char* const kOperation = "SelectDeliveryItemForHandout";
    Log(LogInfo, "[Proxy] SelectDeliveryItemForHandout");
    SetLaatsteActie("SelectDeliveryItemForHandout");
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "selectDeliveryItemForHandout"}, {"deliveryItemId", deliveryItemId}}, reply);
    const LineAnswer answer(Body(
        reply, kOperation, "Proxycomm: Onbekende fout tijdens selecteren van bestelling voor uitlevering."));
    if (!StartsOk(answer.first)) Refuse(answer.first, answer.body, kOperation);
    return true;
}

double ProxyComm::GetCardMaxBalance() {
    Log(LogInfo, "[Proxy] GetCardMaxBalance");
    SetLaatsteActie("GetCardMaxBalance");
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "getCardMaxBalance"}}, reply);
    const Fields f = FlatFields(Body(reply, "GetCardMaxBalance",
                                     "Proxycomm: Onbekende fout tijdens opvragen van maximaal kaartsaldo."));
    double result = 0;
    if (f.size() >= 2 && StartsOk(f)) result = ReadAmount(Field(f, 1).Trim());
    if (isWallet2_ && result == 0) result = 150;
    return result;
}

bool ProxyComm::GetOnlineStatus() {
    Log(LogInfo, "[Proxy] GetOnlineStatus");
    SetLaatsteActie("GetOnlineStatus");
    if (!isWallet2_) return false;
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "getOnlineStatus"}}, reply);
    const Fields f = FlatFields(
        Body(reply, "GetOnlineStatus", "Proxycomm: Onbekende fout tijdens opvragen van online status."));
    return f.size() >= 2 && StartsOk(f) && Field(f, 1).Trim().UpperCase() == "ONLINE";
}

AnsiString ProxyComm::MaakDelivery(const std::vector<WalletBestelRegel>& lines, AnsiString& extra) {
    extra = "";
    Log(LogInfo, "[Proxy] MaakDelivery");
    SetLaatsteActie("registerLocalDeliveryCashRegister");
    const AnsiString document = DeliveryDocument(lines);
    ZltCurl::HTTPResponseParser reply;
    FormPost({{"action", "registerLocalDeliveryCashRegister"}, {"delivery", document}}, reply);
    const std::string body =
        Body(reply, "MaakDelivery", "Proxycomm: Onbekende fout tijdens reserveren saldo.");
    const Fields f = FlatFields(body);
    if (f.size() < 2 || f[0] != "OK") Refuse(f, body, "MaakDelivery");
    if (f.size() >= 3) extra = Field(f, 2).Trim();
    return Field(f, 1);
}

AnsiString ProxyComm::PlaatsBestelling(const AnsiString& sessionId,
                                       const std::vector<WalletOrderRegel>& lines) {
    return PlaceOrder(sessionId, "", lines);
}

AnsiString ProxyComm::PlaatsCreditBestelling(const AnsiString& sessionId, const AnsiString& transactionId,
                                             const std::vector<WalletOrderRegel>& lines) {
    return PlaceOrder(sessionId, transactionId, lines);
}

AnsiString ProxyComm::PlaceOrder(const AnsiString& sessionId, const AnsiString& transactionId,
                                 const std::vector<WalletOrderRegel>& lines) {
    const AnsiString id = sessionId.IsEmpty() ? OwnSessionId() : sessionId;
    if (transactionId.IsEmpty())
        Log(LogInfo, "[Proxy] PlaatsBestelling(sessionId=" + id + ")");
    else
        Log(LogInfo,
            "[Proxy] PlaatsCreditBestelling(sessionId=" + id + ",transactionId=" + transactionId + ")");
    SetLaatsteActie("placeOrder");
    const AnsiString document = OrderDocument(lines);
    // The ids are escaped so that one holding "&" or "=" cannot add fields;
    // an id of letters, digits and "-._~" goes out as it is.
    AnsiString request = "action=placeOrder&sessionId=" + Esc(id);
    if (!transactionId.IsEmpty()) request += "&transactionId=" + Esc(transactionId);
    request += "&order=" + Esc(document);
    ZltCurl::HTTPResponseParser reply;
    doPost(request, reply);
    const std::string body =
        Body(reply, "PlaatsBestelling", "Proxycomm: Onbekende fout tijdens plaatsen van order");
    const Fields f = FlatFields(body);
    if (!IsOk(f)) Refuse(f, body);
    if (!isWallet2_) {
        Log(LogInfo, "[ProxyComm::PlaceOrder] session = SessionData()");
        std::lock_guard<std::mutex> lock(dataLock_);
        sessionData_ = SessionData();
    }
    return Field(f, 1);
}

void ProxyComm::CancelSessie(const AnsiString& sessionId) {
    Log(LogInfo, "[Proxy] CancelSessie");
    SetLaatsteActie("cancelSession");
    {
        std::lock_guard<std::mutex> lock(dataLock_);
        sessionData_ = SessionData();
    }
    ZltCurl::HTTPResponseParser reply;
    doPost("action=cancelSession&sessionId=" + Esc(sessionId), reply);
    const std::string body =
        AnsiString(Body(reply, "CancelSessie", "Proxycomm: Onbekende fout tijdens annuleren van sessie"))
            .TrimRight()
            .str();
    const Fields f = FlatFields(body);
    if (!f.empty() && f[0] == "OK") return;
    try {
        Refuse(f, body);
    } catch (const ProxyError& e) {
        // The session is gone at the proxy already: that is what was asked.
        if (e.getErrorCode() == "104") return;
        throw ProxyError(e.getErrorCode(), e.Message);
    }
}

AnsiString ProxyComm::GetCurrentProxyVersion() {
    Log(LogInfo, "[Proxy] GetCurrentProxyVersion");
    SetLaatsteActie("version");
    ZltCurl::HTTPResponseParser reply;
    doPost("action=version", reply);
    const LineAnswer answer(Body(reply, "GetCurrentProxyVersion",
                                 "Proxycomm: Onbekende fout tijdens opvragen huidige proxy versie"));
    if (!IsOk(answer.first)) Refuse(answer.first, answer.body);
    return Field(answer.first, 1);
}

double ProxyComm::GetTotaalOpWaardeerBedrag(const std::vector<WalletBestelRegel>& lines) {
    double total = 0;
    for (const WalletBestelRegel& line : lines) total += line.Quantity * line.Value;
    return rondaf(total, 2);
}

}  // namespace Devudo
