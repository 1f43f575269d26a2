#pragma once
// GpuCopies: what render backends keep on the GPU for a mesh or a render texture. The owner holds
// them, so they are released the moment it is destroyed, as they were made the first time it was
// drawn; a backend that goes first frees its copies itself and leaves them inert.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sky {

/// One backend's GPU copy of a resource; its destructor frees what the backend made.
class GpuCopy {
public:
    virtual ~GpuCopy() = default;
};

/// The copies of one resource, one per backend (keyed by a number unique to each backend).
/// The owner is shared immutably, so the copies are a cache the backends fill through const.
class GpuCopies {
public:
    GpuCopies() = default;
    GpuCopies(const GpuCopies&) = delete;
    GpuCopies& operator=(const GpuCopies&) = delete;

    /// The copy `backend` made, or null.
    GpuCopy* find(std::uint64_t backend) const {
        for (const auto& [key, copy] : copies_)
            if (key == backend) return copy.get();
        return nullptr;
    }
    /// Keeps `copy` for `backend` until the owner goes.
    GpuCopy& add(std::uint64_t backend, std::unique_ptr<GpuCopy> copy) const {
        copies_.emplace_back(backend, std::move(copy));
        return *copies_.back().second;
    }
    /// A key no other backend uses.
    static std::uint64_t newBackendKey();

private:
    mutable std::vector<std::pair<std::uint64_t, std::unique_ptr<GpuCopy>>> copies_;
};

}  // namespace sky
