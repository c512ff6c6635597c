#pragma once
// The till's client of the cash-register (wallet) proxy: form posts answered
// with tab-separated text, and a small HTTP server on the till through which
// the proxy pushes session, delivery and message data back.
//
// Thread rules: requests block the calling thread (the window thread or a
// wallet worker thread). The callback server's worker threads write the
// session, delivery and message data under dataLock_ and wake the main form
// by a posted message; readers copy the data under the same lock. No request
// is made while the lock is held.
//
// Open outcomes: a placeOrder or registerLocalDeliveryCashRegister that fails
// in the transport (ZltCurl::ECurlError, a time-out included) may have been
// carried out by the proxy. Only a ProxyError means the proxy refused.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Zelto/files/Bestanden.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

struct mg_context;
struct mg_connection;
struct mg_request_info;

namespace ZltCurl {
class HTTPResponseParser;
}

namespace Devudo {

class SessionData {
public:
    SessionData() = default;
    SessionData(const AnsiString& sessionId, double balance, const AnsiString& message)
        : SessionId(sessionId), Balance(balance), Message(message) {}
    // The proxy reports a blocked wallet by this message text.
    bool IsGeblokkeerd() const { return Message == "card_blocked"; }
    AnsiString SessionId;
    double Balance = 0;
    AnsiString Message;
};

class MessageData {
public:
    MessageData() = default;
    MessageData(const AnsiString& message, const AnsiString& messageCode)
        : Message(message), MessageCode(messageCode) {}
    AnsiString Message;
    AnsiString MessageCode;
};

class DeliveryItem {
public:
    DeliveryItem() = default;
    DeliveryItem(const AnsiString& deliveryItemId, bool flag) : DeliveryItemId(deliveryItemId), Flag(flag) {}
    AnsiString DeliveryItemId;
    bool Flag = false;
};

class DeliveryDTO {
public:
    DeliveryDTO() = default;
    DeliveryDTO(const std::vector<DeliveryItem>& items, double balance, const AnsiString& walletId)
        : Items(items), Balance(balance), WalletId(walletId) {}
    std::vector<DeliveryItem> Items;
    double Balance = 0;
    AnsiString WalletId;
};

class WalletOrderRegel {
public:
    WalletOrderRegel() = default;
    WalletOrderRegel(int32_t numberOfProducts, const AnsiString& productId,
                     const AnsiString& productDescription, double totalAmount, double vatPercentage)
        : NumberOfProducts(numberOfProducts),
          ProductId(productId),
          ProductDescription(productDescription),
          TotalAmount(totalAmount),
          VatPercentage(vatPercentage) {}
    int32_t NumberOfProducts = 0;
    AnsiString ProductId;
    AnsiString ProductDescription;
    double TotalAmount = 0;
    double VatPercentage = 0;
};

class WalletBestelRegel {
public:
    WalletBestelRegel() = default;
    WalletBestelRegel(int32_t id, int32_t quantity, const AnsiString& description, double value)
        : Id(id), Quantity(quantity), Description(description), Value(value) {}
    int32_t Id = 0;
    int32_t Quantity = 0;
    AnsiString Description;
    double Value = 0;  // of one unit
};

class WalletUitgifteRegel {
public:
    WalletUitgifteRegel() = default;
    AnsiString DeliveryItemId;
    int32_t Number = 0;
    AnsiString Description;
    double Amount = 0;
    AnsiString Text2;
    TDateTime DateTime = 0;
    bool Flag = false;
};

class WalletRevokableProductSales {
public:
    WalletRevokableProductSales() = default;
    AnsiString TransactionId;
    std::vector<WalletOrderRegel> Lines;
};

// An error answer of the proxy (its code and text), or a failure the client
// found itself (empty code): an unexpected answer or HTTP status.
class ProxyError : public Exception {
public:
    ProxyError(const AnsiString& errorCode, const AnsiString& message)
        : Exception(message), errorCode_(errorCode) {}
    const char* ClassName() const override { return "ProxyError"; }
    AnsiString getErrorCode() const { return errorCode_; }

private:
    AnsiString errorCode_;
};

class ProxyComm {
public:
    // The events the callback server hands to Callback: a new request, or
    // anything else (the server then does its own handling, such as logging).
    enum ServerEvent { NewRequest, OtherEvent };

    explicit ProxyComm(unsigned long messageNumber);
    ~ProxyComm();
    ProxyComm(const ProxyComm&) = delete;
    ProxyComm& operator=(const ProxyComm&) = delete;

    // Starts the callback server on port; a port that cannot be opened leaves
    // no server and raises nothing. While the base URL's host is this machine
    // (empty, "localhost", 127.0.0.1, ::1) the server listens on 127.0.0.1
    // only; otherwise on every interface, answering only the proxy host's
    // addresses. SetBaseUrl restarts a running server when that rule changes.
    void Setup(uint16_t port);
    void TearDown();
    static void* Callback(ServerEvent event, mg_connection* connection, const mg_request_info* request);
    void* HandleRequest(ServerEvent event, mg_connection* connection, const mg_request_info* request);

    void SetBaseUrl(const AnsiString& url);
    void SetConfirmWalletHandout(bool confirm) { confirmWalletHandout_ = confirm; }
    bool GetConfirmWalletHandout() const { return confirmWalletHandout_; }
    void SetIsWallet2(bool wallet2) { isWallet2_ = wallet2; }
    bool IsWallet2() const { return isWallet2_; }
    static bool GetStatusLaatsteConnectie() { return ProxyConnectieOK; }
    AnsiString GetLaatsteActie() const;

    SessionData GetData() const;
    MessageData GetMessageData() const;
    DeliveryDTO GetDeliveryDTO() const;
    void ClearSessionData();

    AnsiString GetSessieInformatie();
    void SetWerkplekLocatie(const AnsiString& location, AnsiString& out1, AnsiString& out2);
    std::vector<WalletUitgifteRegel> GetPendingLocalDeliveries();
    WalletRevokableProductSales GetRevokableProductSales(const AnsiString& sessionId);
    bool SelectDeliveryItemForHandout(AnsiString deliveryItemId);
    double GetCardMaxBalance();
    bool GetOnlineStatus();
    AnsiString MaakDelivery(const std::vector<WalletBestelRegel>& lines, AnsiString& extra);
    AnsiString PlaatsBestelling(const AnsiString& sessionId, const std::vector<WalletOrderRegel>& lines);
    AnsiString PlaatsCreditBestelling(const AnsiString& sessionId, const AnsiString& transactionId,
                                      const std::vector<WalletOrderRegel>& lines);
    void CancelSessie(const AnsiString& sessionId);
    AnsiString GetCurrentProxyVersion();
    static double GetTotaalOpWaardeerBedrag(const std::vector<WalletBestelRegel>& lines);

    AnsiString PlaceOrder(const AnsiString& sessionId, const AnsiString& transactionId,
                          const std::vector<WalletOrderRegel>& lines);
    [[noreturn]] void ParseAndThrowProxyError(const ztlib::StringList& fields) const;
    void doPost(const AnsiString& body, ZltCurl::HTTPResponseParser& reply);

    // Shared by every client: true after an answered location request, false
    // after one that failed in the transport.
    static std::atomic<bool> ProxyConnectieOK;

    // Largest callback body accepted, in bytes.
    static constexpr int64_t MaxCallbackBody = 64 * 1024;

private:
    void SetLaatsteActie(const AnsiString& action);
    // An answer that is not a success: the proxy's error, or the unexpected
    // answer (first logged under logOperation when one is given).
    [[noreturn]] void Refuse(const ztlib::StringList& fields, const std::string& body,
                             const char* logOperation = nullptr) const;
    AnsiString OwnSessionId() const;
    void FormPost(const std::vector<std::pair<AnsiString, AnsiString>>& vars,
                  ZltCurl::HTTPResponseParser& reply);
    void StartServer();
    void StopServer();

    SessionData sessionData_;
    DeliveryDTO deliveryData_;
    MessageData messageData_;
    mg_context* server_ = nullptr;
    AnsiString baseUrl_;
    bool confirmWalletHandout_ = false;
    uint32_t messageNumber_;
    AnsiString laatsteActie_;
    bool isWallet2_ = false;

    mutable std::mutex dataLock_;
    mutable std::mutex actieLock_;
    uint16_t port_ = 0;
    AnsiString serverRule_;  // the listening rule the running server was started with
};

}  // namespace Devudo
