#pragma once

#include "ElementScript.h"
#include "FolderUtils.h"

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
