#pragma once

#include "core/ZPFileIdentity.h"

#include <QByteArray>

#include <optional>
#include <vector>

#include <sys/stat.h>

// Reads the entries of one folder: one open, one status call for the folder
// itself, a pass over its entries and a status call (relative to the open
// folder, without following links) for every entry that is not a folder.
// The folder is closed once its entries are read, so a walk that reads a
// folder whole before descending holds one open folder at a time. What a
// walk does with the entries (order, links, loops, failures) is its own.
class ZPFolderReader
{
public:
    enum class Type { Unknown, Folder, File, Link, Other };
    // Whether a symbolic link in place of the folder itself is followed.
    enum class FinalLink { Follow, Refuse };

    struct Entry {
        QByteArray name;
        // From the entry's status when it was read, else from the listing.
        Type type = Type::Unknown;
        // The entry's own status (a link's, not its target's).
        bool hasStatus = false;
        struct stat status {};
    };

    // Opens the folder; error() tells why when it cannot be opened.
    explicit ZPFolderReader(const QByteArray &nativeFolder, FinalLink finalLink = FinalLink::Follow);
    ~ZPFolderReader();
    ZPFolderReader(const ZPFolderReader &) = delete;
    ZPFolderReader &operator=(const ZPFolderReader &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // The errno of the failed open or read; 0 when none failed.
    int error() const { return m_error; }
    // The open folder's device and inode.
    ZPFileIdentity identity() const { return m_identity; }

    // Every entry but "." and "..", leaving out names that begin with "."
    // unless hidden ones are included, in the order the file system gives;
    // closes the folder. None when the folder could not be read.
    std::optional<std::vector<Entry>> readEntries(bool includeHidden);

    // The folder's path joined with an entry name by one "/".
    static QByteArray childPath(const QByteArray &folder, const QByteArray &name);
    static ZPFileIdentity identityOf(const struct stat &status);
    static Type typeOf(const struct stat &status);

private:
    int m_descriptor = -1;
    int m_error = 0;
    ZPFileIdentity m_identity;
};
