/*
 * Holds the fixed Russian names of the sections and subsections and tests a settings URL against
 * the forum's address. Both tables are built on first use and run in the same order: the
 * subsection list at an index belongs to the section name at that index, so an entry moved in one
 * must be moved in the other.
 */
#include "Sections.h"

#include "FolderUtils.h"

const QStringList &SectionNames()
{
    static const QStringList names{
        QStringLiteral("Юниты"),
        QStringLiteral("Здания, чудеса, проекты, города"),
        QStringLiteral("Науки"),
        QStringLiteral("Ресурсы, ландшафт, улучшения"),
        QStringLiteral("Цивилизации и лидеры"),
        QStringLiteral("Религии и корпорации"),
        QStringLiteral("Другое (специалисты, институты власти и другое)"),
        QStringLiteral("Карты и сценарии"),
    };
    return names;
}

QStringList SubsectionNames(int section)
{
    static const QList<QStringList> lists{
        {QStringLiteral("Авиация"), QStringLiteral("Флот до галеонов"),
         QStringLiteral("Флот до современного, включительно"), QStringLiteral("Флот будущее"),
         QStringLiteral("Войска ранние"), QStringLiteral("Войска средневековье"), QStringLiteral("Войска современные"),
         QStringLiteral("Войска будущее"), QStringLiteral("Другие")},
        {QStringLiteral("Здания"), QStringLiteral("Чудеса"), QStringLiteral("Проекты"), QStringLiteral("Города"),
         QStringLiteral("Другое")},
        {QStringLiteral("Науки"), QStringLiteral("Другое")},
        {QStringLiteral("Ресурсы"), QStringLiteral("Ландшафт"), QStringLiteral("Улучшения"), QStringLiteral("Другое")},
        {QStringLiteral("Цивилизации"), QStringLiteral("Лидеры"), QStringLiteral("Другое")},
        {QStringLiteral("Религии"), QStringLiteral("Корпорации"), QStringLiteral("Другое")},
        {QStringLiteral("Специалисты"), QStringLiteral("Институты власти"), QStringLiteral("Другое"),
         QStringLiteral("Демонстрационные")},
        {QStringLiteral("Карты"), QStringLiteral("Сценарии")},
    };
    // The number is 1-based and the table 0-based: section 3 gives lists[2], which begins with
    // "Науки". 0 and 9 fail the range test and give an empty list.
    return section >= 1 && section <= lists.size() ? lists[section - 1] : QStringList();
}

bool IsForumUrlAccepted(const QString &url, const QString &forumBaseUrl)
{
    // Only the beginning is compared, so whatever follows the base address is accepted.
    const QString start = TruncateString(url, int(forumBaseUrl.size()));
    return start.isEmpty() || start == forumBaseUrl;
}
