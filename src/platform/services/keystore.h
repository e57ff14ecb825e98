#pragma once
// The persistent key store: whole numbers and floats by exact, case-sensitive key, kept across runs.
//
//   KeyStore store = KeyStore::Open(DefaultDataDir() + "/keys.db");
//   store.SetInt("TotalCoins", store.GetInt("TotalCoins") + 2);   // saved before SetInt returns
//
// Each key holds one value of one kind; the latest write decides the kind. Reading a key as the other
// kind (GetInt of a float entry, GetFloat of an int entry) returns the caller's default, as if absent.
// Every write is committed before it returns, so a killed process loses none; a thread of the store
// syncs the disk shortly after, off the frame (WAL, synchronous=NORMAL; docs/services.md).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

/// Where service messages go (a broken store file, a refused value). Empty: the runtime's warning log.
using ServiceLog = std::function<void(std::string)>;

enum class KeyKind { Int, Float };

/// One stored value. `value` holds the int or the float exactly.
struct KeyEntry {
    std::string key;
    KeyKind kind = KeyKind::Int;
    double value = 0;
};

class KeyStore {
  public:
    /// Opens or creates the store file at `path`, making missing folders (0700) and the file (0600).
    /// A damaged or foreign file is renamed to `path.corrupt-<time>` and a fresh one is made. A file out
    /// of reach for writing (permissions, a read-only folder, another program) is never moved: its
    /// values are read where they can be and kept, with any changes, in memory for this run; so too
    /// when nothing else works. Every such case is logged with its cause. Never throws.
    static KeyStore Open(const std::string& path, ServiceLog log = {});
    /// A store that keeps nothing after the process ends (unit tests, `--data-dir` left empty).
    static KeyStore InMemory(ServiceLog log = {});

    KeyStore(KeyStore&&) noexcept;
    KeyStore& operator=(KeyStore&&) noexcept;
    ~KeyStore();

    /// The int stored under `key`, or `def` when absent or stored as a float.
    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    /// The float stored under `key`, or `def` when absent or stored as an int.
    float GetFloat(std::string_view key, float def = 0.0f) const;
    /// NaN is refused (logged, the old value stays): SQLite cannot keep it.
    void SetFloat(std::string_view key, float value);
    /// True when `key` holds a value of either kind.
    /// Removes the key, as if never written: it reads its default again, also after a restart.
    void Erase(std::string_view key);
    bool Has(std::string_view key) const;
    /// The entry under `key` with its kind, for the script driver's `print key`.
    std::optional<KeyEntry> Find(std::string_view key) const;
    /// Every entry, ordered by key bytes (the driver's `dump`).
    std::vector<KeyEntry> Entries() const;

    /// Called after every write that reached the file (the browser copies the file to IndexedDB then);
    /// never for a store in memory.
    void SetOnSaved(std::function<void()> saved);

    /// True when writes reach a file; false for InMemory() and after falling back to memory.
    bool persistent() const;
    /// The file in use; empty when in memory.
    const std::string& path() const;

  private:
    struct Impl;
    explicit KeyStore(std::unique_ptr<Impl> impl);
    void Write(std::string_view key, KeyKind kind, double value);
    std::unique_ptr<Impl> impl_;
};

/// The folder for the game's saved data: $XDG_DATA_HOME/cradlecare, else ~/.local/share/cradlecare.
/// Empty when neither XDG_DATA_HOME nor HOME is set (the caller then keeps the store in memory).
std::string DefaultDataDir();

/// Makes `dir` and its missing parents, new ones readable by the user only (0700). False on failure.
bool MakePrivateDirs(const std::string& dir);

}  // namespace cc
