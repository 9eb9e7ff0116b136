// The add page: the kinds each mode offers, the place and ID of the new element, its attribute
// entries, the DLL note question and validation.
#include "EditingFixture.h"
#include "EditingParts.h"

#include "ElementScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The expected orders below rest on the IDs these demo components already use: 1 to 6 in kTanks, 1
// to 11 in kOptions, and 1, 2 and 4 in kResources. The next free IDs are therefore 7, 12 and 3,
// and a change to the demo data shifts them.
const QString kTanks = QStringLiteral("1_7_Demo_Author_Heavy_Tanks");
const QString kOptions = QStringLiteral("7_4_Demo_Author_Game_Options");
const QString kResources = QStringLiteral("4_1_Demo_Author_New_Resources");

// Opens the add page: at the end for an empty parent, else as a child of the parent.
void openAdd(EditingFixture &f, const QString &parent)
{
    // QVERIFY and QCOMPARE expand to a bare return on failure, so this helper has to return void,
    // and a failed check leaves the helper only, not the test that called it.
    if (parent.isEmpty()) {
        f.w().elementPage()->Button15->click();
    } else {
        // Button24 adds below the selected element, so the selection has to come first; Button15
        // needs none.
        f.select(parent);
        QVERIFY(f.w().elementPage()->Button24->isEnabled());
        f.w().elementPage()->Button24->click();
    }
    QCOMPARE(f.w().CurrentPage(), int(TFormKVMain::PageAddElement));
}

// The handler is called outright because setCurrentIndex signals no change when the index is
// already current. That is the case for index 0, which a freshly opened page has selected.
void chooseKind(TFormKVMain &w, int index)
{
    w.addElementPage()->ComboBox3->setCurrentIndex(index);
    w.addElementPage()->ComboBox3Change();
}

// Texts keep the list's own order, so comparing the result checks the order of the kinds as well
// as their presence.
QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The samples' states: G grey, W white, D dark; label, check box, value editor, radio button.
QString samples(const TFormKVMain &w)
{
    QString states;
    // The panels' order fixes the positions in the string: 0 label, 1 check box, 2 value editor, 3
    // radio button. modes() indexes into it by these numbers.
    for (const QWidget *panel : {w.addElementPage()->Panel5, w.addElementPage()->Panel13, w.addElementPage()->Panel8, w.addElementPage()->Panel3}) {
        const QColor colour = panel->palette().color(QPalette::Window);
        // D is the fallback: a colour that is neither white nor the style's standard Dark role
        // counts as D, whatever it is.
        states += colour == QColor(Qt::white) ? QLatin1Char('W')
                  : colour == panel->style()->standardPalette().color(QPalette::Dark) ? QLatin1Char('G')
                                                                                       : QLatin1Char('D');
    }
    return states;
}

} // namespace

// Each test starts its own EditingFixture, opens the page through openAdd and mostly ends with a
// click on Button21, which adds the element. LabeledEdit21 takes the Russian caption, 20 the
// English one, 19 the hint, and 22 to 25 the minimum, maximum, default and step. Adding changes
// the session's working script and working copies only, so results are read there, while raw()
// shows that the component's files stay as they were.
class AddPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The mode follows from the parent: 0 without one, 1 for a level-1 check box that has no value
    // editor yet, 2 for a level-2 check box or a radio button, 3 for a level-1 check box that
    // already has its value editor and so is not offered another.
    void modes_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("sampleStates");
        QTest::addColumn<QStringList>("shown");
        // In the sample strings D marks the kind selected at the start, W the others on offer and
        // G those not on offer. Here "DWGG" reads: label selected, check box available, value
        // editor and radio button not.
        QTest::newRow("at the end") << kTanks << "" << 0
                                    << QStringList{"Надпись (Label)", "Галочка (CheckBox) первого уровня"} << "DWGG"
                                    << QStringList{"Panel21"};
        QTest::newRow("check box 1 without value editor")
            << kOptions << "7" << 1
            << QStringList{"Галочка (CheckBox) второго уровня", "Редактор значений (ValueEditor) первого уровня",
                           "Переключатель (RadioButton)"}
            << "GDWW" << QStringList{"Panel14", "LabeledEdit19"};
        QTest::newRow("check box 2") << kTanks << "6" << 2 << QStringList{"Редактор значений (ValueEditor) второго уровня"}
                                     << "GGDG" << QStringList{"Panel9", "LabeledEdit19"};
        QTest::newRow("radio button") << kOptions << "3" << 2
                                      << QStringList{"Редактор значений (ValueEditor) второго уровня"} << "GGDG"
                                      << QStringList{"Panel9", "LabeledEdit19"};
        QTest::newRow("check box 1 with value editor")
            << kTanks << "2" << 3 << QStringList{"Галочка (CheckBox) второго уровня", "Переключатель (RadioButton)"}
            << "GDGW" << QStringList{"Panel14", "LabeledEdit19"};
    }

    void modes()
    {
        QFETCH(QString, component);
        QFETCH(QString, parent);
        QFETCH(int, mode);
        QFETCH(QStringList, kinds);
        QFETCH(QString, sampleStates);
        QFETCH(QStringList, shown);
        EditingFixture f(component);
        TFormKVMain &w = f.w();
        openAdd(f, parent);
        QCOMPARE(w.addElementPage()->AddMode, mode);
        QCOMPARE(items(w.addElementPage()->ComboBox3), kinds);
        QCOMPARE(w.addElementPage()->ComboBox3->currentIndex(), 0);
        QCOMPARE(samples(w), sampleStates);
        QStringList visible;
        // The expected lists follow the order of this one, as names are collected while walking
        // it. The cast gives the braced list a single element type, without which its type cannot
        // be deduced. isHidden() asks about the group itself, so the answer does not depend on
        // whether its parents are on screen.
        for (QWidget *group : {w.addElementPage()->Panel21, w.addElementPage()->Panel9, w.addElementPage()->Panel14, w.addElementPage()->Panel12, static_cast<QWidget *>(w.addElementPage()->LabeledEdit19)})
            if (!group->isHidden())
                visible << group->objectName();
        QCOMPARE(visible, shown);
        QVERIFY(!w.addElementPage()->Button21->isEnabled());  // the captions start empty
        QVERIFY(w.addElementPage()->LabeledEdit21->text().isEmpty());
        // Grey samples are disabled, the others usable.
        QCOMPARE(w.addElementPage()->CheckBox16->isEnabled(), sampleStates.at(1) != QLatin1Char('G'));
        QCOMPARE(w.addElementPage()->RadioButton10->isEnabled(), sampleStates.at(3) != QLatin1Char('G'));
    }

    // Each kind in each mode lands where it belongs, with the smallest free ID.
    void addKinds_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("parent");
        // The position in the list the mode offers, not an ElementKind. Index 1 means a level-1
        // check box at the end, a level-1 value editor below element 7 of kOptions, and a radio
        // button below element 2 of kTanks.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("expectedKind");
        QTest::addColumn<QStringList>("order");
        const QStringList tanksEnd{"1", "2", "3", "4", "5", "6", "7"};
        // The enum is cast because the column is declared as int, and QTest requires the streamed
        // type to match the column's.
        QTest::newRow("label at the end") << kTanks << "" << 0 << int(ElementKind::Label) << tanksEnd;
        QTest::newRow("check box 1 at the end") << kTanks << "" << 1 << int(ElementKind::CheckBox1) << tanksEnd;
        QTest::newRow("IDs 1, 2, 4 in use") << kResources << "" << 0 << int(ElementKind::Label) << QStringList{"1", "2", "4", "3"};
        // Parent 2 already has value editor 3, which keeps its place directly below the parent;
        // the new element 7 goes after it and before 4.
        QTest::newRow("check box 2 after the value editor")
            << kTanks << "2" << 0 << int(ElementKind::CheckBox2) << QStringList{"1", "2", "3", "7", "4", "5", "6"};
        QTest::newRow("radio button after the value editor")
            << kTanks << "2" << 1 << int(ElementKind::RadioButton) << QStringList{"1", "2", "3", "7", "4", "5", "6"};
        // Element 7 has no value editor, so the new element 12 comes directly after its parent and
        // ahead of the older children from 8 on.
        const QStringList firstChildOf7{"1", "2", "3", "4", "5", "6", "7", "12", "8", "9", "10", "11"};
        QTest::newRow("check box 2 above the old children") << kOptions << "7" << 0 << int(ElementKind::CheckBox2) << firstChildOf7;
        QTest::newRow("value editor 1") << kOptions << "7" << 1 << int(ElementKind::ValueEditor1) << firstChildOf7;
        QTest::newRow("radio button") << kOptions << "7" << 2 << int(ElementKind::RadioButton) << firstChildOf7;
        // The parent is the last element, so its child also ends up last and the order equals that
        // of an addition at the end.
        QTest::newRow("value editor 2 of the last element") << kTanks << "6" << 0 << int(ElementKind::ValueEditor2) << tanksEnd;
        QTest::newRow("value editor 2 of a radio button")
            << kOptions << "3" << 0 << int(ElementKind::ValueEditor2)
            << QStringList{"1", "2", "3", "12", "4", "5", "6", "7", "8", "9", "10", "11"};
    }

    // Follows one addition from the page into the script: the button's state while fields are
    // filled, the position and ID, the scanned record, and last the tree and the file on disk.
    void addKinds()
    {
        QFETCH(QString, component);
        QFETCH(QString, parent);
        QFETCH(int, kind);
        QFETCH(int, expectedKind);
        QFETCH(QStringList, order);
        EditingFixture f(component);
        TFormKVMain &w = f.w();
        const QByteArray committed = f.raw(QStringLiteral("Tirno.ini"));
        openAdd(f, parent);
        chooseKind(w, kind);
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Новый"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("New"));
        // Captions are enough for the other kinds, but a value editor also needs a maximum.
        // Filling it in next is harmless for kinds without one, so the same steps serve all rows.
        QCOMPARE(w.addElementPage()->Button21->isEnabled(), !IsValueEditor(ElementKind(expectedKind)));  // the maximum starts empty
        w.addElementPage()->LabeledEdit23->setText(QStringLiteral("10"));
        QVERIFY(w.addElementPage()->Button21->isEnabled());
        w.addElementPage()->Button21->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(f.scriptIds(), order);
        const QList<ElementRecord> records = ScanElementScript(w.session().WorkingScript);
        // The new element is the one ID the order gained.
        QString added;
        // This relies on the order check above: once it has passed, each of these IDs is in the
        // script and its index is valid for at().
        for (const QString &candidate : order)
            if (records.at(FindElementIndex(records, candidate)).CaptionRus == QStringLiteral("Новый"))
                added = candidate;
        QVERIFY(!added.isEmpty());
        const ElementRecord &record = records.at(FindElementIndex(records, added));
        QCOMPARE(int(record.Kind), expectedKind);
        QCOMPARE(record.CaptionEng, QStringLiteral("New"));
        // The new block goes in before the terminator, also when the element is added at the end.
        QCOMPARE(w.session().WorkingScript.last(), QStringLiteral("{END_SCRIPT}"));
        QVERIFY(f.node(added));  // rebuilt: the new element is in the tree
        QCOMPARE(w.session().SelectedFrameKind, 0);
        // Adding is not committing: the script on disk still has the bytes read before the page
        // was opened.
        QCOMPARE(f.raw(QStringLiteral("Tirno.ini")), committed);
        QVERIFY(f.messages.isEmpty());
    }

    // The block in the editor's layout, and the step of a value editor kept as pending.
    void valueEditorBlock()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        openAdd(f, QStringLiteral("6"));
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Калибр"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Calibre"));
        // The minimum is left as the page offers it, and the block expected below has "0" in its
        // place.
        w.addElementPage()->LabeledEdit23->setText(QStringLiteral("20"));
        w.addElementPage()->LabeledEdit24->setText(QStringLiteral("5"));
        w.addElementPage()->LabeledEdit25->setText(QStringLiteral("2"));
        w.addElementPage()->Button21->click();
        const QString block = MakeElementBlock(ElementKind::ValueEditor2, QStringLiteral("7"), QStringLiteral("Calibre"),
                                               QStringLiteral("Калибр"), QStringLiteral("0"), QStringLiteral("20"),
                                               QStringLiteral("5"));
        const QStringList blockLines = block.split(QStringLiteral("\r\n"));
        QCOMPARE(w.session().WorkingScript.mid(w.session().WorkingScript.size() - 1 - blockLines.size(), blockLines.size()), blockLines);
        // The script block has no place for the step, so it is kept by element ID in the session.
        // The expected value is wrapped because QCOMPARE wants the same type on both sides.
        QCOMPARE(w.session().PendingSteps.stepOf(QStringLiteral("7")), std::optional<QString>(QStringLiteral("2")));
    }

    void emptyComponent()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // Clearing removes the terminator too, so the addition has to supply both the block and a
        // new {END_SCRIPT}. The page is rebuilt before the add page opens so that it shows the
        // emptied script.
        w.session().WorkingScript.clear();
        w.elementPage()->RebuildElementPage();
        openAdd(f, QString());
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Надпись"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Label"));
        w.addElementPage()->Button21->click();
        QStringList expected = MakeElementBlock(ElementKind::Label, QStringLiteral("1"), QStringLiteral("Label"),
                                                QStringLiteral("Надпись"))
                                   .split(QStringLiteral("\r\n"));
        expected << QStringLiteral("{END_SCRIPT}");
        QCOMPARE(w.session().WorkingScript, expected);
    }

    // A level-1 check box with everything: DLL notes accepted, hints, both child options.
    void attributeEntries()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        openAdd(f, QString());
        chooseKind(w, 1);
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Пушки"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Guns"));
        w.addElementPage()->LabeledEdit19->setText(QStringLiteral("Подсказка"));
        w.addElementPage()->CheckBox1->setChecked(true);
        w.addElementPage()->CheckBox2->setChecked(true);
        w.addElementPage()->CheckBox7->setChecked(true);
        w.addElementPage()->CheckBox17->setChecked(true);
        // The answer is queued before the click because the question is asked and answered while
        // the click is being handled.
        f.answers = {AnswerYes};
        w.addElementPage()->Button21->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().text,
                 QStringLiteral("Добавить к надписи элемента \"(требует \"Tolmar\" или \"Grenmoor\")\"?\r\n\r\n"
                                "К надписи по английски будет добавлено \"(requires \"Tolmar\" or \"Grenmoor\")\""));
        const QList<ElementRecord> records = ScanElementScript(w.session().WorkingScript);
        const ElementRecord &added = records.last();
        QCOMPARE(added.Id, QStringLiteral("7"));
        QCOMPARE(added.CaptionRus, QStringLiteral("Пушки (требует \"Tolmar\" или \"Grenmoor\")"));
        QCOMPARE(added.CaptionEng, QStringLiteral("Guns (requires \"Tolmar\" or \"Grenmoor\")"));
        // A hint record is the ID line, the text and an empty line; only the last three lines are
        // compared, as the component has hints of its own.
        QCOMPARE(f.workingCopy(AttributeFile::Hints).mid(f.workingCopy(AttributeFile::Hints).size() - 3),
                 QStringList({"ID=7", "Подсказка", ""}));
        // Three lines make a record: the ID, then a 1 or 0 for each of the two DLLs, in the order
        // the note names them. The record of element 6 stays in front, unchanged.
        QCOMPARE(f.workingCopy(AttributeFile::RequiresDll), QStringList({"ID=6", "1", "0", "ID=7", "1", "1"}));
        QCOMPARE(f.workingCopy(AttributeFile::DependGroups), QStringList({"ID=7", "1"}));
        QCOMPARE(f.workingCopy(AttributeFile::ComboboxList), QStringList({"ID=7", "1"}));
        // The file on disk still has the one old record; the requirement of element 7 exists in
        // the working copy alone.
        QCOMPARE(f.raw(QStringLiteral("Requires_dll.ini")), AnsiFile({"ID=6", "1", "0"}));
    }

    // Declining the note keeps the captions; the requirement is written anyway.
    void dllNoteDeclined()
    {
        EditingFixture f(kOptions);
        TFormKVMain &w = f.w();
        openAdd(f, QStringLiteral("7"));
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Баллиста"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Ballista"));
        // Only the second DLL is ticked, so the note names just that one and the record below
        // reads 0, 1.
        w.addElementPage()->CheckBox2->setChecked(true);
        f.answers = {AnswerNo};
        w.addElementPage()->Button21->click();
        QVERIFY(f.lastMessage().startsWith(QStringLiteral("Добавить к надписи элемента \"(требует \"Grenmoor\")\"?")));
        // QStringList::contains compares whole lines, so a caption with the note appended would
        // not match.
        QVERIFY(w.session().WorkingScript.contains(QStringLiteral("Баллиста")));
        QCOMPARE(f.workingCopy(AttributeFile::RequiresDll), QStringList({"ID=12", "0", "1"}));
        QVERIFY(f.workingCopy(AttributeFile::Hints).indexOf(QStringLiteral("ID=12")) < 0);  // no hint typed
    }

    // A label: alignment entry only when not centred; hints typed for another kind are not written.
    void labelEntries_data()
    {
        QTest::addColumn<int>("alignment");  // 1 left, 2 centre, 3 right
        QTest::addColumn<QStringList>("entries");
        // The entry the component already has for element 1; it has to survive in each row. A
        // centred label adds nothing to it, so having no entry stands for centre.
        const QStringList existing{"ID=1", "1"};
        QTest::newRow("left") << 1 << (existing + QStringList{"ID=7", "1"});
        QTest::newRow("centre") << 2 << existing;
        QTest::newRow("right") << 3 << (existing + QStringList{"ID=7", "3"});
    }

    void labelEntries()
    {
        QFETCH(int, alignment);
        QFETCH(QStringList, entries);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QStringList hints = f.workingCopy(AttributeFile::Hints);
        openAdd(f, QString());
        // The hint field is hidden for a label, so the text is typed under the check box kind
        // before switching back. It is then still in the field when the element is added, and the
        // hints must nevertheless equal the copy taken at the start.
        chooseKind(w, 1);
        w.addElementPage()->LabeledEdit19->setText(QStringLiteral("подсказка"));
        chooseKind(w, 0);
        QVERIFY(!w.addElementPage()->Panel21->isHidden());
        QVERIFY(w.addElementPage()->LabeledEdit19->isHidden());
        (alignment == 1 ? w.addElementPage()->RadioButton1 : alignment == 3 ? w.addElementPage()->RadioButton3 : w.addElementPage()->RadioButton2)->setChecked(true);
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Надпись"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Label"));
        w.addElementPage()->Button21->click();
        QCOMPARE(f.workingCopy(AttributeFile::Alignment), entries);
        QCOMPARE(f.workingCopy(AttributeFile::Hints), hints);
    }

    // A new element never takes the ID of an element deleted in the same visit.
    void newIdSkipsPendingDeletions()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        f.select(QStringLiteral("6"));
        f.answers = {AnswerYes};
        w.elementPage()->Button19->click();
        // The script no longer has element 6, but its folder is still waiting to be deleted. Going
        // by the script alone, 6 would be the smallest free ID, and the new element would share it
        // with that folder.
        QCOMPARE(w.session().PendingFolderDeletions, QStringList{QStringLiteral("6")});
        openAdd(f, QString());
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Надпись"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Label"));
        w.addElementPage()->Button21->click();
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "7"}));
    }

    // The new ID is free in the script as it stands, also after a change the preview has not seen.
    void newIdOfTheScriptAsItStands()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        // The page is opened before the script is changed, and nothing is rebuilt afterwards, so
        // an ID worked out on opening would be 7, which the inserted label now uses. The expected
        // ID is 8.
        openAdd(f, QString());
        QStringList &script = w.session().WorkingScript;
        qsizetype at = script.indexOf(QStringLiteral("{END_SCRIPT}"));
        if (at < 0)
            at = script.size();
        // A label's four lines: tag, ID, English caption, Russian caption. Advancing the position
        // with each insertion keeps them in this order ahead of the terminator.
        for (const char *line : {"{LABEL}", "7", "Label 7", "Надпись 7"})
            script.insert(at++, QString::fromUtf8(line));
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Надпись"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Label"));
        w.addElementPage()->Button21->click();
        QCOMPARE(f.scriptIds(), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    }

    void validation_data()
    {
        QTest::addColumn<QStringList>("numbers");  // minimum, maximum, default, step
        QTest::addColumn<QString>("redFields");
        // The step may equal the whole range: 10 passes for 0 to 10, while 11 in a later row is
        // marked.
        QTest::newRow("valid") << QStringList{"0", "10", "5", "10"} << "";
        // Equal bounds mark both the minimum and the maximum; the default of 5 and the step of 0
        // are not marked.
        QTest::newRow("empty range") << QStringList{"5", "5", "5", "0"} << "22 23";
        QTest::newRow("default above") << QStringList{"0", "10", "11", "1"} << "24";
        QTest::newRow("step too large") << QStringList{"0", "10", "5", "11"} << "25";
        QTest::newRow("maximum empty at the start") << QStringList{"0", "", "0", "1"} << "23";
    }

    void validation()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, redFields);
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        openAdd(f, QStringLiteral("6"));
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("Калибр"));
        w.addElementPage()->LabeledEdit20->setText(QStringLiteral("Calibre"));
        // The same order as the "numbers" column. The marks are read only after all four are set,
        // since a field's validity can depend on the others: a default of 11 is wrong only against
        // a maximum of 10.
        const QList<QLineEdit *> fields = {w.addElementPage()->LabeledEdit22, w.addElementPage()->LabeledEdit23, w.addElementPage()->LabeledEdit24, w.addElementPage()->LabeledEdit25};
        for (int i = 0; i < 4; ++i)
            fields[i]->setText(numbers[i]);
        QStringList reds;
        for (QLineEdit *field : fields)
            if (IsFieldInvalid(field))
                reds << field->objectName().mid(11);
        QCOMPARE(reds.join(QLatin1Char(' ')), redFields);
        QCOMPARE(w.addElementPage()->Button21->isEnabled(), redFields.isEmpty());
        // A click on a disabled button's handler writes nothing either.
        const QStringList before = w.session().WorkingScript;
        w.addElementPage()->Button21Click();
        // With valid numbers the handler goes on to add the element, so an unchanged script is
        // expected only in rows with a marked field.
        if (!redFields.isEmpty())
            QCOMPARE(w.session().WorkingScript, before);
    }

    void cancelAndHelp()
    {
        EditingFixture f(kTanks);
        TFormKVMain &w = f.w();
        const QStringList before = w.session().WorkingScript;
        openAdd(f, QString());
        // Something is typed first, so that cancelling has input to discard.
        w.addElementPage()->LabeledEdit21->setText(QStringLiteral("x"));
        w.addElementPage()->Button22->click();
        QCOMPARE(w.CurrentPage(), int(TFormKVMain::PageElements));
        QCOMPARE(w.session().WorkingScript, before);
        // The handler is called directly because the page has already been left. The single
        // message counted next also shows that cancelling asked nothing.
        w.addElementPage()->BitBtn3Click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first().kind, QStringLiteral("info"));
        QCOMPARE(f.messages.first().caption, QStringLiteral("Информация..."));
        QVERIFY(f.messages.first().text.startsWith(QStringLiteral("Описание элементов\r\n\r\n1. Надпись (Label)")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it; without that its meta-object would be undefined at link time.
QTEST_MAIN(AddPageTest)
#include "tst_addpage.moc"
