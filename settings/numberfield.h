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
    // A critical message box over parent with the dialog's own title and headline; when the
    // text was refused for a reason a user can act on (a negative value, a value below the
    // minimum, a unit that is not SimGrid's), the reason stands below the headline.
    static void showRefusal(QWidget *parent, const QLineEdit *edit, const QString &title,
                            const QString &headline);

    State validate(QString &input, int &pos) const override;

private:
    enum Problem { NoProblem, NotANumber, UnknownUnit, Negative, BelowMinimum };

    NumberField(SimgridUnits::Kind kind, QObject *parent);
    Problem check(const QString &text, double *value, QString *unit) const;
    QString reason(const QString &text) const;

    SimgridUnits::Kind kind;
};
