#include "cli/ZPCliOutput.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool ZPCliOutput::isStandardOutputTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

bool ZPCliOutput::isStandardErrorTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool ZPCliOutput::shouldColourStandardOutput()
{
    if (std::getenv("NO_COLOR"))
        return false;
    const char *term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0)
        return false;
    return isStandardOutputTerminal();
}

void ZPCliOutput::writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void ZPCliOutput::writeJson(const QJsonDocument &document)
{
    QByteArray bytes = document.toJson(QJsonDocument::Compact);
    bytes.append('\n');
    writeOut(bytes);
}

void ZPCliOutput::reportPathError(const QString &path, const QString &reason)
{
    writeError(QStringLiteral("zephyne-cli: %1: %2").arg(displayPath(path), reason));
}

void ZPCliOutput::reportError(const QString &message)
{
    writeError(QStringLiteral("zephyne-cli: %1").arg(message));
}

void ZPCliOutput::writeError(const QString &line)
{
    std::fflush(stdout);
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString ZPCliOutput::displayPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
