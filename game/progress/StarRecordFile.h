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
    /// Unreadable: the file is there but reading it failed (an I/O error, no permission); what
    /// it holds is unknown, so it is never moved or written over.
    enum class State { Missing, Ok, OtherClass, Undecodable, Unreadable };
    State state = State::Missing;
    std::vector<std::int32_t> stars;  // when Ok
    std::string detail;               // OtherClass: the root's class; Undecodable, Unreadable: why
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

    /// stars[index] of the file; 0 when the file is missing, of another class, undecodable or
    /// unreadable (the first such read logs one warning) or shorter than `index` + 1.
    int load(const std::filesystem::path& dataDir, int index);

    /// The first read of a run: a file that is there but is not a record of this class is
    /// reported once, now, and kept aside (keepAsCorrupt) when `canMove` (it then reads as
    /// missing, which is what its slots read anyway). A file that cannot be read at all is left
    /// where it is and, like one that cannot be moved aside, is not written for the rest of the run.
    void check(const std::filesystem::path& dataDir, bool canMove);

    /// Replaces the file atomically with a record holding `stars`. A file that is there but is
    /// not a record of this class is first kept aside. False (logged) on failure, and when the
    /// file could not be read in this run: progress the game could not read is never written over.
    bool write(const std::filesystem::path& dataDir, std::span<const std::int32_t> stars);

    /// The store's SaveData: re-reads every slot of `array` from the file (one whole-file decode
    /// per slot), then sets slot `index` to `val`; the caller then writes `array`. False, with one
    /// log line naming `store` and nothing changed, when `index` is outside `slots`.
    bool refreshAndSet(const std::filesystem::path& dataDir, std::vector<int>& array, int slots, int index,
                       int val, std::string_view store);

    /// The store's Save: writes a record of `recordSlots` slots holding the first slots of
    /// `array` (the rest 0). An array not read from the file since it was cleared is first
    /// filled from it (as SaveData does), so a Save on its own never writes zeros over the slots.
    bool writeArray(const std::filesystem::path& dataDir, std::vector<int>& array, int slots, int recordSlots);

    /// The store's working array was cleared (before its first frame): it no longer holds the file.
    void arrayCleared() { arrayRead_ = false; }

    /// Larger files are not record files (one slot takes 4 bytes); they are not even read.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

private:
    std::string badReason(const StarRecord& r) const;
    void reportBad(const std::filesystem::path& dataDir, const StarRecord& r);
    void refresh(const std::filesystem::path& dataDir, std::vector<int>& array, int slots);

    std::string fileName_;
    std::string className_;
    std::string reported_;  // why the file was last said to be bad (each reason is said once)
    bool writesOff_ = false;  // the file could not be read or kept aside: never written this run
    bool arrayRead_ = false;  // the store's working array holds what the file held
};
