#include "clifront/ZPPlainTextNames.h"
#include "extract/ZPArchiveEngine.h"
#include "extract/ZPDocumentText.h"
#include "support/ZPTempTree.h"

#include <QFile>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A version 1.2 cache header, the only part of the cache that is read.
const QByteArray kCacheHeader("\0\1\0\2", 4);

// One mime folder of a made-up database, written into a temporary tree.
struct MimeFolderFiles {
    QByteArray globs;
    QByteArray subclasses;
    QByteArray aliases;
};

QString writeMimeFolder(ZPTempTree &tree, const QString &name, const MimeFolderFiles &files)
{
    tree.write(name + "/globs2", "# written by the test\n" + files.globs);
    tree.write(name + "/subclasses", files.subclasses);
    tree.write(name + "/aliases", files.aliases);
    tree.write(name + "/mime.cache", kCacheHeader);
    tree.write(name + "/packages/freedesktop.org.xml", QByteArray());
    return tree.path(name);
}

std::vector<std::string> foldersOf(const QStringList &folders)
{
    std::vector<std::string> paths;
    for (const QString &folder : folders)
        paths.push_back(QFile::encodeName(folder).toStdString());
    return paths;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, std::optional<QByteArray> value)
        : m_name(name), m_previous(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~ScopedVariable() { set(m_previous); }
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_previous;
};

struct NameCase {
    const char *fileName;
    bool isPlain;
};

const MimeFolderFiles kMadeUpDatabase = {
    "50:text/plain:*.txt\n"
    "50:image/png:*.left\n"
    "50:text/x-web:*.web\n"
    "50:application/x-grandchild:*.deep\n"
    "50:application/x-renamed:*.renamed\n"
    "50:application/x-opaque:*.opaque\n"
    "50:image/png:*.Shout:cs\n"
    "50:text/plain:*.twice\n"
    "50:video/mp4:*.twice\n"
    "50:text/plain:notes\n"
    "50:image/png:[0-9][0-9].pic\n"
    "50:audio/ogg:log*\n",
    "text/x-web text/html\n"
    "application/x-grandchild application/x-child\n"
    "application/x-child text/plain\n"
    "application/x-renamed application/x-old-rar\n"
    "application/x-renamed text/plain\n",
    "application/x-old-rar application/vnd.rar\n",
};

} // namespace

// Each answer of the rule on a made-up database, where every way a name can
// be kept from plain text has its own pattern.
TEST(ZPPlainTextNames, judges_names_by_every_pattern_they_match)
{
    ZPTempTree tree;
    const ZPPlainTextNames names(foldersOf({writeMimeFolder(tree, "mime", kMadeUpDatabase)}));
    ASSERT_TRUE(names.isLoaded());
    const NameCase cases[] = {
        {"notes.txt", true},
        {"NOTES.TXT", true},
        {"a.unknown", true},
        {"Makefile", true},
        {"notes", true},
        {"a.deep", true},               // inherits text/plain through a parent
        {"a.left", false},              // an image type
        {"a.web", false},               // inherits text/html
        {"a.renamed", false},           // inherits an archive type under another of its names
        {"a.opaque", false},            // does not inherit text/plain
        {"a.Shout", false},             // a case-sensitive pattern
        {"a.shout", true},              // which other cases do not match
        {"a.twice", false},             // one of its two types is a film
        {"12.pic", false},              // a wildcard pattern
        {"ab.pic", true},
        {"logbook", false},
        {"a.pdf", false},               // the engine's own extension tables
        {"a.MKV", false},
        {"a.flac", false},
        {"a.tar.gz", false},
        {"a.TAR.XZ", false},
        {"a.zst", false},
        {"a.svg", false},
        {"naïve.txt", false},           // not ASCII: not judged
        {"", false},
        {"a/b.txt", false},
        {"..", false},
    };
    for (const NameCase &nameCase : cases)
        EXPECT_EQ(names.isPlainTextName(nameCase.fileName), nameCase.isPlain) << nameCase.fileName;
}

// A type named in a later folder counts as much as one in the first: the
// folders' patterns are joined.
TEST(ZPPlainTextNames, joins_the_patterns_of_every_folder)
{
    ZPTempTree tree;
    const QString first = writeMimeFolder(tree, "first", kMadeUpDatabase);
    const QString second = writeMimeFolder(tree, "second", {"50:video/webm:*.txt\n", {}, {}});
    const ZPPlainTextNames names(foldersOf({tree.path("absent"), first, second}));
    ASSERT_TRUE(names.isLoaded());
    EXPECT_FALSE(names.isPlainTextName("notes.txt"));
    EXPECT_TRUE(names.isPlainTextName("a.deep"));
}

// Whenever what Qt reads may differ from the text files, nothing is plain.
TEST(ZPPlainTextNames, judges_nothing_when_the_database_may_not_be_what_qt_reads)
{
    struct DatabaseCase {
        const char *name;
        const char *removedFile;
        QByteArray cacheHeader;
        bool isRelative;
    };
    const DatabaseCase cases[] = {
        {"without the freedesktop package", "packages/freedesktop.org.xml", kCacheHeader, false},
        {"without a cache", "mime.cache", kCacheHeader, false},
        {"with a cache of another version", nullptr, QByteArray("\0\1\0\3", 4), false},
        {"without globs", "globs2", kCacheHeader, false},
        {"without subclasses", "subclasses", kCacheHeader, false},
        {"in a relative folder", nullptr, kCacheHeader, true},
    };
    for (const DatabaseCase &databaseCase : cases) {
        ZPTempTree tree;
        const QString folder = writeMimeFolder(tree, "mime", kMadeUpDatabase);
        tree.write("mime/mime.cache", databaseCase.cacheHeader);
        if (databaseCase.removedFile) {
            ASSERT_TRUE(QFile::remove(tree.path(QStringLiteral("mime/") + databaseCase.removedFile)));
        }
        const ZPPlainTextNames names(foldersOf({databaseCase.isRelative ? QStringLiteral("mime") : folder}));
        EXPECT_FALSE(names.isLoaded()) << databaseCase.name;
        EXPECT_FALSE(names.isPlainTextName("notes.txt")) << databaseCase.name;
    }
    ZPTempTree tree;
    const QString folder = writeMimeFolder(tree, "mime", kMadeUpDatabase);
    {
        const ScopedVariable noCache("QT_NO_MIME_CACHE", QByteArray("1"));
        EXPECT_FALSE(ZPPlainTextNames(foldersOf({folder})).isPlainTextName("notes.txt"));
    }
    EXPECT_FALSE(ZPPlainTextNames(std::vector<std::string>()).isLoaded());
}

TEST(ZPPlainTextNames, reads_the_mime_folders_of_the_xdg_data_directories_in_order)
{
    {
        const ScopedVariable dataHome("XDG_DATA_HOME", QByteArray("/data/home"));
        const ScopedVariable dataFolders("XDG_DATA_DIRS", QByteArray("/first::/second:/first"));
        EXPECT_EQ(ZPPlainTextNames::mimeFolders(),
                  (std::vector<std::string> {"/data/home/mime", "/first/mime", "/second/mime"}));
    }
    const ScopedVariable home("HOME", QByteArray("/home/someone"));
    const ScopedVariable dataHome("XDG_DATA_HOME", std::nullopt);
    const ScopedVariable dataFolders("XDG_DATA_DIRS", QByteArray());
    EXPECT_EQ(ZPPlainTextNames::mimeFolders(), (std::vector<std::string> {"/home/someone/.local/share/mime",
                                                                          "/usr/local/share/mime", "/usr/share/mime"}));
}

// The installed database: the everyday names.
TEST(ZPPlainTextNames, answers_for_common_names_with_the_installed_database)
{
    const ZPPlainTextNames names = ZPPlainTextNames::load();
    if (!names.isLoaded())
        GTEST_SKIP() << "No shared MIME database that Qt reads as text files is installed.";
    const NameCase cases[] = {
        {"main.c", true},     {"notes.txt", true},  {"Makefile", true},  {"a.left", true},
        {"x.orig", true},     {"data.xyz123", true}, {"README.md", true}, {"main.cpp", true},
        {"page.html", false}, {"page.xht", false},  {"a.pdf", false},    {"photo.jpg", false},
        {"song.mp3", false},  {"movie.ts", false},  {"a.tar.gz", false}, {"a.zip", false},
        {"doc.rtf", false},   {"a.docx", false},    {"book.epub", false}, {"icon.svg", false},
    };
    for (const NameCase &nameCase : cases)
        EXPECT_EQ(names.isPlainTextName(nameCase.fileName), nameCase.isPlain) << nameCase.fileName;
}

namespace {

// A name that a pattern of globs2 matches: each wildcard stands for one
// letter, a set for its first member.
QString nameMatching(const QString &pattern)
{
    QString name;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        const QChar character = pattern.at(index);
        if (character == u'*' || character == u'?') {
            name += u'x';
        } else if (character == u'[') {
            const qsizetype close = pattern.indexOf(u']', index + 2);
            if (close < 0)
                return QString();
            name += pattern.at(index + 1) == u'!' ? u'x' : pattern.at(index + 1);
            index = close;
        } else {
            name += character;
        }
    }
    return name;
}

// Names made from every pattern of the installed globs2 files, each in the
// pattern's own case and in capitals.
QSet<QString> namesFromInstalledPatterns()
{
    QSet<QString> fileNames;
    for (const std::string &folder : ZPPlainTextNames::mimeFolders()) {
        QFile globs(QFile::decodeName(folder.c_str()) + "/globs2");
        if (!globs.open(QIODevice::ReadOnly))
            continue;
        while (!globs.atEnd()) {
            const QString line = QString::fromUtf8(globs.readLine()).trimmed();
            const QStringList fields = line.split(u':');
            if (line.startsWith(u'#') || fields.size() < 3)
                continue;
            const QString name = nameMatching(fields.at(2));
            if (name.isEmpty() || name.contains(u'/'))
                continue;
            fileNames.insert(name);
            fileNames.insert(name.toUpper());
            fileNames.insert(QStringLiteral("sample") + name);
        }
    }
    return fileNames;
}

// What the engine does with a small ASCII file of this name, when it is
// anything but decoding it as UTF-8 text.
QString engineDisagreement(ZPTempTree &tree, const QString &fileName)
{
    const QUrl url = QUrl::fromLocalFile(tree.write(fileName, "plain words\n"));
    if (ZPDocumentText::isMediaURL(url))
        return QStringLiteral("media");
    if (ZPDocumentText::isDocumentURL(url))
        return QStringLiteral("document");
    if (ZPArchiveEngine::isArchiveURL(url))
        return QStringLiteral("archive");
    QString kind;
    ZPDocumentText::plainTextFromURL(url, &kind);
    return kind == QLatin1String("UTF-8") ? QString() : QStringLiteral("read as ") + kind;
}

} // namespace

// Proves the rule safe with the database installed here: every name made
// from one of its patterns that the rule calls plain, the engine reads as
// plain text.
TEST(ZPPlainTextNames, calls_plain_only_what_the_engine_reads_as_plain_text)
{
    const ZPPlainTextNames names = ZPPlainTextNames::load();
    if (!names.isLoaded())
        GTEST_SKIP() << "No shared MIME database that Qt reads as text files is installed.";
    ZPTempTree tree;
    QStringList disagreements;
    bool judgedAnyPlain = false;
    for (const QString &fileName : namesFromInstalledPatterns()) {
        if (!names.isPlainTextName(QFile::encodeName(fileName).toStdString()))
            continue;
        judgedAnyPlain = true;
        const QString disagreement = engineDisagreement(tree, fileName);
        if (!disagreement.isEmpty())
            disagreements.append(fileName + ": " + disagreement);
    }
    EXPECT_TRUE(judgedAnyPlain);
    EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(u'\n').toStdString();
}
