#pragma once

class QLineEdit;

// Line edits that take a number. Numbers are typed, shown and stored in one notation whatever
// the user's locale: the C locale, without group separators (which the documents would not
// read back), so "0.5" is a number in every country and "0,5" or "1,000" in none.
class NumberField
{
public:
    // Installs a validator, parented to the edit, that accepts numbers of at least `bottom`.
    static void attach(QLineEdit *edit, double bottom);
    // The edit's number when its text is acceptable and reads as a finite double.
    static bool read(const QLineEdit *edit, double *value);
};
