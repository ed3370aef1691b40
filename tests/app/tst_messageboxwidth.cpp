/*
 * Checks that the MessageBoxWidth event filter, installed on the application, makes a message box
 * at least as wide as its title needs. It covers boxes built directly and boxes that a QMessageBox
 * static function opens. MessageBoxWidth::titleWidth gives the width needed, and shownWidth gives
 * the width a box takes once shown. Each check installs the filter just before a box is shown and
 * removes it afterwards.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/messageboxwidth.h"

// Message boxes wide enough for their titles, so that a window manager shows them whole.
class TstMessageBoxWidth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxesHoldTheirTitles_data();
    void boxesHoldTheirTitles();
    void boxesOfTheStaticFunctionsToo();
};

namespace {

// Builds a critical box with one Ok button and shows it, so the width it returns is the one the
// box has after show. The box is destroyed on return, so each call measures a fresh box under
// whatever filters are installed at that moment.
int shownWidth(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.show();
    return box.width();
}

} // namespace

void TstMessageBoxWidth::boxesHoldTheirTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("narrowAlone"); // narrower than its title without the filter
    QTest::addRow("a property dialog's refusal") << "Grid Node Properties" << "Invalid CPU Power." << true;
    QTest::addRow("a simulation error") << "Simgrid Simulation Error" << "Error" << true;
    QTest::addRow("a long text under a short title")
        << "Tarvello"
        << "The document has been modified and these words make the message box wider than any title needs."
        << false;
}

void TstMessageBoxWidth::boxesHoldTheirTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, narrowAlone);
    // The probe is never shown; it only supplies titleWidth, taken before any filter is installed.
    QMessageBox probe(QMessageBox::Critical, title, text, QMessageBox::Ok);
    const int needed = MessageBoxWidth::titleWidth(&probe);
    const int alone = shownWidth(title, text);
    // Guards the data: rows marked narrowAlone must really be too narrow without the filter, or
    // the check below would prove nothing for them.
    QCOMPARE(alone < needed, narrowAlone);

    MessageBoxWidth filter;
    qApp->installEventFilter(&filter);
    const int widened = shownWidth(title, text);
    qApp->removeEventFilter(&filter);
    QVERIFY2(widened >= needed, qPrintable(QString("%1 < %2").arg(widened).arg(needed)));
    // A box already wide enough keeps its width.
    if (!narrowAlone)
        QCOMPARE(widened, alone);
}

void TstMessageBoxWidth::boxesOfTheStaticFunctionsToo()
{
    MessageBoxWidth filter;
    qApp->installEventFilter(&filter);
    int width = 0;
    int needed = 0;
    // QMessageBox::critical runs its own event loop, so this zero-delay timer fires inside it. It
    // reads the modal box and clicks Ok to end that loop; with no modal box active, needed stays
    // 0.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        needed = MessageBoxWidth::titleWidth(box);
        box->button(QMessageBox::Ok)->click();
    });
    QMessageBox::critical(nullptr, QStringLiteral("Grid Node Properties"), QStringLiteral("Invalid CPU Power."));
    qApp->removeEventFilter(&filter);
    QVERIFY(needed > 0);
    QVERIFY(width >= needed);
}

QTEST_MAIN(TstMessageBoxWidth)
#include "tst_messageboxwidth.moc"
