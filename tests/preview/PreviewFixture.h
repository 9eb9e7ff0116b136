/*
 * Gives a test one component to work with: script lines gathered in memory, files written to a
 * temporary folder, and a build that turns both into a tree and a header frame holding the element
 * frames. A test calls add(), attribute() and file() first, then run(), and after that reaches the
 * element frames by index. The script, the folder, pending and behaviour carry over to a second
 * run(), while the header and the tree items are replaced, so pointers taken from them earlier
 * must not be kept.
 */
#pragma once

#include "ElementScript.h"
#include "ElementTreeBuild.h"
#include "FrameTIRNOPanel.h"
#include "PreviewBehaviour.h"
#include "TestSupport.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

// A component folder with a script and working copies, built into a tree and a preview.
struct PreviewFixture
{
    QTemporaryDir dir;
    QStringList script;
    QTreeWidget tree;
    QScrollArea scrollBox;
    PreviewBehaviour behaviour;
    PendingIncrements pending;
    PreviewBuild build;
    PreviewLanguage language = PreviewLanguage::Russian;
    // Null until the first run(), so frames() and frame() may be called only after it.
    TFrame2 *header = nullptr;
    QTreeWidgetItem *root = nullptr;

    PreviewFixture() { scrollBox.resize(826, 500); }

    QString folder() const { return dir.path(); }

    // Appends an element block in the editor's layout.
    void add(ElementKind kind, const QString &id, const QString &caption, int min = 0, int max = 10, int def = 5)
    {
        // Value editors alone get a number range; for other kinds min, max and def are ignored and
        // empty strings go into the block.
        const bool editor = kind == ElementKind::ValueEditor1 || kind == ElementKind::ValueEditor2;
        script += MakeElementBlock(kind, id, caption + QStringLiteral(" eng"), caption, editor ? QString::number(min) : QString(),
                                   editor ? QString::number(max) : QString(), editor ? QString::number(def) : QString())
                      .split(QStringLiteral("\r\n"));
    }

    // Writes the lines of a working copy ("Hints", "Combobox_list", ...).
    void attribute(const QString &name, const QStringList &lines)
    {
        WriteRaw(folder() + "/" + name + ".temp", AnsiFile(lines));
    }

    void file(const QString &relative, const QByteArray &bytes) { WriteRaw(folder() + "/" + relative, bytes); }

    // Builds tree and preview anew, as every rebuild does.
    bool run(const HeaderTexts &texts = {QStringLiteral("Танки"), QStringLiteral("0.1"), QStringLiteral("Автор"), {}, {}})
    {
        // On the first run this deletes a null pointer, which does nothing.
        delete header;
        tree.clear();
        header = new TFrame2;
        header->setObjectName(QStringLiteral("TIRNO_1_1_A_B"));
        ProcessingFrame(header, &scrollBox, texts, language);
        root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("1_1_A_B")});
        // The end marker goes onto a copy, so more elements can be added to script and another
        // run() still ends with one marker.
        build.script = script + QStringList{QStringLiteral("{END_SCRIPT}")};
        build.componentFolder = folder();
        build.componentIdentifier = QStringLiteral("TIRNO_1_1_A_B");
        build.pendingIncrements = &pending;
        build.behaviour = &behaviour;
        build.language = language;
        BuildElementTree(build, root, header);
        return build.completed;
    }

    QList<QWidget *> frames() const { return header->ElementFrames(); }
    // Gives null for an index out of range, where operator[] would assert.
    QWidget *frame(int i) const { return frames().value(i); }
};
