// Feeds arbitrary bytes to the record-file decoder. Any crash, leak, hang or large allocation
// is a bug; so is a record that decodes but does not survive being written back.
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto graph = nrbf::decode(bytes)) {
        // Walk what was decoded so every accessor sees hostile graphs too.
        const nrbf::Object& root = graph->root();
        if (root.info)
            for (const auto& name : root.info->memberNames)
                if (const nrbf::Value* v = graph->member(root, name)) (void)nrbf::int32Array(*graph, *v);
        (void)graph->libraryName(2);
    }
    for (std::string_view cls : {"DataPersistance+MySharedData", "DataPersistanceForLevelCompStars+MyLevelsData"}) {
        const auto r = nrbf::readInt32ArrayRecord(bytes, cls);
        if (r.status != nrbf::Int32RecordRead::Status::Ok) continue;
        const auto again = nrbf::readInt32ArrayRecord(nrbf::writeInt32ArrayRecord(cls, r.values), cls);
        if (again.status != nrbf::Int32RecordRead::Status::Ok || again.values != r.values) __builtin_trap();
    }
    return 0;
}
