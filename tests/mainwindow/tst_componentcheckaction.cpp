// The element page's "Проверить компонент": the check of the component with the page's working
// state, the window of findings, and the double-click that selects the element in the tree.
// With TIRNO_SCREENSHOT_DIR set, a picture of the window is saved there.
#include "ComponentCheckWindow.h"
#include "EditingFixture.h"

#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");

struct Shown
{
    QString summary;
    QStringList rows; // "file|line|message"
    bool tableVisible = false;
};

} // namespace

class ComponentCheckActionTest : public QObject
{
    Q_OBJECT

    // Presses the button; `inspect` sees the window before it is deleted.
    static Shown pressCheck(EditingFixture &f, const std::function<void(TFormComponentCheck &)> &inspect = {})
    {
        Shown shown;
        SetModalWindowHandler([&](QDialog *dialog) {
            auto *window = qobject_cast<TFormComponentCheck *>(dialog);
            QVERIFY(window);
            shown.summary = window->CheckSummary->text();
            shown.tableVisible = !window->CheckFindings->isHidden();
            for (int i = 0; i < window->CheckFindings->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = window->CheckFindings->topLevelItem(i);
                shown.rows << row->text(1) + '|' + row->text(2) + '|' + row->text(3);
            }
            if (inspect)
                inspect(*window);
        });
        auto *button = f.w().findChild<QToolButton *>("ButtonCheckComponent");
        [&] { QVERIFY(button && button->isEnabled()); }();
        button->click();
        SetModalWindowHandler({});
        return shown;
    }

private slots:
    // The button stands after the help button, and the history's buttons after it, none on another
    // or on any other control of the page.
    void placedInTheToolBar()
    {
        EditingFixture f;
        QWidget *bar = f.w().BitBtn2->parentWidget();
        QList<QToolButton *> row;
        for (QWidget *widget : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            auto *button = qobject_cast<QToolButton *>(widget);
            if (widget->isHidden()) // add and remove share a place
                continue;
            if (button && button->y() == f.w().BitBtn2->y())
                row << button;
        }
        for (QToolButton *button : row)
            for (QWidget *widget : bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (widget != button && !widget->isHidden() && !row.contains(widget))
                    QVERIFY2(!widget->geometry().intersects(button->geometry()),
                             qPrintable(button->objectName() + " lies on " + widget->objectName()));
        std::sort(row.begin(), row.end(), [](const QToolButton *a, const QToolButton *b) { return a->x() < b->x(); });
        QStringList names;
        for (qsizetype i = 0; i < row.size(); ++i) {
            names << row.at(i)->objectName();
            if (i > 0)
                QVERIFY2(row.at(i - 1)->geometry().right() < row.at(i)->x(), qPrintable(names.join(' ')));
        }
        QCOMPARE(names.mid(names.indexOf("BitBtn2")),
                 (QStringList{"BitBtn2", "ButtonCheckComponent", "UndoButton", "RedoButton"}));
    }

    // A component broken by hand in three ways, and an element deleted on the page (its entries
    // and folder go with the commit, so they are no findings).
    void findsEveryBreakAndSelectsTheElement()
    {
        EditingFixture f;
        const QString path = f.store() + kTanks;
        WriteRaw(path + "/ID_2/screenshot.jpg", "not a picture");
        WriteRaw(path + "/Alignment.ini", AnsiFile({"ID=1", "7"}));
        QDir().mkpath(path + "/ID_42");
        f.component = kTanks;
        f.open(kTanks);
        f.answers = {AnswerNo};
        f.w().Button7->click();
        QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageElements));
        f.select("6");
        f.answers.clear(); // Yes to the delete question
        f.w().Button19->click();
        QCOMPARE(f.w().PendingFolderDeletions, QStringList{"6"});

        const Shown shown = pressCheck(f, [&](TFormComponentCheck &window) {
            const QString folder = qEnvironmentVariable("TIRNO_SCREENSHOT_DIR");
            if (!folder.isEmpty()) {
                window.show();
                QVERIFY(window.grab().save(folder + "/component-check.png"));
            }
            // The screenshot's row concerns element 2: a double-click selects it in the tree.
            for (int i = 0; i < window.CheckFindings->topLevelItemCount(); ++i)
                if (window.CheckFindings->topLevelItem(i)->text(1).endsWith("screenshot.jpg"))
                    window.FindingActivated(window.CheckFindings->topLevelItem(i));
        });
        QVERIFY(shown.summary.startsWith("Ошибок: 1, предупреждений: 2."));
        QCOMPARE(shown.rows.size(), 3);
        QVERIFY2(shown.rows[0].startsWith("Alignment.temp|2|Элемент с ID = 1:"), qPrintable(shown.rows[0]));
        QVERIFY2(shown.rows[1].startsWith(QDir::toNativeSeparators("ID_2/screenshot.jpg") + "||Элемент с ID = 2: скриншот"),
                 qPrintable(shown.rows[1]));
        QVERIFY2(shown.rows[2].startsWith("ID_42||Папка ID_42"), qPrintable(shown.rows[2]));
        QVERIFY(f.w().TreeView1->currentItem());
        QCOMPARE(f.w().TreeView1->currentItem()->text(0).section(' ', 0, 0), QString("2"));
        QCOMPARE(f.w().SelectedElementId, QString("2"));
    }

    void componentWithoutFindings()
    {
        EditingFixture f("4_1_Demo_Author_New_Resources");
        const Shown shown = pressCheck(f);
        QVERIFY(shown.summary.startsWith("Проверка не нашла"));
        QVERIFY(!shown.tableVisible);
    }
};

QTEST_MAIN(ComponentCheckActionTest)
#include "tst_componentcheckaction.moc"
