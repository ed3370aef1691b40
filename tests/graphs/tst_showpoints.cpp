/*
 * Tests the ShowPoints dialog built from a PreparedGraph: the layout of its two-column point
 * table, item flags, fonts and alignment, and the handling of copy, cut and other keys.
 * preparedGraph builds a graph with x and y texts and one PreparedCurve per (name, points) pair.
 * sampleGraph gives the fixed three-curve graph that every test uses. tableOf finds the table by
 * object name, and rowText flattens one row, so whole tables can be compared as string lists. The
 * key tests show the dialog and wait until it is exposed before sending keys.
 */
#include <QClipboard>
#include <QMimeData>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "graphs/preparedcurve.h"
#include "graphs/preparedgraph.h"
#include "graphs/showpoints.h"

namespace {

using Curves = QList<QPair<QString, QList<QPointF>>>;

// The graph is returned in a unique_ptr, so each test keeps it alive while the dialog gets only a
// raw pointer.
std::unique_ptr<PreparedGraph> preparedGraph(const QString &title, const Curves &curves)
{
    auto graph = std::make_unique<PreparedGraph>();
    graph->title = title;
    graph->xText = QStringLiteral("time");
    graph->yText = QStringLiteral("load");
    for (const auto &[name, points] : curves) {
        auto *curve = new PreparedCurve;
        curve->text = name;
        for (const QPointF &p : points)
            curve->addPoint(p);
        graph->curves.append(curve);
    }
    return graph;
}

// Three curves: two points, none, two points with a name full of markup characters.
std::unique_ptr<PreparedGraph> sampleGraph(const QString &title)
{
    return preparedGraph(title, {{QStringLiteral("c1"), {{1, 2}, {2, 4}}},
                                 {QStringLiteral("empty"), {}},
                                 {QStringLiteral("p<q & r>"), {{0.5, 1e7}, {1.25, 1234567}}}});
}

// A row as "header|column 0|column 1", with "-" where there is no item.
QString rowText(const QTableWidget *table, int row)
{
    // A missing item is shown as "-", which keeps it apart from an item with empty text.
    auto text = [](const QTableWidgetItem *item) {
        return item ? item->text() : QStringLiteral("-");
    };
    return text(table->verticalHeaderItem(row)) + QLatin1Char('|') + text(table->item(row, 0))
        + QLatin1Char('|') + text(table->item(row, 1));
}

QTableWidget *tableOf(ShowPoints &dialog)
{
    // The table is found by its object name, so renaming it in the dialog breaks these tests.
    return dialog.findChild<QTableWidget *>(QStringLiteral("pointTable"));
}

} // namespace

// The point table: its rows, and copying a selection to the clipboard.
class TstShowPoints : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void itemsAreReadOnlyAndFormatted();
    void copyKeyOnTableCopiesSelection_data();
    void copyKeyOnTableCopiesSelection();
    void cutCopiesAndRemovesNothing();
    void otherKeysDoNothing();
};

void TstShowPoints::rows_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");

    // Rows are an optional title row, then per curve a name row with the mean of its y values and
    // point rows numbered from 1, with a gap row between curves. The mean for c1 is (2 + 4) / 2 =
    // 3, and for the third curve (1e7 + 1234567) / 2 = 5617283.5, shown with six significant
    // digits as 5.61728e+06. The empty curve has no mean item.
    QTest::addRow("with title") << QStringLiteral("Run 7")
                                << QStringList{"|Run 7|-",
                                               "|c1|3", "1|1|2", "2|2|4",
                                               "|-|-",
                                               "|empty|-",
                                               "|-|-",
                                               "|p<q & r>|5.61728e+06", "1|0.5|1e+07",
                                               "2|1.25|1.23457e+06"};
    // Without a title there is no title row, and every other row moves up by one.
    QTest::addRow("without title") << QString()
                                   << QStringList{"|c1|3", "1|1|2", "2|2|4",
                                                  "|-|-",
                                                  "|empty|-",
                                                  "|-|-",
                                                  "|p<q & r>|5.61728e+06", "1|0.5|1e+07",
                                                  "2|1.25|1.23457e+06"};
}

void TstShowPoints::rows()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    const auto graph = sampleGraph(title);
    ShowPoints dialog(nullptr, graph.get());
    const QTableWidget *table = tableOf(dialog);

    // The column headers come from the graph's xText and yText.
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("time"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("load"));
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowText(table, row);
    QCOMPARE(rows, expected);
}

void TstShowPoints::itemsAreReadOnlyAndFormatted()
{
    const auto graph = sampleGraph(QStringLiteral("Run 7"));
    ShowPoints dialog(nullptr, graph.get());
    const QTableWidget *table = tableOf(dialog);

    QList<const QTableWidgetItem *> items{table->horizontalHeaderItem(0),
                                          table->horizontalHeaderItem(1)};
    for (int row = 0; row < table->rowCount(); ++row)
        items << table->verticalHeaderItem(row) << table->item(row, 0) << table->item(row, 1);
    for (const QTableWidgetItem *item : std::as_const(items)) {
        // Gap rows and point headers may have no item, so null items are skipped.
        if (item)
            QVERIFY2(!(item->flags() & Qt::ItemIsEditable), qPrintable(item->text()));
    }

    // The title row is Black, curve name rows (1 and 5) are Bold, and point rows are Normal.
    QCOMPARE(table->item(0, 0)->font().weight(), QFont::Black);
    QCOMPARE(table->item(1, 0)->font().weight(), QFont::Bold);
    QCOMPARE(table->item(5, 0)->font().weight(), QFont::Bold);
    QCOMPARE(table->item(2, 0)->font().weight(), QFont::Normal);
    // The mean cell and every cell of a point row, header included, are centred.
    const QList<const QTableWidgetItem *> centred{table->item(1, 1), table->verticalHeaderItem(2),
                                                  table->item(2, 0), table->item(2, 1)};
    for (const QTableWidgetItem *item : centred)
        QCOMPARE(item->textAlignment(), int(Qt::AlignCenter));
}

void TstShowPoints::copyKeyOnTableCopiesSelection_data()
{
    QTest::addColumn<QList<QTableWidgetSelectionRange>>("selection"); // in the order made
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");

    // Rows of the sample graph with its title: 1 name row c1, 2 and 3 its points, 4 gap,
    // 5 name row without mean, 6 gap, 7 name row with markup, 8 and 9 its points.
    using Range = QTableWidgetSelectionRange;
    // The clipboard gets an HTML table and tab-separated text in which every row ends with a
    // newline.
    QTest::addRow("two point rows")
        << QList<Range>{Range(2, 0, 3, 1)}
        << "<table><tr><td>1</td><td>2</td></tr><tr><td>2</td><td>4</td></tr></table>"
        << "1\t2\n2\t4\n";
    QTest::addRow("single cell")
        << QList<Range>{Range(3, 1, 3, 1)} << "<table><tr><td>4</td></tr></table>" << "4\n";
    QTest::addRow("name row with its mean")
        << QList<Range>{Range(1, 0, 1, 1)} << "<table><tr><td>c1</td><td>3</td></tr></table>"
        << "c1\t3\n";
    // Cells are ordered by top row, so row 2 comes before row 8 although it was selected last.
    QTest::addRow("lower selection made first")
        << QList<Range>{Range(8, 0, 8, 1), Range(2, 0, 2, 1)}
        << "<table><tr><td>1</td><td>2</td></tr><tr><td>0.5</td><td>1e+07</td></tr></table>"
        << "1\t2\n0.5\t1e+07\n";
    // Both ranges start at row 2, so the order in which they were made is kept: column 1 of rows 2
    // and 3 comes before column 0 of row 2.
    QTest::addRow("equal top rows keep their order")
        << QList<Range>{Range(2, 1, 3, 1), Range(2, 0, 2, 0)}
        << "<table><tr><td>2</td></tr><tr><td>4</td></tr><tr><td>1</td></tr></table>"
        << "2\n4\n1\n";
    // The ranges cover rows 4 to 6: a gap, the name row of the empty curve, and another gap.
    // Missing items give empty tr elements and blank text lines.
    QTest::addRow("empty cells are left out")
        << QList<Range>{Range(4, 0, 6, 1)}
        << "<table><tr></tr><tr><td>empty</td></tr><tr></tr></table>" << "\nempty\n\n";
    // Only the HTML is escaped; the plain text keeps the characters.
    QTest::addRow("markup in a name is escaped")
        << QList<Range>{Range(7, 0, 7, 0)} << "<table><tr><td>p&lt;q &amp; r&gt;</td></tr></table>"
        << "p<q & r>\n";
}

void TstShowPoints::copyKeyOnTableCopiesSelection()
{
    QFETCH(QList<QTableWidgetSelectionRange>, selection);
    QFETCH(QString, html);
    QFETCH(QString, text);
    const auto graph = sampleGraph(QStringLiteral("Run 7"));
    ShowPoints dialog(nullptr, graph.get());
    // The key sequence needs a visible window with focus, so the test waits for the dialog to be
    // exposed.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = tableOf(dialog);
    table->setFocus();
    // As after a click: the current cell is the corner of the last range.
    table->setCurrentCell(selection.last().topRow(), selection.last().leftColumn(),
                          QItemSelectionModel::NoUpdate);
    for (const QTableWidgetSelectionRange &range : std::as_const(selection))
        table->setRangeSelected(range, true);
    // Clearing first keeps a stale clipboard from passing the comparisons.
    QGuiApplication::clipboard()->clear();

    // Pressed where the user presses it: on the table, which has the focus and a current
    // cell of its own.
    QTest::keySequence(table, QKeySequence(QKeySequence::Copy));

    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied);
    QVERIFY(copied->hasHtml());
    QCOMPARE(copied->html(), html);
    QCOMPARE(copied->text(), text);
}

void TstShowPoints::cutCopiesAndRemovesNothing()
{
    const auto graph = sampleGraph(QString());
    ShowPoints dialog(nullptr, graph.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = tableOf(dialog);
    table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 1), true);
    QGuiApplication::clipboard()->clear();

    // Cut is sent to the dialog instead of the table. It copies like Copy, and the row below is
    // still unchanged.
    QTest::keySequence(&dialog, QKeySequence(QKeySequence::Cut));

    QCOMPARE(QGuiApplication::clipboard()->mimeData()->html(),
             QStringLiteral("<table><tr><td>1</td><td>2</td></tr></table>"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\t2\n"));
    QCOMPARE(rowText(table, 1), QStringLiteral("1|1|2"));
}

void TstShowPoints::otherKeysDoNothing()
{
    const auto graph = sampleGraph(QString());
    ShowPoints dialog(nullptr, graph.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = tableOf(dialog);
    table->setFocus();
    table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 1), true);
    // The clipboard is filled beforehand, so any copy would show as a change.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

    // Keys the table leaves alone reach the dialog, which swallows them: neither closes it.
    QTest::keyClick(table, Qt::Key_Escape);
    QTest::keyClick(table, Qt::Key_Return);
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(dialog.isVisible());
    // Rejected is also the result a dialog has before it is ever accepted, so this shows Return
    // did not accept. Visibility shows that Escape did not close the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    QCOMPARE(rowText(table, 1), QStringLiteral("1|1|2"));
}

// QTEST_MAIN creates a full application, as widgets and the clipboard need one.
QTEST_MAIN(TstShowPoints)
#include "tst_showpoints.moc"
