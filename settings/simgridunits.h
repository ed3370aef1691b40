#pragma once

#include <QString>

// Reads a number the way SimGrid 3.32 reads the values of its platform files: a number in the
// C locale, then, written right after it, an optional unit of the value's kind.
//   speed      f, flops, and f after a decimal prefix k M G T P E Z Y (2Gf); no binary prefix
//   bandwidth  Bps (bytes per second) and bps (bits, 8 to a byte), each also after a decimal
//              prefix k M G T P E Z Y or a binary one Ki Mi Gi Ti Pi Ei Zi Yi (1.5GBps, 100Mbps)
//   time       s, ms, us, ns, ps, m (minute), h, d, w (10ms, 50us)
// Units are case-sensitive ("1KBps" and "1gf" are not SimGrid's). A plain number is in
// flops, bytes per second or seconds. Unlike SimGrid, blanks and hexadecimal are not read.
class SimgridUnits
{
public:
    enum Kind { Speed, Bandwidth, Time };
    enum Status {
        Read,        // value holds the number in flops, bytes/s or seconds
        NotANumber,  // no number at the start, something other than a unit after it, or a
                     // value beyond a double
        UnknownUnit, // a number followed by a word that is not a unit of this kind (unit)
    };

    struct Reading
    {
        Status status = NotANumber;
        double value = 0;
        QString unit; // as typed, when there was one
    };

    static Reading read(const QString &text, Kind kind);
};
