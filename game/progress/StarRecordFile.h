#pragma once
// One of the two record files ("/MySharedData.dat", "/MyLevelsData.dat"): where it lives, what
// it holds, and the whole-file read and atomic write the store components are built on.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// What a record file holds right now.
struct StarRecord {
    enum class State { Missing, Ok, OtherClass, Undecodable };
    State state = State::Missing;
    std::vector<std::int32_t> stars;  // when Ok
    std::string detail;               // OtherClass: the root's class; Undecodable: why
};

class StarRecordFile {
public:
    /// `fileName` with its leading "/" (e.g. "/MySharedData.dat"); `className` is the class the
    /// root object must have ("<store class>+<record class>").
    StarRecordFile(std::string fileName, std::string className);

    /// The data directory followed directly by the file name.
    std::filesystem::path pathIn(const std::filesystem::path& dataDir) const;
    const std::string& fileName() const { return fileName_; }
    const std::string& className() const { return className_; }

    /// Reads and decodes the whole file (never writes). No data directory reads as Missing.
    StarRecord read(const std::filesystem::path& dataDir) const;

    /// stars[index] of the file; 0 when the file is missing, of another class, undecodable (the
    /// first such read logs one warning) or shorter than `index` + 1.
    int load(const std::filesystem::path& dataDir, int index);

    /// The first read of a run: a file that is there but is not a readable record of this class
    /// is reported once, now, and kept as `<name>.corrupt` when `canMove` (it then reads as
    /// missing, which is what its slots read anyway).
    void check(const std::filesystem::path& dataDir, bool canMove);

    /// Replaces the file atomically with a record holding `stars`. A file that is there but is
    /// not a readable record of this class is first kept as `<name>.corrupt`. False (logged) on
    /// failure, the old file then untouched.
    bool write(const std::filesystem::path& dataDir, std::span<const std::int32_t> stars);

    /// The store's SaveData: re-reads every slot of `array` from the file (one whole-file decode
    /// per slot), then sets slot `index` to `val`; the caller then writes `array`. False, with one
    /// log line naming `store` and nothing changed, when `index` is outside `slots`.
    bool refreshAndSet(const std::filesystem::path& dataDir, std::vector<int>& array, int slots, int index,
                       int val, std::string_view store);

    /// Writes a record of `recordSlots` slots holding the first slots of `array` (the rest 0).
    bool writeArray(const std::filesystem::path& dataDir, const std::vector<int>& array, int recordSlots);

    /// Larger files are not record files (one slot takes 4 bytes); they are not even read.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

private:
    std::string badReason(const StarRecord& r) const;
    void reportBad(const std::filesystem::path& dataDir, const StarRecord& r);

    std::string fileName_;
    std::string className_;
    std::string reported_;  // why the file was last said to be bad (each reason is said once)
};
