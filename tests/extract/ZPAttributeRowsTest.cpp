/*
 * Checks the table of file attributes that attributeRowsForURL builds: which labels appear, in
 * what order, and what stands in for a value that cannot be had. Files with set permissions, a
 * symbolic link, a missing path and an empty URL go in, and valueOf and labelsOf read the rows
 * back. A long dash replaces an unknown value, so the row is still there and not blank.
 */
#include "extract/ZPArchiveEngine.h"
#include "support/ZPPrinters.h"
#include "support/ZPTempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The fallback text differs from the values expected in these tests, so a missing row fails the
// check instead of passing for an empty value.
QString valueOf(const QList<ZPFileAttributeRow> &rows, const char *label)
{
    for (const ZPFileAttributeRow &row : rows) {
        if (row.label == QLatin1String(label))
            return row.value;
    }
    return QStringLiteral("(no row)");
}

QStringList labelsOf(const QList<ZPFileAttributeRow> &rows)
{
    QStringList labels;
    for (const ZPFileAttributeRow &row : rows)
        labels.append(row.label);
    return labels;
}

// The order counts, because labelsOf keeps the order of the rows and the lists are compared as a
// whole.
const QStringList kAllLabels = {"Name",   "Path",  "Kind",        "UTI",      "Size",          "Allocated size",
                                "Created", "Modified", "Last opened", "Owner",    "Group",         "Permissions",
                                "Readable", "Writable", "Hidden",     "Symbolic link", "Package", "Alias",
                                "Volume", "POSIX mode", "Link count"};

} // namespace

TEST(ZPAttributeRows, permissions_in_letters_and_octal)
{
    EXPECT_EQ(ZPArchiveEngine::posixString(0644), QStringLiteral("rw-r--r-- (644)"));
    EXPECT_EQ(ZPArchiveEngine::posixString(0), QStringLiteral("--------- (0)"));
    // The leading 4 is the setuid bit; it is left out, and the nine lower permission bits are
    // shown.
    EXPECT_EQ(ZPArchiveEngine::posixString(04755), QStringLiteral("rwxr-xr-x (755)"));
}

TEST(ZPAttributeRows, a_regular_file_gives_every_row_in_order)
{
    ZPTempTree tree;
    const QString path = tree.write(".hidden.txt", "12345");
    // The mode is set after writing so that the umask has no say in it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 04755), 0);
    const QList<ZPFileAttributeRow> rows = ZPArchiveEngine::attributeRowsForURL(QUrl::fromLocalFile(path));
    EXPECT_EQ(labelsOf(rows), kAllLabels);
    EXPECT_EQ(valueOf(rows, "Name"), QStringLiteral(".hidden.txt"));
    EXPECT_EQ(valueOf(rows, "Size"), QStringLiteral("5 B"));
    EXPECT_EQ(valueOf(rows, "UTI"), QStringLiteral("text/plain"));
    EXPECT_EQ(valueOf(rows, "Permissions"), QStringLiteral("rwxr-xr-x (755)"));
    EXPECT_EQ(valueOf(rows, "POSIX mode"), QStringLiteral("755"));
    EXPECT_EQ(valueOf(rows, "Hidden"), QStringLiteral("Yes"));
    EXPECT_EQ(valueOf(rows, "Readable"), QStringLiteral("Yes"));
    EXPECT_EQ(valueOf(rows, "Symbolic link"), QStringLiteral("No"));
    EXPECT_EQ(valueOf(rows, "Package"), QStringLiteral("No"));
    EXPECT_EQ(valueOf(rows, "Link count"), QStringLiteral("1"));
    EXPECT_NE(valueOf(rows, "Modified"), QStringLiteral("\u2014"));
    for (const ZPFileAttributeRow &row : rows)
        EXPECT_FALSE(row.value.isEmpty()) << row.label.toStdString();
}

TEST(ZPAttributeRows, a_symbolic_link_describes_the_link_itself)
{
    ZPTempTree tree;
    const QString target = tree.write("target.txt", "x");
    // The target gets 0600 so that following the link would show 600; on Linux the link itself
    // reads 777.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    const QString link = tree.symlink("link.txt", target);
    const QList<ZPFileAttributeRow> rows = ZPArchiveEngine::attributeRowsForURL(QUrl::fromLocalFile(link));
    EXPECT_EQ(valueOf(rows, "Symbolic link"), QStringLiteral("Yes"));
    EXPECT_EQ(valueOf(rows, "Permissions"), QStringLiteral("rwxrwxrwx (777)"));
}

TEST(ZPAttributeRows, a_missing_file_still_gives_the_unconditional_rows)
{
    ZPTempTree tree;
    const QList<ZPFileAttributeRow> rows = ZPArchiveEngine::attributeRowsForURL(QUrl::fromLocalFile(tree.path("gone.tar")));
    // Three rows are given only for a file that exists, so they are taken out of the expected
    // list.
    QStringList unconditional = kAllLabels;
    unconditional.removeAll(QStringLiteral("Allocated size"));
    unconditional.removeAll(QStringLiteral("POSIX mode"));
    unconditional.removeAll(QStringLiteral("Link count"));
    EXPECT_EQ(labelsOf(rows), unconditional);
    // With nothing on disk to inspect, the kind has to come from the .tar ending.
    EXPECT_EQ(valueOf(rows, "Kind"), QStringLiteral("TAR"));
    EXPECT_EQ(valueOf(rows, "Size"), QStringLiteral("0 B"));
    EXPECT_EQ(valueOf(rows, "Owner"), QStringLiteral("\u2014"));
    EXPECT_EQ(valueOf(rows, "Created"), QStringLiteral("\u2014"));
    EXPECT_EQ(valueOf(rows, "Permissions"), QStringLiteral("--------- (0)"));
    EXPECT_EQ(valueOf(rows, "Readable"), QStringLiteral("No"));
}

TEST(ZPAttributeRows, no_file_selected)
{
    EXPECT_EQ(ZPArchiveEngine::attributeRowsForURL(QUrl()),
              (QList<ZPFileAttributeRow>{{QStringLiteral("Status"), QStringLiteral("No file selected")}}));
    // A null string and an absent time both come out as the dash.
    EXPECT_EQ(ZPFileAttributeRow::rowWithLabel(QStringLiteral("Volume"), QString()).value, QStringLiteral("\u2014"));
    EXPECT_EQ(ZPArchiveEngine::formatDateTime(std::nullopt), QStringLiteral("\u2014"));
}
