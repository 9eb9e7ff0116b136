// The command line's --check: what a path names is decided by what the folder holds, and one
// folder gets the same findings and status whichever path names it (directly, through its store
// or generator folder, with "..", a trailing separator or in other letter case).
#include "CheckCommand.h"
#include "CommandLine.h"
#include "FolderUtils.h"
#include "Paths.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDemo = QStringLiteral("4_1_Demo_Author_New_Resources"); // passes the check

struct Checked
{
    int status = -1;
    QStringList findings; // "E|W file" with the file below the root, sorted
    QString err;
};

// Makes the layout below root: "a/b/" a folder, "a/b=text" a file, "a/b=@demo" a copy of the
// demo component that passes the check.
void makeLayout(const QString &root, const QStringList &layout)
{
    for (const QString &entry : layout) {
        const QString path = root + '/' + entry.section('=', 0, 0);
        if (entry.endsWith('/'))
            QVERIFY(QDir().mkpath(path));
        else if (entry.section('=', 1) == "@demo")
            QVERIFY(CopyFolder(TIRNO_DEMO_FOLDER "/DATA/TIRNO/" + kDemo, path));
        else
            WriteRaw(path, entry.section('=', 1).toUtf8());
    }
}

// Runs "--check PATH --json" on a path below root; the findings' files as paths below root.
Checked check(const QString &root, const QString &path)
{
    const QString given = root + '/' + path;
    QBuffer out, err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Checked result;
    result.status = RunCommandLine({"TirnoEditor", "--check", QDir::toNativeSeparators(given), "--json"}, out, err, "0");
    result.err = QString::fromUtf8(err.data());
    const QJsonObject checked = QJsonDocument::fromJson(out.data()).object().value("paths").toArray().at(0).toObject();
    const QString base = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    for (const QJsonValue &value : checked.value("findings").toArray()) {
        const QJsonObject finding = value.toObject();
        const QString file = QDir::fromNativeSeparators(finding.value("file").toString());
        // The path as the file system spells it: the folder may have been named in other letter case.
        const QString absolute = ResolveCase(QDir::cleanPath(QFileInfo(file).isAbsolute() ? file : base + '/' + file));
        result.findings << (finding.value("severity").toString() == "error" ? "E " : "W ")
                + QDir(root).relativeFilePath(absolute);
    }
    result.findings.sort();
    return result;
}

} // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void pathsNameFolders_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("sameFolder"); // other paths to it: the same status and findings
        QTest::addColumn<QString>("container");      // a path that checks it among others

        const QStringList store{"s/" + kDemo + "=@demo", "s/1_1_A_C/"};
        const QStringList emptyComponent{"E s/1_1_A_C/info.ini", "W s/1_1_A_C/Tirno.ini"};
        QTest::newRow("empty folder") << QStringList{"x/"} << "x" << 2 << QStringList{} << QStringList{"x/"} << "";
        QTest::newRow("folder of plain files")
            << QStringList{"x/a.txt=a", "x/b/c.txt=c"} << "x" << 2 << QStringList{} << QStringList{} << "";
        QTest::newRow("empty component folder")
            << store << "s/1_1_A_C" << 1 << emptyComponent << QStringList{"s/1_1_A_C/", "s/../s/1_1_A_C", "S/1_1_a_c"} << "s";
        QTest::newRow("store") << store << "s" << 1 << emptyComponent << QStringList{"s/", "s/1_1_A_C/.."} << "";
        QTest::newRow("component by its own files")
            << QStringList{"c/Tirno.ini={END_SCRIPT}"} << "c" << 1 << QStringList{"E c/Tirno.ini", "E c/info.ini"}
            << QStringList{"c/"} << "";
        QTest::newRow("store of a mod repository")
            << QStringList{"repo/README.md=x", "repo/DATA/TIRNO/" + kDemo + "=@demo", "repo/DATA/TIRNO/1_1_A_C/"}
            << "repo" << 1 << QStringList{"E repo/DATA/TIRNO/1_1_A_C/info.ini", "W repo/DATA/TIRNO/1_1_A_C/Tirno.ini"}
            << QStringList{"repo/DATA/TIRNO"} << "";
        QTest::newRow("component of a mod repository")
            << QStringList{"repo/DATA/TIRNO/" + kDemo + "=@demo", "repo/DATA/TIRNO/1_1_A_C/"} << "repo/DATA/TIRNO/1_1_A_C"
            << 1 << QStringList{"E repo/DATA/TIRNO/1_1_A_C/info.ini", "W repo/DATA/TIRNO/1_1_A_C/Tirno.ini"}
            << QStringList{} << "repo";
        QTest::newRow("empty store of a generator")
            << QStringList{"g/DATA/DataVersion.ini=1", "g/DATA/TIRNO/"} << "g" << 0 << QStringList{}
            << QStringList{"g/DATA/TIRNO"} << "";
        QTest::newRow("component of an empty store")
            << QStringList{"g/DATA/DataVersion.ini=1", "g/DATA/TIRNO/1_1_A_C/"} << "g/DATA/TIRNO/1_1_A_C" << 1
            << QStringList{"E g/DATA/TIRNO/1_1_A_C/info.ini", "W g/DATA/TIRNO/1_1_A_C/Tirno.ini"} << QStringList{} << "g";
        QTest::newRow("shared XML folder of a store")
            << (store + QStringList{"s/Common XML source/a.xml=<a/>"}) << "s/Common XML source" << 2 << QStringList{}
            << QStringList{} << "";
        QTest::newRow("generator folder without a store")
            << QStringList{"g/DATA/DataVersion.ini=1"} << "g" << 2 << QStringList{} << QStringList{} << "";
    }

    void pathsNameFolders()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, sameFolder);
        QFETCH(QString, container);
        QTemporaryDir dir;
        const QString root = dir.path();
        makeLayout(root, layout);

        const Checked direct = check(root, path);
        if (direct.findings != expected)
            qWarning() << direct.findings;
        QCOMPARE(direct.findings, expected);
        QCOMPARE(direct.status, status);
        // A path that is checked says nothing on the error stream; one refused says why.
        QCOMPARE(direct.err.isEmpty(), status != 2);
        if (status == 2 && !path.contains("DataVersion") && !layout.contains("g/DATA/DataVersion.ini=1"))
            QVERIFY2(direct.err.contains("не папка генератора"), qPrintable(direct.err));

        for (const QString &other : sameFolder) {
            const Checked again = check(root, other);
            QCOMPARE(again.findings, direct.findings);
            QCOMPARE(again.status, direct.status);
        }
        if (!container.isEmpty()) {
            const Checked whole = check(root, container);
            const QString prefix = QDir::cleanPath(path) + '/';
            QStringList within;
            for (const QString &finding : whole.findings)
                if (finding.section(' ', 1).startsWith(prefix) || finding.section(' ', 1) == QDir::cleanPath(path))
                    within << finding;
            QCOMPARE(within, direct.findings);
        }
    }

    // Two folders whose identifiers collide: the store names the later one (in the file system's
    // order), and so does that folder's own check, while the other's has no such finding.
    void storeFindingAboutAComponent()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        makeLayout(root, {"s/" + kDemo + "=@demo", "s/1_1_A_B C/", "s/1_1_A_BC/"});
        const QStringList store = check(root, "s").findings;
        QStringList folders;
        for (const QString &folder : {QString("1_1_A_B C"), QString("1_1_A_BC")}) {
            const QStringList own = check(root, "s/" + folder).findings;
            QStringList within = store.filter(" s/" + folder + '/') + store.filter(QRegularExpression(" s/" + folder + '$'));
            within.sort();
            QCOMPARE(own, within);
            folders += own.filter(QRegularExpression(" s/" + folder + '$'));
        }
        QCOMPARE(folders.size(), 1);
    }
};

QTEST_MAIN(TestCheckCommand)
#include "tst_checkcommand.moc"
