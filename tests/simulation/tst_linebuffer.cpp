/*
 * Tests LineBuffer, which takes text in pieces of any size and returns from each append the lines
 * it has completed, keeping the unfinished rest in pending(). The first test feeds the pieces of
 * each row in order and compares the collected lines and the leftover. The second has two threads
 * append at the same time and checks that every line comes back whole to the thread that completed
 * it.
 */
#include <QTest>
#include <QThread>

#include "simulation/linebuffer.h"

class TstLineBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assemblesLines_data();
    void assemblesLines();
    void twoThreadsLoseNoText();
};

void TstLineBuffer::assemblesLines_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("pending");
    QTest::addRow("print in pieces") << QStringList{"abc", "def\nxyz\n"} << QStringList{"abcdef", "xyz"}
                                     << QString();
    QTest::addRow("no final line feed") << QStringList{"one\ntw", "o"} << QStringList{"one"} << "two";
    QTest::addRow("empty lines kept") << QStringList{"\n\nx\n"} << QStringList{"", "", "x"} << QString();
    // A lone line feed ends the text held so far, so "left" comes out as a line.
    QTest::addRow("line feed alone ends the buffer") << QStringList{"left", "\n"} << QStringList{"left"}
                                                     << QString();
    // An empty piece yields no line and leaves nothing pending.
    QTest::addRow("nothing") << QStringList{""} << QStringList{} << QString();
}

void TstLineBuffer::assemblesLines()
{
    QFETCH(QStringList, pieces);
    QFETCH(QStringList, lines);
    QFETCH(QString, pending);
    LineBuffer buffer;
    QStringList got;
    for (const QString &piece : pieces)
        got += buffer.append(piece);
    QCOMPARE(got, lines);
    QCOMPARE(buffer.pending(), pending);
}

// Error text comes from the simulation thread and, for messages about preparing or stopping a
// run, from the GUI thread at the same time.
void TstLineBuffer::twoThreadsLoseNoText()
{
    LineBuffer buffer;
    QStringList first;
    QStringList second;
    // Runs 2000 appends of "b\n" on another thread while this thread appends "a\n".
    QThread *other = QThread::create([&] {
        for (int i = 0; i < 2000; ++i)
            second += buffer.append(QStringLiteral("b\n"));
    });
    other->start();
    for (int i = 0; i < 2000; ++i)
        first += buffer.append(QStringLiteral("a\n"));
    QVERIFY(other->wait(10000));
    delete other;
    // 4000 lines in all, with 2000 "a" among this thread's lines and 2000 "b" among the other's,
    // means no line was lost, split, mixed or handed to the wrong caller.
    QCOMPARE(first.size() + second.size(), 4000);
    QCOMPARE(first.count(QStringLiteral("a")), 2000);
    QCOMPARE(second.count(QStringLiteral("b")), 2000);
    QVERIFY(buffer.pending().isEmpty());
}

QTEST_GUILESS_MAIN(TstLineBuffer)
#include "tst_linebuffer.moc"
