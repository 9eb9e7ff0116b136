#pragma once

#include "WorkflowFixture.h"

#include "AttributeFiles.h"
#include "Cp1251.h"
#include "ElementScript.h"
#include "FrameParts.h"
#include "FrameTIRNOPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The element page of a demo component, open in a window, with helpers to select elements and
// read the working state the editing commands change.
struct EditingFixture : WorkflowFixture
{
    QString component;

    // A window on the demo folder with no component open yet.
    EditingFixture() = default;

    explicit EditingFixture(const QString &name) : component(name)
    {
        open(name);
        answers = {AnswerNo};
        window->settingsPage()->Button7->click();  // the settings page's Next opens the element page
        messages.clear();
    }

    TFormKVMain &w() const { return *window; }
    QString componentPath() const { return store() + component; }

    // The tree node of an element.
    QTreeWidgetItem *node(const QString &id) const
    {
        for (QTreeWidgetItemIterator it(window->elementPage()->TreeView1); *it; ++it)
            if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == id && (*it)->parent())
                return *it;
        return nullptr;
    }

    // Selects an element as a click in the tree would; an empty ID selects the root node.
    void select(const QString &id)
    {
        QTreeWidgetItem *item = id.isEmpty() ? window->elementPage()->TreeView1->topLevelItem(0) : node(id);
        QVERIFY2(item, qPrintable(id));
        window->elementPage()->TreeView1->setCurrentItem(item);
    }

    // The preview frame of an element.
    QWidget *frame(const QString &id) const
    {
        for (QWidget *f : window->elementPage()->ElementPreview()->ElementFrames())
            if (PartsOf(f).id && PartsOf(f).id->text() == id)
                return f;
        return nullptr;
    }

    // The element IDs in script order.
    QStringList scriptIds() const
    {
        QStringList ids;
        for (const ElementRecord &r : ScanElementScript(window->session().WorkingScript))
            ids << r.Id;
        return ids;
    }

    // A working copy's lines.
    QStringList workingCopy(AttributeFile file) const
    {
        return LoadAttributeLines(AttributeFilePath(componentPath(), file, AttributeForm::Working)).lines;
    }

    // A file of the component as bytes.
    QByteArray raw(const QString &name) const { return ReadRaw(componentPath() + QLatin1Char('/') + name); }
};

// The names of the buttons among these that are enabled.
inline QStringList EnabledOf(const QList<QAbstractButton *> &buttons)
{
    QStringList names;
    for (QAbstractButton *b : buttons)
        if (b->isEnabled())
            names << b->objectName();
    return names;
}

// Opens a component on the element page of a window, the fixture's or another (the settings applied to it).
inline void openElementPage(TFormKVMain &window, QList<int> &answers, const QString &folder)
{
    window.welcomePage()->Button3->click();
    const QList<QListWidgetItem *> items = window.chooseComponentPage()->ListBox1->findItems(folder, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    window.chooseComponentPage()->ListBox1->setCurrentItem(items.first());
    window.chooseComponentPage()->Button6->click();
    answers = {AnswerNo};
    window.settingsPage()->Button7->click();
    QCOMPARE(window.CurrentPage(), int(TFormKVMain::PageElements));
}
