/*
 * Qt Test cases for the settings store's free functions. They check the defaults read from empty
 * settings, check that setters reach the INI file on disk, and check how numeric getters read an
 * integer and a non-number. init calls resetTestSettings before each test, so every default is
 * read with nothing stored.
 */
#include <QFile>
#include <QSettings>
#include <QTest>

#include "settings/settingsstore.h"
#include "support/testsettings.h"

class TstSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The defaults tests rely on this reset: any value left by an earlier test would be returned
    // instead.
    void init() { resetTestSettings(); }

    void boolDefaults_data();
    void boolDefaults();
    void numberAndPathDefaults();
    void settersWriteThroughToTheFile_data();
    void settersWriteThroughToTheFile();
    void integerDefaultsReadAsDoubles();
};

using BoolGetter = bool (*)();
// Registering the function pointer type lets it serve as a data column, so one test body checks
// every boolean getter.
Q_DECLARE_METATYPE(BoolGetter)

void TstSettingsStore::boolDefaults_data()
{
    QTest::addColumn<BoolGetter>("getter");
    QTest::addColumn<bool>("expected");
    // Each row pairs a getter with the value it must return when the setting is absent.
    QTest::addRow("openLastNetwork") << BoolGetter(&openLastNetwork) << true;
    QTest::addRow("openOutputWindow") << BoolGetter(&openOutputWindow) << true;
    QTest::addRow("progressOutput") << BoolGetter(&showSimulationProgressOutputWindow) << true;
    QTest::addRow("progressNetwork") << BoolGetter(&showSimulationProgressNetwork) << true;
    QTest::addRow("changeNodesColor") << BoolGetter(&changeNodesColor) << true;
    QTest::addRow("customProgress") << BoolGetter(&customSimulationProgress) << false;
    QTest::addRow("simulationOutput") << BoolGetter(&showSimulationOutput) << true;
    QTest::addRow("simulationErrors") << BoolGetter(&showSimulationErrors) << true;
    QTest::addRow("debugMode") << BoolGetter(&debugMode) << false;
    QTest::addRow("saveRecoveryCopies") << BoolGetter(&saveRecoveryCopies) << true;
    QTest::addRow("outputPanelShown") << BoolGetter(&outputPanelShown) << false;
}

void TstSettingsStore::boolDefaults()
{
    QFETCH(BoolGetter, getter);
    QFETCH(bool, expected);
    // Calls the getter through the pointer, reading the freshly reset settings.
    QCOMPARE(getter(), expected);
}

void TstSettingsStore::numberAndPathDefaults()
{
    QCOMPARE(defaultCPUPower(), 10000000.0);
    QCOMPARE(defaultBandwidth(), 10000000.0);
    QCOMPARE(defaultLatency(), 0.0005);
    QVERIFY(lastOpenedDocument().isEmpty());
    QVERIFY(lastOpenedDocumentPath().isEmpty());
    // A recovery copy interval of 60 is the default when nothing is stored.
    QCOMPARE(recoveryCopyInterval(), 60);
    QVERIFY(recentDocuments().isEmpty());
    QVERIFY(mainWindowGeometry().isEmpty());
}

// Reads the INI file with a separate QSettings object, so the check sees what is on disk and
// not what the store holds in memory.
static QVariant onDisk(const QString &key)
{
    QSettings file(globalSettings()->fileName(), QSettings::IniFormat);
    return file.value(key);
}

// The value's type decides both which setter runs and how the stored text is compared. The
// bandwidth row exceeds the 32-bit integer range, and the document row checks that a non-ASCII
// character survives the round trip.
void TstSettingsStore::settersWriteThroughToTheFile_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addRow("debugMode") << "config/general/debugMode" << QVariant(true);
    QTest::addRow("customProgress") << "config/general/customSimulationProgress" << QVariant(true);
    QTest::addRow("openLastNetwork") << "config/general/openLastNetwork" << QVariant(false);
    QTest::addRow("power") << "config/network/defaultCPUPower" << QVariant(2.5e9);
    QTest::addRow("latency") << "config/network/defaultLatency" << QVariant(1.5e-05);
    QTest::addRow("big bandwidth") << "config/network/defaultBandwidth" << QVariant(1.25e10);
    QTest::addRow("document") << "file/lastOpenedDocument" << QVariant(QStringLiteral("/tmp/r\u00e9seau.net"));
    QTest::addRow("document path") << "file/lastOpenedDocumentPath" << QVariant(QStringLiteral("/tmp"));
}

void TstSettingsStore::settersWriteThroughToTheFile()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    // Dispatches on the key. Any key not named here falls to setLastOpenedDocumentPath, so a new
    // row needs its own branch.
    if (key == "config/general/debugMode")
        setDebugMode(value.toBool());
    else if (key == "config/general/customSimulationProgress")
        setCustomSimulationProgress(value.toBool());
    else if (key == "config/general/openLastNetwork")
        setOpenLastNetwork(value.toBool());
    else if (key == "config/network/defaultCPUPower")
        setDefaultCPUPower(value.toDouble());
    else if (key == "config/network/defaultLatency")
        setDefaultLatency(value.toDouble());
    else if (key == "config/network/defaultBandwidth")
        setDefaultBandwidth(value.toDouble());
    else if (key == "file/lastOpenedDocument")
        setLastOpenedDocument(value.toString());
    else
        setLastOpenedDocumentPath(value.toString());

    // The file exists only if the setter wrote to disk.
    QVERIFY(QFile::exists(globalSettings()->fileName()));
    const QVariant stored = onDisk(key);
    // The INI file holds text, so the read-back value is converted to the type of the row before
    // comparing.
    if (value.typeId() == QMetaType::Double)
        QCOMPARE(stored.toDouble(), value.toDouble());
    else if (value.typeId() == QMetaType::Bool)
        QCOMPARE(stored.toBool(), value.toBool());
    else
        QCOMPARE(stored.toString(), value.toString());
}

void TstSettingsStore::integerDefaultsReadAsDoubles()
{
    // A stored integer 42 is read back as the double 42.0.
    globalSettings()->setValue("config/network/defaultCPUPower", 42);
    QCOMPARE(defaultCPUPower(), 42.0);
    // Text that is no number makes the getter return 0.0.
    globalSettings()->setValue("config/network/defaultBandwidth", QStringLiteral("not a number"));
    QCOMPARE(defaultBandwidth(), 0.0);
}

QTEST_MAIN(TstSettingsStore)
#include "tst_settingsstore.moc"
