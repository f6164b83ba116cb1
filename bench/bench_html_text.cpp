// The HTML rewrites on hostile input: the plain regular expressions take
// quadratic time on runs of unclosed "<script>" and "<!--"; the scans that
// replace them stay linear. Each pair runs on the same input.
#include "extract/ZPHtmlText.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

// Every opening tag is complete, and the text ends in an almost-closing tag,
// so a regular expression engine cannot rule a start out early.
QString unclosedScripts(qsizetype count)
{
    // The ">" missing at the end means no script element ever closes. A count of 1,024 gives 8,200
    // characters.
    return QStringLiteral("<script>").repeated(count) + QStringLiteral("</script");
}

// Opening tags whose ">" comes only at the very end.
QString unfinishedScripts(qsizetype count)
{
    // The single ">" closes the first tag as well as the last, so a search from any start must run
    // through all the starts after it.
    return QStringLiteral("<script ").repeated(count) + QStringLiteral(">");
}

QString unclosedComments(qsizetype count)
{
    return QStringLiteral("<!--").repeated(count) + QStringLiteral("->");
}

const QRegularExpression &scriptExpression()
{
    // At each start the first branch is tried before the self-closing one, so
    // "<script/>a</script>" is removed whole. The lazy ".*?" stops at the first closing tag, "\b"
    // keeps "<scripted>" out, and the dot option lets a script span several lines.
    static const QRegularExpression expression(QStringLiteral("<script\\b[^>]*>.*?</script\\s*>|<script\\b[^>]*/>"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

const QRegularExpression &commentExpression()
{
    static const QRegularExpression expression(QStringLiteral("<!--.*?-->"),
                                               QRegularExpression::CaseInsensitiveOption
                                                   | QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

void BM_ScriptsByExpression(benchmark::State &state)
{
    const QString html = unclosedScripts(state.range(0));
    for (auto _ : state) {
        // replace() edits its own object, so each pass starts from a fresh copy. The copy shares
        // its characters with html until it is changed.
        QString copy = html;
        benchmark::DoNotOptimize(copy.replace(scriptExpression(), QString()));
    }
}

void BM_ScriptsByScan(benchmark::State &state)
{
    // Built from the same count as in BM_ScriptsByExpression, so results with equal arguments can
    // be compared directly.
    const QString html = unclosedScripts(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPHtmlText::removingElement(html, u"script"));
}

void BM_UnfinishedScriptsByExpression(benchmark::State &state)
{
    const QString html = unfinishedScripts(state.range(0));
    for (auto _ : state) {
        // Every start fails only after reading on to the final ">", then again for the
        // self-closing branch. Four times the tags therefore means about sixteen times the steps.
        QString copy = html;
        benchmark::DoNotOptimize(copy.replace(scriptExpression(), QString()));
    }
}

void BM_UnfinishedScriptsByScan(benchmark::State &state)
{
    const QString html = unfinishedScripts(state.range(0));
    // The element is named without its angle brackets.
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPHtmlText::removingElement(html, u"script"));
}

void BM_CommentsByExpression(benchmark::State &state)
{
    const QString html = unclosedComments(state.range(0));
    for (auto _ : state) {
        QString copy = html;
        benchmark::DoNotOptimize(copy.replace(commentExpression(), QString()));
    }
}

void BM_CommentsByScan(benchmark::State &state)
{
    const QString html = unclosedComments(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPHtmlText::removingComments(html));
}

void BM_WholePageByScan(benchmark::State &state)
{
    // The three pieces make 20 characters per count plus 11, so 1,024 gives 20,491 characters.
    // They go through the whole conversion to plain text, not one removal alone.
    const QString html =
        unclosedScripts(state.range(0)) + unfinishedScripts(state.range(0)) + unclosedComments(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZPHtmlText::plainTextFromHTML(html));
}

} // namespace

// Runs with 1,024, 4,096 and 16,384 repeats. From one size to the next, linear work grows about 4
// times and quadratic work about 16 times.
BENCHMARK(BM_ScriptsByExpression)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptsByScan)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnfinishedScriptsByExpression)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnfinishedScriptsByScan)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentsByExpression)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentsByScan)->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond);
// Goes one step further than the others, to 65,536 repeats or 1,310,731 characters, which is
// practical only while the work stays linear.
BENCHMARK(BM_WholePageByScan)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
