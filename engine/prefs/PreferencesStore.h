#pragma once
// The key-value preferences store: typed values, saved to SQLite by a writer thread of its own.
//
// Reads are served from the values as the game last set them (a hash lookup, not a query), so a
// read always sees the latest write. Writes reach the file in order, moments later, and the game's
// thread never waits for the disk; what was written before a Checkpoint() returned is committed and
// survives the game being killed. A typed read of a key that holds another type gives the default and
// warns once; a write of another type replaces the value and its type, after copying the old one to
// the table prefs_replaced. Non-finite floats are refused. A write that cannot be committed (disk
// full, file locked) is logged once and kept for the run; the next write or checkpoint stores
// everything again. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferencesStore {
public:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    // The layout of the file, kept in its header; every change adds a step that brings older files up.
    static constexpr int FormatVersion = 1;

    // Opens (or creates) the store at `path`. A file that SQLite finds damaged, that fails its
    // integrity check or holds no usable prefs table is renamed aside to "<path>.damaged-<timestamp>"
    // with a logged error and a fresh store is used, holding every value that could still be read
    // from the old one. A file that merely cannot be written now (full disk, I/O or permission
    // errors, a read-only folder, another running game using it, a newer save format) is left as it
    // is: its values are read and the store lives in memory for this run, said in one logged line.
    // Never null.
    static std::unique_ptr<PreferencesStore> Open(const std::string& path);
    // A store that lives in memory only (tests, a data directory that cannot be written).
    static std::unique_ptr<PreferencesStore> InMemory();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every stored value, sorted by key (a replay starts from them; a state hash reads them).
    std::vector<Entry> Entries() const;
    // Stores each entry with its own type.
    void SetEntries(const std::vector<Entry>& entries);

    // Waits until every write so far is committed (a commit of a few rows, well under a
    // millisecond); called at calm moments (level unloaded, pause, quit). The writer's thread then
    // folds the write-ahead log into the main file while the game plays on, and between calm
    // points whenever the log grows past a size.
    void Checkpoint();
    const std::string& Path() const;
    bool IsPersistent() const;

    struct Impl;

private:
    explicit PreferencesStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The game's store, reached from anywhere; tests install their own.
class Prefs {
public:
    static PreferencesStore& Store();
    static void Install(std::unique_ptr<PreferencesStore> store);

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Checkpoint() { Store().Checkpoint(); }
};

}  // namespace engine
