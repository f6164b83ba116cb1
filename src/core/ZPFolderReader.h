#pragma once

#include "core/ZPFileIdentity.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

// Reads the entries of one folder: one open, one status call for the folder
// itself, a pass over its entries and a status call (relative to the open
// folder, without following links) for every entry that is not a folder.
// A folder is opened by its path or by its name inside an open parent, so a
// walk that opens each folder relative to its parent reaches any depth,
// however long the full path grows. The folder is closed once its entries
// are read unless the walk keeps it open to open its subfolders from it.
// What a walk does with the entries (order, links, loops, failures) is its own.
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

    // An entry as the listing gives it; the name lives only as long as the
    // call that receives it.
    struct Listed {
        const char *name;
        qsizetype length;
        Type type;
        bool hasStatus;
        const struct stat &status;
    };

    enum class Afterwards { Close, KeepOpen };

    // Opens the folder; error() tells why when it cannot be opened.
    explicit ZPFolderReader(const QByteArray &nativeFolder, FinalLink finalLink = FinalLink::Follow);
    // Opens the folder `name` inside the open folder `parentDescriptor`.
    ZPFolderReader(int parentDescriptor, const QByteArray &name, FinalLink finalLink);
    ~ZPFolderReader();
    ZPFolderReader(const ZPFolderReader &) = delete;
    ZPFolderReader &operator=(const ZPFolderReader &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    // The errno of the failed open or read; 0 when none failed.
    int error() const { return m_error; }
    // The open folder's device and inode.
    ZPFileIdentity identity() const { return m_identity; }
    // The open folder's descriptor, to open entries relative to it; -1 when closed.
    int descriptor() const { return m_descriptor; }

    // Every entry but "." and "..", leaving out names that begin with "."
    // unless hidden ones are included, in the order the file system gives;
    // closes the folder unless asked to keep it open. None when the folder
    // could not be read.
    std::optional<std::vector<Entry>> readEntries(bool includeHidden, Afterwards afterwards = Afterwards::Close);
    // The same entries handed to `visit` one by one, without a copy of each
    // name. False when the folder could not be read; the entries handed over
    // until then are not to be trusted.
    bool visitEntries(bool includeHidden, Afterwards afterwards, const std::function<void(const Listed &)> &visit);

    // Closes the folder for a while, so that a deep walk does not hold one
    // open folder per level.
    void suspend();
    // Opens the folder again as the parent of its open subfolder. False when
    // that fails (error() tells why) or when the parent there is no longer
    // this folder (error() is 0): the folder was moved meanwhile.
    bool resumeAsParentOf(int childDescriptor);

    // The folder's path joined with an entry name by one "/".
    static QByteArray childPath(const QByteArray &folder, const QByteArray &name);
    static ZPFileIdentity identityOf(const struct stat &status);
    static Type typeOf(const struct stat &status);

private:
    void takeOpened(int descriptor);

    int m_descriptor = -1;
    int m_error = 0;
    ZPFileIdentity m_identity;
};
