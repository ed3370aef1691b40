/*
 * Tests the Preferences dialog against the settings store. Each test function starts from an empty
 * store in a fresh current folder through SettingsTestScope, built in init() and ended in
 * cleanup(). Each test builds a parentless dialog, drives its widgets, and then checks both the
 * store's accessors and the file as a second QSettings reads it. The number cases run once per
 * entry of locales. Any message box that OK raises must be answered by a timer set up before the
 * click, because the click blocks until the box closes.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

#include <iterator>

#include "modalanswer.h"
#include "settingstestscope.h"
#include "settings/preferences.h"
#include "settings/settingsstore.h"

using namespace ModalAnswer;

namespace {

// The check boxes of the dialog and the keys they are written to.
const struct
{
    const char *check;
    const char *key;
    // The state the dialog shows on an empty profile; freshProfileShowsDefaults expects it, and
    // cancelWritesNothing flips every box away from it.
    bool freshValue;
} checkRows[] = {
    {"openLastCheck", "config/general/openLastNetwork", true},
    {"openOutputCheck", "config/general/openOutputWindow", true},
    {"showSimProgressOutputCheck", "config/general/showSimulationProgressOutputWindow", true},
    {"showSimProgressNetworkCheck", "config/general/showSimulationProgressNetwork", true},
    {"changeNodeColorsCheck", "config/general/changeNodesColor", true},
    {"showCustomScriptCheck", "config/general/customSimulationProgress", false},
    {"showSimOutputCheck", "config/general/showSimulationOutput", true},
    {"showSimErrorsCheck", "config/general/showSimulationErrors", true},
    {"debugModeCheck", "config/general/debugMode", false},
    {"recoveryCheck", "config/general/saveRecoveryCopies", true},
};
// Ten rows, so the bit patterns of checkBoxesAreWritten use bits 0 to 9; a new row needs one more
// bit in every pattern.
constexpr int checkCount = int(std::size(checkRows));

// Index i here, in numberFields and in field(dialog, i) is the same preference: 0 CPU power, 1
// bandwidth, 2 latency.
const char *const numberKeys[] = {"config/network/defaultCPUPower", "config/network/defaultBandwidth",
                                  "config/network/defaultLatency"};
const char *const numberFields[] = {"defaultCPUPowerEdit", "defaultBandwidthEdit", "defaultLatencyEdit"};

// The raw bytes of the store's file, or empty when it cannot be opened; comparing a before and
// after copy shows any write at all, even one that rewrites an equal value.
QByteArray settingsFile()
{
    QFile file(globalSettings()->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value as another reader of the settings file sees it.
QVariant valueOnDisk(const char *key)
{
    // An invalid QVariant from here means the key is absent from the file, which
    // cancelWritesNothing relies on.
    QSettings file(globalSettings()->fileName(), QSettings::IniFormat);
    return file.value(QLatin1String(key));
}

// Finds the number field by object name; the tests dereference the result without a null check, so
// a renamed field crashes the test rather than failing it.
QLineEdit *field(Preferences &dialog, int index)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(numberFields[index]));
}

// Each number case runs under the C locale and under a locale that writes 1,5.
const char *const locales[] = {"C", "de_DE"};

} // namespace

// QtTest runs each slot after its _data slot, once per row, between init() and cleanup().
class TstPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Failing here stops the test function before anything can be written outside its fresh
    // folder.
    void init() { QVERIFY(SettingsTestScope::begin(scope)); }
    void cleanup();

    void freshProfileShowsDefaults_data();
    void freshProfileShowsDefaults();
    void invalidNumbersAreRefused_data();
    void invalidNumbersAreRefused();
    void typedNumbersAreStoredExactly_data();
    void typedNumbersAreStoredExactly();
    void confirmingUnchangedValuesKeepsThemExact_data();
    void confirmingUnchangedValuesKeepsThemExact();
    void checkBoxesAreWritten_data();
    void checkBoxesAreWritten();
    void cancelWritesNothing();
    void pageListSwitchesPages();
    void recoveryIntervalInMinutes_data();
    void recoveryIntervalInMinutes();

private:
    std::optional<SettingsTestScope> scope;
};

void TstPreferences::cleanup()
{
    // A test function may have set a de_DE default locale; it goes back to C so the next test
    // function starts from the same locale.
    QLocale::setDefault(QLocale::c());
    SettingsTestScope::end(scope);
}

void TstPreferences::freshProfileShowsDefaults_data()
{
    QTest::addColumn<QString>("locale");
    // Rows are named after the locale alone, so they are "C" and "de_DE".
    for (const char *locale : locales)
        QTest::addRow("%s", locale) << QString(locale);
}

// The same texts are expected under de_DE, so the fields do not write the default locale's decimal
// comma.
void TstPreferences::freshProfileShowsDefaults()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));

    Preferences dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
    for (const auto &row : checkRows)
        QCOMPARE(dialog.findChild<QCheckBox *>(row.check)->isChecked(), row.freshValue);
    QCOMPARE(field(dialog, 0)->text(), QString("1e+07"));
    QCOMPARE(field(dialog, 1)->text(), QString("1e+07"));
    QCOMPARE(field(dialog, 2)->text(), QString("0.0005"));
    // The validator must accept the dialog's own default texts, or the user could not confirm them
    // unchanged.
    for (int i = 0; i < 3; ++i)
        QVERIFY(field(dialog, i)->hasAcceptableInput());
    // Page 0 is the General page, as pageListSwitchesPages shows.
    QCOMPARE(dialog.ui().pagesWidget->currentIndex(), 0);
}

void TstPreferences::invalidNumbersAreRefused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("bandwidth");
    QTest::addColumn<QString>("latency");
    QTest::addColumn<QString>("text");
    // An index into numberFields: the field that must hold focus after the refusal.
    QTest::addColumn<int>("fieldAtFault");
    QTest::addColumn<QString>("detail"); // the start of the reason below the text; empty for none

    const QString cpu = "Invalid Default CPU Power.";
    const QString bandwidth = "Invalid Default Bandwidth.";
    const QString latency = "Invalid Default Latency.";
    for (const char *locale : locales) {
        const QString l(locale);
        // Prefixes each row name with the locale, for example "de_DE: bandwidth 0", and returns
        // the row so its values can be streamed in.
        auto row = [locale](const char *name) -> QTestData & { return QTest::addRow("%s: %s", locale, name); };
        row("power below 1") << l << "0.5" << "1" << "0" << cpu << 0 << "A CPU power must be at least 1 flops.";
        row("bandwidth 0") << l << "1" << "0" << "0" << bandwidth << 1 << "A bandwidth must be at least 1 byte/s.";
        row("negative latency") << l << "1" << "1" << "-0.1" << latency << 2 << "A latency cannot be negative.";
        // Power "abc" and latency "-1" are both bad, yet only the CPU message is expected: the
        // fields are checked in order and checking stops at the first fault.
        row("only the first fault") << l << "abc" << "1" << "-1" << cpu << 0 << "";
        row("empty power") << l << "" << "1" << "0" << cpu << 0 << "";
        // "1,5" is refused even under de_DE, so a stored number takes only a decimal point.
        row("decimal comma") << l << "1,5" << "1" << "0" << cpu << 0 << "";
        row("group separator") << l << "1,000" << "1" << "0" << cpu << 0 << "";
        row("latency with decimal comma") << l << "1" << "1" << "0,5" << latency << 2 << "";
        // 1e400 is beyond the range of a double and is refused, just as "inf" is in the next row.
        row("bandwidth beyond double") << l << "1" << "1e400" << "0" << bandwidth << 1 << "";
        row("infinite power") << l << "inf" << "1" << "0" << cpu << 0 << "";
        row("blank around number") << l << " 5" << "1" << "0" << cpu << 0 << "";
        // The reason given is the sign, not the unit, so "Gf" is read as a CPU unit and only the
        // negative value is refused.
        row("negative power with a unit") << l << "-1Gf" << "1" << "0" << cpu << 0
                                          << "A CPU power cannot be negative.";
        // "100Mbps" is accepted in typedNumbersAreStoredExactly, so the refusal of "MBPS" shows
        // that units are matched case-sensitively.
        row("bandwidth in bytes, wrong case") << l << "1" << "1MBPS" << "0" << bandwidth << 1
                                              << "\"MBPS\" is not a unit of bandwidth.";
        // "Mf" is a valid unit for power (as "1.5Mf" shows) but not for latency, so each field has
        // its own set of units.
        row("latency in a speed unit") << l << "1" << "1" << "5Mf" << latency << 2
                                       << "\"Mf\" is not a unit of latency.";
    }
}

void TstPreferences::invalidNumbersAreRefused()
{
    QFETCH(QString, locale);
    QFETCH(QString, power);
    QFETCH(QString, bandwidth);
    QFETCH(QString, latency);
    QFETCH(QString, text);
    QFETCH(int, fieldAtFault);
    QFETCH(QString, detail);
    QLocale::setDefault(QLocale(locale));

    // Taken before the dialog exists, so a write made while constructing it would also show up.
    const QByteArray before = settingsFile();
    Preferences dialog(nullptr);
    dialog.show();
    // A changed check box that also must not reach the file, so a refused OK stores nothing at
    // all, not even the settings that are valid.
    dialog.ui().debugModeCheck->setChecked(true);
    // setText bypasses the validators, as a value read from a damaged settings file would.
    field(dialog, 0)->setText(power);
    field(dialog, 1)->setText(bandwidth);
    field(dialog, 2)->setText(latency);
    // Counts accepted() so the test can show that OK did not accept the dialog.
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    Message message;
    // Scheduled before the click, because the click blocks in the message box until the timer
    // answers it.
    answerMessage(&message);
    // Focus is put on OK first, so the later focus check proves the dialog itself moved focus to
    // the faulty field.
    dialog.ui().okButton->setFocus();
    dialog.ui().okButton->click();

    QVERIFY(message.shown);
    QCOMPARE(message.title, QString("Preferences"));
    QCOMPARE(message.text, text);
    QVERIFY2(detail.isEmpty() ? message.detail.isEmpty() : message.detail.startsWith(detail),
             qPrintable(message.detail));
    QCOMPARE(message.icon, QMessageBox::Critical);
    QCOMPARE(message.buttons, 1);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(dialog.isVisible());
    // The dialog opens on the General page; the refusal must switch to the Network page so the
    // faulty field can be seen.
    QCOMPARE(dialog.ui().pagesWidget->currentWidget(), dialog.ui().networkPage);
    QCOMPARE(dialog.focusWidget(), field(dialog, fieldAtFault));
    QCOMPARE(settingsFile(), before);
}

void TstPreferences::typedNumbersAreStoredExactly_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<double>>("stored");

    for (const char *locale : locales) {
        const QString l(locale);
        auto row = [locale](const char *name) -> QTestData & { return QTest::addRow("%s: %s", locale, name); };
        row("fractions, latency 0") << l << QStringList{"1.5", "2.25", "0"} << QList<double>{1.5, 2.25, 0};
        // 4294967296 is 2^32, one more than the largest 32-bit unsigned value; the stored value
        // must not wrap.
        row("32-bit overflow") << l << QStringList{"4294967296", "4294967297", "0.0005"}
                               << QList<double>{4294967296.0, 4294967297.0, 0.0005};
        row("large and exact") << l << QStringList{"1e+20", "12345678901234567", "1.5e-05"}
                               << QList<double>{1e20, 12345678901234567.0, 1.5e-05};
        row("many digits") << l << QStringList{"1234567", "9876543.21", "0.000123456789"}
                           << QList<double>{1234567.0, 9876543.21, 0.000123456789};
        // "2Gf" is 2e9 flops; "100Mbps" is 100e6 bits, and 100e6 / 8 = 12.5e6 bytes/s; "10ms" is
        // 0.01 s.
        row("SimGrid units") << l << QStringList{"2Gf", "100Mbps", "10ms"} << QList<double>{2e9, 12.5e6, 0.01};
        row("binary prefix, fractions") << l << QStringList{"1.5Mf", "1.5KiBps", "50us"}
                                        << QList<double>{1.5e6, 1536, 5e-05};
        row("long units") << l << QStringList{"3flops", "8Gibps", "1.5h"}
                          << QList<double>{3, 1073741824.0, 5400};
    }
}

void TstPreferences::typedNumbersAreStoredExactly()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, typed);
    QFETCH(QList<double>, stored);
    QLocale::setDefault(QLocale(locale));

    Preferences dialog(nullptr);
    dialog.show();
    for (int i = 0; i < 3; ++i) {
        // Typed key by key rather than set with setText, so each character must pass the validator
        // as a user's would.
        field(dialog, i)->clear();
        QTest::keyClicks(field(dialog, i), typed.at(i));
        // Every character got through the validator.
        QCOMPARE(field(dialog, i)->text(), typed.at(i));
        QVERIFY(field(dialog, i)->hasAcceptableInput());
    }
    dialog.ui().okButton->click();
    // Accepted means no message box was raised. None is answered here, so a refusal would leave a
    // box for the scope's guard to close, and cleanup would then fail the test.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(defaultCPUPower(), stored.at(0));
    QCOMPARE(defaultBandwidth(), stored.at(1));
    QCOMPARE(defaultLatency(), stored.at(2));
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // The value is read back as text and parsed, so the file must hold a number that gives
        // back exactly the same double.
        QCOMPARE(valueOnDisk(numberKeys[i]).toString().toDouble(&ok), stored.at(i));
        QVERIFY(ok);
    }
}

void TstPreferences::confirmingUnchangedValuesKeepsThemExact_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("shown");

    // The expected texts carry as many digits as each value needs: six for 0.0005, seven for
    // 1234567, and seventeen for the largest double.
    QTest::addRow("six digits suffice") << QList<double>{120.0, 1e7, 0.0005}
                                        << QStringList{"120", "1e+07", "0.0005"};
    QTest::addRow("seven digits") << QList<double>{1234567.0, 7654321.0, 0.1234567}
                                  << QStringList{"1234567", "7654321", "0.1234567"};
    QTest::addRow("beyond 32 bits") << QList<double>{4294967296.0, 1e15 + 1, 2.5e-7}
                                    << QStringList{"4294967296", "1000000000000001", "2.5e-07"};
    QTest::addRow("huge") << QList<double>{1.7976931348623157e308, 1e300, 1e-300}
                          << QStringList{"1.7976931348623157e+308", "1e+300", "1e-300"};
}

void TstPreferences::confirmingUnchangedValuesKeepsThemExact()
{
    QFETCH(QList<double>, values);
    QFETCH(QStringList, shown);

    // Stored before the dialog is built, since it is the constructor that fills the fields from
    // the store.
    setDefaultCPUPower(values.at(0));
    setDefaultBandwidth(values.at(1));
    setDefaultLatency(values.at(2));

    Preferences dialog(nullptr);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(field(dialog, i)->text(), shown.at(i));
        QVERIFY(field(dialog, i)->hasAcceptableInput());
    }
    dialog.show();
    // OK is clicked without any edit: the text shown must parse back to the exact double stored,
    // or confirming would quietly change the preference.
    dialog.ui().okButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(defaultCPUPower(), values.at(0));
    QCOMPARE(defaultBandwidth(), values.at(1));
    QCOMPARE(defaultLatency(), values.at(2));
}

void TstPreferences::checkBoxesAreWritten_data()
{
    QTest::addColumn<int>("pattern"); // bit i is the state of checkRows[i]
    // Bits 5 (showCustomScriptCheck) and 8 (debugModeCheck) are clear, matching the two rows whose
    // freshValue is false.
    QTest::addRow("as on a fresh profile") << 0b1011011111;
    QTest::addRow("all on") << 0b1111111111;
    QTest::addRow("all off") << 0;
    QTest::addRow("alternating") << 0b0101010101;
    QTest::addRow("alternating the other way") << 0b1010101010;
}

void TstPreferences::checkBoxesAreWritten()
{
    QFETCH(int, pattern);

    Preferences dialog(nullptr);
    dialog.show();
    for (int i = 0; i < checkCount; ++i)
        dialog.findChild<QCheckBox *>(checkRows[i].check)->setChecked(pattern & (1 << i));
    dialog.ui().okButton->click();

    // Every preference reaches the file, changed or not.
    for (int i = 0; i < checkCount; ++i) {
        QVERIFY2(valueOnDisk(checkRows[i].key).isValid(), checkRows[i].key);
        QCOMPARE(valueOnDisk(checkRows[i].key).toBool(), bool(pattern & (1 << i)));
    }
    // The number fields were never touched, yet their keys must be written too.
    for (const char *key : numberKeys)
        QVERIFY2(valueOnDisk(key).isValid(), key);

    // And the next dialog shows what was written.
    Preferences next(nullptr);
    for (int i = 0; i < checkCount; ++i)
        QCOMPARE(next.findChild<QCheckBox *>(checkRows[i].check)->isChecked(), bool(pattern & (1 << i)));
}

void TstPreferences::cancelWritesNothing()
{
    // Every box is flipped and the power is changed, so a write of any kind would appear in the
    // file.
    Preferences dialog(nullptr);
    dialog.show();
    for (const auto &row : checkRows)
        dialog.findChild<QCheckBox *>(row.check)->setChecked(!row.freshValue);
    field(dialog, 0)->setText("5");
    dialog.ui().cancelButton->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // The scope starts from an empty store, so after Cancel each key must still be absent from the
    // file.
    for (const auto &row : checkRows)
        QVERIFY2(!valueOnDisk(row.key).isValid(), row.key);
    for (const char *key : numberKeys)
        QVERIFY2(!valueOnDisk(key).isValid(), key);
}

void TstPreferences::pageListSwitchesPages()
{
    Preferences dialog(nullptr);
    dialog.show();
    QListWidget *list = dialog.ui().listWidget;
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("General"));
    QCOMPARE(list->item(1)->text(), QString("Network"));

    list->setCurrentRow(1);
    QCOMPARE(dialog.ui().pagesWidget->currentWidget(), dialog.ui().networkPage);
    QVERIFY(field(dialog, 0)->isVisible());
    // Beside each number, the unit of a plain number.
    const char *const units[] = {"flops", "bytes/s", "seconds"};
    for (int i = 0; i < 3; ++i) {
        // "defaultCPUPowerEdit" becomes "defaultCPUPowerUnitLabel", and likewise for the other two
        // fields.
        const QString name = QString(numberFields[i]).replace("Edit", "UnitLabel");
        auto *unit = dialog.findChild<QLabel *>(name);
        QVERIFY2(unit && unit->isVisible(), qPrintable(name));
        QCOMPARE(unit->text(), QString(units[i]));
        // Both rectangles are mapped into dialog coordinates, since a field and its label may sit
        // in different parent widgets.
        const QRect fieldRect(field(dialog, i)->mapTo(&dialog, QPoint()), field(dialog, i)->size());
        const QRect unitRect(unit->mapTo(&dialog, QPoint()), unit->size());
        QVERIFY(unitRect.left() > fieldRect.right());
        // The label starts right of the field and overlaps it vertically, so it sits on the same
        // row.
        QVERIFY(unitRect.top() < fieldRect.bottom() && unitRect.bottom() > fieldRect.top());
    }
    // OK and Cancel stay visible on both pages, so they lie outside the stacked pages.
    QVERIFY(dialog.ui().okButton->isVisible());
    list->setCurrentRow(0);
    QCOMPARE(dialog.ui().pagesWidget->currentWidget(), dialog.ui().generalPage);
    QVERIFY(dialog.ui().okButton->isVisible());
    QVERIFY(dialog.ui().cancelButton->isVisible());
}

// The interval is stored in seconds and shown in whole minutes, rounded up; the field is
// usable only while copies are written.
void TstPreferences::recoveryIntervalInMinutes_data()
{
    QTest::addColumn<QVariant>("storedSeconds"); // invalid: nothing stored
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("shownMinutes");
    QTest::addColumn<int>("typedMinutes");
    // With nothing stored the spin box shows 1; 5 minutes is then stored as 5 × 60 = 300 seconds.
    QTest::addRow("fresh profile: every minute") << QVariant() << true << 1 << 5;
    // 90 s is 1.5 minutes, which rounds up to 2.
    QTest::addRow("90 seconds show as 2 minutes") << QVariant(90) << true << 2 << 2;
    // 5 s rounds up to 1 minute; typing 60 minutes then stores 3600 s.
    QTest::addRow("a few seconds show as 1 minute") << QVariant(5) << true << 1 << 60;
    // 600 s shows as 10 minutes even while the spin box is disabled, and 3 minutes is still stored
    // as 180 s.
    QTest::addRow("switched off") << QVariant(600) << false << 10 << 3;
}

void TstPreferences::recoveryIntervalInMinutes()
{
    QFETCH(QVariant, storedSeconds);
    QFETCH(bool, enabled);
    QFETCH(int, shownMinutes);
    QFETCH(int, typedMinutes);
    if (storedSeconds.isValid())
        setRecoveryCopyInterval(storedSeconds.toInt());
    setSaveRecoveryCopies(enabled);

    Preferences dialog(nullptr);
    dialog.show();
    QSpinBox *minutes = dialog.ui().recoveryIntervalSpin;
    QCOMPARE(minutes->value(), shownMinutes);
    QCOMPARE(minutes->isEnabled(), enabled);
    // The check box is toggled away and then back, so the spin box must follow it both ways, and
    // the state finally saved equals enabled.
    dialog.ui().recoveryCheck->setChecked(!enabled);
    QCOMPARE(minutes->isEnabled(), !enabled);
    dialog.ui().recoveryCheck->setChecked(enabled);

    minutes->setValue(typedMinutes);
    dialog.ui().okButton->click();
    // The spin box's minutes are multiplied by 60, so the file holds seconds.
    QCOMPARE(valueOnDisk("config/general/recoveryCopyInterval").toInt(), typedMinutes * 60);
    QCOMPARE(valueOnDisk("config/general/saveRecoveryCopies").toBool(), enabled);
}

// QTEST_MAIN creates the QApplication that the dialogs and modal timers need, then runs the slots.
QTEST_MAIN(TstPreferences)
#include "tst_preferences.moc"
