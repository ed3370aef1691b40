/*
 * Validates and reads numbers of a SimGrid kind, with or without a unit. check is the single judge
 * of a text: SimgridUnits::read parses it, then the sign and the kind's minimum are tested in that
 * order. validate, both read overloads and refusalReason all go through check, so the live field,
 * the dialog's confirmation and the message shown agree on what is accepted. Each kind's minimum,
 * unit and messages come from kindTexts, indexed by the kind.
 */
#include "settings/numberfield.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// What each kind of field holds in this application, and its words.
struct KindText
{
    double minimum;
    const char *unit;
    const char *toolTip;
    const char *negative;
    const char *belowMinimum;
    const char *unknownUnit;
};

// Rows are indexed by SimgridUnits::Kind, so they must follow the kinds' order: CPU power,
// bandwidth, latency. The strings are marked in the "NumberField" context, which is the context tr
// uses below. With a latency minimum of 0, any value below it is already Negative, so the latency
// row's null below-minimum text is never reached.
const KindText kindTexts[] = {
    {1, QT_TRANSLATE_NOOP("NumberField", "flops"),
     QT_TRANSLATE_NOOP("NumberField", "In flops, or with a SimGrid unit: 2Gf, 500Mf"),
     QT_TRANSLATE_NOOP("NumberField", "A CPU power cannot be negative."),
     QT_TRANSLATE_NOOP("NumberField", "A CPU power must be at least 1 flops."),
     QT_TRANSLATE_NOOP("NumberField", "\"%1\" is not a unit of CPU power. Write f or flops, with k, M, "
                                      "G, T, P, E, Z or Y before f (as in 2Gf).")},
    {1, QT_TRANSLATE_NOOP("NumberField", "bytes/s"),
     QT_TRANSLATE_NOOP("NumberField", "In bytes per second, or with a SimGrid unit: 1.5GBps, 100Mbps"),
     QT_TRANSLATE_NOOP("NumberField", "A bandwidth cannot be negative."),
     QT_TRANSLATE_NOOP("NumberField", "A bandwidth must be at least 1 byte/s."),
     QT_TRANSLATE_NOOP("NumberField", "\"%1\" is not a unit of bandwidth. Write Bps for bytes or bps "
                                      "for bits per second, with k, M, G, T, P, E, Z, Y or Ki, Mi, "
                                      "Gi, Ti, Pi, Ei, Zi, Yi before them (as in 1.5GBps or "
                                      "100Mbps).")},
    {0, QT_TRANSLATE_NOOP("NumberField", "seconds"),
     QT_TRANSLATE_NOOP("NumberField", "In seconds, or with a SimGrid unit: 10ms, 50us"),
     QT_TRANSLATE_NOOP("NumberField", "A latency cannot be negative."), nullptr,
     QT_TRANSLATE_NOOP("NumberField", "\"%1\" is not a unit of latency. Write s, ms, us, ns, ps, m, "
                                      "h, d or w (as in 10ms or 50us).")},
};

} // namespace

NumberField::NumberField(SimgridUnits::Kind kind, QObject *parent)
    : QValidator(parent)
    , kind(kind)
{
}

void NumberField::attach(QLineEdit *edit, SimgridUnits::Kind kind, QLabel *unitLabel)
{
    // The validator is a child of edit and is deleted with it.
    edit->setValidator(new NumberField(kind, edit));
    // The tooltip shows examples of accepted units for the kind.
    edit->setToolTip(tr(kindTexts[kind].toolTip));
    if (unitLabel)
        unitLabel->setText(tr(kindTexts[kind].unit));
}

NumberField::Problem NumberField::check(const QString &text, SimgridUnits::Kind kind, double *value, QString *unit)
{
    const SimgridUnits::Reading reading = SimgridUnits::read(text, kind);
    *unit = reading.unit;
    // On these two failures *value is left untouched.
    if (reading.status == SimgridUnits::NotANumber)
        return NotANumber;
    if (reading.status == SimgridUnits::UnknownUnit)
        return UnknownUnit;
    *value = reading.value;
    // The sign is tested before the minimum: for a bandwidth, -5 gives Negative, 0.5 gives
    // BelowMinimum, and 0 is accepted as a latency.
    if (reading.value < 0)
        return Negative;
    if (reading.value < kindTexts[kind].minimum)
        return BelowMinimum;
    return NoProblem;
}

QValidator::State NumberField::validate(QString &input, int &) const
{
    double value = 0;
    QString unit;
    // Invalid is never returned, so no keystroke is refused; an unacceptable text stays
    // Intermediate and the edit reports no acceptable input.
    return check(input, kind, &value, &unit) == NoProblem ? Acceptable : Intermediate;
}

bool NumberField::read(const QLineEdit *edit, double *value)
{
    // An edit without a NumberField validator yields null here, and read then returns false.
    const auto *field = qobject_cast<const NumberField *>(edit->validator());
    return field && read(edit->text(), field->kind, value);
}

bool NumberField::read(const QString &text, SimgridUnits::Kind kind, double *value)
{
    QString unit;
    return check(text, kind, value, &unit) == NoProblem;
}

QString NumberField::refusalReason(const QString &text, SimgridUnits::Kind kind)
{
    double value = 0;
    QString unit;
    switch (check(text, kind, &value, &unit)) {
    case UnknownUnit:
        // %1 becomes the unit read from the text, so the message quotes what the user typed.
        return tr(kindTexts[kind].unknownUnit).arg(unit);
    case Negative:
        return tr(kindTexts[kind].negative);
    case BelowMinimum:
        return tr(kindTexts[kind].belowMinimum);
    // NotANumber lands here, and so does NoProblem.
    default:
        // Text that is no number at all gets the dialog's own message alone.
        return QString();
    }
}

void NumberField::showRefusal(QWidget *parent, const QLineEdit *edit, const QString &title,
                              const QString &headline)
{
    const auto *field = qobject_cast<const NumberField *>(edit->validator());
    // An edit without a NumberField still gets the box, only without a reason.
    showRefusal(parent, title, headline, field ? refusalReason(edit->text(), field->kind) : QString());
}

void NumberField::showRefusal(QWidget *parent, const QString &title, const QString &headline, const QString &why)
{
    QMessageBox box(QMessageBox::Critical, title, headline, QMessageBox::Ok, parent);
    if (!why.isEmpty()) {
        box.setInformativeText(why);
        // A message box is as wide as its first line, and a reason wrapped to the width of
        // "Invalid Bandwidth." is hard to read: give it room for a few words a line.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
            grid->addItem(new QSpacerItem(380, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                          1, grid->columnCount());
    }
    box.exec();
}
