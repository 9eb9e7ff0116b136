// What the author sets in the element page's preview to try it (options chosen, values) stays set
// through the element commands and the language switch, and selecting an element brings its frame
// into view.
#include "EditingFixture.h"

#include "UpDown.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>

namespace {

const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");

// One frame as the author sees it in the preview.
struct Shown
{
    bool chosen = false;
    bool enabled = false;
    int value = 0;
    bool operator==(const Shown &o) const { return chosen == o.chosen && enabled == o.enabled && value == o.value; }
};

QString describe(const QMap<QString, Shown> &shown)
{
    QStringList parts;
    for (auto it = shown.begin(); it != shown.end(); ++it)
        parts << QStringLiteral("%1:%2%3%4").arg(it.key(), it->chosen ? "x" : "-", it->enabled ? "e" : "d").arg(it->value);
    return parts.join(' ');
}

struct ChoicesFixture : EditingFixture
{
    ChoicesFixture() : EditingFixture(kOptions) { window->show(); }

    QMap<QString, Shown> shown() const
    {
        QMap<QString, Shown> result;
        for (QWidget *f : window->elementPage()->ElementPreview()->ElementFrames()) {
            const FrameParts parts = PartsOf(f);
            if (!parts.id)
                continue;
            Shown s;
            QAbstractButton *option = parts.checkBox ? static_cast<QAbstractButton *>(parts.checkBox) : parts.radio;
            s.chosen = option && option->isChecked();
            s.enabled = option ? option->isEnabled() : parts.numberField ? parts.numberField->isEnabled() : true;
            s.value = parts.upDown ? parts.upDown->position() : 0;
            result.insert(parts.id->text(), s);
        }
        return result;
    }

    // The author tries the panel: the era with its gold, and the siege weapons from the trebuchet on.
    void tryThePanel()
    {
        PartsOf(frame("2")).checkBox->click();
        PartsOf(frame("5")).radio->click();
        PartsOf(frame("6")).upDown->setPosition(700);
        PartsOf(frame("7")).checkBox->click();
        PartsOf(frame("9")).checkBox->click();
    }
};

} // namespace

class PreviewChoicesTest : public QObject
{
    Q_OBJECT

private slots:
    // Every command rebuilds the preview; what the author set stays where its elements still stand.
    void choicesSurvive_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("gone");  // the element the command removes, if any
        QTest::newRow("add") << "add" << "";
        QTest::newRow("apply") << "apply" << "";
        QTest::newRow("delete an element") << "delete 11" << "11";
        QTest::newRow("delete a chosen option") << "delete 10" << "10";
        QTest::newRow("move") << "down 1" << "";
        QTest::newRow("undo") << "undo" << "";
        QTest::newRow("redo") << "redo" << "";
        QTest::newRow("language") << "language" << "";
    }

    void choicesSurvive()
    {
        QFETCH(QString, command);
        QFETCH(QString, gone);
        ChoicesFixture f;
        TFormKVMain &w = f.w();
        f.answers = {AnswerYes, AnswerYes};
        if (command == "undo" || command == "redo") {
            f.select("1");
            w.elementPage()->Button20->click();  // a step to take back
            if (command == "redo")
                w.elementPage()->History->UndoClick();
        }
        f.tryThePanel();
        QMap<QString, Shown> before = f.shown();
        QVERIFY2(before.value("5").chosen && !before.value("3").chosen && before.value("6").enabled
                     && before.value("6").value == 700 && !before.value("8").chosen && before.value("10").chosen,
                 qPrintable(describe(before)));

        if (command == "add") {
            w.elementPage()->Button15->click();
            w.addElementPage()->LabeledEdit21->setText("Новая метка");
            w.addElementPage()->LabeledEdit20->setText("New label");
            w.addElementPage()->Button21->click();
        } else if (command == "apply") {
            f.select("1");
            w.elementPage()->Button12->click();
            w.editElementPage()->LabeledEdit11->setText("Другая надпись");
            w.editElementPage()->Button17->click();
        } else if (command.startsWith("delete ")) {
            f.select(command.section(' ', 1));
            w.elementPage()->Button19->click();
        } else if (command == "down 1") {
            f.select("1");
            w.elementPage()->Button20->click();
        } else if (command == "undo") {
            w.elementPage()->History->UndoClick();
        } else if (command == "redo") {
            w.elementPage()->History->RedoClick();
        } else if (command == "language") {
            w.SetPreviewLanguage(PreviewLanguage::English);
        }
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));

        QMap<QString, Shown> after = f.shown();
        if (!gone.isEmpty()) {
            QVERIFY(!after.contains(gone));
            before.remove(gone);
        }
        for (auto it = after.begin(); it != after.end();)
            it = before.contains(it.key()) ? std::next(it) : after.erase(it);
        QCOMPARE(describe(after), describe(before));
    }

    // A click in the tree, a key or a command that selects an element scrolls its frame into view.
    void selectionShowsItsFrame()
    {
        ChoicesFixture f;
        ElementPage *page = f.w().elementPage();
        page->ScrollBox1->resize(page->ScrollBox1->width(), 90);
        QScrollBar *bar = page->ScrollBox1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        auto inView = [&](const QString &id) {
            const QRect shown(f.frame(id)->mapTo(page->ScrollBox1->viewport(), QPoint()), f.frame(id)->size());
            return page->ScrollBox1->viewport()->rect().intersects(shown);
        };
        for (const QString &id : {QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("9")}) {
            f.select(id);
            QVERIFY2(inView(id), qPrintable(id));
        }
        // A command that selects its element: the copy of the last one, the preview scrolled away.
        f.select("11");
        bar->setValue(0);
        page->Clipboard->DuplicateButton->click();
        QCOMPARE(f.w().session().SelectedElementId, QStringLiteral("12"));
        QTRY_VERIFY(inView("12"));
    }
};

QTEST_MAIN(PreviewChoicesTest)
#include "tst_previewchoices.moc"
