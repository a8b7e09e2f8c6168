// Feeds arbitrary bytes to the recovery copy reader, as they are and once more with their
// checksum made to fit, so that the checks behind the checksum are reached too. A refusal
// must say why; a copy that reads must write again and read back the same.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "RecoveryCopy.h"

namespace {

void Check(std::span<const uint8_t> bytes) {
    const recovery::DecodedCopy d = recovery::DecodeCopy(bytes);
    if (!d.ok) {
        if (d.message.empty()) std::abort();
        return;
    }
    const recovery::EncodedCopy e = recovery::EncodeCopy(d.copy);
    if (!e.ok) std::abort();
    const recovery::DecodedCopy again = recovery::DecodeCopy(e.bytes);
    if (!again.ok || again.copy.fileName != d.copy.fileName || again.copy.episode != d.copy.episode ||
        again.copy.number != d.copy.number || again.copy.writtenAt != d.copy.writtenAt ||
        again.copy.image.width != d.copy.image.width || again.copy.image.height != d.copy.image.height ||
        again.copy.image.tiles != d.copy.image.tiles || again.copy.image.info != d.copy.image.info)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(std::span<const uint8_t>(data, size));
    if (size >= 4 && size <= recovery::kMaxCopyBytes) {
        std::vector<uint8_t> sealed(data, data + size);
        const uint32_t crc = recovery::Crc32(std::span(sealed).first(size - 4));
        for (int i = 0; i < 4; ++i) sealed[size - 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
        Check(sealed);
    }
    return 0;
}
