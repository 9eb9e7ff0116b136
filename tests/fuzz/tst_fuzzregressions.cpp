// Every input the fuzzers keep (the seed corpus and each finding fixed since) replayed through
// its harness in the ordinary test run: a finding stays fixed.
#include "Harnesses.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

class FuzzRegressionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Makes one row per kept file, named harness/file so that a failure points to its input. A
    // folder that does not exist yields no rows and no failure.
    void keptInputs_data()
    {
        QTest::addColumn<QString>("harness");
        QTest::addColumn<QString>("file");
        for (const Harness &harness : AllHarnesses()) {
            for (const char *kind : {"corpus", "regressions"}) {
                const QString folder = QStringLiteral(TIRNO_SOURCE_DIR "/fuzz/%1/%2").arg(QLatin1String(kind), harness.name);
                QDirIterator files(folder, QDir::Files);
                while (files.hasNext()) {
                    const QString file = files.next();
                    QTest::newRow(qPrintable(harness.name + QLatin1Char('/') + QFileInfo(file).fileName()))
                        << harness.name << file;
                }
            }
        }
    }
    void keptInputs()
    {
        QFETCH(QString, harness);
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        // Nothing is compared here: the row passes when the harness comes back. An empty file
        // still gives a valid pointer, with size 0.
        FindHarness(harness)(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }

    // Inputs every reader must survive, kept here so they run even before a fuzzer has.
    void hostileInputs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("path in an ID") << QByteArray("{CHECKBOX_1}\r\n..\\..\\x\r\na\r\nb\r\n{VALUE_EDITOR_1}\r\n../x\r\na\r\nb\r\n1\r\n2\r\n1\r\n{END_SCRIPT}\r\n");
        QTest::newRow("no final line break") << QByteArray("{LABEL}\r\n1\r\na\r\nb");
        // The length is given because the bytes include zeros; without it the array would end at
        // the first one, after two bytes.
        QTest::newRow("bytes that are not text") << QByteArray("\xFF\xFE\x00\xD8\x00\xDC\x80\x81\xC0", 9);
        // 0xC3 opens a two-byte UTF-8 sequence, and the bracket after it cannot continue it.
        QTest::newRow("utf-8 mark and broken sequence") << QByteArray("\xEF\xBB\xBF\xC3(\r\nID=7\r\n");
        QTest::newRow("entry cut short") << QByteArray("ID=7\r\n");
        QTest::newRow("unbalanced rtf") << QByteArray("{\\rtf1{{{{\\b x\\'");
        // Five MiB without a line break, for readers that gather a whole line at a time.
        QTest::newRow("one long line") << QByteArray(5 * 1024 * 1024, 'x');
    }
    void hostileInputs()
    {
        QFETCH(QByteArray, bytes);
        // Each input goes to every harness, whatever format it was written for, so a script also
        // reaches the readers of other formats.
        for (const Harness &harness : AllHarnesses())
            harness.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    }
};

QTEST_MAIN(FuzzRegressionsTest)
#include "tst_fuzzregressions.moc"
