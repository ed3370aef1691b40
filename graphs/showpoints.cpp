#include "graphs/showpoints.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "graphs/preparedcurve.h"
#include "graphs/preparedgraph.h"

namespace {

QTableWidgetItem *readOnlyItem(const QString &text = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem *centredItem(const QString &text)
{
    QTableWidgetItem *item = readOnlyItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QTableWidgetItem *weightedItem(const QString &text, QFont::Weight weight)
{
    QTableWidgetItem *item = readOnlyItem(text);
    QFont font = item->font();
    font.setWeight(weight);
    item->setFont(font);
    return item;
}

QString numberText(double value)
{
    return QStringLiteral("%1").arg(value);
}

} // namespace

ShowPoints::ShowPoints(QWidget *parent, PreparedGraph *graph)
    : QDialog(parent)
{
    ui.setupUi(this);
    connect(ui.okBtn, &QPushButton::clicked, this, &QDialog::accept);
    // The table puts its current cell on the clipboard on the copy key and only then lets
    // the key go on to this dialog; taking the key first keeps the selection the only copy,
    // whatever the table does with the key.
    ui.pointTable->installEventFilter(this);
    if (graph)
        fillTable(*graph);
}

void ShowPoints::fillTable(const PreparedGraph &graph)
{
    QTableWidget *table = ui.pointTable;
    table->setColumnCount(2);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalHeaderItem(0, readOnlyItem(graph.xText));
    table->setHorizontalHeaderItem(1, readOnlyItem(graph.yText));
    auto coverRow = [table](int row) {
        if (table->rowCount() <= row)
            table->setRowCount(row + 1);
    };

    int row = 0;
    if (!graph.title.isEmpty()) {
        coverRow(row);
        table->setItem(row, 0, weightedItem(graph.title, QFont::Black));
        table->setVerticalHeaderItem(row, readOnlyItem());
        ++row;
    }
    for (int c = 0; c < graph.curves.size(); ++c) {
        const PreparedCurve *curve = graph.curves.at(c);
        if (c > 0) {
            // An empty row between two curves; its empty header keeps the table from showing
            // a row number there, which would read like a point number.
            coverRow(row);
            table->setVerticalHeaderItem(row, readOnlyItem());
            ++row;
        }
        const int nameRow = row;
        coverRow(nameRow);
        table->setItem(nameRow, 0, weightedItem(curve->text, QFont::Bold));
        table->setVerticalHeaderItem(nameRow, readOnlyItem());
        ++row;

        double sum = 0;
        for (int i = 0; i < curve->points.size(); ++i, ++row) {
            const QPointF &p = curve->points.at(i);
            coverRow(row);
            table->setVerticalHeaderItem(row, centredItem(QStringLiteral("%1").arg(i + 1)));
            table->setItem(row, 0, centredItem(numberText(p.x())));
            table->setItem(row, 1, centredItem(numberText(p.y())));
            sum += p.y();
        }
        if (!curve->points.isEmpty())
            table->setItem(nameRow, 1, centredItem(numberText(sum / curve->points.size())));
    }
}

void ShowPoints::keyPressEvent(QKeyEvent *event)
{
    // Cut copies as well: the table is read-only. Every other key ends here too.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
        copySelection();
    event->accept();
}

bool ShowPoints::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.pointTable && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->matches(QKeySequence::Copy) || keyEvent->matches(QKeySequence::Cut)) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowPoints::copySelection()
{
    const QTableWidget *table = ui.pointTable;
    QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    // Upper ranges first; ranges with the same top row keep the order of the selection.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const QTableWidgetSelectionRange &a, const QTableWidgetSelectionRange &b) {
                         return a.topRow() < b.topRow();
                     });

    QString html = QStringLiteral("<table>");
    QString text;
    for (const QTableWidgetSelectionRange &range : std::as_const(ranges)) {
        for (int row = range.topRow(); row <= range.bottomRow() && row < table->rowCount(); ++row) {
            html += QStringLiteral("<tr>");
            for (int column = range.leftColumn(); column <= range.rightColumn(); ++column) {
                const QTableWidgetItem *item = table->item(row, column);
                if (!item)
                    continue;
                // Curve names come from scripts and may hold markup characters.
                html += QStringLiteral("<td>%1</td>").arg(item->text().toHtmlEscaped());
                if (column != range.leftColumn())
                    text += QLatin1Char('\t');
                text += item->text();
            }
            html += QStringLiteral("</tr>");
            text += QLatin1Char('\n');
        }
    }
    html += QStringLiteral("</table>");

    auto *mimeData = new QMimeData;
    mimeData->setHtml(html);
    mimeData->setText(text);
    QGuiApplication::clipboard()->setMimeData(mimeData, QClipboard::Clipboard);
}
