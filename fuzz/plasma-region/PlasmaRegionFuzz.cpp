// A region's "Data" comes from a stored description: any bytes must give a region or none, never a
// fault, and a region read back from its own data must be the same set of pixels.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/classes/Exception.h"
#include "toolkit/classes/Stream.h"
#include "ui/UPlasmaEd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    toolkit::TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    ui::TPlasmaRegion region(nullptr);
    try {
        region.ReadData(stream);
    } catch (const toolkit::Exception&) {
        return 0; // fewer than four bytes: a stream read error
    }
    if (!region.Region()) return 0;
    toolkit::TMemoryStream written;
    region.WriteData(written);
    written.SetPosition(0);
    ui::TPlasmaRegion again(nullptr);
    again.ReadData(written);
    const auto& a = *region.Region();
    const auto& b = *again.Region();
    if (!b.IsEmpty() || !a.IsEmpty()) {
        toolkit::TRegion onlyA = a, onlyB = b;
        onlyA.Exclude(b);
        onlyB.Exclude(a);
        if (!onlyA.IsEmpty() || !onlyB.IsEmpty()) std::abort();
    }
    return 0;
}
