// Feeds arbitrary bytes to the replay reader: as a whole file, and as a payload past a header
// whose checksum holds (so mutations reach the decoder rather than the checksum). A recording that
// decodes must encode and decode again. Any crash, leak, hang or large allocation is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/RunRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    (void)replay::decodeRun(bytes, why);
    const std::string_view payload =
        bytes.size() > replay::kRunHeaderBytes && bytes.substr(0, 12) == "SKYPORT-RUN\n" ? bytes.substr(replay::kRunHeaderBytes) : bytes;
    if (const auto run = replay::decodeRunPayload(payload, why)) {
        if (!replay::decodeRun(replay::encodeRun(*run), why)) std::abort();
    }
    return 0;
}
