/*
 * Builds the three built-in manuals as complete HTML documents from Russian text held in the code.
 * Small helpers turn plain text into paragraphs, headings and script blocks, escaping it as they
 * go. Each manual joins their results in reading order and hands the sum to document(), which puts
 * the outer tags around it. Nothing is kept between calls: a manual is built anew each time it is
 * asked for. The script samples are shown as text and are not run or parsed here.
 */
#include "BuiltInManuals.h"

#include <QStringList>

namespace {

// One paragraph per line, spaces kept; an empty line stays an empty paragraph.
QString lines(const QStringList &texts)
{
    // Each list entry becomes a paragraph without margins, so the lines sit as close as in plain
    // text, and pre-wrap keeps blanks that HTML would otherwise collapse. An empty entry gets a
    // non-breaking space, because a paragraph with no content may lose its height and the blank
    // line with it.
    QString html;
    for (const QString &text : texts)
        html += QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">%1</p>")
                    .arg(text.isEmpty() ? QStringLiteral("&nbsp;") : text.toHtmlEscaped());
    // With {"a", ""} the result is two paragraphs: one holding "a", the other only the
    // non-breaking space.
    return html;
}

// Takes plain text, not markup: it is escaped before it goes between the tags, so a tag written in
// it would show as typed.
QString title(const QString &text)
{
    return QStringLiteral("<p style=\"margin-bottom:8px\"><b>%1</b></p>").arg(text.toHtmlEscaped());
}

// The larger margin above than below ties a heading to the text that follows it rather than to the
// paragraph before.
QString heading(const QString &text)
{
    return QStringLiteral("<p style=\"margin-top:10px; margin-bottom:4px\"><b>%1</b></p>")
        .arg(text.toHtmlEscaped());
}

// Takes one run of plain text. Unlike lines(), it leaves white space to HTML's normal rules, so
// the text wraps to the width of the view. Neighbouring literals in a call are joined by the
// compiler with nothing between them, so a literal that ends between two words must carry the
// blank itself.
QString paragraph(const QString &text)
{
    return QStringLiteral("<p style=\"margin-top:0; margin-bottom:6px\">%1</p>").arg(text.toHtmlEscaped());
}

// Lines of a script, shown as they are typed.
QString script(const QStringList &texts)
{
    // The pre element keeps line breaks and indents, so the entries need only a line feed between
    // them. Escaping is essential here: a sample line such as <iCombat> would otherwise be read as
    // an unknown tag and vanish from the page.
    return QStringLiteral("<pre style=\"margin-left:16px\">%1</pre>")
        .arg(texts.join(QLatin1Char('\n')).toHtmlEscaped());
}

// Inserts the body as it is, because it is already markup and escaping it again would show the
// tags themselves. Any plain text in it must therefore have been escaped beforehand, by the
// helpers above or by the caller.
QString document(const QString &body)
{
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

} // namespace

// The bold first line is built by hand, because lines() escapes its entries and would show a bold
// tag as text. It has the same zero margin as the rest, so it reads as the first of the lines.
QString ElementsManualHtml()
{
    // The heading line is bold; the lines are otherwise as the element page has always shown them.
    const QString first = QStringLiteral("Описание элементов.");
    // In the list a comma starts a new line on the page, while literals side by side within one
    // QStringLiteral make a single line. The sentences are broken across entries on purpose, so
    // merging or moving entries changes the line breaks shown.
    return document(
        QStringLiteral("<p style=\"margin:0\"><b>%1</b></p>").arg(first.toHtmlEscaped())
        + lines({
            QString(),
            QStringLiteral("1. Надпись (Label) - надпись для информации."),
            QString(),
            QStringLiteral("2. Галочка (CheckBox) - элемент для включения/отключения, может быть "
                           "первого или второго уровня. "),
            QStringLiteral("Имеет настройки для срабатывания только при включении определенного "
                           "dll-компонента."),
            QStringLiteral("Галочки второго уровня могут быть объеденены в зависимые группы (пример "
                           "на вкладке добавления "),
            QStringLiteral("элемента)."),
            QString(),
            QStringLiteral("3. Редактор значений (ValueEditor) - элемент для редактирования "
                           "значения, может быть первого или "),
            QStringLiteral("второго уровня."),
        }));
}

// A title, then paragraphs grouped under headings: the common folder, the language folders and the
// DLL folders.
QString FoldersManualHtml()
{
    // Folder names are written as C++ literals, so each backslash and quote shown to the reader is
    // escaped once in the code; "Files for copy\\Eng\\Assets" appears with single backslashes. The
    // HTML escaping comes later, in the helpers.
    return document(
        title(QStringLiteral("Руководство по работе с папками для копирования."))
        + paragraph(QStringLiteral(
            "ВНИМАНИЕ! ИЗМЕНЕНИЯ В XML-ФАЙЛАХ ИГРЫ ВНОСЯТСЯ НА СЛЕДУЮЩЕЙ ВКЛАДКЕ (КНОПКА "
            "\"ДАЛЬШЕ >>>\"). А ВОТ XML-ФАЙЛЫ С ТЕКСТАМИ НУЖНО ПОЛОЖИТЬ В ПАПКИ ДЛЯ КОПИРОВАНИЯ "
            "НА ЭТОЙ ВКЛАДКЕ."))
        + paragraph(QStringLiteral(
            "У каждого элемента, кроме надписи, есть своя папка. Когда игрок выбирает элемент, "
            "генератор копирует в мод содержимое папок для копирования этого элемента. Кнопки "
            "внизу открывают эти папки."))
        + heading(QStringLiteral("Общая папка"))
        + paragraph(QStringLiteral(
            "Папка \"Files for copy\\Beyond the Sword\\Assets\". Её содержимое копируется в папку "
            "мода: \"\\Civilization 4\\Beyond the Sword\\Mods\\\" + название мода, при любом языке "
            "и любой DLL. Сюда кладутся все файлы, которые нужны компоненту: модели (файлы nif и "
            "kfm), текстуры (файлы dds), файлы Python и т.п."))
        + heading(QStringLiteral("Папки \"Eng\" и \"Rus\""))
        + paragraph(QStringLiteral(
            "Папки \"Files for copy\\Eng\\Assets\" и \"Files for copy\\Rus\\Assets\" копируются в "
            "ту же папку мода: \"Rus\" - когда генератор работает на русском языке, \"Eng\" - когда "
            "на английском. Они предназначены для XML-файлов с текстами."))
        + paragraph(QStringLiteral(
            "В файлах папки \"Eng\" все шесть тегов каждого текста заполняются текстом на "
            "английском языке. В файлах папки \"Rus\" в первом и шестом тегах пишется русский "
            "текст, записанный специальным кодом; перевести текст в этот код можно "
            "программой-конвертером."))
        + heading(QStringLiteral("Папки для DLL"))
        + paragraph(QStringLiteral(
            "Папки \"Files for copy\\Req_dll\\Standart dll\" (стандартная DLL), \"Files for "
            "copy\\Req_dll\\Tlmr\" (DLL Tolmar) и \"Files for copy\\Req_dll\\Grm\" (DLL Grenmoor) "
            "копируются в зависимости от того, какой DLL-компонент выбран в генераторе. В каждой "
            "из них есть папки \"Common\" (копируется всегда), \"Eng\" (копируется при английском "
            "языке) и \"Rus\" (копируется при русском языке)."))
        + paragraph(QStringLiteral(
            "Вопросы по созданию компонентов можно задать в теме мода на форуме.")));
}

// Describes the script format in seven numbered patterns, followed by a sample where one is given;
// the fifth is explained in its paragraph alone. The samples must agree with the text above them,
// since readers will copy them.
QString XmlManualHtml()
{
    // Pairs of search mode and the tag it looks for. The mode is the part after "_" in a script's
    // file name, so "CIV4UnitInfos_0.ini" in the text below goes with the first pair, <class>. A
    // new pair here adds a row to the table without other changes.
    static const char *const modes[][2] = {
        {"0", "<class>"}, {"1", "<type>"}, {"2", "<buildingclass>"}, {"3", "<scriptid>"},
        {"4", "<Tag>"}, {"5", "<definename>"}, {"6", "<ModelFile>"},
    };
    // The table is assembled as raw markup and joined to the document directly; passing it through
    // paragraph() would escape its tags and print them.
    QString table = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"margin-left:16px\">"
        "<tr><th>Режим</th><th>Искомый тег</th></tr>");
    // The tag column is escaped so that <class> is displayed instead of being taken for markup;
    // the mode digits need no escaping. Giving both values to one arg call fills the two places in
    // a single pass, so neither value is searched for placeholders.
    for (const auto &mode : modes)
        table += QStringLiteral("<tr><td align=\"center\">%1</td><td>%2</td></tr>")
                     .arg(QString::fromUtf8(mode[0]), QString::fromUtf8(mode[1]).toHtmlEscaped());
    // Closes the table after the last row, before it is placed between the headings.
    table += QStringLiteral("</table>");

    // The record line shared by the samples of patterns 1, 2, 6 and 7, which all change the same
    // unit. It is kept plain here, since script() does the escaping.
    const QString cruiser = QStringLiteral("<Class>UNITCLASS_MISSILE_CRUISER</Class>");
    // In the samples each argument of script() is one line of the script file. The empty QString
    // in the sixth pattern is the blank line between the braces that its paragraph speaks of, so
    // it must stay.
    return document(
        title(QStringLiteral("Руководство по работе со скриптами для внесения изменений в XML."))
        + paragraph(QStringLiteral(
            "Скрипты кладутся в папку \"XML\" элемента (общие изменения) или в папки \"XML "
            "Req_dll\" (изменения для выбранной DLL). Файл скрипта называется по имени XML-файла, "
            "который он изменяет, затем идёт \"_\", затем режим поиска тега, затем \".ini\". "
            "Например, скрипт \"CIV4UnitInfos_0.ini\" вносит изменения в файл "
            "\"CIV4UnitInfos.xml\", а нужная запись ищется по тегу <class>."))
        + heading(QStringLiteral("Режимы поиска тега"))
        + table
        + heading(QStringLiteral("Кому, куда и какие изменения вносить"))
        + paragraph(QStringLiteral(
            "Сначала пишется строка, по которой находится запись игры (кому), затем строка, "
            "которую нужно найти в этой записи (куда), затем замена (какие изменения) между "
            "строками \"{\" и \"}\"."))
        + paragraph(QStringLiteral("1. Обычный режим: заменяется одна строка."))
        + script({cruiser, QStringLiteral("<iCombat>"), QStringLiteral("{"),
                  QStringLiteral("<iCombat>10</iCombat>"), QStringLiteral("}")})
        + paragraph(QStringLiteral(
            "2. Число из редактора значений: вместо [VALUE] подставляется значение, которое игрок "
            "выставил в редакторе значений элемента."))
        + script({cruiser, QStringLiteral("<iCombat>"), QStringLiteral("{"),
                  QStringLiteral("<iCombat>[VALUE]</iCombat>"), QStringLiteral("}")})
        + paragraph(QStringLiteral(
            "3. Поиск по нескольким строкам, вариант 1: ищутся несколько строк подряд, заменяется "
            "последняя из них. Нужен для блоков, в которых есть несколько одинаковых строк."))
        + script({QStringLiteral("<Type>PROMOTION_CITY_GARRISON1</Type>"),
                  QStringLiteral("<UnitCombatType>UNITCOMBAT_MARINE</UnitCombatType>"),
                  QStringLiteral("<bUnitCombat>"), QStringLiteral("{"),
                  QStringLiteral("<bUnitCombat>1</bUnitCombat>"), QStringLiteral("}")})
        + paragraph(QStringLiteral(
            "4. Поиск по нескольким строкам, вариант 2: строка [MULTIMODE] после строки записи "
            "заменяет все найденные строки."))
        + script({QStringLiteral("<Type>PROMOTION_CITY_RAIDER1</Type>"),
                  QStringLiteral("[MULTIMODE]"), QStringLiteral("<UnitCombat>"),
                  QStringLiteral("{"), QStringLiteral("<UnitCombat>"),
                  QStringLiteral("<UnitCombatType>UNITCOMBAT_MARINE</UnitCombatType>"),
                  QStringLiteral("<bUnitCombat>1</bUnitCombat>"), QStringLiteral("</UnitCombat>"),
                  QStringLiteral("}")})
        + paragraph(QStringLiteral(
            "5. Удаление пробелов, табуляций и лишних частей строк: пробелы и табуляции в начале "
            "строк и лишние части строк писать не нужно - достаточно \"<iCombat>\" вместо всей "
            "строки \"<iCombat>8</iCombat>\" с отступом в начале."))
        + paragraph(QStringLiteral(
            "6. Удаление строк: \"{\" и \"}\" с пустой строкой между ними удаляют строки, которые "
            "иначе были бы заменены."))
        + script({cruiser, QStringLiteral("<iAirCombat>"), QStringLiteral("{"), QString(),
                  QStringLiteral("}")})
        + paragraph(QStringLiteral(
            "7. Полное удаление записи (юнита и т.п.): строка записи, за ней строка "
            "[DELETE_FULLY]."))
        + script({cruiser, QStringLiteral("[DELETE_FULLY]")}));
}
