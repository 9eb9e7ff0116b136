// The bundled demo generator folder is a store the editor accepts as it is: every component
// passes the script check, opens with this editor's data version and reads back its settings.
#include "ElementScript.h"
#include "InfoIni.h"
#include "Naming.h"
#include "ScriptCheck.h"
#include "TextFiles.h"
#include "UnitInfo.h"

#include <QDir>
#include <QtTest>

class DemoTest : public QObject
{
    Q_OBJECT

    const QString store = QStringLiteral(TIRNO_DEMO_FOLDER "/DATA/TIRNO/");

private slots:
    void storeListsTheComponentsOnly()
    {
        const QStringList components = ListStore(store);
        QVERIFY(components.size() >= 2);
        QVERIFY(!components.contains(QStringLiteral("Common XML source")));
    }

    void everyComponentIsAccepted()
    {
        QSet<ElementKind> kinds;
        for (const QString &name : ListStore(store)) {
            const QString folder = store + name;
            QVERIFY2(IsValidIdentifier(ComponentIdentifier(name)), qPrintable(name));
            QCOMPARE(CheckElementScript(folder + QStringLiteral("/Tirno.ini")), QString());
            QVERIFY(ComponentVersionSupported(folder));
            const ComponentSettings settings = ReadInfoIni(InfoIniPath(folder));
            QVERIFY(!settings.englishName.isEmpty() && !settings.russianName.isEmpty());
            QCOMPARE(ComponentFolderName(settings.section, SubsectionFromFolderName(name), settings.author,
                                         settings.englishName),
                     name);
            const QList<ElementRecord> elements = ScanElementScript(LoadLines(folder + QStringLiteral("/Tirno.ini")).lines);
            QVERIFY(!elements.isEmpty());
            for (const ElementRecord &element : elements)
                kinds.insert(element.Kind);
        }
        QCOMPARE(kinds.size(), 6);  // every element kind appears somewhere in the demo
    }

    void standardStringsBesideTheEditor()
    {
        const StandardStrings strings = ReadStandardStrings(QStringLiteral(TIRNO_DEMO_FOLDER "/Editor"));
        QVERIFY(strings.russian.size() > 1);
        QCOMPARE(strings.russian.size(), strings.english.size());
    }
};

QTEST_GUILESS_MAIN(DemoTest)
#include "tst_demo.moc"
