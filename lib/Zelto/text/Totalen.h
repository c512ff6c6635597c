#pragma once
// Running totals for lists with group breaks: an amount is added to a column
// on every level at once, and clearing a level clears all lower levels too.
// Levels and columns are not checked; callers stay within the table.

class Totalen {
public:
    Totalen(int levels, int columns);
    Totalen(const Totalen& other);
    Totalen& operator=(const Totalen& other);
    ~Totalen();

    void Telop(int column, double amount);
    // Levels 0 up to and including level become 0.
    void Wis(int level);
    double Waarde(int level, int column) const;

private:
    int levels_;
    int columns_;
    double* values_;  // level after level
};
