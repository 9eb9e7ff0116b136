// The run two versions of a list do not share: what they have in common at their ends, and the
// run between put in place.
#pragma once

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

// Puts `with` in place of the `count` entries of list from `at` on (at + count within it), in
// place: only the entries after them move, and only when the counts differ. A list of anything
// indexed (entries, bytes).
template <typename List>
void ReplaceRun(List &list, qsizetype at, qsizetype count, List with)
{
    const qsizetype kept = qMin(count, with.size());
    for (qsizetype k = 0; k < kept; ++k)
        list[at + k] = std::move(with[k]);
    if (count > kept)
        list.remove(at + kept, count - kept);
    else if (with.size() > kept)
        list.insert(at + kept, with.size() - kept, typename List::value_type());
    for (qsizetype k = kept; k < with.size(); ++k)
        list[at + k] = std::move(with[k]);
}
