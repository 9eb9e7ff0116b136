// The run two versions of a list do not share: what they have in common at their ends, and the
// run between put in place.
#pragma once

#include <QList>
#include <QtGlobal>

#include <utility>

// The entries two lists (of lines, of bytes, of anything indexed) have in common at their start
// and, after those, at their end; between them lies the run that changed.
struct CommonEnds
{
    qsizetype head = 0;
    qsizetype tail = 0;

    template <typename List, typename Same>
    CommonEnds(const List &before, const List &after, Same same)
    {
        const qsizetype shorter = qMin(before.size(), after.size());
        while (head < shorter && same(before[head], after[head]))
            ++head;
        while (tail < shorter - head && same(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
            ++tail;
    }

    template <typename List>
    CommonEnds(const List &before, const List &after)
        : CommonEnds(before, after, [](const auto &a, const auto &b) { return a == b; })
    {
    }

    // True when the lists are the same.
    template <typename List>
    bool same(const List &before, const List &after) const
    {
        return head == before.size() && head == after.size();
    }
};

// The list with its `removed` entries from `at` on replaced by `inserted` (at + removed within it).
template <typename List>
List ReplacedRun(const List &list, qsizetype at, qsizetype removed, const List &inserted)
{
    List result;
    result.reserve(list.size() - removed + inserted.size());
    result.append(list.mid(0, at));
    result.append(inserted);
    result.append(list.mid(at + removed));
    return result;
}

// Puts with in place of the `count` entries of list from `at` on, in place: only the entries after
// them move, and only when the counts differ. The entries of with are moved from.
template <typename T>
void ReplaceRun(QList<T> &list, qsizetype at, qsizetype count, QList<T> &with)
{
    const qsizetype kept = qMin(count, with.size());
    for (qsizetype k = 0; k < kept; ++k)
        list[at + k] = std::move(with[k]);
    if (count > kept)
        list.remove(at + kept, count - kept);
    else if (with.size() > kept)
        list.insert(at + kept, with.size() - kept, T());
    for (qsizetype k = kept; k < with.size(); ++k)
        list[at + k] = std::move(with[k]);
}
