/*
 * Tests the output panel's find, filter and save tools against a fixed log of a small run.
 * PanelFixture builds a window that holds an unrelated line edit and a holder widget around the
 * panel's text edit. It wraps that edit in an OutputPanel and puts OutputTools over the panel.
 * Each test appends lines through the panel, then reads back either the edit or the tools'
 * filtered view. Saving goes through OutputPanel::saveOutput, both from the shown text and from a
 * transcript begun before a bounded panel trims its lines.
 */
#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include "rundisplay/outputpanel.h"
#include "rundisplay/outputtools.h"

namespace {

// A window with the output panel, its tools, and another field that has nothing to do with
// the panel.
struct PanelFixture
{
    // Members are built in declaration order, so holder exists before edit is parented to it, and
    // edit exists before panel is initialised from it. maxLines goes straight to the panel, so a
    // test can bound it (the save test uses 100).
    explicit PanelFixture(int maxLines = OutputPanel::DefaultMaxLines)
        : edit(new QTextEdit(&holder))
        , panel(edit, maxLines)
    {
        // other sits beside the holder in the window. This gives the Ctrl+F test a focus target
        // outside the panel.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(&holder);
        (new QVBoxLayout(&holder))->addWidget(edit);
        // The tools are built last, over a panel whose edit is already laid out in the window.
        tools = new OutputTools(&panel);
    }
    // The known log of a small run.
    void appendKnownLog()
    {
        // Eight lines of every kind: two run lines appended with text alone, three trace lines,
        // two script lines, and the Traceback line, which has only the true flag and lands in the
        // ErrorLine filter's result. "Betamax" holds "Beta" only as a prefix, which the whole-word
        // name match must skip.
        panel.append("Running...");
        panel.append("Alpha: Process created in host Alpha", false, OutputPanel::TraceLine);
        panel.append("Alpha: Put task Task 0 in host Beta", false, OutputPanel::TraceLine);
        panel.append("Beta: Executing task Task 0", false, OutputPanel::TraceLine);
        panel.append("The worker on Beta computed 1 tasks.", false, OutputPanel::ScriptLine);
        panel.append("Betamax is not a host", false, OutputPanel::ScriptLine);
        panel.append("Traceback: worker failed on Gamma", true);
        panel.append("Simulation Finished");
    }
    QStringList shownLines() const
    {
        // Reads what the user sees: the filtered view while a filter is on, the edit otherwise. An
        // empty view splits to QStringList{""}, which is why rows with no match expect one empty
        // string.
        return tools->isFiltering() ? tools->filteredView()->toPlainText().split('\n')
                                    : edit->toPlainText().split('\n');
    }

    // The declaration order below is the construction order the constructor's initialisers rely
    // on.
    QWidget window;
    QLineEdit *other = new QLineEdit(&window);
    QWidget holder{&window};
    QTextEdit *edit;
    OutputPanel panel;
    OutputTools *tools = nullptr;
};

} // namespace

// Find, filter and save over the output panel.
class TstOutputTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterByNameAndKind_data();
    void filterByNameAndKind();
    void filterFollowsNewLines();
    void filteredViewKeepsRunHeadersAndThePanelsType();
    void findHighlightsAndGoesRound();
    void ctrlFBelongsToThePanelOnly();
    void saveWritesTheWholeRunAsUtf8();
    void saveRefusalIsSaid();
};

// The kind column is an int, so OutputTools::AllLines and the panel's line kinds share it.
// Lower-case "beta" finds three lines but not "Betamax", so names match as whole words in any
// case. "task.0" finds nothing, although a pattern would match "task 0", so the dot is taken
// literally.
void TstOutputTools::filterByNameAndKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("host, whole word, any case")
        << "beta" << int(OutputTools::AllLines)
        << QStringList{"Alpha: Put task Task 0 in host Beta", "Beta: Executing task Task 0",
                       "The worker on Beta computed 1 tasks."};
    QTest::addRow("trace lines") << "" << int(OutputPanel::TraceLine)
                                 << QStringList{"Alpha: Process created in host Alpha",
                                                "Alpha: Put task Task 0 in host Beta", "Beta: Executing task Task 0"};
    QTest::addRow("script output of a host") << "Beta" << int(OutputPanel::ScriptLine)
                                             << QStringList{"The worker on Beta computed 1 tasks."};
    QTest::addRow("errors") << "" << int(OutputPanel::ErrorLine) << QStringList{"Traceback: worker failed on Gamma"};
    QTest::addRow("run messages") << "" << int(OutputPanel::RunLine)
                                  << QStringList{"Running...", "Simulation Finished"};
    QTest::addRow("no match") << "Delta" << int(OutputTools::AllLines) << QStringList{""};
    QTest::addRow("a name is not a pattern") << "task.0" << int(OutputTools::AllLines) << QStringList{""};
}

// Drives the filter through the tools' own name field and kind combo rather than setFilter. It
// then checks the lines shown, that the edit keeps every line, and that an empty name with
// AllLines turns filtering off and hides the view.
void TstOutputTools::filterByNameAndKind()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    PanelFixture f;
    f.appendKnownLog();
    const QString all = f.edit->toPlainText();
    f.tools->nameField()->setText(name);
    // The combo entry is found by its item data, so kind must be a value the tools list; an
    // unknown one gives index -1.
    f.tools->kindChoice()->setCurrentIndex(f.tools->kindChoice()->findData(kind));
    // Each row sets a name or a kind other than AllLines, so each one turns filtering on.
    QVERIFY(f.tools->isFiltering());
    QCOMPARE(f.shownLines(), lines);
    // The panel itself keeps every line; lifting the filter shows them again.
    QCOMPARE(f.edit->toPlainText(), all);
    f.tools->setFilter(QString(), OutputTools::AllLines);
    QVERIFY(!f.tools->isFiltering());
    QVERIFY(f.tools->filteredView()->isHidden());
    QCOMPARE(f.edit->toPlainText(), all);
}

// Lines appended after the filter is set are sorted into the view as well. Of the two new Gamma
// lines, only the trace line passes. QTRY_COMPARE lets the view catch up through the event loop.
void TstOutputTools::filterFollowsNewLines()
{
    PanelFixture f;
    f.appendKnownLog();
    f.tools->setFilter("Gamma", OutputPanel::TraceLine);
    // In the known log, Gamma appears only in the error line, so the trace filter starts with
    // nothing shown.
    QCOMPARE(f.shownLines(), QStringList{""});
    f.panel.append("Gamma: Executing task Task 2", false, OutputPanel::TraceLine);
    f.panel.append("Gamma: said by the script", false, OutputPanel::ScriptLine);
    QTRY_COMPARE(f.shownLines(), QStringList{"Gamma: Executing task Task 2"});
}

// Each run's first line stays in a filtered view, so that the lines kept are seen under their
// run, and the view shows them in the panel's own type.
void TstOutputTools::filteredViewKeepsRunHeadersAndThePanelsType()
{
    PanelFixture f;
    QFont type(QStringLiteral("DejaVu Sans Mono"), 13);
    f.edit->setFont(type);
    // Headers go in bold with the HeaderLine kind, and they pass any filter. So the first header
    // stays even though its run has no Gamma trace line.
    f.panel.append("——— first, 10:00:00 ———", true, OutputPanel::HeaderLine);
    f.appendKnownLog();
    f.panel.append("——— second, 10:05:00 ———", true, OutputPanel::HeaderLine);
    f.panel.append("Gamma: Executing task Task 2", false, OutputPanel::TraceLine);
    f.tools->setFilter("Gamma", OutputPanel::TraceLine);
    QCOMPARE(f.shownLines(), (QStringList{"——— first, 10:00:00 ———", "——— second, 10:05:00 ———",
                                          "Gamma: Executing task Task 2"}));
    // The view takes the edit's font, here a 13-point monospace type.
    QCOMPARE(f.tools->filteredView()->font(), f.edit->font());
    // With only the kind set, the error line shows under the first header, the one it was appended
    // after.
    f.tools->setFilter(QString(), int(OutputPanel::ErrorLine));
    QCOMPARE(f.shownLines(), (QStringList{"——— first, 10:00:00 ———", "Traceback: worker failed on Gamma",
                                          "——— second, 10:05:00 ———"}));
}

// Find counts and highlights matches as extra selections on the edit, and moves the edit's cursor
// from match to match, going round at both ends.
void TstOutputTools::findHighlightsAndGoesRound()
{
    PanelFixture f;
    f.appendKnownLog();
    f.tools->findField()->setText("task 0");
    QCOMPARE(f.tools->matchCount(), 2); // case-insensitive: "Task 0" twice
    QCOMPARE(f.edit->extraSelections().size(), 2);
    // Two matches: findNext reaches the Put line, then the Executing line, and a third call goes
    // back to the Put line.
    f.tools->findNext();
    QCOMPARE(f.edit->textCursor().block().text(), "Alpha: Put task Task 0 in host Beta");
    f.tools->findNext();
    QCOMPARE(f.edit->textCursor().block().text(), "Beta: Executing task Task 0");
    f.tools->findNext(); // round to the first again
    QCOMPARE(f.edit->textCursor().block().text(), "Alpha: Put task Task 0 in host Beta");
    f.tools->findPrevious(); // and back round to the last
    QCOMPARE(f.edit->textCursor().block().text(), "Beta: Executing task Task 0");
    // The cursor selects the matched text itself, in the document's own case.
    QCOMPARE(f.edit->textCursor().selectedText().toLower(), "task 0");

    // Within a filter, find works on the lines shown.
    f.tools->setFilter("Alpha", OutputTools::AllLines);
    // With the filter on, counting and highlighting move to the filtered view and the edit's
    // highlights are cleared. Of the two Alpha lines shown, only the Put line holds "task 0".
    QCOMPARE(f.tools->matchCount(), 1);
    QCOMPARE(f.tools->filteredView()->extraSelections().size(), 1);
    QVERIFY(f.edit->extraSelections().isEmpty());
    // A new search text recounts at once; Delta is in no shown line.
    f.tools->findField()->setText("Delta");
    QCOMPARE(f.tools->matchCount(), 0);
}

// Ctrl+F goes to the panel's find field while the panel has the focus; elsewhere in the
// window it is the window's own Ctrl+F (the drawing's find).
void TstOutputTools::ctrlFBelongsToThePanelOnly()
{
    // The window's own Ctrl+F is a QAction on the window, and the spy counts its triggers.
    PanelFixture f;
    QAction windowFind;
    windowFind.setShortcut(QKeySequence::Find);
    f.window.addAction(&windowFind);
    QSignalSpy windowFound(&windowFind, &QAction::triggered);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.other->setFocus();
    // From the unrelated field, Ctrl+F triggers the window action once and the focus stays put.
    QTest::keyClick(f.other, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(windowFound.size(), 1);
    QVERIFY(f.other->hasFocus());
    // From the panel's edit and from the tools' name field alike, Ctrl+F moves the focus to the
    // find field, and the window action's count stays at 1.
    for (QWidget *focused : {static_cast<QWidget *>(f.edit), static_cast<QWidget *>(f.tools->nameField())}) {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.tools->findField()->hasFocus());
        QCOMPARE(windowFound.size(), 1);
    }
}

// The transcript holds the lines the bounded panel dropped; the saved file has them all.
void TstOutputTools::saveWritesTheWholeRunAsUtf8()
{
    QTemporaryDir dir;
    // A bound of 100 lines, so that the 500 lines appended below force trimming.
    PanelFixture f(100);
    const QString saved = dir.filePath("saved.txt");
    QString error;
    // Without a run, what the panel shows.
    f.panel.append("Résumé α");
    QVERIFY2(f.panel.saveOutput(saved, &error), qPrintable(error));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is UTF-8, with a newline after the last line.
    QCOMPARE(file.readAll(), QString("Résumé α\n").toUtf8());
    file.close();

    // From here on, appended lines also go to the transcript file, so the expected bytes start
    // with the first loop line, not with "Résumé α".
    f.panel.beginTranscript(dir.filePath("transcript.txt"));
    QByteArray expected;
    for (int i = 0; i < 500; ++i) {
        const QString line = QStringLiteral("Gamma: ligne n° %1").arg(i);
        f.panel.append(line, false, OutputPanel::TraceLine);
        expected += line.toUtf8() + '\n';
    }
    // trim is called directly. Fewer than 200 blocks are left of the 500 appended, yet the saved
    // file must hold all 500 lines.
    f.panel.trim();
    QVERIFY(f.edit->document()->blockCount() < 200);
    QVERIFY2(f.panel.saveOutput(saved, &error), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
}

// A path under folders that do not exist cannot be saved. The error text must name the path, or at
// least the file name.
void TstOutputTools::saveRefusalIsSaid()
{
    QTemporaryDir dir;
    PanelFixture f;
    f.panel.append("line");
    QString error;
    const QString path = dir.filePath("missing/folder/out.txt");
    QVERIFY(!f.panel.saveOutput(path, &error));
    QVERIFY2(error.contains(path) || error.contains("out.txt"), qPrintable(error));
}

QTEST_MAIN(TstOutputTools)
#include "tst_outputtools.moc"
