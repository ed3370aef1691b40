/*
 * Checks that the View menu holds checkable Properties and Show Parameters actions and what each
 * one does. Properties toggles a right-hand dock whose panel shows the selected node's fields.
 * Show Parameters adds a power note to node labels and stays on after File New. The dock's
 * visibility is restored when the window is closed and built again. init resets stored settings
 * before each test, so each window starts from the same saved state.
 */
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/netsmith.h"
#include "editor/componentinspector.h"
#include "editor/propertiespanel.h"
#include "model/componentlabel.h"
#include "model/gridnode.h"
#include "model/parameternotes.h"
#include "support/testsettings.h"

// The window's View menu offers the Properties panel and Show Parameters; the panel comes
// back as the user left it.
class TstComponentInspector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clearing stored settings keeps a dock left open by one test from coming back in the next.
    void init() { resetTestSettings(); }

    void viewMenuShowsThePanelAndTheParameters();
    void panelComesBackAsItWasLeft();
};

namespace {

// Matches the visible text with mnemonic ampersands removed, so "&Properties" matches
// "Properties". Returns null when no action matches, which callers check before use.
QAction *viewAction(Netsmith &window, const QString &text)
{
    for (QAction *action : window.ui().menu_View->actions()) {
        if (action->text().remove(QLatin1Char('&')) == text)
            return action;
    }
    return nullptr;
}

} // namespace

void TstComponentInspector::viewMenuShowsThePanelAndTheParameters()
{
    Netsmith window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The node is created in the window's scene with a fresh id and then selected, so the panel
    // has something to show once opened.
    auto *node = new GridNode(window.scene(), window.takeNextId());
    node->setName(QStringLiteral("Alpha"));
    node->setPower(2e9);
    window.selection().selectItem(node, true);

    QAction *properties = viewAction(window, QStringLiteral("Properties"));
    QAction *parameters = viewAction(window, QStringLiteral("Show Parameters"));
    QVERIFY(properties && parameters);
    QVERIFY(properties->isCheckable() && parameters->isCheckable());
    // Both actions start unchecked and the dock hidden, because init cleared any saved state.
    QVERIFY(!properties->isChecked() && !parameters->isChecked());
    QDockWidget *dock = window.componentInspector().dock();
    QVERIFY(!dock->isVisible());

    properties->trigger();
    QVERIFY(dock->isVisible());
    QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    PropertiesPanel *panel = window.componentInspector().panel();
    // The panel follows the selection: the node's name, and its power with a unit prefix, 2e9
    // becoming "2Gf".
    QCOMPARE(panel->field(PropertyChecks::Name)->text(), QStringLiteral("Alpha"));
    QCOMPARE(panel->field(PropertyChecks::Power)->text(), QStringLiteral("2Gf"));
    properties->trigger();
    QVERIFY(!dock->isVisible());

    parameters->trigger();
    // Turning parameters on marks the scene, and each node label gets a note holding its power.
    QVERIFY(ParameterNotes::shownIn(window.scene()));
    QCOMPARE(node->labelItem()->note(), QStringList{"2Gf"});
    // Another network keeps the choice: it belongs to the view.
    window.fileNew();
    auto *later = new GridNode(window.scene(), window.takeNextId());
    later->setPower(1e3);
    // A node created after File New gets the note too, so the setting belongs to the view, not the
    // document: 1e3 becomes "1kf".
    QCOMPARE(later->labelItem()->note(), QStringList{"1kf"});
    parameters->trigger();
    QVERIFY(later->labelItem()->note().isEmpty());
}

void TstComponentInspector::panelComesBackAsItWasLeft()
{
    {
        Netsmith window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first window shows the dock and is closed; leaving the scope destroys it before the
        // second window reads the stored state.
        window.componentInspector().propertiesAction()->trigger();
        QVERIFY(window.close());
    }
    Netsmith window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.componentInspector().dock()->isVisible());
    QVERIFY(window.componentInspector().propertiesAction()->isChecked());
}

QTEST_MAIN(TstComponentInspector)
#include "tst_componentinspector.moc"
