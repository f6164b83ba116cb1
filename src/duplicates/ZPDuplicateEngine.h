#pragma once

#include "duplicates/ZPDuplicateGroup.h"
#include "duplicates/ZPDuplicateScanOptions.h"
#include "duplicates/ZPDuplicateScanStats.h"
#include "duplicates/ZPUnreadablePath.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class ZPSha256;
struct ZPDuplicateWalkState;

// Finding files with identical content. Every operation is stateless: a scan
// keeps all it collects to itself, so scans may run side by side. A scan
// walks on the calling thread while digests run on a pool of one thread less
// than the cores (at least one); once the walk is over the calling thread
// digests too. Every other operation runs on the calling thread alone.
class ZPDuplicateEngine
{
public:
    // Duplicate categories.
    static constexpr qint64 kCategoryImages = 1;
    static constexpr qint64 kCategoryVideos = 2;
    static constexpr qint64 kCategoryAudios = 3;
    static constexpr qint64 kCategoryDocuments = 4;
    static constexpr qint64 kCategoryArchives = 5;
    static constexpr qint64 kCategoryOthers = 6;

    // Files larger than this get a digest of their size, head and tail first,
    // and a digest of the whole content only while they still match others.
    static constexpr quint64 kLargeFileThreshold = 524'288;
    // The head and the tail that tell large files apart first.
    static constexpr qint64 kPartialDigestBytes = 65'536;
    // Whole files are read in chunks of this size.
    static constexpr qint64 kReadChunkBytes = 4'194'304;

    // A status text and the fraction done (0 to 1, never decreasing). Called
    // on the scanning thread.
    using ProgressBlock = std::function<void(const QString &status, double fraction)>;

    // Walks the folders and returns the sets of identical files, sorted for
    // display, one copy of each marked to keep. Reads the hidden-files and
    // symbolic-links settings once. What could not be read drops out; it is
    // listed in *unreadable when given.
    static QList<ZPDuplicateGroup> scanURLs(const QList<QUrl> &urls, const ProgressBlock &progressBlock,
                                            QList<ZPUnreadablePath> *unreadable = nullptr);
    // The same scan with the given options. A raised stop flag ends the walk
    // at its next folder entry and skips the digests not yet begun; the scan
    // then returns promptly with no groups and nothing unreadable, a result
    // to be discarded.
    static QList<ZPDuplicateGroup> scanURLs(const QList<QUrl> &urls, const ZPDuplicateScanOptions &options,
                                            const ProgressBlock &progressBlock, const std::atomic_bool *stop = nullptr,
                                            QList<ZPUnreadablePath> *unreadable = nullptr);
    // The hidden-files, symbolic-links and keep-strategy settings as they are now.
    static ZPDuplicateScanOptions scanOptionsFromSettings();

    // The walk: collects the regular files of one folder tree into the scan's
    // records, each file once (by device and inode) under the first path found.
    static void collectFilesFromURL(const QUrl &url, ZPDuplicateWalkState &state);
    static void collectFilesFromURL(const QByteArray &nativePath, ZPDuplicateWalkState &state);
    // Records one regular file (a resolved symbolic link target included).
    static void addCollectedFileURL(const QByteArray &nativePath, ZPDuplicateWalkState &state);

    // The digest of a file's size (8 bytes, little-endian) and content: the
    // whole content up to kLargeFileThreshold bytes (*isComplete true), else
    // its head and tail (*isComplete false). None when the file cannot be
    // read, is not a regular file, or no longer has the given size.
    static std::optional<QByteArray> contentDigestAtPath(const QString &path, quint64 fileSize, bool *isComplete = nullptr);
    static std::optional<QByteArray> contentDigestAtPath(const QByteArray &nativePath, quint64 fileSize,
                                                         bool *isComplete = nullptr, QString *failureReason = nullptr);
    // The same digest of a file the walk has just listed as a regular file
    // (not a link) of this size: opened without following a link, and a
    // small one without a status call, its size checked by the read alone.
    static std::optional<QByteArray> contentDigestOfListedFile(const QByteArray &nativePath, quint64 fileSize,
                                                               QString *failureReason);
    // The plain SHA-256 of a file's whole content, on the same terms.
    static std::optional<QByteArray> fullSHA256AtPath(const QString &path, quint64 fileSize);
    static std::optional<QByteArray> fullSHA256AtPath(const QByteArray &nativePath, quint64 fileSize,
                                                      QString *failureReason = nullptr);
    // The same of a file the walk has listed: opened without following a link.
    static std::optional<QByteArray> fullSHA256OfListedFile(const QByteArray &nativePath, quint64 fileSize,
                                                            QString *failureReason);
    // Feeds exactly maxBytes bytes of an open file into the digest, reading
    // in chunks; false when the file ends or fails first.
    static bool updateSHA256(ZPSha256 &sha256, int descriptor, quint64 maxBytes);
    static QByteArray digestFromContext(ZPSha256 &sha256);
    // Two lower-case hex digits per byte.
    static QString hexFromDigest(const QByteArray &digest);

    // Extensions counted as documents here although comparisons read them as plain text.
    static const QSet<QString> &textDocumentExts();
    // The category of a file: images, videos, audios, documents, archives, others.
    static qint64 categoryForPath(const QString &path);

    // Orders each group's files by the keep strategy setting (0 newest, 1
    // oldest, 2 largest, others newest) and marks the first one to keep.
    static void applyKeepStrategyToGroups(QList<ZPDuplicateGroup> &groups);
    static void applyKeepStrategyToGroups(QList<ZPDuplicateGroup> &groups, qint64 keepStrategy);
    static ZPDuplicateScanStats statsForGroups(const QList<ZPDuplicateGroup> &groups);
    static quint64 reclaimableBytesInGroups(const QList<ZPDuplicateGroup> &groups);
};
