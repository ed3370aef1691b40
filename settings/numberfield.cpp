#include "settings/numberfield.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QtMath>

namespace {

QLocale numberLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

void NumberField::attach(QLineEdit *edit, double bottom)
{
    auto *validator = new QDoubleValidator(edit);
    validator->setBottom(bottom);
    validator->setLocale(numberLocale());
    edit->setValidator(validator);
}

bool NumberField::read(const QLineEdit *edit, double *value)
{
    if (!edit->hasAcceptableInput())
        return false;
    bool ok = false;
    *value = numberLocale().toDouble(edit->text(), &ok);
    return ok && qIsFinite(*value);
}
