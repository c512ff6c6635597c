#pragma once
// Sets the running product's name for a test and gives the previous name
// back when it goes, whichever way the test ends.
#include "Zelto/settings/Config.h"

namespace zttest {

class ProductNameGuard {
public:
    ProductNameGuard() : m_Saved(ztlib::g_ProductName) {}
    explicit ProductNameGuard(const AnsiString& name) : m_Saved(ztlib::g_ProductName) { Set(name); }
    ~ProductNameGuard() { ztlib::g_ProductName = m_Saved; }
    // A fixture's SetUp names the product where its order of steps needs it.
    void Set(const AnsiString& name) { ztlib::g_ProductName = name; }
    ProductNameGuard(const ProductNameGuard&) = delete;
    ProductNameGuard& operator=(const ProductNameGuard&) = delete;

private:
    AnsiString m_Saved;
};

}  // namespace zttest
