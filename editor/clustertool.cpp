/*
 * Runs the Add Cluster dialog until it yields a cluster whose numbers parse and whose generated
 * names do not clash with the network, then turns it into items and adds them with one paste
 * command. freeClusterName proposes the default name, readField parses one number field and
 * reports a failure, and addCluster drives the loop. Each refusal shows a message, moves the focus
 * to the field at fault and shows the dialog again with the user's text kept.
 */
#include "editor/clustertool.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QSet>

#include "editor/clusterdialog.h"
#include "editor/editingcontext.h"
#include "editor/pasteitems.h"
#include "editor/scenegeometry.h"
#include "model/itemset.h"
#include "model/windowtexts.h"
#include "platform/clustershape.h"
#include "settings/numberfield.h"

namespace {

const char title[] = QT_TRANSLATE_NOOP("WindowTexts", "Add Cluster");

// A cluster name not yet taken by the network's components: cluster, cluster2, ...
QString freeClusterName(const QSet<QString> &taken)
{
    // Tries cluster, cluster2, cluster3 and so on. A candidate is taken when any existing name
    // starts with it followed by '-' or '_': with cluster-0 in the network, the first offer is
    // cluster2.
    for (int n = 1;; ++n) {
        const QString id = n == 1 ? QStringLiteral("cluster") : QStringLiteral("cluster%1").arg(n);
        const QString prefix = id + QLatin1Char('-');
        bool free = true;
        for (const QString &name : taken)
            free = free && !name.startsWith(prefix) && !name.startsWith(id + QLatin1Char('_'));
        if (free)
            return id;
    }
}

// Reads a number field into value; shows why not and puts the focus there otherwise.
bool readField(QWidget *parent, QLineEdit *edit, const char *what, double *value)
{
    if (NumberField::read(edit, value))
        return true;
    NumberField::showRefusal(parent, edit, WindowTexts::tr(title), WindowTexts::tr("Invalid %1.").arg(WindowTexts::tr(what)));
    edit->setFocus();
    return false;
}

} // namespace

bool ClusterTool::addCluster(const QPointF &centre)
{
    // The names are read once, before the dialog, and serve both the default name and the clash
    // check after each OK.
    const QSet<QString> taken = context->componentNames();
    ClusterDialog dialog(dialogParent);
    const QString id = freeClusterName(taken);
    dialog.idEdit->setText(id);
    dialog.prefixEdit->setText(id + QLatin1Char('-'));
    dialog.radicalEdit->setText(QStringLiteral("0-7"));
    dialog.speedEdit->setText(QStringLiteral("1Gf"));
    dialog.bandwidthEdit->setText(QStringLiteral("125MBps"));
    dialog.latencyEdit->setText(QStringLiteral("50us"));
    dialog.backboneBandwidthEdit->setText(QStringLiteral("2.25GBps"));
    dialog.backboneLatencyEdit->setText(QStringLiteral("500us"));
    dialog.idEdit->selectAll();

    NetworkContent content;
    // Each pass reads the form after OK; continue shows the dialog again with its text intact,
    // break leaves with an accepted cluster, and Cancel ends the loop.
    while (dialog.exec() == QDialog::Accepted) {
        ClusterShape shape;
        shape.id = dialog.idEdit->text();
        shape.prefix = dialog.prefixEdit->text();
        shape.suffix = dialog.suffixEdit->text();
        shape.radical = dialog.radicalEdit->text();
        if (shape.id.trimmed().isEmpty()) {
            QMessageBox::critical(&dialog, WindowTexts::tr(title), WindowTexts::tr("The cluster needs a name."));
            dialog.idEdit->setFocus();
            continue;
        }
        // Only a non-empty backbone bandwidth makes the two backbone fields count; when it is
        // empty, both are left unread, whatever the latency field holds.
        const bool backbone = !dialog.backboneBandwidthEdit->text().trimmed().isEmpty();
        // The fields are read in order and the first failure stops the rest, so each OK shows at
        // most one refusal.
        if (!readField(&dialog, dialog.speedEdit, "Host CPU Power", &shape.speed)
            || !readField(&dialog, dialog.bandwidthEdit, "Link Bandwidth", &shape.bandwidth)
            || !readField(&dialog, dialog.latencyEdit, "Link Latency", &shape.latency)
            || (backbone && !readField(&dialog, dialog.backboneBandwidthEdit, "Backbone Bandwidth",
                                       &shape.backboneBandwidth))
            || (backbone && !readField(&dialog, dialog.backboneLatencyEdit, "Backbone Latency", &shape.backboneLatency)))
            continue;
        QString problem;
        content = shape.content(&problem);
        if (!problem.isEmpty()) {
            QMessageBox::critical(&dialog, WindowTexts::tr(title), problem);
            dialog.radicalEdit->setFocus();
            continue;
        }
        QStringList clashes;
        for (const NetworkContent::Component &component : std::as_const(content.components)) {
            if (taken.contains(component.name))
                clashes << component.name;
        }
        if (clashes.isEmpty())
            break;
        // At most three clashing names are listed: with five clashes, the message ends in " and 2
        // more".
        QMessageBox::critical(&dialog, WindowTexts::tr(title),
                              WindowTexts::tr("The network already has components named %1%2; choose another "
                                              "cluster name, prefix or suffix.")
                                  .arg(clashes.mid(0, 3).join(QStringLiteral(", ")),
                                       clashes.size() > 3 ? WindowTexts::tr(" and %1 more").arg(clashes.size() - 3)
                                                          : QString()));
        dialog.prefixEdit->setFocus();
        // Drops the rejected cluster, so that a Cancel on the next showing adds nothing.
        content = NetworkContent();
    }
    // Empty unless the loop above ended with an accepted cluster.
    if (content.components.isEmpty())
        return false;

    context->interruptGestures();
    ItemSet items;
    items.loadItems(nullptr, [this] { return context->takeNextId(); }, content);
    const QPointF middle = SceneGeometry::boundsOf(items).center();
    // Centres the cluster's bounding box on centre, shifted by whole units. With centre at (100,
    // 50) and a middle at (10.4, 20.6), the shift is (90, 29).
    items.moveBy(QPointF(qRound(centre.x() - middle.x()), qRound(centre.y() - middle.y())));
    context->executeCommand(new PasteItems(context, items, WindowTexts::tr("Add Cluster")));
    return true;
}
