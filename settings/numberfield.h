#pragma once

#include <QValidator>

#include "settings/simgridunits.h"

class QLabel;
class QLineEdit;
class QWidget;

// Makes a line edit take a CPU power (a speed, at least 1), a bandwidth (at least 1) or a
// latency (a time, at least 0): a plain number in flops, bytes/s or seconds, or a number with
// one of SimGrid's units ("2Gf", "100Mbps", "10ms"). Numbers are read in the C locale whatever
// the user's: "0.5" is a number in every country, "0,5" and "1,000" in none. The validator
// never refuses a keystroke, so nothing typed vanishes; what cannot be taken is explained
// when the dialog is confirmed.
class NumberField : public QValidator
{
    Q_OBJECT

public:
    // Installs the field's validator (a child of edit) and tooltip; unitLabel, when given,
    // shows the unit of a plain number.
    static void attach(QLineEdit *edit, SimgridUnits::Kind kind, QLabel *unitLabel = nullptr);
    // The value in flops, bytes/s or seconds, when the edit's text is acceptable.
    static bool read(const QLineEdit *edit, double *value);
    // The same for a text a field of that kind holds.
    static bool read(const QString &text, SimgridUnits::Kind kind, double *value);
    // Why a field of that kind refuses the text, for a reason a user can act on (a negative
    // value, a value below the minimum, a unit that is not SimGrid's); empty for any other.
    static QString refusalReason(const QString &text, SimgridUnits::Kind kind);
    // A critical message box over parent with the dialog's own title and headline; when the
    // text was refused for a reason a user can act on, the reason stands below the headline.
    static void showRefusal(QWidget *parent, const QLineEdit *edit, const QString &title,
                            const QString &headline);
    static void showRefusal(QWidget *parent, const QString &title, const QString &headline, const QString &reason);

    State validate(QString &input, int &pos) const override;

private:
    enum Problem { NoProblem, NotANumber, UnknownUnit, Negative, BelowMinimum };

    NumberField(SimgridUnits::Kind kind, QObject *parent);
    static Problem check(const QString &text, SimgridUnits::Kind kind, double *value, QString *unit);

    SimgridUnits::Kind kind;
};
