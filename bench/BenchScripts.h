#pragma once

#include "ElementScript.h"
#include "FolderUtils.h"
#include "WorkingState.h"

#include <QStringList>

// A generated element script of `count` elements in repeating groups of eleven: a label, a level-1
// check box with a value editor and two level-2 check boxes, a level-1 check box with two radio
// buttons and a level-2 value editor between them, two childless level-1 check boxes. Every
// element but the labels gets a hint entry in `hints`; with a component folder given, the value
// editors get their "ID_" folders there.
inline QStringList MakeBenchScript(int count, QStringList &hints, const QString &componentFolder = QString())
{
    QStringList script;
    int id = 0;
    auto add = [&](ElementKind kind, const QString &caption) {
        if (id >= count)
            return;
        ++id;
        const QString text = QString::number(id);
        const bool editor = IsValueEditor(kind);
        script += MakeElementBlock(kind, text, caption + QStringLiteral(" option"), caption, editor ? QStringLiteral("0") : QString(),
                                   editor ? QStringLiteral("100") : QString(), editor ? QStringLiteral("50") : QString())
                      .split(QStringLiteral("\r\n"));
        if (kind != ElementKind::Label)
            hints << QStringLiteral("ID=") + text << QStringLiteral("Подсказка ") + text << QStringLiteral("Hint ") + text;
        if (editor && !componentFolder.isEmpty())
            CreateFolderPath(componentFolder + QStringLiteral("/ID_") + text);
    };
    while (id < count) {
        add(ElementKind::Label, QStringLiteral("Раздел настроек"));
        add(ElementKind::CheckBox1, QStringLiteral("Тяжёлый танк"));
        add(ElementKind::ValueEditor1, QStringLiteral("Стоимость"));
        add(ElementKind::CheckBox2, QStringLiteral("Броня"));
        add(ElementKind::CheckBox2, QStringLiteral("Пушка"));
        add(ElementKind::CheckBox1, QStringLiteral("Эпоха"));
        add(ElementKind::RadioButton, QStringLiteral("Древность"));
        add(ElementKind::ValueEditor2, QStringLiteral("Золото"));
        add(ElementKind::RadioButton, QStringLiteral("Новое время"));
        add(ElementKind::CheckBox1, QStringLiteral("Мост"));
        add(ElementKind::CheckBox1, QStringLiteral("Дорога"));
    }
    script << EndScriptMarker();
    return script;
}

// What a change of the working state holds, counted generously: every text as its own allocation
// (header and UTF-16 characters) plus its place in the list, whether or not it is shared with the
// script.
inline double HeldBytes(const ListChange<QString> &change)
{
    double bytes = sizeof(change);
    for (const QList<QString> *side : {&change.before, &change.after})
        for (const QString &text : *side)
            bytes += sizeof(QString) + 16 + 2.0 * (text.size() + 1);
    return bytes;
}

inline double HeldBytes(const WorkingStateChange &change)
{
    double bytes = sizeof(change) + HeldBytes(change.script) + HeldBytes(change.pendingFolderDeletions);
    for (const auto &pair : change.pendingSteps.before + change.pendingSteps.after)
        bytes += 2 * (sizeof(QString) + 16) + 2.0 * (pair.first.size() + pair.second.size() + 2);
    for (const WorkingCopyChange &copy : change.workingCopies)
        bytes += sizeof(copy) + HeldBytes(copy.lines);
    return bytes;
}
