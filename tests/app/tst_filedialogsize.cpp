/*
 * Checks that a FileDialogSize filter, installed on the whole application, sizes and places
 * non-native file dialogs. They should open at a default size held within the screen, centred on
 * their parent, and at the size a dialog was last left. Their detail columns should be wide enough
 * for their text. init gives each test fresh settings, a shown 300×200 owner window and the
 * installed filter, and cleanup removes the filter again. screenRoom is the cap the tests expect
 * on any size.
 */
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "app/filedialogsize.h"
#include "support/testsettings.h"

// File dialogs open with room for their columns, centred on their window, and at the size
// the user last gave one.
class TstFileDialogSize : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensRoomyOnItsWindow();
    void opensAtTheSizeLastLeft_data();
    void opensAtTheSizeLastLeft();
    void columnsShowTheirTextWhole();

private:
    // Ninety percent of the primary screen's available area, rounded per side. For example,
    // 1920×1040 gives 1728×936.
    static QSize screenRoom() { return QGuiApplication::primaryScreen()->availableGeometry().size() * 0.9; }

    // Lives as long as the test object, so every dialog a test function makes passes through the
    // same filter.
    FileDialogSize filter;
    // Parent of every dialog. Its fixed place and size make the expected centre the same in each
    // run.
    QWidget owner;
};

void TstFileDialogSize::init()
{
    resetTestSettings();
    owner.setGeometry(40, 30, 300, 200);
    owner.show();
    qApp->installEventFilter(&filter);
}

void TstFileDialogSize::cleanup()
{
    qApp->removeEventFilter(&filter);
}

void TstFileDialogSize::opensRoomyOnItsWindow()
{
    QFileDialog alone(&owner);
    alone.setOption(QFileDialog::DontUseNativeDialog);
    // The filter is taken out to measure the size a plain dialog gets by itself. That width is the
    // baseline the filtered dialog must beat.
    qApp->removeEventFilter(&filter);
    alone.show();
    const QSize cramped = alone.size();
    alone.hide();
    // Put back before the real dialog, so only the baseline dialog escapes the filter.
    qApp->installEventFilter(&filter);

    QFileDialog dialog(&owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    // On a screen smaller than defaultSize, the expected size is the screen room itself.
    const QSize expected = FileDialogSize::defaultSize.boundedTo(screenRoom());
    QCOMPARE(dialog.size(), expected);
    QVERIFY2(dialog.width() > cramped.width(), qPrintable(QString("%1 <= %2").arg(dialog.width()).arg(cramped.width())));
    // Centred on its window, as far as the screen lets it.
    const QPoint centre = owner.frameGeometry().center();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The owner's centre minus half the dialog, clamped to the screen edge. With the owner's
    // centre near x 190 and a dialog 900 wide, the sum is negative, so the expected x is
    // screen.left().
    QCOMPARE(dialog.x(), std::max(screen.left(), centre.x() - dialog.width() / 2));
    QCOMPARE(dialog.y(), std::max(screen.top(), centre.y() - dialog.height() / 2));
}

void TstFileDialogSize::opensAtTheSizeLastLeft_data()
{
    QTest::addColumn<QSize>("left");
    QTest::addColumn<QSize>("reopened");
    QTest::addRow("smaller") << QSize(520, 380) << QSize(520, 380);
    QTest::addRow("larger than the screen") << QSize(5000, 4000) << screenRoom();
}

void TstFileDialogSize::opensAtTheSizeLastLeft()
{
    QFETCH(QSize, left);
    QFETCH(QSize, reopened);
    {
        QFileDialog dialog(&owner);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        // Resized while visible, then hidden and destroyed at the end of the block. The size at
        // that point is what the next dialog must reuse.
        dialog.resize(left);
        dialog.hide();
    }
    // The next dialog, of another kind, opens at that size.
    QFileDialog next(&owner, QStringLiteral("Save"));
    next.setOption(QFileDialog::DontUseNativeDialog);
    next.setAcceptMode(QFileDialog::AcceptSave);
    next.show();
    // expandedTo the minimum size hint, because a Save dialog cannot be smaller than that. For
    // example, 520×380 with a hint 600 wide expects 600×380.
    QCOMPARE(next.size(), reopened.expandedTo(next.minimumSizeHint()));
}

void TstFileDialogSize::columnsShowTheirTextWhole()
{
    QTemporaryDir folder;
    QFile file(folder.filePath("a-sweep-with-a-long-name.toml"));
    // A long name and a nonzero size give the Name and Size columns real text to fit.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(154, 'x')) == 154);
    file.close();
    QFileDialog dialog(&owner, QString(), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = dialog.findChild<QFileSystemModel *>();
    QVERIFY(view && model);
    // Columns as narrow as Qt's defaults on some screens, or as a dialog saved them.
    for (int column = 0; column < 4; ++column)
        view->header()->resizeSection(column, 40);
    // Shown only after all four sections were narrowed to 40 px, so any widening must come from
    // showing the dialog.
    dialog.show();
    const QModelIndex name = model->index(file.fileName());
    // The file system model fills rows in asynchronously. A non-empty column 3, the modification
    // date, means the row is complete enough to measure.
    QTRY_VERIFY(name.isValid() && !model->data(name.siblingAtColumn(3)).toString().isEmpty());
    for (int column = 0; column < 4; ++column) {
        const QString text = model->data(name.siblingAtColumn(column)).toString();
        const int needed = view->fontMetrics().horizontalAdvance(text);
        // Each section must be wider than its text's advance. QTRY allows the widening to follow
        // the model's late data.
        QTRY_VERIFY2(view->header()->sectionSize(column) > needed,
                     qPrintable(QString("\"%1\" in %2 px").arg(text).arg(view->header()->sectionSize(column))));
    }
}

QTEST_MAIN(TstFileDialogSize)
#include "tst_filedialogsize.moc"
