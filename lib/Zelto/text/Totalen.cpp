#include "Zelto/text/Totalen.h"

#include <algorithm>

Totalen::Totalen(int levels, int columns)
    : levels_(levels), columns_(columns), values_(new double[static_cast<size_t>(levels) * columns]()) {}

Totalen::Totalen(const Totalen& other)
    : levels_(other.levels_),
      columns_(other.columns_),
      values_(new double[static_cast<size_t>(other.levels_) * other.columns_]) {
    std::copy_n(other.values_, static_cast<size_t>(levels_) * columns_, values_);
}

Totalen& Totalen::operator=(const Totalen& other) {
    if (this == &other) return *this;
    auto* copy = new double[static_cast<size_t>(other.levels_) * other.columns_];
    std::copy_n(other.values_, static_cast<size_t>(other.levels_) * other.columns_, copy);
    delete[] values_;
    values_ = copy;
    levels_ = other.levels_;
    columns_ = other.columns_;
    return *this;
}

Totalen::~Totalen() {
    delete[] values_;
}

void Totalen::Telop(int column, double amount) {
    for (int level = 0; level < levels_; ++level) values_[level * columns_ + column] += amount;
}

void Totalen::Wis(int level) {
    std::fill_n(values_, static_cast<size_t>(level + 1) * columns_, 0.0);
}

double Totalen::Waarde(int level, int column) const {
    return values_[level * columns_ + column];
}
