#include "Zelto/articles/Keten.h"

#include <algorithm>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"

namespace ztlib {

KetenLoop::KetenLoop(const RecordCacheImpl& cache, int32_t gereserveerd)
    : m_Cache(cache), m_Gereserveerd(gereserveerd), m_Aantal(cache.RecordCount()) {}

KetenLoop::KetenLoop(const RecordCacheImpl& cache, int year, int32_t gereserveerd)
    : m_Cache(cache), m_Gereserveerd(gereserveerd), m_Aantal(cache.RecordCount(year)) {}

void KetenLoop::Stap(int32_t nr, const char* operatie) {
    if (nr <= m_Gereserveerd || nr > m_Aantal || ++m_Stappen > m_Aantal)
        throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << m_Cache.GetFileName(),
                         ZT_OPERATION_LOCATION(operatie));
}

void SchrijfNaamVeld(char* veld, int max, const AnsiString& naam) {
    const size_t n = std::min<size_t>(static_cast<size_t>(max), naam.str().size());
    std::memcpy(veld, naam.c_str(), n);
    veld[n] = '\0';
}

AnsiString LeesNaamVeld(const char* veld, size_t grootte) {
    const void* nul = std::memchr(veld, '\0', grootte);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - veld) : grootte;
    return AnsiString(std::string(veld, n));
}

}  // namespace ztlib
