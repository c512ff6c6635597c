#include "Zelto/text/Controle.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/text/Getallen.h"

namespace ztlib {

namespace {

bool AllDigits(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Moves the zero-terminated digits at `digits` right so that there are `count`
// of them, filling with "0" in front; longer runs stay as they are.
void PadDigits(char* digits, size_t count) {
    size_t length = std::strlen(digits);
    if (length >= count) return;
    size_t shift = count - length;
    std::memmove(digits + shift, digits, length + 1);
    std::memset(digits, '0', shift);
}

}  // namespace

bool ElfTest(char* out, size_t outSize, const char* account) {
    if (outSize == 0) return false;
    out[0] = '\0';
    // The normalised text is measured before anything is written, so a number
    // that does not fit leaves the buffer empty instead of cut.
    std::string number;
    for (const char* p = account; p != nullptr && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9')
            number += *p;
        else if (*p == 'P' && number.empty())
            number.push_back('P');
    }
    // Padding makes ten characters: "P" and nine digits, or ten digits.
    const size_t padded = number.empty() ? 0 : std::max<size_t>(number.size(), 10);
    if (padded + 1 > outSize) return false;
    std::memcpy(out, number.c_str(), number.size() + 1);
    if (number.empty()) return false;

    if (number[0] == 'P') {
        bool anyNonZero = false;
        for (const char* d = out + 1; *d != '\0'; ++d)
            if (*d != '0') anyNonZero = true;
        if (!anyNonZero) return false;
        PadDigits(out + 1, 9);
        return true;
    }
    PadDigits(out, 10);
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += (10 - i) * (out[i] - '0');
    return sum % 11 == 0;
}

bool ElfTest(char* out, const char* account) {
    return ElfTest(out, 11, account);
}

int BerekenModulus11(const std::string& digits) {
    int n = static_cast<int>(digits.size());
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += (n + 1 - i) * (digits[i] - '0');
    return sum % 11;
}

char GewogenModulus11(const std::string& digits) {
    static const int kWeights[10] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1};
    int sum = 0;
    int k = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++k) sum += kWeights[k % 10] * (*it - '0');
    int c = 11 - sum % 11;
    if (c == 10) c = 1;
    if (c == 11) c = 0;
    return static_cast<char>('0' + c);
}

bool TestBeconNummer(const std::string& text) {
    if (text.size() != 6 || !AllDigits(text)) return false;
    return text[5] - '0' == BerekenModulus11(text.substr(0, 5)) % 10;
}

bool TestSofiNummer(const std::string& text) {
    if (text.size() != 9 || !AllDigits(text)) return false;
    if (text.compare(0, 3, "000") == 0) return false;
    int r = BerekenModulus11(text.substr(0, 8));
    if (r == 10) return false;
    return text[8] - '0' == r;
}

bool TestBTWidentNr(const std::string& text) {
    if (text.size() != 12) return false;
    if (!TestSofiNummer(text.substr(0, 9))) return false;
    if (text[9] != 'B') return false;
    if (!AllDigits(text.substr(10, 2))) return false;
    return text.compare(10, 2, "00") != 0;
}

double RondafVeelvoud(double value, double step) {
    // A zero step would turn every amount into NaN and spread through the books.
    ZT_PRECONDITION(step != 0);
    return step * std::floor(value / step + 0.5);
}

void VerdeelBedrag(double amount, const std::vector<double>& percentages, std::vector<double>& parts) {
    parts.clear();
    double total = rondaf(amount, 2);
    double sum = 0.0;
    for (size_t i = 0; i + 1 < percentages.size(); ++i) {
        double part = rondaf(percentages[i] * total * 0.01, 2);
        parts.push_back(part);
        sum = rondaf(sum + part, 2);
    }
    parts.push_back(rondaf(total - sum, 2));
}

}  // namespace ztlib
