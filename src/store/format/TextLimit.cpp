/*
 * Works out how much of an inserted text still fits a field's length limit.
 */
#include "TextLimit.h"

QString FittingInsertion(qsizetype length, qsizetype replaced, QStringView inserted, qsizetype limit)
{
    const qsizetype room = limit - (length - replaced);
    if (inserted.size() <= room)
        return inserted.toString();
    if (room <= 0)
        return QString();
    qsizetype cut = room;
    // Here room is below inserted.size(), so inserted[cut] exists.
    if (inserted[cut - 1].isHighSurrogate() && inserted[cut].isLowSurrogate())
        --cut;
    return inserted.left(cut).toString();
}
