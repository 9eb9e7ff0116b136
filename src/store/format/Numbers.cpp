/*
 * Builds the number digit by digit in a long long, giving up at the first character that is not an
 * ASCII digit.
 */
#include "Numbers.h"

std::optional<int> ParseInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+'))) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Tested after every digit, so value itself cannot overflow; "-2147483648" passes,
        // "2147483648" does not.
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}
