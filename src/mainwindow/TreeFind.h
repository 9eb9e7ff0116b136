#pragma once

#include "AttributeFiles.h"

#include <QObject>
#include <QString>

#include <functional>

class ComponentSession;
class QLineEdit;
class QScrollArea;
class QTreeWidget;
class TFrame2;

// Find above an element tree: the field that highlights the elements whose ID, caption or hint
// holds its text, and the keys that select the next or previous match and show its frame.
class TreeFind : public QObject
{
    Q_OBJECT

public:
    // Where a tree's elements stand: the component folder of its attribute files, their form, and
    // the header frame of its preview (null while none is built).
    struct Source
    {
        std::function<QString()> componentFolder;
        AttributeForm form = AttributeForm::Working;
        std::function<TFrame2 *()> header;
    };

    // Places the field named `name` at the top of the tree's place, the tree below it; the keys
    // work while the tree's page has the focus.
    TreeFind(QTreeWidget *tree, QScrollArea *preview, const QString &name, ComponentSession &session, Source source);

    QLineEdit *field() const { return edit; }
    // Highlights the matches of the field's text; the field turns red without one.
    void Change();
    // Selects the next (or previous) match after the selected node and shows its frame.
    void Next(bool backward);

private:
    QTreeWidget *tree;
    QScrollArea *preview;
    QLineEdit *edit = nullptr;
    ComponentSession &session;
    Source source;
};
