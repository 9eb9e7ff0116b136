// The sections and subsections a component is filed under, and the forum rule.
#pragma once

#include <QString>
#include <QStringList>

// The sections and subsections a component is filed under, and the forum rule of its settings.
// Their 1-based positions begin the component's folder name, so the lists never change order.

// The eight sections, in order.
const QStringList &SectionNames();

// The subsections of a section (1-based); empty for a number outside 1 to 8.
QStringList SubsectionNames(int section);

// The URL rule of the settings: an empty field, or one whose first characters (over the base
// address's length) equal the forum's base address, letter case included.
bool IsForumUrlAccepted(const QString &url, const QString &forumBaseUrl);
