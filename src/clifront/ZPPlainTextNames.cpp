#include "clifront/ZPPlainTextNames.h"

#include "extract/ZPKindExtensions.h"
#include "extract/ZPKindTypes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <optional>
#include <span>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The longest file name Linux file systems take; a longer name is not judged.
constexpr std::size_t kLongestName = 255;
// The most types one type's ancestry may hold, its aliases included; a larger
// one is not judged.
constexpr std::size_t kLargestFamily = 64;

// Close relatives of the kind table's types that a file of the same content
// may be given; a type that is or inherits one of these is never plain either.
constexpr std::string_view kRelativesOfKindTypes[] = {"text/rtf", "application/xhtml+xml"};

constexpr std::string_view kPlainTextType = "text/plain";

bool exists(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// Whether the path exists or cannot be told not to.
bool mayExist(const std::string &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Whether the binary cache, which Qt prefers to the XML packages, is one Qt
// reads: version 1.1 or 1.2.
bool hasReadableCache(const std::string &folder)
{
    const int descriptor = ::open((folder + "/mime.cache").c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    unsigned char version[4] = {};
    const ssize_t got = ::read(descriptor, version, sizeof version);
    ::close(descriptor);
    return got == ssize_t(sizeof version) && version[0] == 0 && version[1] == 1 && version[2] == 0
        && (version[3] == 1 || version[3] == 2);
}

// The next field of the line up to the separator, which the line loses.
std::string_view takeField(std::string_view &line, char separator)
{
    const std::size_t end = line.find(separator);
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
    return field;
}

// Each place where the text holds the part, in order; a stop from the visitor
// ends the search. The library's search is many times faster than reading
// these files line by line.
template<typename Visitor>
bool forEachPlace(std::string_view text, std::string_view part, Visitor visit)
{
    for (std::size_t start = 0; start < text.size();) {
        const void *found = ::memmem(text.data() + start, text.size() - start, part.data(), part.size());
        if (!found)
            return true;
        const std::size_t place = std::size_t(static_cast<const char *>(found) - text.data());
        if (!visit(place))
            return false;
        start = place + 1;
    }
    return true;
}

char asciiLower(char character)
{
    return character >= 'A' && character <= 'Z' ? char(character - 'A' + 'a') : character;
}

bool isListed(std::span<const std::string_view> table, std::string_view entry)
{
    return std::find(table.begin(), table.end(), entry) != table.end();
}

// Whether the type is a row of the kind table: the row's type itself, or of
// the row's top-level media type.
bool isKindType(std::string_view type)
{
    return isListed(kRelativesOfKindTypes, type)
        || std::any_of(std::begin(ZPKindTypes::identifierMimeTypes), std::end(ZPKindTypes::identifierMimeTypes),
                       [&](const ZPKindTypes::IdentifierMimeType &row) {
                           return row.mimeType.ends_with("/*") ? type.starts_with(row.mimeType.substr(0, row.mimeType.size() - 1))
                                                               : type == row.mimeType;
                       });
}

bool hasExtensionOfAKind(std::string_view lowercaseName)
{
    const std::size_t dot = lowercaseName.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view extension = lowercaseName.substr(dot + 1);
        if (isListed(ZPKindExtensions::documents, extension) || isListed(ZPKindExtensions::images, extension)
            || isListed(ZPKindExtensions::audio, extension) || isListed(ZPKindExtensions::video, extension)
            || isListed(ZPKindExtensions::archives, extension))
            return true;
    }
    return std::any_of(std::begin(ZPKindExtensions::compoundArchiveSuffixes),
                       std::end(ZPKindExtensions::compoundArchiveSuffixes),
                       [&](std::string_view suffix) { return lowercaseName.ends_with(suffix); });
}

bool isCaseSensitive(std::string_view flags)
{
    while (!flags.empty()) {
        if (takeField(flags, ',') == "cs")
            return true;
    }
    return false;
}

// The name a pattern is matched against, as given and in lowercase, each
// ending with a zero byte.
struct MatchedName {
    std::array<char, kLongestName + 1> exact {};
    std::array<char, kLongestName + 1> lowercase {};
    std::size_t length = 0;
};

bool equalsPattern(std::string_view text, std::string_view pattern, bool caseSensitive)
{
    if (caseSensitive)
        return text == pattern;
    return text.size() == pattern.size()
        && std::equal(text.begin(), text.end(), pattern.begin(),
                      [](char given, char wanted) { return given == asciiLower(wanted); });
}

bool wildcardMatches(std::string_view pattern, bool caseSensitive, const char *subject)
{
    if (pattern.size() > kLongestName)
        return true;
    std::array<char, kLongestName + 1> patternText {};
    std::transform(pattern.begin(), pattern.end(), patternText.begin(),
                   [&](char character) { return caseSensitive ? character : asciiLower(character); });
    return ::fnmatch(patternText.data(), subject, FNM_NOESCAPE) != FNM_NOMATCH;
}

// One line of globs2, "weight:type:pattern[:flags]": a file name pattern and
// the type it gives.
struct Glob {
    enum class Shape { Literal, Ending, Wildcard };

    std::string_view type;
    std::string_view pattern;
    Shape shape = Shape::Literal;
    bool isCaseSensitive = false;

    // Whether the pattern matches the name as Qt matches it: case-insensitively
    // unless it is case-sensitive.
    bool matches(const MatchedName &name) const
    {
        const std::string_view given(isCaseSensitive ? name.exact.data() : name.lowercase.data(), name.length);
        switch (shape) {
        case Shape::Literal:
            return equalsPattern(given, pattern, isCaseSensitive);
        case Shape::Ending:
            return given.size() + 1 >= pattern.size()
                && equalsPattern(given.substr(given.size() + 1 - pattern.size()), pattern.substr(1), isCaseSensitive);
        case Shape::Wildcard:
            break;
        }
        return wildcardMatches(pattern, isCaseSensitive, given.data());
    }
};

// The line's glob; none when it has no type or no pattern.
std::optional<Glob> globOfLine(std::string_view line)
{
    takeField(line, ':');
    Glob glob;
    glob.type = takeField(line, ':');
    glob.pattern = takeField(line, ':');
    glob.isCaseSensitive = isCaseSensitive(takeField(line, ':'));
    if (glob.type.empty() || glob.pattern.empty())
        return std::nullopt;
    constexpr std::string_view wildcards = "*?[";
    const std::size_t wildcard = glob.pattern.find_first_of(wildcards);
    if (wildcard == std::string_view::npos)
        glob.shape = Glob::Shape::Literal;
    else if (wildcard == 0 && glob.pattern.find_first_of(wildcards, 1) == std::string_view::npos)
        glob.shape = Glob::Shape::Ending;
    else
        glob.shape = Glob::Shape::Wildcard;
    return glob;
}

// The type and every type it inherits, found by walking the parent lines,
// each type also under the name its alias line gives. The engine compares
// these names with its own, so the other names of a type do not count.
class TypeFamily
{
public:
    // False when the family grows too large to hold, and is not judged.
    bool add(std::string_view type)
    {
        const auto end = m_members.begin() + std::ptrdiff_t(m_count);
        if (std::find(m_members.begin(), end, type) != end)
            return true;
        if (m_count == m_members.size() || type.size() > kLongestName)
            return false;
        m_members[m_count++] = type;
        return true;
    }

    std::span<const std::string_view> members() const { return {m_members.data(), m_count}; }

    bool gather(std::span<const std::string_view> relationTexts)
    {
        for (std::size_t next = 0; next < m_count; ++next) {
            const std::string_view member = m_members[next];
            for (const std::string_view lines : relationTexts) {
                if (!addSecondFields(lines, member))
                    return false;
            }
        }
        return true;
    }

private:
    // Adds the second type of each "first second" line whose first type is
    // the member. The lines are searched for the member whole, which is many
    // times faster than reading them one by one.
    bool addSecondFields(std::string_view lines, std::string_view member)
    {
        std::array<char, kLongestName + 2> needle {};
        needle[0] = '\n';
        std::copy(member.begin(), member.end(), needle.begin() + 1);
        needle[member.size() + 1] = ' ';
        const std::string_view lineStart(needle.data(), member.size() + 2);
        const auto addRestOfLine = [&](std::size_t start) {
            std::string_view rest = lines.substr(start);
            return add(takeField(rest, '\n'));
        };
        if (lines.starts_with(lineStart.substr(1)) && !addRestOfLine(lineStart.size() - 1))
            return false;
        return forEachPlace(lines, lineStart, [&](std::size_t found) { return addRestOfLine(found + lineStart.size()); });
    }

    std::array<std::string_view, kLargestFamily> m_members {};
    std::size_t m_count = 0;
};

} // namespace

ZPPlainTextNames::~ZPPlainTextNames()
{
    for (const std::string_view mapping : m_mappings)
        ::munmap(const_cast<char *>(mapping.data()), mapping.size());
}

ZPPlainTextNames ZPPlainTextNames::load()
{
    return ZPPlainTextNames(mimeFolders());
}

// Qt reads the XML packages instead of the binary cache when told to, and its
// own built-in database when no folder holds the freedesktop.org package:
// then the text files here need not be what Qt reads, and nothing is judged.
ZPPlainTextNames::ZPPlainTextNames(const std::vector<std::string> &mimeFolders)
{
    if (std::getenv("QT_NO_MIME_CACHE"))
        return;
    bool hasFreedesktopPackage = false;
    for (const std::string &folder : mimeFolders) {
        const FolderState state = loadFolder(folder);
        if (state == FolderState::Unusable)
            return;
        if (state == FolderState::Usable && exists(folder + "/packages/freedesktop.org.xml"))
            hasFreedesktopPackage = true;
    }
    m_isLoaded = hasFreedesktopPackage;
}

std::vector<std::string> ZPPlainTextNames::mimeFolders()
{
    std::vector<std::string> folders;
    const auto addDataFolder = [&](std::string_view dataFolder) {
        std::string folder(dataFolder);
        folder += "/mime";
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        addDataFolder(dataHome);
    } else {
        const char *home = std::getenv("HOME");
        addDataFolder(std::string(home ? home : "") + "/.local/share");
    }
    const char *dataFolders = std::getenv("XDG_DATA_DIRS");
    std::string_view remaining = dataFolders && *dataFolders ? dataFolders : "/usr/local/share:/usr/share";
    while (!remaining.empty()) {
        const std::string_view dataFolder = takeField(remaining, ':');
        if (!dataFolder.empty())
            addDataFolder(dataFolder);
    }
    return folders;
}

// A folder that is not there adds nothing, as for Qt. A relative one is not
// judged: Qt versions differ over whether they read it.
ZPPlainTextNames::FolderState ZPPlainTextNames::loadFolder(const std::string &folder)
{
    if (!folder.starts_with('/'))
        return FolderState::Unusable;
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FolderState::Absent : FolderState::Unusable;
    if (!S_ISDIR(status.st_mode))
        return FolderState::Absent;
    if (!hasReadableCache(folder))
        return mayExist(folder + "/packages") ? FolderState::Unusable : FolderState::Absent;
    const std::optional<std::string_view> globs = mapFile(folder + "/globs2");
    const std::optional<std::string_view> subclasses = mapFile(folder + "/subclasses");
    const std::optional<std::string_view> aliases = mapFile(folder + "/aliases");
    if (!globs || !subclasses || !aliases)
        return FolderState::Unusable;
    m_globs.push_back(*globs);
    m_relations.push_back(*subclasses);
    m_relations.push_back(*aliases);
    return FolderState::Usable;
}

// The whole regular file, mapped with its pages filled at once: one call
// instead of a fault for each page. The database's files are replaced, never
// rewritten in place, so the mapped text cannot shrink under the reader.
std::optional<std::string_view> ZPPlainTextNames::mapFile(const std::string &path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string_view> text;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const std::size_t size = std::size_t(status.st_size);
        if (size == 0) {
            text = std::string_view();
        } else if (void *mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
                   mapped != MAP_FAILED) {
            text = std::string_view(static_cast<const char *>(mapped), size);
            m_mappings.push_back(*text);
        }
    }
    ::close(descriptor);
    return text;
}

bool ZPPlainTextNames::isLoaded() const
{
    return m_isLoaded;
}

bool ZPPlainTextNames::isPlainTextType(std::string_view type) const
{
    TypeFamily family;
    if (!family.add(type) || !family.gather(m_relations))
        return false;
    const std::span<const std::string_view> members = family.members();
    return std::none_of(members.begin(), members.end(), isKindType) && isListed(members, kPlainTextType);
}

// A name that is not ASCII is not judged: Qt folds the case of other
// characters, and some fold to ASCII letters.
bool ZPPlainTextNames::isPlainTextName(std::string_view fileName) const
{
    if (!m_isLoaded || fileName.empty() || fileName.size() > kLongestName || fileName == "." || fileName == "..")
        return false;
    MatchedName name;
    name.length = fileName.size();
    for (std::size_t index = 0; index < fileName.size(); ++index) {
        const char character = fileName[index];
        if (character == '\0' || character == '/' || static_cast<unsigned char>(character) >= 0x80)
            return false;
        name.exact[index] = character;
        name.lowercase[index] = asciiLower(character);
    }
    if (hasExtensionOfAKind(std::string_view(name.lowercase.data(), name.length)))
        return false;
    for (std::string_view lines : m_globs) {
        while (!lines.empty()) {
            const std::string_view line = takeField(lines, '\n');
            if (line.empty() || line.front() == '#')
                continue;
            const std::optional<Glob> glob = globOfLine(line);
            if (!glob || (glob->matches(name) && !isPlainTextType(glob->type)))
                return false;
        }
    }
    return true;
}
