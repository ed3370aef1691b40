#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/netsmith.h"
#include "editor/gridnodeproperties.h"
#include "editor/linkproperties.h"
#include "editor/newgridnode.h"
#include "editor/properties.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "support/modalscript.h"
#include "support/testsettings.h"

// Names keep the topology: connections are stored by the names of their ends, and hosts and
// links share one name space in the platform. A component is never given an empty name or
// the name of another component, and a renamed network is saved by the next Save.
class TstNetworkNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void componentNames_data();
    void componentNames();
    void refusedNameKeepsTheDrawnTopologyOnDisk();
    void renamingTheNetworkIsSaved();
    void routingRuleIsSavedWhenNotTheDefault();

private:
    QScopedPointer<QTemporaryDir> dir;
};

namespace {

struct Network
{
    GridNode *alpha;
    GridNode *beta;
    Link *backbone;
};

// Alpha and Beta joined through Backbone.
Network buildNetwork(Netsmith &window)
{
    Network n;
    n.alpha = new GridNode(window.scene(), window.takeNextId());
    n.alpha->setName(QStringLiteral("Alpha"));
    n.alpha->setPower(1e9);
    n.beta = new GridNode(window.scene(), window.takeNextId());
    n.beta->setName(QStringLiteral("Beta"));
    n.beta->setPower(2e9);
    n.beta->setPos(300, 0);
    n.backbone = new Link(window.scene(), window.takeNextId());
    n.backbone->setName(QStringLiteral("Backbone"));
    n.backbone->setBandwidth(1e8);
    n.backbone->setPos(150, 150);
    for (GridNode *node : {n.alpha, n.beta}) {
        auto *connection = new Connection(window.scene(), window.takeNextId());
        connection->setSource(node);
        connection->setDestination(n.backbone);
    }
    return n;
}

QString nameField(QWidget *modal)
{
    return modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->text();
}

bool focusOnName(QWidget *modal)
{
    return modal->focusWidget() && modal->focusWidget()->objectName() == QLatin1String("nameEdit");
}

ModalScript::Step typeNameAndAccept(const QString &name)
{
    return [name](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(name);
        modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    };
}

} // namespace

void TstNetworkNames::init()
{
    resetTestSettings();
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TstNetworkNames::componentNames_data()
{
    QTest::addColumn<QString>("component"); // which component's dialog is opened
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // empty when the name is accepted

    const QString taken = QStringLiteral("The name %1 is already used by another grid node or link.");
    QTest::addRow("node: empty") << "Alpha" << "" << "Grid Node Properties: Name cannot be empty.";
    QTest::addRow("node: another node's name") << "Alpha" << "Beta" << "Grid Node Properties: " + taken.arg("Beta");
    QTest::addRow("node: a link's name") << "Alpha" << "Backbone"
                                         << "Grid Node Properties: " + taken.arg("Backbone");
    QTest::addRow("link: a node's name") << "Backbone" << "Alpha" << "Link Properties: " + taken.arg("Alpha");
    QTest::addRow("link: empty") << "Backbone" << "" << "Link Properties: Name cannot be empty.";
    QTest::addRow("node: only spaces") << "Alpha" << "   " << "Grid Node Properties: Name cannot be only spaces.";
    QTest::addRow("node: its own name") << "Alpha" << "Alpha" << "";
    QTest::addRow("node: names differ in case") << "Alpha" << "beta" << "";
    QTest::addRow("link: a new name") << "Backbone" << "Core" << "";
}

void TstNetworkNames::componentNames()
{
    QFETCH(QString, component);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    Netsmith window;
    const Network n = buildNetwork(window);
    DesignerComponent *edited = component == QLatin1String("Alpha") ? static_cast<DesignerComponent *>(n.alpha)
                                                                    : n.backbone;
    window.selection().selectItem(edited, true);

    QString keptName;
    bool focused = false;
    ModalScript script;
    script.then(typeNameAndAccept(typed));
    if (!message.isEmpty()) {
        script.then(ModalScript::click(QMessageBox::Ok)).then([&](QWidget *modal) {
            keptName = nameField(modal);
            focused = focusOnName(modal);
            ModalScript::reject()(modal);
        });
    }
    window.componentProperties();

    QCOMPARE(script.pending(), 0);
    QStringList shown;
    for (const ModalScript::Seen &seen : script.seen()) {
        if (seen.kind == QLatin1String("critical"))
            shown << seen.title + QStringLiteral(": ") + seen.text;
    }
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QCOMPARE(edited->name(), typed);
        QCOMPARE(window.undoHistory().undoCount(), 1);
    } else {
        QCOMPARE(shown, QStringList{message});
        // The dialog ran again with what was typed, the name field ready for a correction.
        QCOMPARE(keptName, typed);
        QVERIFY(focused);
        QCOMPARE(edited->name(), component);
        QCOMPARE(window.undoHistory().undoCount(), 0);
    }
}

// A refused rename leaves nothing that the next Save and Open could tie to the wrong end.
void TstNetworkNames::refusedNameKeepsTheDrawnTopologyOnDisk()
{
    const QString path = dir->filePath(QStringLiteral("grid.net"));
    {
        Netsmith window;
        const Network n = buildNetwork(window);
        window.selection().selectItem(n.beta, true);
        ModalScript script;
        script.then(typeNameAndAccept(QStringLiteral("Alpha")))
            .then(ModalScript::click(QMessageBox::Ok))
            .then(ModalScript::reject());
        window.componentProperties();
        QCOMPARE(script.pending(), 0);
        window.setFilePath(path);
        QVERIFY(window.writeDocument());
    }
    Netsmith reopened;
    reopened.fileOpen(path);
    QStringList ends;
    for (DesignerItem *item : ItemQueries::itemsOfType(reopened.scene(), Connection::Type)) {
        auto *connection = static_cast<Connection *>(item);
        ends << connection->source()->name() + QStringLiteral("-") + connection->destination()->name();
    }
    QCOMPARE(ends, (QStringList{"Alpha-Backbone", "Beta-Backbone"}));
}

// File > Properties changes what Save writes, so it makes the document modified; an undo of
// an unrelated edit does not make the new name look saved.
void TstNetworkNames::renamingTheNetworkIsSaved()
{
    const QString path = dir->filePath(QStringLiteral("grid.net"));
    Netsmith window;
    buildNetwork(window);
    window.setFilePath(path);
    QVERIFY(window.writeDocument());
    QVERIFY(!window.isDirty());

    ModalScript script;
    script.then(typeNameAndAccept(QStringLiteral("Renamed")));
    window.networkProperties();
    QCOMPARE(script.pending(), 0);
    QVERIFY(window.isDirty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Renamed * - Tarvello"));
    QVERIFY(window.ui().actionFile_Save->isEnabled());

    // An edit and its undo bring the history back to the saved state, not the name.
    const int id = window.takeNextId();
    window.executeCommand(new NewGridNode(&window.document(), 400, 400, id, QStringLiteral("N")));
    window.editUndo();
    QCOMPARE(window.undoHistory().undoCount(), 0);
    QVERIFY(window.isDirty());

    QVERIFY(window.fileSave());
    QVERIFY(!window.isDirty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("<network name=\"Renamed\">"));
}

// The routing rule is a property of the network like its name: the dialog changes it, Save
// writes it only when it is not the default, and Open reads it back.
void TstNetworkNames::routingRuleIsSavedWhenNotTheDefault()
{
    const QString path = dir->filePath(QStringLiteral("grid.net"));
    // The root element's line.
    const auto rootLine = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
    };
    const auto chooseRouting = [](RoutingRule::Rule rule) {
        return [rule](QWidget *modal) {
            auto *combo = modal->findChild<QComboBox *>(QStringLiteral("routingCombo"));
            combo->setCurrentIndex(combo->findData(int(rule)));
            modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        };
    };
    {
        Netsmith window;
        buildNetwork(window);
        window.setFilePath(path);
        QVERIFY(window.writeDocument());
        QCOMPARE(rootLine(), QStringLiteral("<network name=\"New Network\">"));
        QCOMPARE(window.document().routingRule(), RoutingRule::Shortest);

        ModalScript script;
        script.then(chooseRouting(RoutingRule::FirstFound));
        window.networkProperties();
        QCOMPARE(script.pending(), 0);
        QVERIFY(window.isDirty());
        QVERIFY(window.fileSave());
        QCOMPARE(rootLine(), QStringLiteral("<network name=\"New Network\" routing=\"first-found\">"));
    }
    Netsmith reopened;
    reopened.fileOpen(path);
    QCOMPARE(reopened.document().routingRule(), RoutingRule::FirstFound);
    QVERIFY(!reopened.isDirty());

    // Back to the default: the attribute goes, and the dialog showed the rule it had.
    QString shown;
    ModalScript script;
    script.then([&](QWidget *modal) {
        shown = modal->findChild<QComboBox *>(QStringLiteral("routingCombo"))->currentText();
        chooseRouting(RoutingRule::Shortest)(modal);
    });
    reopened.networkProperties();
    QCOMPARE(shown, QStringLiteral("First found (as earlier versions)"));
    QVERIFY(reopened.fileSave());
    QCOMPARE(rootLine(), QStringLiteral("<network name=\"New Network\">"));
}

QTEST_MAIN(TstNetworkNames)
#include "tst_networknames.moc"
