#pragma once

#include "core/ZPLineOptions.h"
#include "core/ZPScanOptions.h"

#include <QObject>
#include <QString>

#include <atomic>

// The name under which a settings change is announced.
inline constexpr char ZPAppSettingsDidChangeNotification[] = "ZPAppSettingsDidChangeNotification";

// The user's comparison and scanning preferences: one object per process,
// loaded on first use, changed in memory by setters and written back by save().
// Fields may be read from any thread; they are written on the thread that owns
// the Settings view.
class ZPAppSettings : public QObject
{
    Q_OBJECT

public:
    static constexpr quint64 kDefaultMaxTextCompareBytes = 8388608;

    // The single instance; the first call creates it and reloads it from storage.
    static ZPAppSettings *shared();

    // Where the preferences live. By default the user's own file
    // (~/.config/Zephyne/Zephyne.conf). An empty path keeps them in memory only:
    // nothing is read and save() writes nothing. Takes effect at the next
    // reload() or save().
    static void setStorageFile(const QString &iniPath);
    static void useUserStorage();

    void reload();
    void save();

    bool ignoreWhitespace() const { return m_ignoreWhitespace.load(std::memory_order_relaxed); }
    bool ignoreCase() const { return m_ignoreCase.load(std::memory_order_relaxed); }
    bool includeHiddenFiles() const { return m_includeHiddenFiles.load(std::memory_order_relaxed); }
    bool confirmDeletes() const { return m_confirmDeletes.load(std::memory_order_relaxed); }
    bool followSymlinks() const { return m_followSymlinks.load(std::memory_order_relaxed); }
    // Folder Compare also reads equal-size files to tell them apart.
    bool compareFolderContents() const { return m_compareFolderContents.load(std::memory_order_relaxed); }
    qint64 duplicateKeepStrategy() const { return m_duplicateKeepStrategy.load(std::memory_order_relaxed); }
    quint64 maxTextCompareBytes() const { return m_maxTextCompareBytes.load(std::memory_order_relaxed); }

    // The fields a comparison or a walk runs with, read together once, so
    // that a change made meanwhile does not reach a run half way through.
    ZPLineOptions lineOptions() const { return {ignoreWhitespace(), ignoreCase()}; }
    ZPScanOptions scanOptions() const { return {includeHiddenFiles(), followSymlinks()}; }

    void setIgnoreWhitespace(bool value) { m_ignoreWhitespace.store(value, std::memory_order_relaxed); }
    void setIgnoreCase(bool value) { m_ignoreCase.store(value, std::memory_order_relaxed); }
    void setIncludeHiddenFiles(bool value) { m_includeHiddenFiles.store(value, std::memory_order_relaxed); }
    void setConfirmDeletes(bool value) { m_confirmDeletes.store(value, std::memory_order_relaxed); }
    void setFollowSymlinks(bool value) { m_followSymlinks.store(value, std::memory_order_relaxed); }
    void setCompareFolderContents(bool value) { m_compareFolderContents.store(value, std::memory_order_relaxed); }
    void setDuplicateKeepStrategy(qint64 value) { m_duplicateKeepStrategy.store(value, std::memory_order_relaxed); }
    void setMaxTextCompareBytes(quint64 value) { m_maxTextCompareBytes.store(value, std::memory_order_relaxed); }

Q_SIGNALS:
    // Emitted by save() on the calling thread; every directly connected
    // receiver has run when save() returns.
    void didChange(ZPAppSettings *settings);

private:
    ZPAppSettings() = default;

    std::atomic<bool> m_ignoreWhitespace{false};
    std::atomic<bool> m_ignoreCase{false};
    std::atomic<bool> m_includeHiddenFiles{false};
    std::atomic<bool> m_confirmDeletes{true};
    std::atomic<bool> m_followSymlinks{false};
    std::atomic<bool> m_compareFolderContents{false};
    std::atomic<qint64> m_duplicateKeepStrategy{0};
    std::atomic<quint64> m_maxTextCompareBytes{kDefaultMaxTextCompareBytes};
};
