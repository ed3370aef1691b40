/*
 * Checks the Add Cluster action by filling ClusterDialog through ModalScript steps and comparing
 * the scene before and after. fill() builds the step that types into the dialog's line edits and
 * accepts it. components() and connectionCount() summarise what the scene holds, and
 * describeNetwork() snapshots it for the undo and redo comparisons. One case set checks what a
 * cluster adds and that a second default cluster gets a fresh name. The other feeds bad input and
 * expects an error box, with the scene left untouched.
 */
#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include "app/netsmith.h"
#include "editor/clusterdialog.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "support/modalscript.h"
#include "support/networkdescription.h"
#include "support/testsettings.h"

// Network > Add Cluster...: a SimGrid cluster in one step, one command of the history, its
// names never taken from the network's own.
class TstAddCluster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { resetTestSettings(); }
    void addsTheClusterAsOneCommand_data();
    void addsTheClusterAsOneCommand();
    void refusesWhatCannotBeAdded_data();
    void refusesWhatCannotBeAdded();
};

namespace {

using Fields = QList<QPair<QString, QString>>;

// Fills the dialog's fields by object name, then presses OK.
ModalScript::Step fill(const Fields &fields)
{
    // The step runs on each modal widget ModalScript hands it, and anything other than a
    // ClusterDialog is left alone. A name with no matching QLineEdit is skipped, and an empty list
    // simply accepts the proposed values.
    return [fields](QWidget *widget) {
        auto *dialog = qobject_cast<ClusterDialog *>(widget);
        if (!dialog)
            return;
        for (const auto &[name, text] : fields) {
            if (auto *edit = dialog->findChild<QLineEdit *>(name))
                edit->setText(text);
        }
        dialog->accept();
    };
}

// Name, power, bandwidth and latency of every component, sorted.
QStringList components(Netsmith &window)
{
    // Only GridNode and Link items produce a line. Precision 12 keeps large numbers whole: 1e9
    // prints as 1000000000, where six digits would give 1e+09. Sorting gives a stable listing for
    // the failure message.
    QStringList lines;
    for (DesignerItem *item : ItemQueries::itemsOfType(window.scene(), 0)) {
        if (auto *node = dynamic_cast<GridNode *>(item))
            lines << QStringLiteral("%1 %2").arg(node->name()).arg(node->power(), 0, 'g', 12);
        else if (auto *link = dynamic_cast<Link *>(item))
            lines << QStringLiteral("%1 %2 %3").arg(link->name()).arg(link->bandwidth(), 0, 'g', 12).arg(link->latency());
    }
    lines.sort();
    return lines;
}

int connectionCount(Netsmith &window)
{
    return int(ItemQueries::itemsOfType(window.scene(), Connection::Type).size());
}

} // namespace

void TstAddCluster::addsTheClusterAsOneCommand_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QStringList>("some");
    QTest::addColumn<int>("count");
    // Eight hosts give 17 components (8 nodes, 8 links and one backbone) and 16 connections.
    QTest::addRow("the proposed values") << Fields() << QStringList{"cluster-0 1000000000", "cluster-7 1000000000",
                                                                    "cluster_backbone 2250000000 0.0005",
                                                                    "cluster_link_3 125000000 5e-05"}
                                         << 8;
    // Radical 1,5-6 gives hosts 1, 5 and 6, so count is 3. With the backbone bandwidth cleared,
    // the expected x_junction has latency 0 and bandwidth 375000000, which is three links of
    // 125000000 each; 2Gf shows up as 2000000000.
    QTest::addRow("a crossbar of three")
        << Fields{{"idEdit", "x"}, {"prefixEdit", "n"}, {"suffixEdit", ".lan"}, {"radicalEdit", "1,5-6"},
                  {"speedEdit", "2Gf"}, {"bandwidthEdit", "1Gbps"}, {"backboneBandwidthEdit", ""}}
        << QStringList{"n1.lan 2000000000", "n6.lan 2000000000", "x_junction 375000000 0", "x_link_5 125000000 5e-05"}
        << 3;
}

void TstAddCluster::addsTheClusterAsOneCommand()
{
    QFETCH(Fields, fields);
    QFETCH(QStringList, some);
    QFETCH(int, count);

    Netsmith window;
    const QString before = describeNetwork(window.scene());
    {
        ModalScript script;
        script.then(fill(fields));
        window.ui().actionAdd_Cluster->trigger();
        QCOMPARE(script.seen().size(), 1);
    }
    const QStringList added = components(window);
    QCOMPARE(added.size(), 2 * count + 1);
    for (const QString &line : some)
        QVERIFY2(added.contains(line), qPrintable(added.join('\n')));
    QCOMPARE(connectionCount(window), 2 * count);
    const QString after = describeNetwork(window.scene());

    // The whole cluster is undone and redone in one step each, and each step must restore the
    // exact snapshot.
    window.editUndo();
    QCOMPARE(describeNetwork(window.scene()), before);
    window.editRedo();
    QCOMPARE(describeNetwork(window.scene()), after);

    // A second cluster of the proposed values gets a name of its own.
    ModalScript again;
    again.then(fill({}));
    window.ui().actionAdd_Cluster->trigger();
    // After the default case the name cluster is taken, so the new cluster is cluster2. After the
    // crossbar, which used x and n, the default names are still free.
    QVERIFY(components(window).contains(fields.isEmpty() ? QStringLiteral("cluster2-0 1000000000")
                                                         : QStringLiteral("cluster-0 1000000000")));
}

void TstAddCluster::refusesWhatCannotBeAdded_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("message");
    QTest::addRow("a name taken")
        << Fields{{"prefixEdit", "Taken"}, {"radicalEdit", "0-3"}}
        << "The network already has components named Taken1; choose another cluster name, prefix or suffix.";
    QTest::addRow("a radical that is not one") << Fields{{"radicalEdit", "3-1"}}
                                               << "The radical \"3-1\" is not a list of numbers and ranges such as "
                                                  "0-15 or 1,3,8-11.";
    QTest::addRow("a bandwidth that is not one") << Fields{{"bandwidthEdit", "fast"}} << "Invalid Link Bandwidth.";
}

void TstAddCluster::refusesWhatCannotBeAdded()
{
    QFETCH(Fields, fields);
    QFETCH(QString, message);

    Netsmith window;
    // The node named Taken1 clashes with the prefix Taken and radical 0-3 of the first case.
    auto *node = new GridNode(window.scene(), window.takeNextId());
    node->setName(QStringLiteral("Taken1"));
    const QString before = describeNetwork(window.scene());
    ModalScript script;
    // The error box is answered OK, which returns to the dialog, and the dialog is then rejected.
    // That makes three modal windows in all, with the critical box second.
    script.then(fill(fields)).then(ModalScript::click(QMessageBox::Ok)).then(ModalScript::reject());
    window.ui().actionAdd_Cluster->trigger();
    QCOMPARE(script.seen().size(), 3);
    QCOMPARE(script.seen().at(1).kind, QStringLiteral("critical"));
    QVERIFY2(script.seen().at(1).text.startsWith(message), qPrintable(script.seen().at(1).text));
    QCOMPARE(describeNetwork(window.scene()), before);
}

QTEST_MAIN(TstAddCluster)
#include "tst_addcluster.moc"
