#pragma once

#include <QString>

// Fixed texts of the main window shared by more than one page.
namespace Texts {

inline const QString WindowCaption =
    QStringLiteral("Редактор внешних дополнительных компонентов для мода Kelvorn...");
inline const QString Title = QStringLiteral("Редактор внешних дополнительных компонентов для мода Kelvorn");
inline const QString Description = QStringLiteral(
    "Внешние дополнительные компоненты позволяют добавлять в программу генерации мода изменения в XML-файлах "
    "и новые файлы. \r\nЭто позовляет вносить изменения в параметры игры (характеристики юнитов, объектов и т.п.), "
    "добавлять новые модели для юнитов и новых юнитов.\r\nИ ещё много всего разного.");
inline const QString LocationNotice =
    QStringLiteral("Программа должна находиться в папке программы генератора (там где файл \"Kelvorn.exe\")");

// Addresses behind the about page's links.
inline const QString ProgramPageUrl = QStringLiteral("https://forum.kelvorn.example/topic/tirno-editor");
inline const QString AuthorSiteUrl = QStringLiteral("https://tirno-editor.example/");
inline const QString AuthorEMail = QStringLiteral("author@tirno-editor.example");

// Message box captions, paired with their kinds.
inline const QString CaptionWarning = QStringLiteral("Предупреждение...");
inline const QString CaptionQuestion = QStringLiteral("Подтверждение...");
inline const QString CaptionInfo = QStringLiteral("Информация...");
inline const QString CaptionError = QStringLiteral("Ошибка...");

// A text with CR LF line ends as a label shows it.
inline QString ForDisplay(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace Texts
