/*
 * Keeps star slots in one file that is read afresh on each access and replaced whole on each
 * write. A save runs through refreshAndSet, which fills the caller's array from disk and changes
 * one slot, then writeArray, which sizes the record and hands it to write. Two flags protect
 * stored stars: arrayRead_ says the array came from the file, and writesOff_, once set, blocks
 * writing for the life of the object. reported_ holds the last logged reason, so repeated reads of
 * the same bad file stay quiet.
 */
#include "game/progress/StarRecordFile.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"


StarRecordFile::StarRecordFile(std::string fileName, std::string className)
    : fileName_(std::move(fileName)), className_(std::move(className)) {}

std::filesystem::path StarRecordFile::pathIn(const std::filesystem::path& dataDir) const {
    std::string name = fileName_;
    // A name starting with a slash counts as rooted, and joining it would discard the data
    // directory.
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    return dataDir / name;
}

StarRecord StarRecordFile::read(const std::filesystem::path& dataDir) const {
    StarRecord r;
    if (dataDir.empty()) return r;
    auto file = sky::readFileLimited(pathIn(dataDir), kMaxFileBytes);
    if (file.status == sky::FileRead::Status::Missing) return r;
    // The default from here on: the failing cases need only fill in detail, and the other outcomes
    // overwrite the state.
    r.state = StarRecord::State::Undecodable;
    switch (file.status) {
        case sky::FileRead::Status::NotAFile: r.detail = "not a regular file"; return r;
        case sky::FileRead::Status::TooLarge: r.detail = "far too large for a record file"; return r;
        case sky::FileRead::Status::Failed:
            r.state = StarRecord::State::Unreadable;
            r.detail = "cannot be read: " + file.why;
            return r;
        default: break;
    }
    const std::string& bytes = file.bytes;
    auto decoded = nrbf::readInt32ArrayRecord(bytes, className_);
    r.detail = std::move(decoded.detail);
    switch (decoded.status) {
        case nrbf::Int32RecordRead::Status::Ok:
            r.state = StarRecord::State::Ok;
            r.stars = std::move(decoded.values);
            break;
        case nrbf::Int32RecordRead::Status::OtherClass: r.state = StarRecord::State::OtherClass; break;
        case nrbf::Int32RecordRead::Status::Undecodable: break;
    }
    return r;
}

void StarRecordFile::check(const std::filesystem::path& dataDir, bool canMove) {
    const StarRecord r = read(dataDir);
    if (r.state == StarRecord::State::Missing || r.state == StarRecord::State::Ok) return;
    // An unreadable file is not moved even when moving is allowed, since its contents are unknown;
    // reportBad turns writing off for it.
    if (!canMove || r.state == StarRecord::State::Unreadable) {
        reportBad(dataDir, r);
        return;
    }
    // Said once, here, by keepAsCorrupt: moved aside, the file reads as missing from now on
    // (every slot 0, as before); left in place, its line said so and later reads stay quiet.
    if (!sky::keepAsCorrupt(pathIn(dataDir), badReason(r))) {
        reported_ = badReason(r);
        writesOff_ = true;
    }
}

std::string StarRecordFile::badReason(const StarRecord& r) const {
    if (r.state == StarRecord::State::OtherClass) return "its root object is " + r.detail + ", not " + className_;
    return r.detail;
}

void StarRecordFile::reportBad(const std::filesystem::path& dataDir, const StarRecord& r) {
    // Unreadable is not empty: a save built on its zeros would lose every star in it.
    if (r.state == StarRecord::State::Unreadable) writesOff_ = true;
    std::string why = badReason(r);
    // Tested after writesOff_ is set, so a repeated reason skips only the log line. A refresh of
    // 10 slots calls load 10 times but warns once.
    if (why == reported_) return;
    if (r.state == StarRecord::State::Unreadable)
        sky::logWarning("{} {}; its slots read 0 and it is not written over in this run", pathIn(dataDir).string(), why);
    else
        sky::logWarning("{} cannot be used ({}); its slots read 0 and a save keeps it aside", pathIn(dataDir).string(), why);
    reported_ = std::move(why);
}

int StarRecordFile::load(const std::filesystem::path& dataDir, int index) {
    const StarRecord r = read(dataDir);
    if (r.state == StarRecord::State::Undecodable || r.state == StarRecord::State::Unreadable) reportBad(dataDir, r);
    // With 10 stored slots, index 9 is the last one read and index 10 gives 0.
    if (r.state != StarRecord::State::Ok || index < 0 || static_cast<std::size_t>(index) >= r.stars.size()) return 0;
    return r.stars[static_cast<std::size_t>(index)];
}

bool StarRecordFile::refreshAndSet(const std::filesystem::path& dataDir, std::vector<int>& array, int slots,
                                   int index, int val, std::string_view store) {
    if (index < 0 || index >= slots) {
        sky::logError("{}.SaveData: slot {} is outside the {} slots; nothing written", store, index, slots);
        return false;
    }
    refresh(dataDir, array, slots);
    // Must follow refresh, which overwrites each element with the file's value. Refresh also grew
    // the array to at least the slot count, so the checked index fits.
    array[static_cast<std::size_t>(index)] = val;
    return true;
}

void StarRecordFile::refresh(const std::filesystem::path& dataDir, std::vector<int>& array, int slots) {
    // A save before the first frame still sees every slot.
    if (array.size() < static_cast<std::size_t>(std::max(slots, 0))) array.resize(static_cast<std::size_t>(slots), 0);
    // If a read fails here the slot becomes 0, but load also sets writesOff_, so write refuses to
    // store that zero.
    for (std::size_t k = 0; k < array.size(); ++k) array[k] = load(dataDir, static_cast<int>(k));
    arrayRead_ = true;
}

bool StarRecordFile::writeArray(const std::filesystem::path& dataDir, std::vector<int>& array, int slots, int recordSlots) {
    // After refreshAndSet the flag is already true; reading again here would wipe out the value it
    // just set.
    if (!arrayRead_) refresh(dataDir, array, slots);
    std::vector<std::int32_t> stars(static_cast<std::size_t>(std::max(recordSlots, 0)), 0);
    // Copies only what both hold: 10 slots into a record of 12 leave the last two 0, and into a
    // record of 8 drop the last two.
    std::copy_n(array.begin(), std::min(array.size(), stars.size()), stars.begin());
    return write(dataDir, stars);
}

bool StarRecordFile::write(const std::filesystem::path& dataDir, std::span<const std::int32_t> stars) {
    if (dataDir.empty()) {
        sky::logError("cannot save {}: no data directory", fileName_);
        return false;
    }
    const auto path = pathIn(dataDir);
    // Never overwrite what we cannot read: it may be a damaged save someone wants back.
    const StarRecord current = read(dataDir);
    // Comes before the flag test because reportBad may set writesOff_, which stops this very save.
    if (current.state == StarRecord::State::Unreadable) reportBad(dataDir, current);
    if (writesOff_) {
        sky::logError("{} not saved: it could not be read or kept aside in this run, so it is not written over", path.string());
        return false;
    }
    if (current.state == StarRecord::State::Undecodable || current.state == StarRecord::State::OtherClass) {
        // Already reported when first read: the move itself needs no second line.
        const std::string why = badReason(current);
        // If the old file cannot be kept aside, the save is given up and that file stays in place.
        if (!sky::keepAsCorrupt(path, why, why == reported_ ? sky::LogLevel::Debug : sky::LogLevel::Warning)) return false;
        // The bad file is gone, so the same fault appearing later is news and gets its own
        // warning.
        reported_.clear();
    }
    if (const sky::WriteResult written = sky::writeFileAtomic(path, nrbf::writeInt32ArrayRecord(className_, stars)); !written) {
        sky::logError("{}", written.error);
        return false;
    }
    return true;
}
