/*
 * Starts a program, hands it the whole of its standard input, waits for it to end and returns what
 * it left behind.
 */
#include "ZPCliRun.h"

#include <QProcess>

#include <gtest/gtest.h>

ZPCliRun ZPCliRun::run(const QStringList &arguments, const QString &folder, const QByteArray &input,
                       const QString &program)
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.write(input);
    // Without this a program that reads to the end of its input would wait until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60'000)) << "zephyne-cli did not finish";
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
