/*
 * Checks how component values are written and shown. ParameterText writes values in SimGrid units,
 * and SimgridUnits reads them back to the same double. ComponentToolTips answers tool-tip events
 * on a real, shown view, and ParameterNotes adds value notes under names and into exported SVG.
 * init makes a fresh context, tool tips and view for each test, then builds grid nodes A and B
 * joined through link L1. Tool tips are taken by sending a QHelpEvent to the viewport and reading
 * QToolTip's text back as plain lines.
 */
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QXmlStreamReader>

#include <memory>

#include "editor/changenodeproperties.h"
#include "editor/changevalues.h"
#include "editor/componenttooltips.h"
#include "editor/drawingexporter.h"
#include "editor/editingcontext.h"
#include "model/componentlabel.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/parameternotes.h"
#include "model/parametertext.h"
#include "model/runmessage.h"
#include "settings/simgridunits.h"
#include "support/networkbuilder.h"

// A component's values where the drawing shows them: in SimGrid's units in its tool tip and,
// with Show Parameters, under its name in the view and in exported pictures; both follow every
// edit, undo and redo.
class TstParameterDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before each test function and cleanup after it, so no test sees another's
    // network or tool tip.
    void init();
    void cleanup();

    void valueTextsReadBackExactly_data();
    void valueTextsReadBackExactly();
    void toolTipsFollowEditsAndUndo();
    void toolTipsListTheRoutesTheyAreTold();
    void toolTipsKeepWhatARunTells();
    void notesFollowEditsAndUndoWithoutMovingAnything();
    void notesReachNewComponentsAndPictures();

private:
    // The tool tip the view shows over a scene position, as plain lines; empty for none.
    QStringList toolTipAt(const QPointF &scenePos);
    // The tool tip over the centre of the named component's picture.
    QStringList toolTipOf(const QString &name);
    DesignerComponent *component(const QString &name) const { return findComponent(context->scene(), name); }

    // cleanup resets these in the order view, tips, context, so neither the view nor the tool tips
    // outlive the context and scene they were made on.
    std::unique_ptr<EditingContext> context;
    std::unique_ptr<QGraphicsView> view;
    std::unique_ptr<ComponentToolTips> tips;
};

namespace {

// What showing notes must leave in place: the component's position, its picture's scene position
// and every connection. Only the label is expected to grow.
struct Look
{
    QPointF position;
    QPointF picture;
    QRectF label;
    QPainterPath connections;
};

// Where a component stands and what is drawn of it, with every connection of the scene.
Look lookOf(const DesignerComponent *component)
{
    Look look{component->pos(), component->pictureItem()->scenePos(), component->labelItem()->sceneBoundingRect(), {}};
    for (DesignerItem *item : ItemQueries::itemsOfType(component->scene(), Connection::Type))
        look.connections.addPath(static_cast<Connection *>(item)->shape().translated(item->pos()));
    return look;
}

// Returns the trimmed text of every SVG text element, nested elements included. A file that cannot
// be opened gives an empty list, so a missing export fails the later checks rather than this one.
QStringList svgTexts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader reader(&file);
    QStringList texts;
    while (!reader.atEnd()) {
        // IncludeChildElements joins the text of any nested elements, so a note split across child
        // elements still reads as one string.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("text"))
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    return texts;
}

} // namespace

void TstParameterDisplay::init()
{
    context = std::make_unique<EditingContext>();
    tips = std::make_unique<ComponentToolTips>(context.get());
    view = std::make_unique<QGraphicsView>(context->scene());
    // The view must be shown and exposed before tool tips can appear and before mapFromScene gives
    // real viewport points.
    view->resize(900, 600);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // The tool tips and notes below show these values as 1Gf, 125MBps, 100us and 500Mf.
    buildNetwork(context->scene(), "N A 1e9; L L1 1.25e8 1e-4; N B 5e8; C A L1; C L1 B");
}

void TstParameterDisplay::cleanup()
{
    // Hidden before the view goes, so that a tip from one test is not still visible when the next
    // one starts.
    QToolTip::hideText();
    view.reset();
    tips.reset();
    context.reset();
}

QStringList TstParameterDisplay::toolTipAt(const QPointF &scenePos)
{
    // Hides any earlier tip and waits up to two seconds for it to vanish, so that a visible tip
    // afterwards can only come from this event; the wait's result is not checked.
    QToolTip::hideText();
    QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    const QPoint at = view->mapFromScene(scenePos);
    // A ToolTip help event at the viewport point, with the matching global position, is what
    // hovering there would send; sendEvent delivers it before returning.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &help);
    if (!QToolTip::isVisible())
        return {};
    const QString text = QToolTip::text();
    // Rich text is run through a document fragment, so markup is stripped and escaped characters,
    // such as the < in "Alpha <1>", come back as typed.
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    // An empty list means no tip was visible; a visible tip gives at least one line.
    return plain.split(QLatin1Char('\n'));
}

QStringList TstParameterDisplay::toolTipOf(const QString &name)
{
    return toolTipAt(component(name)->pictureItem()->sceneBoundingRect().center());
}

// kind holds a SimgridUnits kind as an int, value the double, and text what ParameterText must
// write for it.
void TstParameterDisplay::valueTextsReadBackExactly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const int speed = SimgridUnits::Speed;
    const int bandwidth = SimgridUnits::Bandwidth;
    const int time = SimgridUnits::Time;
    QTest::addRow("gigaflops") << speed << 1e9 << "1Gf";
    QTest::addRow("a fraction of megaflops") << speed << 1.5e6 << "1.5Mf";
    // 1234567 gives 1.234567Mf: no digit may be dropped, or reading back would miss the exact
    // double.
    QTest::addRow("every digit kept") << speed << 1234567.0 << "1.234567Mf";
    QTest::addRow("hundreds of flops") << speed << 500.0 << "500f";
    QTest::addRow("beyond 32 bits") << speed << 123456789012345.0 << "123.456789012345Tf";
    QTest::addRow("below one flops") << speed << 0.5 << "0.5f";
    QTest::addRow("no power yet") << speed << 0.0 << "0f";
    // Beyond the largest prefix, the text falls back to exponent form.
    QTest::addRow("beyond yotta") << speed << 1e30 << "1e+30f";
    QTest::addRow("megabytes per second") << bandwidth << 1.25e8 << "125MBps";
    QTest::addRow("ten megabytes") << bandwidth << 1e7 << "10MBps";
    // Prefixes are decimal: 1073741824 bytes per second is 1.073741824GBps, not 1GBps.
    QTest::addRow("a gibibyte in decimal") << bandwidth << 1073741824.0 << "1.073741824GBps";
    QTest::addRow("bytes") << bandwidth << 12.0 << "12Bps";
    QTest::addRow("microseconds") << time << 1e-4 << "100us";
    QTest::addRow("half a millisecond") << time << 0.0005 << "500us";
    QTest::addRow("fifteen microseconds") << time << 1.5e-05 << "15us";
    QTest::addRow("milliseconds") << time << 0.01 << "10ms";
    QTest::addRow("seconds") << time << 2.5 << "2.5s";
    QTest::addRow("no latency") << time << 0.0 << "0s";
    QTest::addRow("nanoseconds") << time << 7e-09 << "7ns";
    QTest::addRow("below picoseconds") << time << 1e-15 << "1e-15s";
    QTest::addRow("long") << time << 100000.0 << "100000s";
    // A third of a second needs all sixteen digits, 333.3333333333333ms, to read back as the same
    // double.
    QTest::addRow("a third") << time << 1.0 / 3 << "333.3333333333333ms";
}

void TstParameterDisplay::valueTextsReadBackExactly()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Anything that is not Speed or Bandwidth is written as a latency.
    const QString written = kind == SimgridUnits::Speed       ? ParameterText::power(value)
                            : kind == SimgridUnits::Bandwidth ? ParameterText::bandwidth(value)
                                                              : ParameterText::latency(value);
    QCOMPARE(written, text);
    // Kind(kind) turns the int column back into the enum read() takes.
    const SimgridUnits::Reading reading = SimgridUnits::read(written, SimgridUnits::Kind(kind));
    QCOMPARE(reading.status, SimgridUnits::Read);
    // The text must read back to exactly the written double, not merely a nearby one.
    QCOMPARE(reading.value, value);
}

void TstParameterDisplay::toolTipsFollowEditsAndUndo()
{
    QCOMPARE(toolTipOf("A"), (QStringList{"Grid node A", "Power: 1Gf"}));
    QCOMPARE(toolTipOf("L1"), (QStringList{"Link L1", "Bandwidth: 125MBps", "Latency: 100us"}));
    // Over the name as well as over the picture; nothing over the empty scene.
    QCOMPARE(toolTipAt(component("B")->labelItem()->sceneBoundingRect().center()),
             (QStringList{"Grid node B", "Power: 500Mf"}));
    // A point of the scene where the test expects no component.
    QVERIFY(toolTipAt(QPointF(700, 500)).isEmpty());

    auto *a = static_cast<GridNode *>(component("A"));
    // One ChangeValues command sets the same power on both A and B.
    context->executeCommand(new ChangeValues({a, component("B")}, PropertyChecks::Power, 2.5e9));
    QCOMPARE(toolTipOf("A"), (QStringList{"Grid node A", "Power: 2.5Gf"}));
    QCOMPARE(toolTipOf("B"), (QStringList{"Grid node B", "Power: 2.5Gf"}));
    // The < in the name checks that the tool tip shows the name as typed rather than as markup.
    context->executeCommand(new ChangeNodeProperties(a, QStringLiteral("Alpha <1>"), 3e9));
    QCOMPARE(toolTipOf("Alpha <1>"), (QStringList{"Grid node Alpha <1>", "Power: 3Gf"}));
    // The first undo takes back the rename and power of 3e9, the second the shared 2.5e9; redo
    // then applies only the shared power again, so B shows 2.5Gf.
    context->undo();
    QCOMPARE(toolTipOf("A"), (QStringList{"Grid node A", "Power: 2.5Gf"}));
    context->undo();
    QCOMPARE(toolTipOf("A"), (QStringList{"Grid node A", "Power: 1Gf"}));
    QCOMPARE(toolTipOf("B"), (QStringList{"Grid node B", "Power: 500Mf"}));
    context->redo();
    QCOMPARE(toolTipOf("B"), (QStringList{"Grid node B", "Power: 2.5Gf"}));
}

void TstParameterDisplay::toolTipsListTheRoutesTheyAreTold()
{
    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("H%1 → H%2").arg(i).arg(i + 1);
    // Route crossings are keyed by component name: L1 gets two routes, A gets twelve.
    tips->setRouteCrossings({{QStringLiteral("L1"), {QStringLiteral("A → B"), QStringLiteral("B → A")}},
                             {QStringLiteral("A"), many}});
    QCOMPARE(toolTipOf("L1"), (QStringList{"Link L1", "Bandwidth: 125MBps", "Latency: 100us",
                                           "Routes across it in the last run: 2", "    A → B", "    B → A"}));
    // Routes cross links; a grid node's name among the keys lists nothing.
    QCOMPARE(toolTipOf("A"), (QStringList{"Grid node A", "Power: 1Gf"}));

    tips->setRouteCrossings({{QStringLiteral("L1"), many}});
    const QStringList lines = toolTipOf("L1");
    // Three value lines, the count line, the first ten routes, and one line for the rest.
    QCOMPARE(lines.size(), 3 + 1 + 10 + 1);
    QCOMPARE(lines.at(3), QStringLiteral("Routes across it in the last run: 12"));
    QCOMPARE(lines.at(4), QStringLiteral("    H0 → H1"));
    QCOMPARE(lines.at(13), QStringLiteral("    H9 → H10"));
    // Twelve routes less the ten shown leave "and 2 more".
    QCOMPARE(lines.last(), QStringLiteral("    and 2 more"));

    tips->clearRouteCrossings();
    // Cleared, the tip is the link's three value lines only.
    QCOMPARE(toolTipOf("L1").size(), 3);
    // Told for one network, the routes go with it.
    tips->setRouteCrossings({{QStringLiteral("L1"), many}});
    // The new network has a link called L1 as well, yet it shows no routes.
    context->clearNetwork();
    buildNetwork(context->scene(), "L L1 1e8 0");
    QCOMPARE(toolTipOf("L1"), (QStringList{"Link L1", "Bandwidth: 100MBps", "Latency: 0s"}));
}

void TstParameterDisplay::toolTipsKeepWhatARunTells()
{
    auto *link = static_cast<Link *>(component("L1"));
    // What a run draws on a link (its load, say) is a marker with a tool tip of its own, a
    // frame a few units around the picture, behind it.
    const QGraphicsPixmapItem *picture = link->pictureItem();
    // The picture's rect, in link coordinates, grown by 6 on every side; stacking behind the link
    // leaves the picture in front, so hovering over the picture still reaches the link.
    auto *mark = new QGraphicsRectItem(picture->mapRectToParent(picture->boundingRect()).adjusted(-6, -6, 6, 6), link);
    mark->setFlag(QGraphicsItem::ItemStacksBehindParent);
    mark->setData(DesignerItem::MarkerDataKey, true);
    mark->setToolTip(QStringLiteral("Load: 50 % of 125MBps\n1 transfer"));
    const QStringList lines = toolTipOf("L1");
    QCOMPARE(lines.mid(0, 3), (QStringList{"Link L1", "Bandwidth: 125MBps", "Latency: 100us"}));
    // Over the picture, the link's value lines come first, then each line of the mark's own tip.
    QCOMPARE(lines.mid(3), mark->toolTip().split(QLatin1Char('\n')));
    // Beside the picture, over the mark alone, the mark's own tool tip stays.
    const QRectF shown = picture->sceneBoundingRect();
    // Three units left of and below the picture's top-left corner lies inside the 6-unit margin
    // but outside the picture, so only the mark answers.
    QCOMPARE(toolTipAt(QPointF(shown.left() - 3, shown.top() + 3)), mark->toolTip().split(QLatin1Char('\n')));

    // A run's message keeps its own tool tip too.
    auto *node = component("B");
    node->setMessage(QStringLiteral("Computing"));
    // Over the message, the tip is the message item's own single line, with none of the node's
    // values.
    QCOMPARE(toolTipAt(node->messageItem()->sceneBoundingRect().center()),
             QStringList{node->messageItem()->toolTip()});
}

void TstParameterDisplay::notesFollowEditsAndUndoWithoutMovingAnything()
{
    auto *a = static_cast<GridNode *>(component("A"));
    auto *l1 = static_cast<Link *>(component("L1"));
    const Look before = lookOf(a);
    // Kept to check that hiding the notes returns the bounds exactly.
    const QRectF bounds = a->boundingRect();

    // Selected, it renews its markers around the notes.
    context->selection().selectItem(a, true);
    ParameterNotes::setShown(context->scene(), true);
    // A grid node's note is its power; a link's note is its bandwidth and latency joined by " · ".
    QCOMPARE(a->labelItem()->note(), QStringList{"1Gf"});
    QCOMPARE(l1->labelItem()->note(), QStringList{"125MBps · 100us"});
    QList<QPointF> markers;
    for (QGraphicsItem *child : a->childItems()) {
        if (child->data(DesignerItem::MarkerDataKey).toBool())
            markers << child->mapToParent(child->boundingRect().center());
    }
    QCOMPARE(markers.size(), 4);
    // The last marker sits 1.5 units in from the bottom-right of the bounding rect, which has
    // grown with the notes, so the markers follow the larger outline.
    QCOMPARE(markers.last(), a->boundingRect().bottomRight() - QPointF(1.5, 1.5));
    const Look shown = lookOf(a);
    QCOMPARE(shown.position, before.position);
    QCOMPARE(shown.picture, before.picture);
    // Showing notes must move no position, picture or connection.
    QCOMPARE(shown.connections, before.connections);
    // On the name's plate, below the name.
    QCOMPARE(shown.label.top(), before.label.top());
    // The label grows downward by more than 5 units, keeping its top and its horizontal centre.
    QVERIFY(shown.label.bottom() > before.label.bottom() + 5);
    QCOMPARE(shown.label.center().x(), before.label.center().x());
    // The grown label stays inside the component's bounding rect.
    QVERIFY(a->boundingRect().contains(a->labelItem()->mapRectToParent(a->labelItem()->boundingRect())));

    // Notes follow edits made through commands: a latency of 0.02 becomes 20ms.
    context->executeCommand(new ChangeValues({l1}, PropertyChecks::Latency, 0.02));
    QCOMPARE(l1->labelItem()->note(), QStringList{"125MBps · 20ms"});
    context->executeCommand(new ChangeNodeProperties(a, QStringLiteral("A node of a much longer name"), 7e9));
    QCOMPARE(a->labelItem()->note(), QStringList{"7Gf"});
    // A longer name and a new power still leave the picture where it was.
    QCOMPARE(a->pictureItem()->scenePos(), before.picture);
    // Two undos: the rename and power first, then the latency.
    context->undo();
    context->undo();
    QCOMPARE(a->labelItem()->note(), QStringList{"1Gf"});
    QCOMPARE(l1->labelItem()->note(), QStringList{"125MBps · 100us"});
    QCOMPARE(lookOf(a).position, before.position);
    QCOMPARE(lookOf(a).connections, before.connections);

    context->selection().clearSelection();
    ParameterNotes::setShown(context->scene(), false);
    QVERIFY(a->labelItem()->note().isEmpty());
    QCOMPARE(a->boundingRect(), bounds);
    // With notes off and nothing selected, the bounds and the label return exactly to what they
    // were.
    QCOMPARE(lookOf(a).label, before.label);
}

void TstParameterDisplay::notesReachNewComponentsAndPictures()
{
    QTemporaryDir folder;
    const QString plain = folder.filePath(QStringLiteral("plain.svg"));
    const QString noted = folder.filePath(QStringLiteral("noted.svg"));
    QString error;
    // Measured before notes are shown, to compare against the noted export.
    const QSize plainSize = DrawingExporter(context.get(), false).pngSize(1, 0);
    QVERIFY(DrawingExporter(context.get(), false).writeSvg(plain, &error));

    ParameterNotes::setShown(context->scene(), true);
    const QSize notedSize = DrawingExporter(context.get(), false).pngSize(1, 0);
    // Notes make the exported picture taller.
    QVERIFY(notedSize.height() > plainSize.height());
    QVERIFY(DrawingExporter(context.get(), false).writeSvg(noted, &error));
    const QStringList texts = svgTexts(noted);
    // Each value note of A, L1 and B must appear as an SVG text element.
    for (const QString &note : {"1Gf", "125MBps · 100us", "500Mf"})
        QVERIFY2(texts.contains(note), qPrintable(texts.join(" | ")));
    // The export made before notes were shown carries no value note.
    QVERIFY(!svgTexts(plain).contains(QStringLiteral("1Gf")));

    // A component that enters the scene later shows its values as the others do.
    auto *late = new Link(context->scene(), context->takeNextId());
    late->setBandwidth(1e10);
    // A bandwidth of 1e10 shows as 10GBps; the latency, never set, shows as 0s.
    QCOMPARE(late->labelItem()->note(), QStringList{"10GBps · 0s"});
    context->scene()->removeItem(late);
    ParameterNotes::setShown(context->scene(), false);
    context->scene()->addItem(late);
    QVERIFY(late->labelItem()->note().isEmpty());
}

QTEST_MAIN(TstParameterDisplay)
#include "tst_parameterdisplay.moc"
