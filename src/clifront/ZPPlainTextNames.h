#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a file's name alone shows that the engine reads the file as plain
// text, answered without Qt from the shared MIME database's text files
// (globs2, subclasses, aliases) and the engine's own extension tables.
//
// The answer is cautious: true only when the extension is in none of the
// document, media or archive tables and every pattern of the database that
// matches the name names a type that inherits text/plain and is none of the
// types the engine treats as a document, medium or archive. Whatever cannot
// be judged (a database that cannot be read, a name that is not ASCII) gives
// false, and the caller then asks the engine itself.
//
// Only the name is judged: whether the file is a regular one, and content
// that begins like a PDF, an RTF, a legacy Word document or an archive, are
// for the caller to look at.
class ZPPlainTextNames
{
public:
    // The database of the mime folders of the XDG data directories.
    static ZPPlainTextNames load();
    // Loads the database from these mime folders, in the order given.
    explicit ZPPlainTextNames(const std::vector<std::string> &mimeFolders);
    ~ZPPlainTextNames();
    ZPPlainTextNames(ZPPlainTextNames &&) = default;
    ZPPlainTextNames(const ZPPlainTextNames &) = delete;
    ZPPlainTextNames &operator=(const ZPPlainTextNames &) = delete;
    ZPPlainTextNames &operator=(ZPPlainTextNames &&) = delete;

    // The mime folders Qt reads: $XDG_DATA_HOME (by default ~/.local/share),
    // then each folder of $XDG_DATA_DIRS (by default /usr/local/share and
    // /usr/share), each followed by "/mime".
    static std::vector<std::string> mimeFolders();

    // Whether the database was read whole; when not, no name is plain.
    bool isLoaded() const;

    // fileName is a base name, without folders.
    bool isPlainTextName(std::string_view fileName) const;

private:
    enum class FolderState { Absent, Usable, Unusable };

    FolderState loadFolder(const std::string &folder);
    std::optional<std::string_view> mapFile(const std::string &path);
    bool isPlainTextType(std::string_view type) const;

    // The globs2 files of every folder, and their subclasses and aliases
    // files, which both hold "type other-type" lines; each text is a whole
    // file mapped for the object's life.
    std::vector<std::string_view> m_globs;
    std::vector<std::string_view> m_relations;
    std::vector<std::string_view> m_mappings;
    bool m_isLoaded = false;
};
