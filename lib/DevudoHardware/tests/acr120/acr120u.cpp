// A reader library for the tests of the ACR120 driver: the seven functions
// of the vendor's library, answering what the test scripted through the
// AcrTest_ functions.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Select {
    int16_t result;
    uint8_t type;
    std::vector<uint8_t> serial;
};

std::mutex m;
int16_t openResult = 5;
int16_t closeResult = 0;
int opens = 0;
std::deque<Select> selects;
std::string writes;

}  // namespace

extern "C" {

void AcrTest_Reset() {
    std::lock_guard hold(m);
    openResult = 5;
    closeResult = 0;
    opens = 0;
    selects.clear();
    writes.clear();
}

void AcrTest_OpenResult(int16_t r) {
    std::lock_guard hold(m);
    openResult = r;
}

// A select answer, used once; without any left a select finds no tag.
void AcrTest_AddSelect(int16_t result, uint8_t type, uint8_t length, const uint8_t* serial) {
    std::lock_guard hold(m);
    selects.push_back({result, type, std::vector<uint8_t>(serial, serial + length)});
}

int AcrTest_Opens() {
    std::lock_guard hold(m);
    return opens;
}

int AcrTest_SelectsLeft() {
    std::lock_guard hold(m);
    return static_cast<int>(selects.size());
}

// The user-port states written, as "04 40 ...".
void AcrTest_Writes(char* out, int size) {
    std::lock_guard hold(m);
    std::strncpy(out, writes.c_str(), static_cast<size_t>(size - 1));
    out[size - 1] = 0;
}

int16_t ACR120_Open(int16_t port) {
    std::lock_guard hold(m);
    ++opens;
    return openResult < 0 ? openResult : static_cast<int16_t>(openResult + port);
}

int16_t ACR120_Close(int16_t) {
    std::lock_guard hold(m);
    return closeResult;
}

int16_t ACR120_ReadUserPort(int16_t, uint8_t* state) {
    *state = 0x44;
    return 0;
}

int16_t ACR120_WriteUserPort(int16_t, uint8_t state) {
    std::lock_guard hold(m);
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", state);
    writes += b;
    return 0;
}

int16_t ACR120_Select(int16_t, uint8_t* type, uint8_t* length, uint8_t* serial) {
    std::lock_guard hold(m);
    if (selects.empty()) return -3000;
    const Select s = selects.front();
    selects.pop_front();
    if (s.result != 0) return s.result;
    *type = s.type;
    *length = static_cast<uint8_t>(s.serial.size());
    std::memcpy(serial, s.serial.data(), s.serial.size());
    return 0;
}

int16_t ACR120_Login(int16_t, uint8_t, uint8_t, uint8_t, uint8_t*) {
    return 0;
}

int16_t ACR120_Read(int16_t, uint8_t block, uint8_t* data) {
    std::memset(data, block, 16);
    return 0;
}
}
