#include "ZeltoUtility/ZtCriticalSection.h"

namespace ZeltoUtility {

ZtCriticalSection::ZtCriticalSection() {
    InitializeCriticalSection(&cs_);
}

ZtCriticalSection::~ZtCriticalSection() {
    DeleteCriticalSection(&cs_);
}

void ZtCriticalSection::Enter() {
    EnterCriticalSection(&cs_);
}

void ZtCriticalSection::Leave() {
    LeaveCriticalSection(&cs_);
}

}  // namespace ZeltoUtility
