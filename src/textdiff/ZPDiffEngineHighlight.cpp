/*
 * Turns one side of a comparison row into its text plus a list of background ranges. The kind's
 * line colour covers the whole string first, and token ranges follow it in the list, left to
 * right. On a modified row both sides are cut into tokens, turned into keys and aligned left
 * against right, whichever side is being styled, so the two sides of a row agree on which words
 * match. The index of a token ties these steps together: its range, its key and its matched flag
 * share the same position.
 */
#include "textdiff/ZPDiffEngine.h"

#include "store/ZPAppSettings.h"

#include <QRegularExpression>

namespace {

// Word alignment runs only on lines up to this long, so its table stays at a
// few hundred thousand cells and the exact alignment always serves.
constexpr qsizetype kMaxHighlightedLength = 800;

const QRegularExpression &tokenExpression()
{
    // A character is either white space or not, so successive matches touch and cover the string:
    // "a  b" gives the ranges (0,1), (1,2) and (3,1). The Unicode option extends \s beyond ASCII,
    // for example to the no-break space.
    static const QRegularExpression expression(QStringLiteral("\\s+|\\S+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

struct KindColors {
    ZPDiffColor line;
    ZPDiffColor token;
};

KindColors colorsForKind(qint64 kind, bool isLeft)
{
    switch (kind) {
    case ZPDiffRow::Added: return {ZPDiffColor::DiffAdded, ZPDiffColor::DiffTokenChangedRight};
    case ZPDiffRow::Removed: return {ZPDiffColor::DiffRemoved, ZPDiffColor::DiffTokenChangedLeft};
    case ZPDiffRow::Modified:
        return {ZPDiffColor::DiffModified,
                isLeft ? ZPDiffColor::DiffTokenChangedLeft : ZPDiffColor::DiffTokenChangedRight};
    default: return {ZPDiffColor::DiffSame, ZPDiffColor::DiffTokenSame};
    }
}

QStringList tokenKeys(const QString &text, const QList<ZPTextRange> &ranges, const ZPLineOptions &options)
{
    QStringList keys;
    keys.reserve(ranges.size());
    for (const ZPTextRange &range : ranges)
        keys.append(ZPDiffEngine::normalizeLine(text.mid(range.start, range.length), options));
    return keys;
}

// For each token of the own side, whether it has a counterpart on the other.
QList<bool> matchedOwnTokens(const QStringList &leftKeys, const QStringList &rightKeys, bool isLeft,
                             const ZPLineOptions &options)
{
    // The map is indexed by left token and holds right indices, so the left side is marked by
    // position and the right side by value. Keys a, b, c against b, c, d give -1, 0, 1, which
    // marks left tokens 1 and 2, or right tokens 0 and 1.
    const QList<qint64> map = ZPDiffEngine::lcsMapA(leftKeys, rightKeys, options);
    QList<bool> matched(isLeft ? leftKeys.size() : rightKeys.size(), false);
    for (qsizetype k = 0; k < map.size(); ++k) {
        const qint64 r = map.at(k);
        if (r < 0)
            continue;
        if (isLeft)
            matched[k] = true;
        else if (r < matched.size())
            matched[r] = true;
    }
    return matched;
}

bool isBlank(QStringView token)
{
    return std::all_of(token.begin(), token.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QList<ZPTextRange> ZPDiffEngine::tokenRangesInString(const QString &text)
{
    QList<ZPTextRange> ranges;
    if (text.isEmpty())
        return ranges;
    QRegularExpressionMatchIterator matches = tokenExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        ranges.append({match.capturedStart(), match.capturedLength()});
    }
    return ranges;
}

ZPHighlightedText ZPDiffEngine::highlightedText(const QString &own, const QString &other, bool isLeft, qint64 kind)
{
    ZPHighlightedText styled{own, {}};
    if (own.isEmpty())
        return styled;
    const KindColors colors = colorsForKind(kind, isLeft);
    styled.backgrounds.append({0, own.size(), colors.line});
    if (kind == ZPDiffRow::Same)
        return styled;
    // Without text on the other side there is nothing to align, so the whole line gets the token
    // colour, even on a modified row.
    if (kind == ZPDiffRow::Added || kind == ZPDiffRow::Removed || other.isEmpty()) {
        styled.backgrounds.append({0, own.size(), colors.token});
        return styled;
    }
    if (own.size() > kMaxHighlightedLength || other.size() > kMaxHighlightedLength)
        return styled;

    const QString &left = isLeft ? own : other;
    const QString &right = isLeft ? other : own;
    const QList<ZPTextRange> leftTokens = tokenRangesInString(left);
    const QList<ZPTextRange> rightTokens = tokenRangesInString(right);
    const ZPLineOptions options = ZPAppSettings::shared()->lineOptions();
    const QList<bool> matched = matchedOwnTokens(tokenKeys(left, leftTokens, options),
                                                 tokenKeys(right, rightTokens, options), isLeft, options);
    const QList<ZPTextRange> &ownTokens = isLeft ? leftTokens : rightTokens;
    for (qsizetype t = 0; t < ownTokens.size(); ++t) {
        const ZPTextRange token = ownTokens.at(t);
        if (token.start < 0 || token.start + token.length > own.size())
            continue;
        // A run of white space never gets the changed colour, even when it has no counterpart, so
        // altered spacing alone does not stand out.
        const bool same = matched.value(t, false) || isBlank(QStringView(own).mid(token.start, token.length));
        styled.backgrounds.append({token.start, token.length, same ? ZPDiffColor::DiffTokenSame : colors.token});
    }
    return styled;
}
