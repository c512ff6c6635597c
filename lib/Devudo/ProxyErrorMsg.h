#pragma once
// The texts the till shows the cashier for a refused wallet request, one
// function per moment the request can fail. Every text ends in
// " (FOUT <number>)." with the error code read as a whole number (0 for an
// empty or unreadable code, as in the client's own errors).
#include "Devudo/ProxyComm.h"
#include "rtl/AnsiString.h"

namespace Devudo {

// The general text for any moment.
AnsiString ProxyGetErrorMsg(const ProxyError& error);
// Before a credit; geenNetwerk adds the no-network line to the 131 text.
AnsiString ProxyGetPreCrediteringErrorMsg(const ProxyError& error, bool geenNetwerk);
AnsiString ProxyGetPostCrediteringErrorMsg(const ProxyError& error);
AnsiString ProxyGetPostBestellingErrorMsg(const ProxyError& error);
AnsiString ProxyGetPostDeliveryErrorMsg(const ProxyError& error);

}  // namespace Devudo
