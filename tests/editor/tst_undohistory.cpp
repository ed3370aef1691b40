#include <QList>
#include <QTest>

#include "editor/undohistory.h"

namespace {

// A command that logs what happens to it and counts the live instances, so that a test sees
// both the order of redo/undo and every command the history fails to destroy or destroys twice.
class LoggingCommand : public Command
{
public:
    LoggingCommand(QStringList *log, const QString &name)
        : log(log)
        , name(name)
    {
        ++live;
    }
    ~LoggingCommand() override
    {
        --live;
        *log << QStringLiteral("~") + name;
    }
    void redo() override
    {
        done = true;
        *log << QStringLiteral("redo ") + name;
    }
    void undo() override
    {
        done = false;
        *log << QStringLiteral("undo ") + name;
    }

    static int live;

private:
    QStringList *log;
    QString name;
};

int LoggingCommand::live = 0;

} // namespace

class TstUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { LoggingCommand::live = 0; }

    void undoAndRedoAlternate();
    void newCommandDestroysRedoList();
    void limitKeeps201Commands();
    void modifiedState_data();
    void modifiedState();
    void droppedSavedCommandNeverMatchesAgain();
    void limitKeepsAnEmptyListModified();
    void clearDestroysEverything();
};

void TstUndoHistory::undoAndRedoAlternate()
{
    QStringList log;
    {
        UndoHistory history;
        history.execute(new LoggingCommand(&log, "a"));
        history.execute(new LoggingCommand(&log, "b"));
        QVERIFY(history.undo());
        QVERIFY(history.undo());
        QVERIFY(!history.undo());
        QVERIFY(history.redo());
        QCOMPARE(history.undoCount(), 1);
        QCOMPARE(history.redoCount(), 1);
    }
    QCOMPARE(log, (QStringList{"redo a", "redo b", "undo b", "undo a", "redo a", "~b", "~a"}));
    QCOMPARE(LoggingCommand::live, 0);
}

void TstUndoHistory::newCommandDestroysRedoList()
{
    QStringList log;
    UndoHistory history;
    history.execute(new LoggingCommand(&log, "a"));
    history.execute(new LoggingCommand(&log, "b"));
    history.execute(new LoggingCommand(&log, "c"));
    history.undo();
    history.undo();
    log.clear();
    history.execute(new LoggingCommand(&log, "d"));
    // The newest undone command goes first.
    QCOMPARE(log, (QStringList{"redo d", "~c", "~b"}));
    QVERIFY(!history.redo());
    QCOMPARE(LoggingCommand::live, 2);
}

void TstUndoHistory::limitKeeps201Commands()
{
    QStringList log;
    UndoHistory history;
    for (int i = 0; i < 250; ++i)
        history.execute(new LoggingCommand(&log, QString::number(i)));
    QCOMPARE(LoggingCommand::live, 201);
    QVERIFY(log.contains("~48"));
    QVERIFY(!log.contains("~49"));
    int undone = 0;
    while (history.undo())
        ++undone;
    QCOMPARE(undone, 201);
    QCOMPARE(log.last(), QStringLiteral("undo 49"));
    // Redo is not limited: every undone command comes back.
    int redone = 0;
    while (history.redo())
        ++redone;
    QCOMPARE(redone, 201);
    QCOMPARE(history.undoCount(), 201);
}

// Steps: e execute, u undo, r redo, s mark saved.
void TstUndoHistory::modifiedState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("modified");
    QTest::addRow("fresh") << "" << false;
    QTest::addRow("one command") << "e" << true;
    QTest::addRow("undone back to the start") << "eu" << false;
    QTest::addRow("saved") << "es" << false;
    QTest::addRow("saved, undone") << "esu" << true;
    QTest::addRow("saved, undone, redone") << "esur" << false;
    QTest::addRow("all undone, saved") << "eeuus" << false;
    QTest::addRow("all undone, saved, redone") << "eeuusr" << true;
    QTest::addRow("saved empty, new command undone") << "seu" << false;
    QTest::addRow("saved, undone, new command") << "eesue" << true;
    QTest::addRow("saved, undone, new command undone") << "eesueu" << true;
    QTest::addRow("saved, undone, new command undone twice") << "eesueuu" << true;
    QTest::addRow("saved again after that") << "eesueuus" << false;
}

void TstUndoHistory::modifiedState()
{
    QFETCH(QString, steps);
    QFETCH(bool, modified);
    QStringList log;
    UndoHistory history;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'e': history.execute(new LoggingCommand(&log, "x")); break;
        case 'u': history.undo(); break;
        case 'r': history.redo(); break;
        case 's': history.markSaved(); break;
        }
    }
    QCOMPARE(history.isModified(), modified);
}

void TstUndoHistory::droppedSavedCommandNeverMatchesAgain()
{
    QStringList log;
    UndoHistory history;
    history.execute(new LoggingCommand(&log, "saved"));
    history.markSaved();
    // The saved command is dropped by the limit; none of the commands that follow, allocated
    // perhaps at the very same address, may stand for it.
    for (int i = 0; i < 300; ++i) {
        history.execute(new LoggingCommand(&log, "n"));
        QVERIFY(history.isModified());
    }
    while (history.undo())
        QVERIFY(history.isModified());
    QVERIFY(history.isModified());
}

// Regression: once the limit has dropped commands, undoing the whole list no longer leads back
// to the network saved before them, and it used to pass for it: the window then closed
// without asking and the work was lost.
void TstUndoHistory::limitKeepsAnEmptyListModified()
{
    QStringList log;
    UndoHistory history;
    history.markSaved();
    for (int i = 0; i < 202; ++i)
        history.execute(new LoggingCommand(&log, "n"));
    while (history.undo()) {
    }
    QVERIFY(history.isModified());
    // Saving there makes that state the saved one again.
    history.markSaved();
    QVERIFY(!history.isModified());
    history.redo();
    QVERIFY(history.isModified());
    history.undo();
    QVERIFY(!history.isModified());
}

void TstUndoHistory::clearDestroysEverything()
{
    QStringList log;
    UndoHistory history;
    for (int i = 0; i < 5; ++i)
        history.execute(new LoggingCommand(&log, QString::number(i)));
    history.markSaved();
    history.undo();
    history.undo();
    history.clear();
    QCOMPARE(LoggingCommand::live, 0);
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    QVERIFY(!history.isModified());
}

QTEST_GUILESS_MAIN(TstUndoHistory)
#include "tst_undohistory.moc"
