#pragma once

#include "ace-extract/Extractor.h"
#include "ace/Archive.h"
#include "interfaces/UnACE.h"
#include "engine/DataReportPacer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One archive opened through ACEOpenArchive: the reader, the caller's callbacks and the extractor of
// the current destination. Every method returns one of the engine's codes.
class EngineArchive : private kuv::ace::ArchiveEvents {
public:
    // Opens the archive the record names and writes its OpenStatus. Null when it did not open.
    static std::unique_ptr<EngineArchive> Open(TAceOpenRecord& record);
    ~EngineArchive() override;

    std::int32_t ReadHeader(TAceEntryHeader& header);
    std::int32_t ProcessFile(std::int32_t operation, const char* destination);
    // For the entries processed from now on; the reader keeps (and wipes) its own copy.
    void SetPassword(std::string_view password) { reader_->SetPassword(password); }

private:
    EngineArchive(TAceVolumeProc volumeProc, TAceDataProc dataProc) : volumeProc_(volumeProc), dataProc_(dataProc) {}

    kuv::ace::Verdict OnData(std::span<const uint8_t> bytes) override;
    kuv::ace::Verdict OnNextVolume(const std::string& path) override;
    kuv::ace::Verdict OnMissingVolume(std::string& path) override;

    TAceVolumeProc volumeProc_;
    TAceDataProc dataProc_;
    DataReportPacer dataReports_;
    std::uint64_t headerEntrySize_ = 0;
    std::unique_ptr<kuv::ace::Archive> reader_;
    std::unique_ptr<kuv::ace::Extractor> extractor_;
    std::string extractorDestination_;
    bool stoppedByCaller_ = false;
};

} // namespace engine
